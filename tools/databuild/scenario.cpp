// The scenario image "scenario/sc01_t.bin": header, diplomacy, ships, fleets, docks, technology,
// development, plants, pilot training and the computer's order entries.
#include <algorithm>
#include <cstring>

#include "build.h"
#include "gmdata.h"
#include "scn_image.h"
#include "sf.h"
#include "ship.h"
#include "tf.h"

namespace databuild {

namespace {

// Army of an Allied task force (by number) and submarine fleet, for the check of their ships.
// Puts a task force or submarine fleet in use at its start: position, port, target and name.
template <typename Fleet>
void place_fleet(const row& r, Fleet& f, const char* used_twice, int16_t x, int16_t y, int16_t port, uint8_t tgt) {
    // The clear functions zero the flag beforehand, so a set flag means that an earlier row took
    // this slot.
    if (f.use) r.fail(used_twice);
    f.use = 1;
    f.x = x;
    f.y = y;
    f.port = port;
    f.target_bs = tgt;
    r.text("name", f.name, sizeof f.name);
}

// The computer's order of a fleet: an action name, then its two values (a base by number or
// name where the action names a base, a fleet slot for the follows, else a plain number).
think_flg fleet_order(const dataset& ds, const row& r, bool is_tf) {
    // The position in this list is the action number stored in the image, so the order must match
    // the TA_ constants.
    static const char* const names[TA_N] = {"none",    "AIRATK",   "OVLOAD",  "FLYNG",    "WPACK",
                                            "RETBS",   "ESCAPE",   "DISPOSE", "WARP_ATK", "FLYNG_2",
                                            "FLYNG_3", "OVLOAD_2", "REDUCE",  "AIRATK_2", "OVLOAD_3"};
    const std::string& a = r.str("order");
    int action = -1;
    // Starts at 1, so "none" is refused as an order. A fleet without one leaves the column at its
    // default and the caller skips this function.
    for (int i = 1; i < TA_N; ++i)
        if (a == names[i]) action = i;
    if (action < 0) r.fail("order: an action name from AIRATK to OVLOAD_3");
    if (is_tf && (action == TA_WARP_ATK || action == TA_FLYNG_3)) r.fail("order: " + a + " is for submarine fleets");
    // The action decides what val1 means. The follows take a fleet slot and the on_base actions
    // take a base; TA_WARP_ATK requires a number from 0 to 5, and the remaining actions take such
    // a number but fall back to 0.
    const bool follow = action == TA_FLYNG || action == TA_FLYNG_2 || action == TA_FLYNG_3;
    const bool on_base = !follow && action != TA_ESCAPE && action != TA_DISPOSE && action != TA_REDUCE &&
                         action != TA_WARP_ATK;
    think_flg f{uint8_t(action), 0, 0};
    if (follow) f.val1 = uint8_t(r.num("v1", 0, TF_N - 1));
    else if (on_base) f.val1 = uint8_t(ds.base_no(r, "v1"));
    else if (action == TA_WARP_ATK) f.val1 = uint8_t(r.num("v1", 0, 5));
    else f.val1 = uint8_t(r.num("v1", 0, 5, 0));
    // Two of the three follows also name a base here. TA_FLYNG_3 takes the plain number below like
    // the other actions.
    if (action == TA_FLYNG || action == TA_FLYNG_2) f.val2 = uint8_t(ds.base_no(r, "v2"));
    else f.val2 = uint8_t(r.num("v2", 0, 255, 0));
    return f;
}

// Gives the army whose ships a task force may hold; place checks it through country. Side 0 is
// army 0 throughout. On side 1 the number decides: 8 and 9 give army 3, 10 to 13 army 4, 14 army
// 5, and the transport fleets from 15 up army 2.
int tf_army(int side, int no) {
    if (side == 0) return 0;
    if (no <= 7) return 2;
    if (no <= 9) return 3;
    if (no <= 13) return 4;
    if (no == 14) return 5;
    return 2;
}
// The same for submarine fleets: on side 1, numbers up to 9 belong to army 2 and higher ones to
// army 4.
int sf_army(int side, int no) { return side == 0 ? 0 : no <= 9 ? 2 : 4; }
// Maps an army to the nation number used in the class data. Armies 1, 2, 3 and 8 share nation 8;
// an army outside 0 to 8 gives -1.
int country(int army) {
    static const int c[9] = {0, 8, 8, 8, 4, 5, 6, 7, 8};
    return army >= 0 && army <= 8 ? c[army] : -1;
}

// The lines of a key/value table by key. It holds pointers into the table's rows, so the table
// must outlive it and its rows must not move.
struct kv {
    std::map<std::string, const row*> m;
    const row& get(const table& t, const char* k) const {
        auto it = m.find(k);
        if (it == m.end()) throw build_error(t.file(), 0, std::string("no line '") + k + "'");
        return *it->second;
    }
};

// Resets a slot to "not in use". Zeroing comes first, then the fields where 0 would be a real
// number, such as base 0 or ship slot 0, get -1, or 255 in unsigned bytes.
void clear_tf(tf& t) {
    std::memset(&t, 0, sizeof t);
    t.rst4 = t.rst5 = 255;
    t.x = t.y = -1;
    t.port = -1;
    for (auto& p : t.route) p = {-1, -1};
    t.target_bs = 255;
    for (auto& s : t.srch) {
        s.state = -1;
        s.radius = -1;
    }
    t.tgt_side = t.tgt_no = -1;
    t.flagship = -1;
    for (size_t i = 0; i < sizeof t.div / sizeof t.div[0]; i++) t.div[i] = -1;
}

// The submarine fleet's counterpart of clear_tf, with the same markers for "none".
void clear_sf(sf& f) {
    std::memset(&f, 0, sizeof f);
    f.rst2 = 255;
    f.x = f.y = -1;
    f.port = -1;
    for (auto& p : f.route) p = {-1, -1};
    f.target_bs = 255;
    f.head = f.tgt_side = f.tgt_no = f.flagship = -1;
}

// The kind must be set after the wipe, which would otherwise erase it. Later loops skip such slots
// through is_free.
void free_ship(ship& s) {
    std::memset(&s, 0, sizeof s);
    s.set_kind(SK_FREE);
}

}  // namespace

// Fills the image in stages that depend on each other: fleets before ships, because place checks
// that a fleet is in use; aircraft loads before ships, because fill copies them; ships before
// damage, fleet figures, port room and docks. The unit and base tables in ds must be complete on
// entry.
void build_scenario(dataset& ds) {
    // The image is built in place: im is a view of these bytes. Resizing ds.scn later in this
    // function would leave im dangling. Whatever no stage sets stays zero.
    ds.scn.assign(sizeof(scn_image), 0);
    scn_image& im = *reinterpret_cast<scn_image*>(ds.scn.data());

    // Header.
    table st = ds.load("scenario.txt");
    kv h;
    for (const row& r : st.rows)
        if (!h.m.emplace(r.str("key"), &r).second) r.fail("line '" + r.str("key") + "' given twice");
    h.get(st, "name").text("value", im.name, sizeof im.name);
    h.get(st, "description").text("value", im.desc, sizeof im.desc);
    static const char* nk[6] = {"name0", "name1", "name2", "name3", "name4", "name5"};
    for (int i = 0; i < 6; i++) h.get(st, nk[i]).text("value", im.names[i], 25);
    h.get(st, "basefile").text("value", im.base_file, sizeof im.base_file);
    const row& sd = h.get(st, "start");
    bool ok;
    ymd start = parse_date(sd.str("value"), &ok);
    if (!ok) sd.fail("start: not a date");
    if (start.y != g_start_date.y || start.m != g_start_date.m || start.d != g_start_date.d)
        sd.fail("start: the calendar of the source tables begins on 1941-12-08");
    gmdata_head gh{};
    gh.turn = 1;
    gh.phase = 0;
    // Stored as an offset from 1925, so 1941 becomes 16 and fits the signed byte.
    gh.year = int8_t(start.y - 1925);
    gh.month = int8_t(start.m);
    gh.day = int8_t(start.d);
    gh.turn_limit = int16_t(h.get(st, "turn_limit").num("value", 1, 999));
    gh.limit_bs = int16_t(h.get(st, "limit_bases").num("value", 1, 198));
    gh.enemy_k1_lim = int16_t(h.get(st, "key_base_limit").num("value", 1, 198));
    gh.ceasefire = int16_t(h.get(st, "ceasefire").num("value", 1, 198));
    gh.key_bs = int16_t(h.get(st, "most_important").num("value", -1, 203));
    gh.scn_mode = uint8_t(h.get(st, "variant").num("value", 0, 3));
    gh.season = uint8_t(h.get(st, "season").num("value", 0, 1));
    // The image keeps just the part of gh from byte 486 on. Fields have to be set before this
    // copy; a later change to gh would not reach the file.
    std::memcpy(im.head, reinterpret_cast<const uint8_t*>(&gh) + 486, sizeof im.head);

    // The counts the loader makes, for either player side: the thresholds must not end the game
    // on its first turn.
    const int scn_no = ds.scn_no = int(h.get(st, "number").num("value", 1, 21));
    if (scn_no == 18 || scn_no == 21)
        h.get(st, "number").fail("scenarios 0, 18 and 21 follow other rules at start and in the alliance table; use another number");
    // Selects the bases that exist in this variant: 0 and 1 test bit 0 of scn_mask, 2 tests bit 1,
    // and 3 accepts a base with one or more of the three low bits set.
    int vmask = gh.scn_mode <= 1 ? 1 : gh.scn_mode == 2 ? 2 : 7;
    for (int side = 0; side < 2; side++) {
        int k1 = 0, k2 = 0;
        for (int i = 0; i < 198; i++) {
            const base& b = ds.bs[i];
            if (!(b.scn_mask & vmask) || b.kind == BK_AF_HOME || b.kind == BK_JP_HOME) continue;
            // Army 0 is side 0 and every other army counts as side 1, so a base is friendly when
            // both tests agree.
            bool fr = (b.army == 0) == (side == 0);
            if (fr) {
                if (b.kind == BK_APPEAR) k2++;
            } else if (b.kind == BK_KEY) {
                k1++;
            }
        }
        // Reaching the limit is already too many: with a limit of 5, four enemy key bases pass and
        // five fail.
        if (k1 >= gh.enemy_k1_lim)
            h.get(st, "key_base_limit").fail("side " + std::to_string(side) + "'s enemies hold " + std::to_string(k1) + " key bases at start");
        if (k2 >= gh.ceasefire)
            h.get(st, "ceasefire").fail("side " + std::to_string(side) + " holds " + std::to_string(k2) + " kind-2 bases at start");
    }
    // The range read above goes up to 203, but this check leaves -1 as the one value that passes.
    if (gh.key_bs >= 0) h.get(st, "most_important").fail("a most important base ends a game at once for the other side; use -1");

    // Diplomacy: flags, scripted news per turn and the news file.
    std::memset(&im.diplo, 0, sizeof im.diplo);
    diplo_blk& dip = im.diplo;
    // -1 marks a turn without news. It has to be set explicitly because 0 is the index of the
    // first text.
    for (int i = 0; i < DIPLO_NEWS_TURNS; i++) dip.news_idx[i] = -1;
    ds.diplo_news_name = h.get(st, "diplo_news").str("value");
    h.get(st, "diplo_news").text("value", im.diplo.news_file, sizeof im.diplo.news_file);
    im.diplo.flag = uint8_t(h.get(st, "diplo_flags").num("value", 0, 7));
    // With bit 0 refused, the flags that pass are 0, 2, 4 and 6.
    if (im.diplo.flag & 1) h.get(st, "diplo_flags").fail("bit 0 (Soviet Union at war) is not for a start");
    table nt = ds.load("diplo_news.txt");
    ds.diplo_news.clear();
    for (const row& r : nt.rows) {
        int t = r.turn("turn");
        if (t >= DIPLO_NEWS_TURNS) r.fail("news after turn 699 is never shown");
        if (dip.news_idx[t] != -1) r.fail("two news texts on turn " + std::to_string(t));
        // Taken before the buffer grows, so it is the index of the record about to be added: with
        // two texts stored, 602 / 301 gives 2.
        dip.news_idx[t] = int16_t(ds.diplo_news.size() / DIPLO_NEWS_SIZE);
        size_t at = ds.diplo_news.size();
        ds.diplo_news.resize(at + DIPLO_NEWS_SIZE, 0);
        r.text("text", reinterpret_cast<char*>(ds.diplo_news.data() + at), DIPLO_NEWS_SIZE);
    }

    // Fleets.
    for (int s = 0; s < 2; s++) {
        // Every slot of both sides is reset before the first row is read, since the source tables
        // name just the slots in use.
        for (auto& t : im.tfs[s]) clear_tf(t);
        for (auto& f : im.sfs[s]) clear_sf(f);
        for (auto& sh : im.ships[s]) free_ship(sh);
    }
    table ft = ds.load("fleets.txt");
    for (const row& r : ft.rows) {
        int s = int(r.num("side", 0, 1));
        bool is_tf = r.str("kind") == "tf";
        if (!is_tf && r.str("kind") != "sf") r.fail("kind: tf or sf");
        int no = int(r.num("no", 0, is_tf ? TF_N - 1 : SF_N - 1));
        // These starting values, port -1 and target 255, stand for a fleet at sea. A fleet in port
        // replaces both.
        int16_t x, y, port = -1;
        uint8_t tgt = 255;
        if (!r.is_default("base")) {
            int b = ds.base_no(r, "base");
            if (!r.is_default("lat")) r.fail("a fleet in port has no position of its own");
            if ((ds.bs[b].army == 0) != (s == 0)) r.fail("the base belongs to the other side");
            // A fleet in port takes its position from the base and has that same base as its
            // target.
            x = ds.bs[b].x;
            y = ds.bs[b].y;
            port = int16_t(b);
            tgt = uint8_t(b);
        } else {
            double la = r.lat("lat"), lo = r.lon("lon");
            if (!on_map(la, lo)) r.fail("the position lies outside the map");
            x = int16_t(map_x(lo));
            y = int16_t(map_y(la));
        }
        if (!r.is_default("order")) {
            if (is_tf && no >= THINK_FLG_N) r.fail("transport fleets take no order");
            const think_flg f = fleet_order(ds, r, is_tf);
            // One table serves both sides: a slot keeps one order.
            think_flg& e = is_tf ? im.tf_think_flg[no] : im.sf_think_flg[no];
            // Action 0 means the slot is still empty, as fleet_order returns 1 or more. Both sides
            // may therefore fill the same slot number, provided that the action and both values
            // are equal.
            if (e.action && (e.action != f.action || e.val1 != f.val1 || e.val2 != f.val2))
                r.fail("another order for this slot was given already");
            e = f;
        }
        if (is_tf)
            place_fleet(r, im.tfs[s][no], "task force used twice", x, y, port, tgt);
        else
            place_fleet(r, im.sfs[s][no], "submarine fleet used twice", x, y, port, tgt);
    }

    // Aircraft aboard at start, by class.
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> air;  // (side, class) -> (type, n)
    table at = ds.load("ship_air.txt");
    for (const row& r : at.rows) {
        int s = int(r.num("side", 0, 1));
        // The class name alone tells submarines from ships: a key found among the side's submarine
        // classes wins.
        bool sub = ds.subm_key[s].count(r.str("class")) > 0;
        // Submarine and ship classes are numbered separately, so 1000 is added to keep them apart
        // in the map: submarine class 3 is stored under 1003, ship class 3 under 3. fill uses the
        // same offset.
        int c = sub ? ds.subm_class(r, "class", s) + 1000 : ds.ship_class(r, "class", s);
        int type = ds.ac_type(r, "type", s);
        int n = int(r.num("count", 1, 255));
        int cap = sub ? ds.sb[s][c - 1000].ac_cap() : ds.sc[s][c].ac_cap;
        auto& v = air[{s, c}];
        // The capacity applies to the sum of the class's rows. With room for 20 aircraft and 12
        // already listed, a row of 8 passes and a row of 9 fails.
        int sum = n;
        for (auto& e : v) sum += e.second;
        if (sum > cap) r.fail("more aircraft than the class carries (" + std::to_string(cap) + ")");
        // Each entry takes one aircraft slot of the ship in fill, which does not check the number
        // again.
        if (v.size() == AC_LOAD_N) r.fail("16 types aboard already");
        v.push_back({type, n});
    }

    // Ships.
    int next[2] = {0, 0}, next_mc[2] = {SHIP_MERCHANT_0, SHIP_MERCHANT_0};
    int hull[2] = {0, 0};
    // Hulls under construction: (side, category, berth, ship slot, source line).
    struct berth_at {
        int side, cat, berth, slot;
        const row* r;
    };
    std::vector<berth_at> berths;
    // Sets where a ship belongs and checks that it may be there. It relies on the kind and class
    // that fill has set, so fill must run first.
    auto place = [&](const row& r, ship& sh, int s, bool sub) {
        const std::string& holder = r.str("holder");
        if (holder == "dock") {
            // at: category/berth.
            const std::string& at = r.str("at");
            const size_t slash = at.find('/');
            if (slash == std::string::npos) r.fail("at: category/berth for a ship in dock");
            char* end = nullptr;
            const long cat = std::strtol(at.c_str(), &end, 10);
            const long b = std::strtol(at.c_str() + slash + 1, nullptr, 10);
            // The category's digits must run right up to the slash, so "1x/3" is refused. The
            // number of categories depends on the side.
            if (end != at.c_str() + slash || cat < 0 || cat >= (s ? DOC_AF_N : DOC_JAP_N) || b < 0 || b > 7)
                r.fail("at: a category of the side and a berth 0-7");
            sh.set_state(SS_DOCK);
            sh.set_belong(SB_TR);
            sh.set_build_mark(1);
            // Category and berth share one byte, eight berths to a category: "2/5" becomes 21.
            sh.bel_val = uint8_t(cat * 8 + b);
            // Replaces the full size that fill put here; a hull under construction starts at 0.
            sh.step = 0;
            berths.push_back({s, int(cat), int(b), int(&sh - im.ships[s]), &r});
            return;
        }
        if (holder == "plan") {
            if (sh.kind() == SK_MC) r.fail("merchants are not planned here");
            sh.set_state(SS_UNSET);
            // A planned ship belongs to no holder. The build mark keeps it out of the fleet
            // figures and the port room below.
            sh.set_belong(0);
            sh.set_build_mark(1);
            sh.step = 0;
            if (!r.is_default("at")) r.fail("a planned ship lies nowhere");
            return;
        }
        if (holder == "bs") {
            int b = ds.base_no(r, "at");
            const base& bs = ds.bs[b];
            if ((bs.army == 0) != (s == 0)) r.fail("the base belongs to the other side");
            if (bs.army == 7) r.fail("Dutch bases take no ships (no side claims army 7)");
            if (bs.anchorage == 0) r.fail("the base has no anchorage");
            sh.set_belong(SB_BS);
            sh.bel_val = uint8_t(b);
            // The base list by kind: carriers, warships and auxiliaries, merchants, submarines.
            sh.fldv = uint8_t(sh.kind() == SK_CV ? 0 : sh.kind() == SK_MC ? 2 : sh.kind() == SK_SUB ? 3 : 1);
            return;
        }
        // The holders left over are fleets, so "at" is a fleet number from here on.
        int no = int(r.num("at", 0, 29));
        int army;
        if (holder == "tf" || holder == "tr") {
            if (sub) r.fail("submarines go into submarine fleets");
            if ((holder == "tf") != (no < TF_TRANS_0)) r.fail("task forces are 0-14, transport fleets 15-29");
            if (!im.tfs[s][no].use) r.fail("task force " + std::to_string(no) + " is not in fleets.txt");
            sh.set_belong(holder == "tf" ? SB_TF : SB_TR);
            sh.bel_val = uint8_t(no);
            // Division by kind unless given: warships 0, auxiliaries 1, carriers 2, merchants 3.
            int by_kind = sh.kind() == SK_WS ? 0 : sh.kind() == SK_AUX ? 1 : sh.kind() == SK_CV ? 2 : 3;
            // In a transport fleet the division is fixed at 3 and the div column is not read.
            sh.fldv = holder == "tr" ? 3 : uint8_t(r.num("div", 0, 4, by_kind));
            army = tf_army(s, no);
        } else if (holder == "sf") {
            if (!sub) r.fail("only submarines go into submarine fleets");
            if (no >= SF_N || !im.sfs[s][no].use) r.fail("submarine fleet " + std::to_string(no) + " is not in fleets.txt");
            sh.set_belong(SB_SF);
            sh.bel_val = uint8_t(no);
            // Submarine fleets have no divisions to choose from, so the field is simply 0.
            sh.fldv = 0;
            army = sf_army(s, no);
        } else {
            r.fail("holder: tf, tr, sf, bs, dock or plan");
        }
        int nat = sub ? ds.sbd[s][sh.clas_no()].nation : ds.scd[s][sh.clas_no()].nation;
        // The class's nation must match the fleet's army, with one exception: nation 7 may also
        // sail under army 4. Allied task force 10 is army 4, so it takes ships of nations 4 and 7.
        if (nat != country(army) && !(nat == 7 && army == 4))
            r.fail("a ship of nation " + std::to_string(nat) + " in a fleet of army " + std::to_string(army));
    };
    // Sets up a new ship at full strength from its class data. The caller zeroes the ship first;
    // the name and the holder are added afterwards.
    auto fill = [&](ship& sh, int s, int cls, bool sub) {
        sh.set_clas_no(cls);
        sh.set_cargo0_kind(CARGO_EMPTY);
        sh.cargo1_kind = sh.cargo2_kind = CARGO_EMPTY;
        // -1 marks an empty aircraft slot. Type 0 is a valid type, so the zeroed slots would
        // otherwise pass for loaded ones.
        for (auto& a : sh.ac) a.type = -1;
        if (sub) {
            const submclas& c = ds.sb[s][cls];
            sh.set_kind(SK_SUB);
            sh.step = c.size;
            sh.gas = c.gas_cap;
            // The submarine class keeps these values as plain bytes, so they are copied with
            // memcpy rather than read as numbers.
            std::memcpy(&sh.hoil, c.b6, 4);
            uint16_t rg;
            std::memcpy(&rg, c.b12, 2);
            // The class range is unsigned and the ship's is signed, so larger values are capped:
            // 40000 becomes 32767 instead of turning negative.
            sh.range = int16_t(std::min<int>(rg, 32767));
        } else {
            const shipclas& c = ds.sc[s][cls];
            sh.set_kind(c.kind());
            sh.step = c.size;
            sh.gas = c.gas_cap;
            sh.hoil = c.hoil_cap;
            sh.range = int16_t(std::min<int>(c.full_range, 32767));
        }
        // The load was collected by class, so each ship of the class starts with the same
        // aircraft.
        auto it = air.find({s, sub ? cls + 1000 : cls});
        if (it != air.end()) {
            int k = 0;
            for (auto& [type, n] : it->second) {
                sh.ac[k].type = int8_t(type);
                sh.ac[k].num[0] = int16_t(n);
                k++;
                // Crews are counted in two places: index 2 for types of role 0 and index 6 for the
                // rest. Several types aboard add up, hence the +=.
                bool bomber = ds.ac[s][type].role() != 0;
                sh.crew[bomber ? 6 : 2] += n;
            }
        }
    };
    table sht = ds.load("ships.txt");
    for (const row& r : sht.rows) {
        int s = int(r.num("side", 0, 1));
        bool sub = ds.subm_key[s].count(r.str("class")) > 0;
        int cls = sub ? ds.subm_class(r, "class", s) : ds.ship_class(r, "class", s);
        bool mc = !sub && ds.sc[s][cls].kind() == SK_MC;
        std::vector<std::string> names;
        int count = 0;
        if (mc) {
            if (!r.is_default("names") && r.str("names")[0] != '*') r.fail("merchants are named by hull number: names *count");
            // Skips the asterisk, so "*12" gives 12 merchants. A text without digits gives 0 and
            // fails the next check.
            count = int(std::strtol(r.str("names").c_str() + 1, nullptr, 10));
            if (count < 1 || count > 250) r.fail("names: *1 to *250 merchants");
        } else {
            names = r.list("names");
            count = int(names.size());
            if (!count) r.fail("names: one or more ship names");
        }
        for (int i = 0; i < count; i++) {
            // A reference, so that slot++ below advances the side's own counter across rows.
            int& slot = mc ? next_mc[s] : next[s];
            if (slot >= (mc ? SHIP_N : SHIP_MERCHANT_0)) r.fail("no ship slot left");
            // The slot number later serves as the ship's identity in the docks, so ships are laid
            // out in the order of the source rows.
            ship& sh = im.ships[s][slot++];
            std::memset(&sh, 0, sizeof sh);
            fill(sh, s, cls, sub);
            if (mc) {
                // Hull numbers run on through the side's rows: "*3" followed by "*2" gives 1 to 3
                // and then 4 and 5.
                hull[s]++;
                std::string n = std::to_string(hull[s]);
                // Copies the digits without a terminator; the memset above already left zeros
                // behind them.
                std::memcpy(sh.name, n.data(), n.size());
            } else {
                put_sjis(r, names[i], sh.name, sizeof sh.name, "names");
            }
            place(r, sh, s, sub);
        }
    }
    table dmg = ds.load("ship_damage.txt");
    for (const row& r : dmg.rows) {
        int s = int(r.num("side", 0, 1));
        char name[sizeof(ship::name)];
        // Converted in the same way as the ship names, so that strcmp compares the same encoding.
        put_sjis(r, r.str("name"), name, sizeof name, "name");
        ship* hit = nullptr;
        for (auto& sh : im.ships[s])
            if (!sh.is_free() && std::strcmp(sh.name, name) == 0) hit = &sh;
        // A ship in dock or merely planned carries the build mark and cannot be damaged here.
        if (!hit || hit->build_mark()) r.fail("no ship of that name in service");
        const int full = hit->kind() == SK_SUB ? ds.sb[s][hit->clas_no()].size : ds.sc[s][hit->clas_no()].size;
        // At least one step must be missing: a ship of size 10 takes 0 to 9.
        hit->step = int16_t(r.num("step", 0, full - 1));
        hit->set_state(int(r.num("state", 1, 3)));
    }
    for (int s = 0; s < 2; s++) {
        // The side's last hull number, then the merchant slots in use, then its first merchant
        // class, which is -1 if the side has none.
        im.mc_no[s][0] = int16_t(hull[s]);
        im.mc_no[s][1] = int16_t(next_mc[s] - SHIP_MERCHANT_0);
        im.mc_off[s] = int16_t(ds.merchant0[s]);
    }
    // Fleet figures (the loader rebuilds the lists and the range; the rest is set here).
    for (int s = 0; s < 2; s++) {
        for (int no = 0; no < TF_N; no++) {
            tf& t = im.tfs[s][no];
            if (!t.use) continue;
            // Speed and range start high because the loop takes the minimum: the slowest and the
            // shortest-ranged ship set the fleet's figures.
            int n = 0, ac = 0, speed = 99, range = 32767;
            for (auto& sh : im.ships[s]) {
                // Task and transport fleets share one numbering, so both holders count here. The
                // build mark has to be tested: a hull in dock is also SB_TR, and its bel_val of 21
                // for berth "2/5" would otherwise count as transport fleet 21.
                if (sh.is_free() || sh.bel_val != no || (sh.belong() != SB_TF && sh.belong() != SB_TR) || sh.build_mark()) continue;
                n++;
                for (auto& a : sh.ac)
                    if (a.type >= 0) ac += a.num[0];
                speed = std::min<int>(speed, ds.sc[s][sh.clas_no()].speed);
                range = std::min<int>(range, sh.range);
            }
            // An empty fleet is refused, which also keeps the starting values 99 and 32767 from
            // being stored for it.
            if (!n) throw build_error(ft.file(), 0, "task force " + std::to_string(no) + " of side " + std::to_string(s) + " has no ship");
            t.sh_num = int16_t(n);
            t.ac_num = int16_t(ac);
            t.speed = uint8_t(speed);
            t.range = int16_t(range);
        }
        for (int no = 0; no < SF_N; no++) {
            sf& f = im.sfs[s][no];
            if (!f.use) continue;
            int n = 0, speed = 99, range = 32767;
            for (auto& sh : im.ships[s]) {
                // Submarine fleets are numbered from 0 as well, so the holder must be tested along
                // with the number.
                if (sh.is_free() || sh.belong() != SB_SF || sh.bel_val != no || sh.build_mark()) continue;
                n++;
                speed = std::min<int>(speed, ds.sb[s][sh.clas_no()].speed);
                range = std::min<int>(range, sh.range);
            }
            if (!n) throw build_error(ft.file(), 0, "submarine fleet " + std::to_string(no) + " of side " + std::to_string(s) + " has no boat");
            f.sh_num = int16_t(n);
            f.speed = uint8_t(speed);
            f.range = int16_t(range);
        }
    }

    // Port room: the ships lying at a base, in its lists or in fleets in port there, fit its anchorage.
    {
        // Both sides add to the same sum for each base.
        long use[BS_N] = {};
        for (int s = 0; s < 2; s++)
            for (auto& sh : im.ships[s]) {
                if (sh.is_free() || sh.build_mark()) continue;
                int b = -1;
                // For a ship in a base list bel_val is the base itself; for one in a fleet it is
                // the fleet number, and the fleet's port gives the base. Hulls with the build
                // mark, whose bel_val may be a berth, were skipped above.
                if (sh.belong() == SB_BS) b = sh.bel_val;
                else if (sh.belong() == SB_SF) b = im.sfs[s][sh.bel_val].port;
                else b = im.tfs[s][sh.bel_val].port;
                // A fleet at sea has port -1 and takes up no anchorage.
                if (b < 0) continue;
                // Counts the size of the class, not the remaining steps, so a damaged ship needs
                // as much room as an intact one.
                use[b] += sh.kind() == SK_SUB ? ds.sb[s][sh.clas_no()].size : ds.sc[s][sh.clas_no()].size;
            }
        // An anchorage of 65535 is exempt from the check. A base filled exactly to its anchorage
        // passes.
        for (int b = 0; b < BS_N; b++)
            if (ds.bs[b].anchorage != 65535 && use[b] > ds.bs[b].anchorage)
                throw build_error(sht.file(), 0, "the ships at base " + std::to_string(b) + " need " + std::to_string(use[b]) +
                                                     " of anchorage, it has " + std::to_string(ds.bs[b].anchorage));
    }

    // Docks.
    for (auto& d : im.doc_jap) {
        std::memset(&d, 0, sizeof d);
        // Base 255 marks a category that docks.txt has not given yet. Both the duplicate check and
        // the berth loop below test for it.
        d.bs = 255;
        for (size_t i = 0; i < sizeof d.ship / sizeof d.ship[0]; i++) d.ship[i] = -1;
    }
    for (auto& d : im.doc_af) {
        std::memset(&d, 0, sizeof d);
        d.bs = 255;
        // An empty berth is -1 because 0 is a valid ship slot.
        for (size_t i = 0; i < sizeof d.ship / sizeof d.ship[0]; i++) d.ship[i] = -1;
    }
    table dt = ds.load("docks.txt");
    for (const row& r : dt.rows) {
        int s = int(r.num("side", 0, 1));
        int cat = int(r.num("category", 0, s ? DOC_AF_N - 1 : DOC_JAP_N - 1));
        ship_doc& d = s ? im.doc_af[cat] : im.doc_jap[cat];
        if (d.bs != 255) r.fail("dock category used twice");
        int b = ds.base_no(r, "base");
        if ((ds.bs[b].army == 0) != (s == 0)) r.fail("the dock's base belongs to the other side");
        d.bs = uint8_t(b);
        d.last = uint8_t(r.num("small", 0, 1));
    }
    // Places the hulls noted while the ships were read, now that the docks have their bases.
    // Errors go to the ship's own row.
    for (const berth_at& a : berths) {
        ship_doc& d = a.side ? im.doc_af[a.cat] : im.doc_jap[a.cat];
        if (d.bs == 255) a.r->fail("dock category " + std::to_string(a.cat) + " is not in docks.txt");
        if (d.ship[a.berth] != -1) a.r->fail("the berth holds a ship already");
        d.ship[a.berth] = int16_t(a.slot);
        d.val[a.berth] = 0;
        d.state[a.berth] = 0;   // construction
    }

    // Technology.
    table tt = ds.load("tech.txt");
    // A technology without a row keeps level 0 and flag 0 from the zeroed image.
    for (const row& r : tt.rows) {
        int s = int(r.num("side", 0, 1));
        int k = int(r.num("tech", 0, TEC_N - 1));
        im.tec.level[s][k] = int16_t(r.num("level", 0, 999));
        im.tec.flag[s][k] = int8_t(r.num("flag", 0, 1));
    }

    // Aircraft development: the records of each army in their fixed order.
    static const char* dev_army[6] = {"jnavy", "jarmy", "usnavy", "usarmy", "uk", "ussr"};
    // The records of the six armies lie one after another in a single array. The running sums give
    // their starts as 0, 19, 31, 47, 60 and 71, so record 2 of "uk" is entry 62. Changing a count
    // moves the armies behind it.
    static const int dev_n[6] = {19, 12, 16, 13, 11, 5};
    static const int dev_side[6] = {0, 0, 1, 1, 1, 1};
    int dev_at[6];
    for (int i = 0, at0 = 0; i < 6; i++) {
        dev_at[i] = at0;
        at0 += dev_n[i];
    }
    for (auto& d : im.acdev) {
        std::memset(&d, 0, sizeof d);
        std::strncpy(d.name, "開発終了", sizeof d.name - 1);  // literals are Shift-JIS already
        d.type = -1;
        // Filling with 0xFF makes each signed byte of the chain -1, so places after the last type
        // read as empty.
        std::memset(d.chain, 0xFF, sizeof d.chain);
        d.dev_idx = -1;
    }
    table vt = ds.load("acdev.txt");
    for (const row& r : vt.rows) {
        int a = -1;
        for (int i = 0; i < 6; i++)
            if (r.str("army") == dev_army[i]) a = i;
        if (a < 0) r.fail("army: jnavy, jarmy, usnavy, usarmy, uk or ussr");
        int no = int(r.num("record", 0, dev_n[a] - 1));
        ac_dev& d = im.acdev[dev_at[a] + no];
        // A record still has type -1 from the loop above until a row fills it.
        if (d.type != -1) r.fail("record used twice");
        auto chain = r.list("chain");
        if (chain.empty() || chain.size() > 6) r.fail("chain: one to six types");
        int s = dev_side[a];
        for (size_t i = 0; i < chain.size(); i++) {
            auto it = ds.ac_key[s].find(chain[i]);
            if (it == ds.ac_key[s].end()) r.fail("chain: no aircraft type '" + chain[i] + "'");
            d.chain[i] = int8_t(it->second);
        }
        // The first type of the chain is the one being developed. It gives the record its name and
        // its cost.
        d.type = d.chain[0];
        std::memcpy(d.name, ds.ac[s][d.type].name, sizeof ds.ac[s][d.type].name);
        d.need = ds.ac[s][d.type].w30;
        if (d.need <= 0) r.fail("the first type of the chain has no development cost");
        d.dev_idx = int16_t(r.num("pool", -1, 30));
        d.req = uint8_t(r.num("request", 0, 255));
    }

    // Aircraft plants: line n draws on kind group n.
    table pt = ds.load("plants.txt");
    bool maker_set[ACPLANT_N] = {};
    int pool[ACPLANT_N] = {};
    for (auto& p : im.ac_pnt) {
        // Zeroing everything, padding included, matters for the memcmp of the kind groups further
        // down, which compares whole structures.
        std::memset(&p, 0, sizeof p);
        for (auto& g : p.grp)
            for (auto& pr : g.pair) pr[0] = 255;
        for (auto& l : p.line) {
            // -1 means that the line builds no type. Lines that turn out to be development lines
            // keep it.
            l.type = -1;
            l.next_type = -1;
            l.dev_idx = -1;
        }
    }
    for (const row& r : pt.rows) {
        int m = int(r.num("maker", 0, ACPLANT_N - 1));
        if (maker_set[m]) r.fail("maker given twice");
        maker_set[m] = true;
        int b = ds.base_no(r, "base");
        // Makers 0 and 1 belong to side 0 and the others to side 1. The lines below use the same
        // split to look up type names.
        int s = m < 2 ? 0 : 1;
        if ((ds.bs[b].army == 0) != (s == 0)) r.fail("the maker's base belongs to the other side");
        if (ds.bs[b].plant != 5) r.fail("the maker's base has no aircraft plant (plant kind 5)");
        im.ac_pnt[m].bs = uint8_t(b);
        // Kept aside because the pool is stored per line, and the lines are read from the next
        // table.
        pool[m] = int(r.num("pool", -1, 30));
    }
    for (int m = 0; m < ACPLANT_N; m++)
        if (!maker_set[m]) throw build_error(pt.file(), 0, "maker " + std::to_string(m) + " is missing");
    table lt = ds.load("plant_lines.txt");
    int out_sum[ACPLANT_N] = {};
    bool kind_used[ACPLANT_N][13] = {};
    for (const row& r : lt.rows) {
        int m = int(r.num("maker", 0, ACPLANT_N - 1));
        acplant& p = im.ac_pnt[m];
        if (p.line_n >= 13) r.fail("a maker has at most 13 lines, one per kind group");
        // A line and its kind group share the index n, so the order of the maker's rows decides
        // both.
        int n = p.line_n++;
        acplant_line& l = p.line[n];
        acplant_grp& g = p.grp[n];
        int s = m < 2 ? 0 : 1;
        int kind = int(r.num("kind", 0, 12));
        if (kind_used[m][kind]) r.fail("kind " + std::to_string(kind) + " has a line of this maker already");
        kind_used[m][kind] = true;
        g.kind = uint8_t(kind);
        int j = 0, last = -1;
        for (const std::string& k : r.list("types")) {
            // A leading "!" puts a type into the group switched off. It is listed with 0 instead
            // of 1 and cannot become the line's current type.
            bool on = k[0] != '!';
            std::string key = on ? k : k.substr(1);
            auto it = ds.ac_key[s].find(key);
            if (it == ds.ac_key[s].end()) r.fail("types: no aircraft type '" + key + "'");
            if (ds.ac[s][it->second].kind() != kind) r.fail("types: '" + key + "' is not of kind " + std::to_string(kind));
            if (j == 12) r.fail("types: at most twelve a group");
            g.pair[j][0] = uint8_t(it->second);
            g.pair[j][1] = on ? 1 : 0;
            j++;
            // The last type switched on wins: for "a,b,!c" the line builds b.
            if (on) last = it->second;
        }
        l.out = int16_t(r.num("output", 0, 999));
        out_sum[m] += l.out;
        l.dev_idx = int16_t(pool[m]);
        // With no type switched on there is nothing to build, so the line becomes a development
        // line: its type stays -1 and its order must be 0.
        if (last < 0) {
            std::strncpy(l.name, "開発", sizeof l.name - 1);  // literals are Shift-JIS already
            if (r.num("order", 0, 0) != 0) r.fail("order: a development line builds nothing");
        } else {
            l.type = int8_t(last);
            std::memcpy(l.name, ds.ac[s][last].name, sizeof ds.ac[s][last].name);
            l.order = int16_t(r.num("order", 0, 9999));
        }
        // Checked after each row against the running sum, so the error names the row that goes
        // over: with a capacity of 100, outputs of 60 and 40 pass and one more unit fails.
        if (out_sum[m] > ds.bs[p.bs].plant_cap) r.fail("the lines' output exceeds the plant capacity of the maker's base");
    }
    for (int m = 0; m < ACPLANT_N; m++) {
        acplant& p = im.ac_pnt[m];
        if (!p.line_n) throw build_error(lt.file(), 0, "maker " + std::to_string(m) + " has no line");
        // The groups after the maker's lines take the kinds without a line in ascending order, so
        // all 13 kinds appear once: lines for kinds 3 and 0 are followed by 1, 2, 4 and so on.
        int n = p.line_n;
        for (int k = 0; k < 13; k++)
            if (!kind_used[m][k]) p.grp[n++].kind = uint8_t(k);
    }
    // The second makers of the US navy and army take the first one's groups every turn.
    for (auto [a, b] : {std::pair{2, 3}, std::pair{4, 5}})
        for (int n = 0; n < std::min<int>(im.ac_pnt[a].line_n, im.ac_pnt[b].line_n); n++)
            if (std::memcmp(&im.ac_pnt[a].grp[n], &im.ac_pnt[b].grp[n], sizeof(acplant_grp)) != 0)
                throw build_error(lt.file(), 0, "makers " + std::to_string(a) + " and " + std::to_string(b) +
                                                    " differ in kind group " + std::to_string(n));

    // Pilot training.
    table it = ds.load("pilots.txt");
    for (const row& r : it.rows) {
        pilot_edu& p = im.pilot[r.num("side", 0, 1)];
        p.f_in = int32_t(r.num("f_intake", 0, 9999));
        p.b_in = int32_t(r.num("b_intake", 0, 9999));
        // The pilots in training start out equal to the intake, while those already trained come
        // from columns of their own.
        p.f_edu = p.f_in;
        p.b_edu = p.b_in;
        p.f_done = int32_t(r.num("f_trained", 0, 9999));
        p.b_done = int32_t(r.num("b_trained", 0, 9999));
    }
}

}  // namespace databuild
