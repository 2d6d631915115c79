// Unit tables and display tables: warship classes, submarine classes, aircraft types.
#include <cmath>
#include <cstring>

#include "build.h"

namespace databuild {

// Turns a key written in a table into the number stored for it by add_key. An unknown key stops
// the build at the row that uses it, with what naming the kind of thing sought.
static int keyed(const row& r, const char* col, const std::map<std::string, int>& keys, const char* what) {
    const std::string& k = r.str(col);
    auto it = keys.find(k);
    if (it == keys.end()) r.fail(std::string(col) + ": no " + what + " '" + k + "'");
    return it->second;
}

// Each side has its own key map, so the same key may stand for different classes on the two sides.
// side indexes the array unchecked and must be 0 or 1. Keys are known only once ship_classes has
// read its class rows.
int dataset::ship_class(const row& r, const char* col, int side) const {
    return keyed(r, col, ship_key[side], "warship class");
}
int dataset::subm_class(const row& r, const char* col, int side) const {
    return keyed(r, col, subm_key[side], "submarine class");
}
int dataset::ac_type(const row& r, const char* col, int side) const {
    return keyed(r, col, ac_key[side], "aircraft type");
}

// Splits Shift-JIS text into lines of at most n - 1 bytes, leaving one for the terminating zero.
// Lines break at the byte limit, not at words. A slash at the very end adds no line, while two in
// a row leave an empty one.
std::vector<std::string> sjis_wrap(const std::string& s, size_t n) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // Bytes in these ranges begin a two-byte character, which must stay whole on one line.
        // With n = 52 and 50 bytes gathered, a two-byte character would make 52, more than 51, so
        // it opens the next line.
        size_t w = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < s.size() ? 2 : 1;
        if (w == 1 && c == '/') {  // a slash forces a new line
            out.push_back(cur);
            cur.clear();
            i++;
            continue;
        }
        if (cur.size() + w > n - 1) {
            out.push_back(cur);
            cur.clear();
        }
        cur.append(s, i, w);
        i += w;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Description text into lines of 52 bytes.
static void put_lines(const row& r, const char* col, char* dst, int lines) {
    // Clearing the whole block first leaves "-" as empty lines and ends each line with a zero, as
    // sjis_wrap returns at most 51 bytes for n = 52. dst must have room for 52 * lines bytes.
    std::memset(dst, 0, 52 * size_t(lines));
    if (r.is_default(col)) return;
    std::string s;
    try {
        s = to_sjis(r.str(col));
    } catch (const std::runtime_error& e) {
        r.fail(std::string(col) + ": " + e.what());
    }
    auto v = sjis_wrap(s, 52);
    // Text that is too long is refused, not cut, before anything is copied past the block.
    if (int(v.size()) > lines) r.fail(std::string(col) + ": the text needs more than " + std::to_string(lines) + " lines");
    for (size_t i = 0; i < v.size(); i++) std::memcpy(dst + 52 * i, v[i].data(), v[i].size());
}

static void add_key(const row& r, std::map<std::string, int>& keys, int no) {
    const std::string& k = r.str("key");
    // emplace leaves an existing entry alone and reports it through second, so a repeated key is
    // caught instead of redirecting earlier uses.
    if (!keys.emplace(k, no).second) r.fail("key '" + k + "' used twice");
}

static int side_of(const row& r) { return int(r.num("side", 0, 1)); }

// Heavy oil as the ships carry it: one base unit is 1000 ship units.
constexpr int HOIL_PER_TON = 150;

// A class description's name, model number, displacement and crew, as ships and submarines keep them.
template <typename Desc>
static void class_desc(const row& r, Desc& d, int s, int no, long disp, long crew_max) {
    r.text("name", d.name, sizeof d.name);
    // A field of "-" is stored as empty text and is refused here as well.
    if (!d.name[0]) r.fail("a class needs a name");
    // The number joins side and class: side 1, class 7 gives 107. Entries without a class are
    // marked with -1 by the callers.
    d.model = int16_t(s * 100 + no);
    int32_t disp32 = int32_t(disp);
    // b27 holds the displacement in its first four bytes and the crew in the next two. memcpy
    // stores them there without any demand on alignment.
    std::memcpy(d.b27, &disp32, 4);
    int16_t crew = int16_t(r.num("crew", 0, crew_max));
    std::memcpy(d.b27 + 4, &crew, 2);
}

// Works in passes. The first reads the class rows, filling game values, descriptions and keys; the
// second resolves refits, which need all the keys; the third adds display figures by key. The
// closing checks then test the numbering of each side as a whole, which no single row can show.
static void ship_classes(dataset& ds) {
    table t = ds.load("ship_classes.txt");
    bool used[2][SHIPCLAS_N] = {};
    // The pointers refer to elements of t.rows, so that vector must not change until the refits
    // are resolved.
    std::vector<std::pair<const row*, int>> refits;
    for (const row& r : t.rows) {
        int s = side_of(r);
        int no = int(r.num("no", 0, SHIPCLAS_N - 1));
        if (used[s][no]) r.fail("class " + std::to_string(no) + " of side " + std::to_string(s) + " defined twice");
        used[s][no] = true;
        add_key(r, ds.ship_key[s], no);
        shipclas& c = ds.sc[s][no];
        scdd& d = ds.scd[s][no];
        int type = int(r.num("type", 0, 12));
        int kind = int(r.num("kind", 0, 4));
        if (kind == 3) r.fail("kind 3 (submarine) belongs in submarine_classes.txt");
        // Types 11 and 12 require kind 2 and no other type may have it; types 0 to 3 require kind
        // 0. Thus type 11 with kind 0 fails, while type 5 with kind 1 passes.
        if ((type >= 11) != (kind == 2) || (type <= 3 && kind != 0))
            r.fail("type " + std::to_string(type) + " does not go with kind " + std::to_string(kind));
        // Bit 0 is set for a defined class, the kind starts at bit 1 and the type fills bits 4 to
        // 7. Type 11 of kind 2 gives 1 + 4 + 176 = 181.
        c.flags = uint8_t(1 | (kind << 1) | (type << 4));
        c.b1 = uint8_t(r.num("rtype", 0, 5));
        c.gun = uint8_t(r.num("gun", 0, 255));
        c.aa = uint8_t(r.num("aa", 0, 255));
        c.torpedo = uint8_t(r.num("torp", 0, 255));
        c.armour_tf = uint8_t(r.num("armf", 0, 255));
        c.armour_af = uint8_t(r.num("arma", 0, 255));
        c.ac_cap = uint8_t(r.num("ac", 0, 255));
        if (c.ac_cap > 0 && kind == 2) r.fail("merchant classes carry no aircraft");
        c.first_turn = int16_t(r.turn("first"));
        c.build = uint8_t(r.num("build", 0, 1));
        c.size = int16_t(r.num("size", 1, 32767));
        c.speed = int8_t(r.num("speed", 5, 40));
        c.full_range = uint16_t(r.num("range", 500, 32767));  // ships and fleets keep it in an i16
        long disp = r.num("disp", 20, 80000);
        c.hoil_cap = int32_t(disp * HOIL_PER_TON);
        // Hourly use is the full tank divided by the hours the range lasts at this speed. For disp
        // 10000, speed 20 and range 10000 the tank is 1500000, the time about 270 hours and the
        // use 5556.
        double hours = c.full_range / (c.speed * 1.852);
        long use = std::lround(c.hoil_cap / hours);
        // The allowed inputs can exceed the 16-bit field: disp 80000 at speed 40 with range 500
        // would need 1777920.
        if (use < 1 || use > 65535) r.fail("heavy-oil use per hour " + std::to_string(use) + " does not fit");
        c.hoil_use = uint16_t(use);
        c.gas_cap = int16_t(c.ac_cap * 60);
        int16_t repair = int16_t(c.ac_cap * 5);
        std::memcpy(c.b8, &repair, 2);
        // 0xFF means no refit. It is the starting value, replaced below only for rows that name a
        // target.
        c.b28[0] = 0xFF;
        c.b28[1] = 0;
        // The target may be defined further down the table, so its key cannot be looked up yet.
        if (!r.is_default("refit")) refits.push_back({&r, no});

        class_desc(r, d, s, no, disp, 5000);
        d.val[3] = int16_t(c.speed * 100);
        d.bval[2] = c.ac_cap;
        d.nation = uint8_t(r.num("nation", 0, 8));
        if ((s == 0) != (d.nation == 0)) r.fail("nation 0 is side 0's and only side 0's");
        if (kind == 2) {
            // Keeps the lowest merchant number of the side, whatever order the rows come in. A
            // negative value means none has been seen.
            if (ds.merchant0[s] < 0 || no < ds.merchant0[s]) ds.merchant0[s] = no;
        }
    }
    for (auto& [r, no] : refits) {
        int s = side_of(*r);
        // The key is sought on the row's own side, so a refit cannot lead to a class of the other
        // side.
        int to = ds.ship_class(*r, "refit", s);
        ds.sc[s][no].b28[0] = uint8_t(to);
        ds.sc[s][no].b28[1] = uint8_t(10);
    }
    // Display figures and descriptions.
    table dt = ds.load("ship_text.txt");
    for (const row& r : dt.rows) {
        int s = side_of(r);
        int no = ds.ship_class(r, "key", s);
        scdd& d = ds.scd[s][no];
        d.val[0] = int16_t(std::lround(r.real("len", 0, 400) * 100));
        // Kept in hundredths. Rounding matters because a product can fall just short of the whole
        // number: 1.15 * 100 may come out slightly below 115 and would be cut to 114.
        d.val[1] = int16_t(std::lround(r.real("beam", 0, 80) * 100));
        d.val[2] = int16_t(std::lround(r.real("cal", 0, 60) * 100));
        d.bval[0] = uint8_t(r.num("guns", 0, 255));
        d.bval[1] = uint8_t(r.num("tubes", 0, 255));
        put_lines(r, "text", reinterpret_cast<char*>(d.b50), 3);
    }
    // Used entries must run from class 0 without a gap: the saves and the computer's shipyards
    // take the first n entries of a side.
    for (int s = 0; s < 2; s++) {
        // n is the length of the unbroken run from class 0. With classes 0, 1 and 3 defined it
        // stops at 2, and the loop below reports class 3.
        int n = 0;
        while (n < SHIPCLAS_N && used[s][n]) n++;
        for (int i = n; i < SHIPCLAS_N; i++)
            if (used[s][i])
                throw build_error(t.file(), 0, "side " + std::to_string(s) + ": class " + std::to_string(i) +
                                                   " follows the gap at class " + std::to_string(n));
        for (int i = n; i < SHIPCLAS_N; i++) {
            ds.scd[s][i].model = -1;
            ds.sc[s][i].b28[0] = 0xFF;
        }
        if (ds.merchant0[s] < 0) throw build_error(t.file(), 0, "side " + std::to_string(s) + " has no merchant class");
        // The four classes from the first merchant on have a fixed order: if it is 20, then 20 and
        // 21 must be type 11, and 22 and 23 type 12. Testing no against n first keeps the index
        // within the defined classes.
        for (int k = 0; k < 4; k++) {
            int no = ds.merchant0[s] + k;
            int want = k < 2 ? 11 : 12;
            if (no >= n || ds.sc[s][no].type() != want)
                throw build_error(t.file(), 0, "side " + std::to_string(s) + ": classes " + std::to_string(ds.merchant0[s]) +
                                                   " to +3 must be two transports (11) and two tankers (12)");
        }
    }
}

// One pass is enough here, since submarines have no refits and their description stands in the
// same row. The numbering rule is that of the ships: each side's classes run from 0 without a gap,
// and the entries after them get model -1.
static void subm_classes(dataset& ds) {
    table t = ds.load("submarine_classes.txt");
    bool used[2][SUBMCLAS_N] = {};
    for (const row& r : t.rows) {
        int s = side_of(r);
        int no = int(r.num("no", 0, SUBMCLAS_N - 1));
        if (used[s][no]) r.fail("submarine class defined twice");
        used[s][no] = true;
        add_key(r, ds.subm_key[s], no);
        submclas& c = ds.sb[s][no];
        sbcdd& d = ds.sbd[s][no];
        int torp = int(r.num("torp", 0, 127));
        int ac = int(r.num("ac", 0, 3));
        // Bit 0 marks a defined class, bit 1 is the type, bits 2 to 8 hold torp and bits 13 and 14
        // hold ac. The input limits match these widths. Type 1 with torp 6 and ac 1 gives 1 + 2 +
        // 24 + 8192 = 8219.
        c.flags = uint16_t(1 | (r.num("type", 0, 1) << 1) | (torp << 2) | (ac << 13));
        c.first_turn = int16_t(r.turn("first"));
        c.gas_cap = int16_t(ac * 60);
        long disp = r.num("disp", 100, 8000);
        int32_t hoil = int32_t(disp * HOIL_PER_TON);
        std::memcpy(c.b6, &hoil, 4);
        int speed = int(r.num("speed", 5, 30));
        long range = r.num("range", 1000, 32767);  // ships and fleets keep it in an i16
        uint16_t range16 = uint16_t(range);
        std::memcpy(c.b12, &range16, 2);
        // Same reckoning as for ships: disp 2000 gives a tank of 300000, which at speed 20 and
        // range 20000 lasts about 540 hours, so the use is 556.
        long use = std::lround(hoil / (range / (speed * 1.852)));
        if (use < 1 || use > 65535) r.fail("heavy-oil use per hour does not fit");
        c.hoil_use = uint16_t(use);
        c.size = int16_t(r.num("size", 1, 32767));
        c.speed = int8_t(speed);
        c.build = uint8_t(r.num("build", 0, 1));
        c.armour = uint8_t(r.num("armour", 0, 255));
        class_desc(r, d, s, no, disp, 500);
        d.val[3] = int16_t(speed * 100);
        d.bval[1] = uint8_t(r.num("tubes", 0, 20));
        d.bval[2] = uint8_t(ac);
        d.nation = uint8_t(r.num("nation", 0, 8));
        if ((s == 0) != (d.nation == 0)) r.fail("nation 0 is side 0's and only side 0's");
        put_lines(r, "text", reinterpret_cast<char*>(d.b50), 3);
    }
    for (int s = 0; s < 2; s++) {
        int n = 0;
        while (n < SUBMCLAS_N && used[s][n]) n++;
        for (int i = n; i < SUBMCLAS_N; i++) {
            if (used[s][i]) throw build_error(t.file(), 0, "side " + std::to_string(s) + ": submarine classes leave a gap");
            ds.sbd[s][i].model = -1;
        }
    }
}

// A load-out "power/rounds/accuracy/range/fuel/altitude", or "-" for none.
static ac_loadout loadout(const row& r, const char* col) {
    // An absent load-out stays all zero. Its range of 0 is the mark that aircraft tests for, and a
    // written load-out cannot imitate it because its range must be at least 1.
    ac_loadout l{};
    if (r.is_default(col)) return l;
    long v[6];
    const std::string& s = r.str(col);
    if (std::sscanf(s.c_str(), "%ld/%ld/%ld/%ld/%ld/%ld", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
        r.fail(std::string(col) + ": '" + s + "' is not power/rounds/accuracy/range/fuel/altitude");
    // The limits keep each number within the field it is cast to below; accuracy is held to 0 to
    // 100, tighter than its type demands.
    if (v[0] < 0 || v[0] > 65535 || v[1] < 0 || v[1] > 65535 || v[2] < 0 || v[2] > 100 || v[3] < 1 ||
        v[3] > 32767 || v[4] < 1 || v[4] > 127 || v[5] < -128 || v[5] > 127)
        r.fail(std::string(col) + ": '" + s + "' has a value out of range");
    l.power = uint16_t(v[0]);
    l.rounds = uint16_t(v[1]);
    l.accuracy = uint16_t(v[2]);
    l.range = int16_t(v[3]);
    l.fuel = int8_t(v[4]);
    l.high_alt = int8_t(v[5]);
    return l;
}

// Reads the types first and their display rows second, since the latter are found by key and copy
// the range from the ferry load-out. A non-empty name is what marks an entry as defined, both for
// the duplicate test and for the loops at the end.
static void aircraft(dataset& ds) {
    table t = ds.load("aircraft.txt");
    for (const row& r : t.rows) {
        int s = side_of(r);
        int no = int(r.num("no", 0, ACTYPE_N - 1));
        if (ds.ac[s][no].name[0]) r.fail("type " + std::to_string(no) + " defined twice");
        add_key(r, ds.ac_key[s], no);
        actype& a = ds.ac[s][no];
        int kind = int(r.num("kind", 0, 12));
        int role = int(r.num("role", 0, 7));
        // The rule holds both ways: kinds 0 to 2 must have role 0, and other kinds must not.
        if ((kind == 0 || kind == 1 || kind == 2) != (role == 0)) r.fail("fighters and only fighters have role 0");
        int air = int(r.num("air", 0, 15)), def = int(r.num("def", 0, 15));
        // Bit 0 marks a defined type, then come role in bits 1 to 3, kind in 4 to 7, air in 8 to
        // 11 and def in 12 to 15. Role 0, kind 1, air 9 and def 6 give 1 + 16 + 2304 + 24576 =
        // 26897.
        a.flags = uint16_t(1 | (role << 1) | (kind << 4) | (air << 8) | (def << 12));
        // Two four-bit ratings share the byte: agil 12 and armour 3 give 12 + 48 = 60.
        a.rating2 = uint8_t(r.num("agil", 0, 15) | (r.num("armour", 0, 15) << 4));
        a.b3 = uint8_t(r.num("mclass", 0, 3));
        a.b4 = uint8_t(r.num("radar", 0, 1));
        r.text("name", a.name, sizeof a.name);
        // Needed beyond looks: a type with an empty name would count as undefined in the checks
        // that follow.
        if (!a.name[0]) r.fail("a type needs a name");
        a.w23 = int16_t(r.num("repair", 1, 10000));
        a.b25 = int8_t(r.num("steel", 0, 127));
        a.b26 = int8_t(r.num("alu", 0, 127));
        a.work = int8_t(r.num("work", 1, 127));
        a.w28 = int16_t(r.num("group", 0, 99));
        a.w30 = int16_t(r.num("dev", 0, 30000));
        static const char* lcol[AC_LOADOUT_N] = {"l0", "l1", "l2", "l3", "l4"};
        bool any = false;
        for (int i = 0; i < AC_LOADOUT_N; i++) {
            a.load[i] = loadout(r, lcol[i]);
            any |= a.load[i].range != 0;
        }
        if (!any) r.fail("a type needs at least one load-out");
        if (a.load[0].range == 0) r.fail("l0 (ferry) is needed: it gives the range");
        a.maker = int16_t(r.num("maker", 0, 30));
        acdd& d = ds.acd[s][no];
        d.model = int16_t(s * 100 + no);
        d.nation = uint8_t(r.num("nation", 0, 8));
        if ((s == 0) != (d.nation == 0)) r.fail("nation 0 is side 0's and only side 0's");
        d.navy_army = uint8_t(r.num("navy", 0, 2));
    }
    table dt = ds.load("aircraft_text.txt");
    for (const row& r : dt.rows) {
        int s = side_of(r);
        int no = ds.ac_type(r, "key", s);
        acdd& d = ds.acd[s][no];
        r.text("dname", d.name, sizeof d.name);
        d.w47 = int16_t(std::lround(r.real("span", 0, 80) * 100));
        d.w49 = int16_t(std::lround(r.real("length", 0, 60) * 100));
        d.l51 = int32_t(r.num("weight", 0, 100000));
        d.w55 = int16_t(r.num("speed", 0, 1000));
        d.w43 = int16_t(ds.ac[s][no].load[0].range);
        d.b46 = int8_t(r.num("crew", 1, 12));
        auto guns = r.list("guns");
        if (guns.size() > 3) r.fail("guns: at most three calibres");
        // Each item is calibre, x and count: "7.7x2" stores 770, the calibre in hundredths, and a
        // count of 2. A field of "-" gives no items and the loop is skipped.
        for (size_t i = 0; i < guns.size(); i++) {
            double cal;
            int n;
            if (std::sscanf(guns[i].c_str(), "%lfx%d", &cal, &n) != 2 || cal <= 0 || cal > 99 || n < 1 || n > 20)
                r.fail("guns: '" + guns[i] + "' is not calibre x count");
            d.perf[i] = int16_t(std::lround(cal * 100));
            d.b63[i] = uint8_t(n);
        }
        bool ok;
        // Unlike row::turn, this takes no plain number, as year, month and day are stored
        // separately.
        ymd dd = parse_date(r.str("date"), &ok);
        if (!ok) r.fail("date: not a date");
        d.dev_year = int16_t(dd.y);
        d.dev_month = uint8_t(dd.m);
        d.dev_day = uint8_t(dd.d);
        put_lines(r, "text", d.text[0], 3);
    }
    // A display row is recognised by its name, so one whose dname is "-" is reported as missing
    // too.
    for (int s = 0; s < 2; s++)
        for (int i = 0; i < ACTYPE_N; i++)
            if (ds.ac[s][i].name[0] && !ds.acd[s][i].name[0])
                throw build_error(dt.file(), 0, std::string("type ") + std::to_string(i) + " of side " +
                                                    std::to_string(s) + " has no display row");
    // Entries without a type get model -1, the same mark that unused ship and submarine classes
    // carry.
    for (int s = 0; s < 2; s++)
        for (int i = 0; i < ACTYPE_N; i++)
            if (!ds.ac[s][i].name[0]) ds.acd[s][i].model = -1;
}

// The three steps fill separate tables and key maps and do not read each other's results. Code
// that looks up classes or types by key has to run after this.
void build_units(dataset& ds) {
    ship_classes(ds);
    subm_classes(ds);
    aircraft(ds);
}

}  // namespace databuild
