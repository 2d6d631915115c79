// The base file: 204 base records from bases.txt, base_profiles.txt, base_set.txt, roads.txt and
// base_aircraft.txt.
#include <vector>
#include <cstdio>
#include <cstring>

#include "build.h"

namespace databuild {

// Builds the base records of a dataset from five tables, in an order the later steps rely on.
// build_bases reads the profiles, fills each record from its profile, lets base_set.txt replace
// single fields, moves harbours to the sea, then links roads and parks aircraft. base_no takes a
// whole decimal number as the record number and looks up other text in base_key, so names work
// only once bases.txt has been read. A bad row goes to its own fail, while faults of a whole table
// or of the mask throw build_error.
int dataset::base_no(const row& r, const char* col) const {
    const std::string& s = r.str(col);
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (!s.empty() && !*end) {
        if (v < 0 || v >= BS_N) r.fail(std::string(col) + ": base " + s + " outside 0 to 203");
        return int(v);
    }
    auto it = base_key.find(s);
    if (it == base_key.end()) r.fail(std::string(col) + ": no base '" + s + "'");
    return it->second;
}

namespace {

constexpr int RES_NONE = 13;  // resource kind of a base that yields nothing

// Values shared by the bases that name the profile. They are held as plain ints, and the ranges
// checked on reading let them fit the narrower record fields.
struct profile {
    int flat, airfield, anchorage, fort, combat, constr, maint;
    int32_t goods[10];
    int32_t fcrew[4], bcrew[4];
};

// The order is the index into goods, both for the profile columns and for the field names in
// base_set.txt, so a reordering would move the amounts to other slots.
const char* const goods_col[10] = {"oil", "ore", "coal", "bauxite", "food", "steel", "alu", "ammo", "hoil", "gas"};

// Reads text such as 4/10/6/2 into four counts. Each must be 0 or more, and together they may not
// pass 9999.
void crews(const row& r, const char* col, int32_t* out) {
    const std::string& s = r.str(col);
    long v[4];
    if (std::sscanf(s.c_str(), "%ld/%ld/%ld/%ld", &v[0], &v[1], &v[2], &v[3]) != 4)
        r.fail(std::string(col) + ": '" + s + "' is not four grades a/b/c/d");
    long sum = 0;
    for (int i = 0; i < 4; i++) {
        if (v[i] < 0) r.fail(std::string(col) + ": negative crews");
        sum += v[i];
        out[i] = int32_t(v[i]);
    }
    if (sum > 9999) r.fail(std::string(col) + ": more than 9999 crews");
}

// 65535 is kept for "unlimited", so a plain number stops at 65534 and cannot be mistaken for it.
int anchorage(const row& r, const char* col) {
    if (r.str(col) == "unlimited") return 65535;
    return int(r.num(col, 0, 65534));
}


// The land/sea mask the map builder made: one byte a cell, 1 land. Empty when there is none.
struct landmask {
    int w = 0, h = 0;
    std::vector<uint8_t> land;
    // Does no range check: the caller must test cx and cy against w and h first.
    bool at(int cx, int cy) const { return land[size_t(cy) * size_t(w) + size_t(cx)] != 0; }
};

landmask read_landmask(const std::string& path) {
    landmask m;
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    // No path, or a file that does not open, gives an empty mask, and place_harbours then leaves
    // the bases where they are. A file that opens but has the wrong form throws.
    if (!f) return m;
    std::vector<uint8_t> d;
    uint8_t buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) d.insert(d.end(), buf, buf + n);
    std::fclose(f);
    // Numbers in a BMP are little-endian. A read past the end gives 0 instead of touching memory
    // beyond the buffer.
    auto u32 = [&](size_t at) { return at + 4 <= d.size() ? uint32_t(d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24) : 0u; };
    // 54 bytes of headers and 256 palette entries of 4 bytes must be there, as the pixel loop
    // looks up the palette without a further test.
    if (d.size() < 54 + 1024 || d[0] != 'B' || d[1] != 'M' || u32(14) != 40 || (d[28] | d[29] << 8) != 8)
        throw build_error(path, 0, "not the 8-bit land/sea mask");
    const int w = int(u32(18)), h = int(int32_t(u32(22)));
    // BMP rows are padded to a multiple of four bytes: a width of 1001 takes 1004.
    const size_t off = u32(10), stride = (size_t(w) + 3) & ~size_t(3);
    if (w <= 0 || h <= 0 || off + stride * size_t(h) > d.size()) throw build_error(path, 0, "land/sea mask cut short");
    m.w = w;
    m.h = h;
    m.land.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) m.land[size_t(y) * size_t(w) + size_t(x)] = d[54 + 4 * d[off + size_t(h - 1 - y) * stride + size_t(x)] + 1] >= 128;
    return m;
}

// A port whose cell of the mask is land (a small island, a river mouth) moves to the nearest sea
// cell within two cells, so that its ships lie at sea and can sail out.
void place_harbours(dataset& ds) {
    const landmask m = read_landmask(ds.landmask);
    if (m.land.empty()) return;
    for (int i = 0; i < BS_N; i++) {
        base& b = ds.bs[i];
        if (!b.name[0] || b.anchorage == 0 || b.kind == BK_AF_HOME || b.kind == BK_JP_HOME) continue;
        // Scales map units, 32000 × 12000 in all, to cells: with a mask 1600 wide, x 16010 falls
        // in cell 800.
        const int cx = int(long(b.x) * m.w / 32000), cy = int(long(b.y) * m.h / 12000);
        if (cx < 0 || cy < 0 || cx >= m.w || cy >= m.h || !m.at(cx, cy)) continue;
        double best = -1;
        int bx = 0, by = 0;
        for (int dy = -2; dy <= 2; dy++)
            for (int dx = -2; dx <= 2; dx++) {
                const int x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= m.w || y >= m.h || m.at(x, y)) continue;
                // The distance is taken in map units from the base to the cell's centre, so cells
                // that are not square still compare rightly.
                const double px = (x + 0.5) * 32000.0 / m.w - b.x, py = (y + 0.5) * 12000.0 / m.h - b.y;
                const double dist = px * px + py * py;
                // A negative best means no sea cell yet. On a tie the cell met first stays, as
                // only a smaller distance replaces it.
                if (best < 0 || dist < best) best = dist, bx = x, by = y;
            }
        if (best < 0) continue;
        // The base goes to the centre of the cell: cell 800 of 1600 gives x 16010.
        b.x = int16_t((bx + 0.5) * 32000.0 / m.w);
        b.y = int16_t((by + 0.5) * 12000.0 / m.h);
    }
}

}  // namespace

void build_bases(dataset& ds) {
    std::map<std::string, profile> profiles;
    table pt = ds.load("base_profiles.txt");
    for (const row& r : pt.rows) {
        profile p{};
        p.flat = int(r.num("flat", 0, 32767));
        p.airfield = int(r.num("airfield", 0, 32767));
        if (p.airfield > p.flat) r.fail("the airfield exceeds the flat land");
        p.anchorage = anchorage(r, "anchorage");
        p.fort = int(r.num("fort", 0, 255));
        p.combat = int(r.num("combat", 0, 255));
        p.constr = int(r.num("constr", 0, 255));
        p.maint = int(r.num("maint", 0, 255));
        for (int k = 0; k < 10; k++) p.goods[k] = int32_t(r.num(goods_col[k], 0, 999999));
        crews(r, "fcrew", p.fcrew);
        crews(r, "bcrew", p.bcrew);
        if (!profiles.emplace(r.str("profile"), p).second) r.fail("profile named twice");
    }

    // Catches a number used twice in the loop and, after it, a number that never came.
    bool seen[BS_N] = {};
    table bt = ds.load("bases.txt");
    for (const row& r : bt.rows) {
        int no = int(r.num("no", 0, BS_N - 1));
        if (seen[no]) r.fail("base " + std::to_string(no) + " defined twice");
        seen[no] = true;
        base& b = ds.bs[no];
        // Plant, plant capacity and output are not set from the profile; they rely on this zero
        // until base_set.txt gives a value.
        std::memset(&b, 0, sizeof b);
        b.kind = uint8_t(r.num("kind", 0, 4));
        b.army = uint8_t(r.num("army", 0, 8));
        if (b.army == 1 || b.army == 8) r.fail("owner army 1 or 8 names no nation that holds bases; use 2 to 7");
        if (b.kind == BK_JP_HOME && b.army != 0) r.fail("a Japanese homeland belongs to army 0");
        if (b.kind == BK_AF_HOME && b.army == 0) r.fail("an Allied homeland cannot belong to army 0");
        double lat = r.lat("lat"), lon = r.lon("lon");
        if (!on_map(lat, lon)) r.fail("position " + r.str("lat") + " " + r.str("lon") + " lies outside the map");
        b.x = int16_t(map_x(lon));
        b.y = int16_t(map_y(lat));
        r.text("name", b.name, sizeof b.name);
        r.text("reading", b.name2, sizeof b.name2);
        if (!b.name[0] || !b.name2[0]) r.fail("a base needs a name and a reading");
        if (!ds.base_key.emplace(r.str("name"), no).second) r.fail("base name '" + r.str("name") + "' used twice");
        // The two maps overlap: x 18000 gets 3, while 10000 gets 1 and 25000 gets 2.
        if (r.str("mask") == "auto")  // west map x < 22000, east map x >= 16000
            b.scn_mask = uint8_t((b.x < 22000 ? 1 : 0) | (b.x >= 16000 ? 2 : 0));
        else
            b.scn_mask = uint8_t(r.num("mask", 1, 7));
        auto it = profiles.find(r.str("profile"));
        if (it == profiles.end()) r.fail("no profile '" + r.str("profile") + "'");
        const profile& p = it->second;
        b.flat = int16_t(p.flat);
        b.airfield = int16_t(p.airfield);
        b.anchorage = uint16_t(p.anchorage);
        b.fort = uint8_t(p.fort);
        b.combat = uint8_t(p.combat);
        b.constr = uint8_t(p.constr);
        b.maint = uint8_t(p.maint);
        std::memcpy(b.goods, p.goods, sizeof b.goods);
        std::memcpy(b.fcrew, p.fcrew, sizeof b.fcrew);
        std::memcpy(b.bcrew, p.bcrew, sizeof b.bcrew);
        // Zero will not do for "no resource", because base_set.txt accepts 0 as a resource kind.
        b.resource = RES_NONE;
        for (auto& a : b.ac) {
            a.type = -1;
            std::memset(a.num, 0, sizeof a.num);
        }
        for (size_t i = 0; i < sizeof b.shlist / sizeof b.shlist[0]; i++) b.shlist[i] = -1;
        // Base 0 is a real neighbour, so free road slots are marked 255, a value above the highest
        // base number.
        std::memset(b.neigh, 255, sizeof b.neigh);
        for (auto& s : b.srch) {
            s.state = -1;
            s.radius = -1;
            s.oad_num = 0;
            s.oad_p = 0;
        }
        b.no = no;
    }
    for (int i = 0; i < BS_N; i++)
        if (!seen[i]) throw build_error(bt.file(), 0, "base " + std::to_string(i) + " is missing: all 204 are needed");

    table st = ds.load("base_set.txt");
    for (const row& r : st.rows) {
        // Rows apply in file order, so a later row for the same base and field replaces the
        // earlier one.
        base& b = ds.bs[ds.base_no(r, "base")];
        const std::string& f = r.str("field");
        if (f == "flat") b.flat = int16_t(r.num("value", 0, 32767));
        else if (f == "airfield") b.airfield = int16_t(r.num("value", 0, 32767));
        else if (f == "anchorage") b.anchorage = uint16_t(anchorage(r, "value"));
        else if (f == "fort") b.fort = uint8_t(r.num("value", 0, 255));
        else if (f == "combat") b.combat = uint8_t(r.num("value", 0, 255));
        else if (f == "constr") b.constr = uint8_t(r.num("value", 0, 255));
        else if (f == "maint") b.maint = uint8_t(r.num("value", 0, 255));
        else if (f == "plant") b.plant = uint8_t(r.num("value", 0, 9));
        else if (f == "plantcap") b.plant_cap = int16_t(r.num("value", 0, 999));
        else if (f == "resource") b.resource = uint8_t(r.num("value", 0, 9));
        else if (f == "output") b.res_prod = int32_t(r.num("value", 0, 999999));
        else if (f == "fcrew") { int32_t c[4]; crews(r, "value", c); std::memcpy(b.fcrew, c, sizeof c); }
        else if (f == "bcrew") { int32_t c[4]; crews(r, "value", c); std::memcpy(b.bcrew, c, sizeof c); }
        else {
            // A field that matches none of the names above may still be one of the goods.
            int k = -1;
            for (int i = 0; i < 10; i++)
                if (f == goods_col[i]) k = i;
            if (k < 0) r.fail("no base field '" + f + "'");
            b.goods[k] = int32_t(r.num("value", 0, 999999));
        }
    }
    // The pairs are checked only when all rows are in, since their two halves come on separate
    // rows.
    for (int i = 0; i < BS_N; i++) {
        base& b = ds.bs[i];
        // Flat land grows to hold the airfield: a field raised to 60 on flat land of 40 lifts the
        // flat land to 60.
        if (b.airfield > b.flat) b.flat = b.airfield;
        // The comparison is true when just one side holds: a resource without output, or output
        // without a resource.
        if ((b.resource == RES_NONE) != (b.res_prod == 0))
            throw build_error(st.file(), 0, std::string("base ") + std::to_string(i) + ": a resource needs an output and the reverse");
        if ((b.plant == 0) != (b.plant_cap == 0))
            throw build_error(st.file(), 0, std::string("base ") + std::to_string(i) + ": a plant needs a capacity and the reverse");
        b.plant_max = b.plant_cap;
    }
    // Must follow base_set.txt, because a base whose anchorage ends up 0 is not moved.
    place_harbours(ds);

    table rt = ds.load("roads.txt");
    for (const row& r : rt.rows) {
        int a = ds.base_no(r, "a"), c = ds.base_no(r, "b");
        int v = int(r.num("value", 0, 3));
        if (a == c) r.fail("a road needs two bases");
        // A road is stored at both ends with the same value, so naming it again in the other
        // direction is found as a repeat too.
        for (int pass = 0; pass < 2; pass++) {
            base& b = ds.bs[pass ? c : a];
            int other = pass ? a : c;
            int k = 0;
            // Slots fill from the front, so the first 255 ends the list and is where the new road
            // goes.
            while (k < BS_NEIGH_N && b.neigh[k] != 255) {
                if (b.neigh[k] == other) r.fail("road named twice");
                k++;
            }
            if (k == BS_NEIGH_N) r.fail(std::string("base ") + std::to_string(pass ? c : a) + " has five roads already");
            b.neigh[k] = uint8_t(other);
            b.road[k] = uint8_t(v);
        }
    }

    table at = ds.load("base_aircraft.txt");
    for (const row& r : at.rows) {
        int no = ds.base_no(r, "base");
        base& b = ds.bs[no];
        // The type name is looked up for the owner's side: army 0 is side 0 and the other armies
        // are side 1.
        int side = b.army == 0 ? 0 : 1;
        int type = ds.ac_type(r, "type", side);
        int n = int(r.num("count", 1, AC_LOAD_MAX));
        // The search stops at the type itself, at a free slot or at the end of the list.
        int k = 0;
        while (k < AC_LOAD_N && b.ac[k].type != -1 && b.ac[k].type != type) k++;
        // This test must come before the next one, which would otherwise read past the last slot.
        if (k == AC_LOAD_N) r.fail("base " + std::to_string(no) + " holds 16 types already");
        if (b.ac[k].type == type) r.fail("type parked twice at one base");
        if (b.airfield == 0 && b.anchorage == 0) r.fail("a base without airfield or anchorage parks no aircraft");
        b.ac[k].type = int8_t(type);
        // Only the first count is set; the others keep the zeros given when the base was read.
        b.ac[k].num[0] = int16_t(n);
    }
}

}  // namespace databuild
