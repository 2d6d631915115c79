/*
 * Starts a scenario by reading one fixed-size image and spreading its blocks over the game record
 * and the global unit arrays. The arrays are emptied before the file is opened, so a refused load
 * leaves no units behind; once the image is read whole, the remaining steps have no failure path.
 * Ship lists are not taken from the image but rebuilt from the holder each ship records. Ranges
 * and ship counts follow, as they depend on the rebuilt lists. During the load gm points to the
 * record being filled, and afterwards it gets its old value back.
 */
#include "data/scn_load.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/le.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_move.h"
#include "engine/datapath.h"
#include "data/sighting.h"
#include "data/run_state.h"
#include "data/sh_fuel.h"
#include "data/shiplist.h"
#include "data/diplo_state.h"
#include "data/ground_trans_list.h"
#include "data/shiplist.h"
#include "data/unit_arrays.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"

// A null name or description leaves the text of the scenario's own file in force.
const scn_tbl_ent scn_tbl[SCN_TBL_N] = {
    {0, nullptr, nullptr},  {1, nullptr, nullptr},  {2, nullptr, nullptr},  {3, nullptr, nullptr},
    {4, nullptr, nullptr},  {5, nullptr, nullptr},  {6, nullptr, nullptr},  {7, nullptr, nullptr},
    {8, nullptr, nullptr},  {9, nullptr, nullptr},  {10, nullptr, nullptr}, {11, nullptr, nullptr},
    {12, nullptr, nullptr}, {13, nullptr, nullptr}, {14, nullptr, nullptr}, {15, nullptr, nullptr},
    {16, nullptr, nullptr}, {17, nullptr, nullptr}, {18, nullptr, nullptr}, {19, nullptr, nullptr},
    {20, nullptr, nullptr}, {21, nullptr, nullptr},
};

namespace {

// Climate zone of each weather cell, row by row from the north: 0 arctic, 1 and 2 temperate,
// 3 rainy coast, 4 typhoon belt, 5 tropical squalls, 6 dry trade winds, 7 mild ocean.
constexpr uint8_t k_climate[6][16] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
    {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1},
    {3, 3, 3, 3, 3, 2, 2, 7, 7, 7, 7, 7, 7, 7, 2, 2},
    {4, 4, 4, 4, 4, 4, 4, 7, 7, 7, 6, 6, 6, 6, 6, 6},
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6},
    {5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6},
};

// Warship classes of option 12: classes 25 and 26 of side 0 become class 21.
constexpr int k_conv_from_a = 25;
constexpr int k_conv_from_b = 26;
constexpr int k_conv_to = 21;

// Scenario 0 start-up: aircraft parked at every Japanese base.
constexpr int8_t k_start_ac[8] = {26, 25, 37, 76, 64, 6, 58, 12};

// The running game record stands in for the one being loaded while the load runs, since the
// list and base operations reach bases through it.
class gm_swap {
public:
    explicit gm_swap(gmdata* g) : old_(gm) { gm = g; }
    // Restoring here covers each way out of scn_load(), refused or not.
    ~gm_swap() { gm = old_; }
    gm_swap(const gm_swap&) = delete;
    gm_swap& operator=(const gm_swap&) = delete;

private:
    gmdata* old_;
};

// A fixed text field as a terminated string.
template <std::size_t N>
struct field_text {
    explicit field_text(const char (&src)[N])
    {
        std::memcpy(buf, src, N);
        // The buffer is one byte longer than the field, so a text that fills all N bytes is
        // printed whole, where terminate() gives up its last byte.
        buf[N] = 0;
    }
    char buf[N + 1];
};

template <std::size_t N>
void terminate(char (&s)[N])
{
    s[N - 1] = 0;
}

template <class T>
T raise_to(T v, T floor)
{
    return v < floor ? floor : v;
}

void trans_reset(trans& t)
{
    std::memset(&t, 0, sizeof t);
    // 0 is a valid base number, so the wipe alone would leave these three pointing at base 0.
    t.src_bs = 255;
    t.dst_bs = 255;
    t.cur_bs = 255;
}

// Step 2: every record the image refills, and those it does not carry, made empty.
void clear_units(gmdata* g)
{
    for (int i = 0; i < TRANS_N; ++i) {
        trans_clear(i);
        trans_reset(g->trans_af[i]);
    }
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < TF_N; ++i) tf_clear(i, s);
    std::memset(static_cast<void*>(sl_data), 0, sizeof sl_data);
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < SF_N; ++i) sf_clear(i, s);
        for (int i = 0; i < AF_N; ++i) af_clear(i, s);
    }
    std::memset(static_cast<void*>(cu_data), 0, sizeof cu_data);
    std::memset(static_cast<void*>(g->route_data), 0, sizeof g->route_data);
    std::memset(static_cast<void*>(ship_data), 0xFF, sizeof ship_data);
}

void copy_blocks(gmdata* g, const scn_image& img)
{
    std::memcpy(g->h.scn_name, img.name, sizeof g->h.scn_name);
    terminate(g->h.scn_name);
    // One copy fills turn and the header fields declared after it, so their order and packing must
    // match the image's head block.
    std::memcpy(&g->h.turn, img.head, SCN_HEAD_SIZE);
    g->diplo = img.diplo;
    std::memcpy(g->h.scn_name3, img.names[3], SCN_NAME_SIZE);
    std::memcpy(g->h.scn_name4, img.names[4], SCN_NAME_SIZE);
    std::memcpy(g->h.scn_name5, img.names[5], SCN_NAME_SIZE);
    terminate(g->h.scn_name3);
    terminate(g->h.scn_name4);
    terminate(g->h.scn_name5);
    std::memcpy(g->mc_no, img.mc_no, sizeof g->mc_no);
    std::memcpy(g->mc_off, img.mc_off, sizeof g->mc_off);
    std::memcpy(static_cast<void*>(ship_data), img.ships, sizeof ship_data);
    std::memcpy(static_cast<void*>(tf_data), img.tfs, sizeof tf_data);
    std::memcpy(static_cast<void*>(sf_data), img.sfs, sizeof sf_data);
    std::memcpy(g->doc_jap, img.doc_jap, sizeof g->doc_jap);
    std::memcpy(g->doc_af, img.doc_af, sizeof g->doc_af);
    g->tec = img.tec;
    std::memcpy(static_cast<void*>(g->acdev_jnavy), img.acdev, sizeof img.acdev);
    std::memcpy(static_cast<void*>(g->ac_pnt), img.ac_pnt, sizeof g->ac_pnt);
    std::memcpy(g->pilot, img.pilot, sizeof g->pilot);
    std::memcpy(g->tf_think_flg, img.tf_think_flg, sizeof g->tf_think_flg);
    std::memcpy(g->sf_think_flg, img.sf_think_flg, sizeof g->sf_think_flg);

    // Names are printed as strings everywhere; a full field keeps its last byte as the end.
    for (int s = 0; s < 2; ++s) {
        for (ship& sh : ship_data[s]) terminate(sh.name);
        for (tf& t : tf_data[s]) terminate(t.name);
        for (sf& f : sf_data[s]) terminate(f.name);
    }

    // Kept as the starting point, since turn, phase and date move on during play.
    g->h.st_turn = g->h.turn;
    g->h.st_phase = g->h.phase;
    g->h.st_year = g->h.year;
    g->h.st_month = g->h.month;
    g->h.st_day = g->h.day;
}

void log_fleets()
{
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < TF_N; ++i) {
            const tf& t = tf_data[s][i];
            if (!t.use) continue;
            LogPrintf("%3d:%-24s %5d,%5d  %3d %3d %3d %3d %3d\n", i, t.name, t.x, t.y, t.div[0], t.div[1], t.div[2],
                      t.div[3], t.div[4]);
        }
        for (int i = 0; i < SF_N; ++i) {
            const sf& f = sf_data[s][i];
            if (f.use) LogPrintf("%3d:%-24s %5d,%5d  %3d\n", i, f.name, f.x, f.y, f.head);
        }
    }
}

// Step 8: free slots made clean, every other ship unlinked.
void reset_slots()
{
    for (int s = 0; s < 2; ++s) {
        for (int n = 0; n < SHIP_N; ++n) {
            ship& sh = ship_data[s][n];
            j_list& j = j_list_data[s][n];
            if (sh.kind() == SK_FREE) {
                std::memset(&sh, 0, sizeof sh);
                // The wipe also overwrites the kind, so SK_FREE is written again after it.
                sh.set_kind(SK_FREE);
                std::memset(&j, 0xFF, sizeof j);
            } else {
                j = {static_cast<uint8_t>(sh.kind()), -1, -1};
            }
        }
    }
}

// Algorithm A: option 12 turns side 0's classes 25 and 26 into class 21, keeping the damage.
void convert_classes(gmdata* g)
{
    const shipclas* to = get_shipclas(0, k_conv_to);
    for (int n = 0; n < SHIP_N; ++n) {
        ship& sh = ship_data[0][n];
        if (sh.is_free()) continue;
        const int st = sh.state();
        // States above SS_HEAVY are left alone, except ships in dock, which convert as well.
        if (st > SS_HEAVY && st != SS_DOCK) continue;
        const int c = sh.clas_no();
        if (c != k_conv_from_a && c != k_conv_from_b) continue;
        const shipclas* from = get_shipclas(0, c);
        // Points to the figure that holds the remaining strength: the ship's step, or the value of
        // its berth when it is in dock. bel_val packs dock and berth, so 19 means dock 2, berth 3.
        // A dock number past the table falls back to step.
        packed_i16* dura = &sh.step;
        if (st == SS_DOCK) {
            const int cat = sh.bel_val / 8, berth = sh.bel_val % 8;
            if (cat < DOC_JAP_N) dura = &g->doc_jap[cat].val[berth];
        }
        // The loss carries over, not the remainder: size 30 with 22 left has lost 8, so a new size
        // of 20 leaves 12. A loss larger than the new size ends at 0.
        const int damage = from->size - *dura;
        sh.set_kind(to->kind());
        sh.set_clas_no(k_conv_to);
        // reset_slots() stored the old kind in j_list, so it is renewed along with the ship's.
        j_list_data[0][n].kind = static_cast<uint8_t>(sh.kind());
        const int v = to->size - damage;
        *dura = static_cast<int16_t>(v < 0 ? 0 : v);
        for (ac_load& a : sh.ac) {
            a.type = -1;
            for (size_t i = 0; i < sizeof a.num / sizeof a.num[0]; ++i) a.num[i] = 0;
        }
    }
}

// Step 11: every list built anew from the holder fields, side 0 then side 1, slots in order.
void rebuild_lists(gmdata* g)
{
    // Heads and counts are emptied first, so the inserts below start from empty lists and not from
    // what the image held.
    for (int s = 0; s < 2; ++s) {
        for (tf& t : tf_data[s]) {
            for (int i = 0; i < TF_DIV_N; ++i) t.div[i] = -1;
            t.sh_num = 0;
        }
        for (sf& f : sf_data[s]) {
            f.head = -1;
            f.sh_num = 0;
        }
    }
    // Base files carry list heads of their own; only the ships say who holds them.
    for (base& b : g->bs)
        for (int i = 0; i < BS_SHLIST_N; ++i) b.shlist[i] = -1;

    for (int s = 0; s < 2; ++s) {
        for (int n = 0; n < SHIP_N; ++n) {
            ship& sh = ship_data[s][n];
            if (sh.is_free()) continue;
            // loc_code() picks the holder: 0 a task force division, 1 always division 3 of a task
            // force, 2 a submarine fleet, 3 a base. bel_val is the holder's number and fldv the
            // division.
            switch (sh.loc_code()) {
            case 0:
                // A force that holds a ship is marked in use whatever the image says; the range
                // step in apply_image() skips forces not in use.
                if (tf* t = get_tf(s, sh.bel_val)) t->use = 1;
                tf_ins(sh.bel_val, static_cast<int8_t>(sh.fldv), n, s);
                break;
            case 1:
                // fldv is written too, so the ship's own record agrees with the division it is put
                // in.
                sh.fldv = 3;
                if (tf* t = get_tf(s, sh.bel_val)) t->use = 1;
                tf_ins(sh.bel_val, 3, n, s);
                break;
            case 2:
                if (sf* f = get_sf(s, sh.bel_val)) f->use = 1;
                sf_ins(sh.bel_val, n, s);
                break;
            case 3: bs_ins(sh.bel_val, n, s); break;
            default: break;  // building, in dock, or at no unit: on no list
            }
        }
    }
}

void reset_sighting()
{
    for (uint16_t& w : bs_sight_w) w = 0xFFFF;
    for (uint16_t& w : tf_sight_w) w = 0;
    for (uint16_t& w : sf_sight_w) w = 0;
    for (auto& side : af_sight_w)
        for (uint32_t& w : side) w = 0;
    for (uint16_t& w : sight_spare) w = 0;
}

// Step 19: technologies granted until the player side holds as many as option 4 asks.
void grant_tecs(gmdata* g)
{
    const int side = g->h.side == 0 ? 0 : 1;
    int8_t* flag = g->tec.flag[side];
    int have = 0;
    // Counts by summing, so it relies on flags of 0 or 1.
    for (int i = 0; i < TEC_N; ++i) have += flag[i];
    // With 4 wanted and technologies 0 and 3 held, left is 2 and the loop grants 1 and 2. Zero or
    // less grants nothing, and technologies already held are not taken away.
    int left = g->h.option[4] - have;
    const int banned = side == 0 ? 6 : 3;  // 核 for Japan, 人造石油 for the Allies
    for (int i = 0; i < TEC_N && left > 0; ++i) {
        if (i == banned || flag[i] != 0) continue;
        flag[i] = 1;
        --left;
    }
}

// Step 20: development levels, the player's from option 13 and the computer's 3.
void set_dev_levels(gmdata* g)
{
    // Only the side being played gets option 13; acdev_uk and acdev_ussr stay at 3 even when the
    // player has side 1.
    const int jp = g->h.side == 0 ? g->h.option[13] : 3;
    const int us = g->h.side == 1 ? g->h.option[13] : 3;
    auto set = [](ac_dev* recs, int n, int v) {
        for (int i = 0; i < n; ++i) recs[i].level = static_cast<uint8_t>(v);
    };
    set(g->acdev_jnavy, 18, jp);
    set(g->acdev_jarmy, 11, jp);
    set(g->acdev_usnavy, 15, us);
    set(g->acdev_usarmy, 12, us);
    set(g->acdev_uk, 11, 3);
    set(g->acdev_ussr, 5, 3);
}

void add_plant_cap(gmdata* g, int bs_no, int amount)
{
    // The base numbers in ac_pnt come out of the scenario file, so one outside the table is
    // ignored.
    if (bs_no < 0 || bs_no >= BS_N) return;
    g->bs[bs_no].plant_cap = static_cast<int16_t>(g->bs[bs_no].plant_cap + amount);
}

// Step 22: the plant handicaps of options 14 (army) and 15 (navy).
void raise_plants(gmdata* g)
{
    const int army = g->h.option[14], navy = g->h.option[15];
    if (g->h.side == 0) {
        add_plant_cap(g, 129, army);
        add_plant_cap(g, 82, navy);
    } else {
        add_plant_cap(g, g->ac_pnt[2].bs, navy);
        add_plant_cap(g, g->ac_pnt[3].bs, navy);
        add_plant_cap(g, g->ac_pnt[4].bs, army);
        add_plant_cap(g, g->ac_pnt[5].bs, army);
    }
    // Runs after the raises, so the new capacity becomes the maximum as well. It covers each base
    // that passes in_scn(-1) and has a plant, raised or not.
    for (base& b : g->bs)
        if (b.in_scn(-1) && b.plant != 0) b.plant_max = b.plant_cap;
}

// Step 25: a cargo kind out of range empties slot 0; slots 1 and 2 start empty.
void check_cargo()
{
    for (auto& side : ship_data) {
        for (ship& sh : side) {
            // CARGO_EMPTY is the highest kind accepted, so a single comparison finds those out of
            // range.
            if (sh.cargo0_kind() > CARGO_EMPTY) {
                sh.set_cargo0_kind(CARGO_EMPTY);
                sh.cargo0 = 0;
            }
            sh.cargo1_kind = CARGO_EMPTY;
            sh.cargo1 = 0;
            sh.cargo2_kind = CARGO_EMPTY;
            sh.cargo2 = 0;
        }
    }
}

// Algorithm B: the first scenario's Japanese bases start fully stocked.
void first_scenario(gmdata* g)
{
    // Technologies 0 to 5 go up to 999; number 6 (核) keeps the level from the image.
    for (int i = 0; i < 6; ++i) g->tec.level[0][i] = raise_to<int16_t>(g->tec.level[0][i], 999);
    const bool first_phase = g->h.turn == 1 && g->h.phase == 0;
    for (base& b : g->bs) {
        // Bases of other armies get no stock, only af_flag, and that only in the first phase of
        // turn 1.
        if (b.army != 0) {
            if (first_phase) b.af_flag = 1;
            continue;
        }
        for (int k = 0; k < 8; ++k) {
            b.ac[k] = {};
            b.ac[k].type = k_start_ac[k];
            b.ac[k].num[0] = AC_LOAD_MAX;
        }
        for (int i = 0; i < 4; ++i) b.fcrew[i] = 1000;
        for (int i = 0; i < 4; ++i) b.bcrew[i] = 1000;
        // raise_to() sets a floor: 5000 becomes 20000, while 30000 stays.
        b.goods[4] = raise_to(b.goods[4], 20000);    // 食料
        b.goods[9] = raise_to(b.goods[9], 20000);    // ｶﾞｿﾘﾝ
        b.goods[7] = raise_to(b.goods[7], 10000);    // 弾薬
        b.goods[8] = raise_to(b.goods[8], 200000);   // 重油
        b.airfield = b.flat;
        b.fort = 255;
        b.combat = raise_to<uint8_t>(b.combat, 30);
        b.constr = raise_to<uint8_t>(b.constr, 10);
        b.maint = raise_to<uint8_t>(b.maint, 10);
    }
    if (first_phase) g->bs[100].raid_flag = 1;
}

// Holds bd_n within 0 and BS_N, so a loop up to it stays inside g->bs.
int base_count(const gmdata* g) { return g->bd_n < 0 ? 0 : (g->bd_n > BS_N ? BS_N : g->bd_n); }

// Steps 7 to 27 on a read image: nothing from here on can refuse the load.
void apply_image(gmdata* g, int scn_no, const scn_image& img)
{
    copy_blocks(g, img);
    g->h.scn_no = scn_no;
    log_fleets();

    // The tables are read before convert_classes(), which looks up class sizes and kinds.
    loaddata_ac(AC_FILE_NAME);
    loaddata_clas(SHIP_FILE_NAME);
    loaddata_subm(SUBM_FILE_NAME);
    set_weat_map_default(g);
    ground_trans_list_clear();

    // Comes before the conversion, which updates the kinds stored here, and before
    // rebuild_lists(), which inserts ships whose links have been reset to -1.
    reset_slots();
    for (auto& side : tf_data) {
        for (tf& t : side) {
            for (srch_slot& e : t.srch) {
                e.state = -1;
                e.oad_num = 0;
                e.oad_p = 0;
            }
        }
    }
    if (g->h.option[12] == 1) convert_classes(g);
    rebuild_lists(g);

    // A turn loop still running would go on with units that have been replaced, so it is told to
    // stop.
    turn_stop_req = 1;
    g->h.weat_disp = g->h.option[9] == 1 ? 1 : 0;
    reset_sighting();

    load_ac_disp_data(ACD_FILE_NAME);
    load_ship_disp_data(SHIPD_FILE_NAME);
    load_subm_disp_data(SUBMD_FILE_NAME);

    pilot_edu& p = g->pilot[0];
    p.f_in += g->h.option[16];
    p.b_in += g->h.option[17];
    // f_edu and b_edu copy the sums, so options 16 and 17 must be added first.
    p.f_edu = p.f_in;
    p.b_edu = p.b_in;

    // Needs the use flags and ship lists from rebuild_lists(). Task forces from TF_TRANS_0 upwards
    // are left out.
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < TF_TRANS_0; ++i)
            if (tf_data[s][i].use) fl_calc_range(i, 0, s);
        for (int i = 0; i < SF_N; ++i)
            if (sf_data[s][i].use) fl_calc_range(i, 1, s);
    }

    // Gets the flag as the image gave it, before two bits change below: the bit of value 2 is
    // cleared in scenario 10 and set in the others, the bit of value 4 likewise for scenario 15.
    diplo_renewal_reset(static_cast<int8_t>(g->diplo.flag));
    if (scn_no == 10) g->diplo.flag &= static_cast<uint8_t>(~2u);
    else g->diplo.flag |= 2u;
    if (scn_no == 15) g->diplo.flag &= static_cast<uint8_t>(~4u);
    else g->diplo.flag |= 4u;

    // Bases of the player side's friends and enemies; kinds 3 and 4 are in no count.
    g->h.friend_bs = static_cast<int16_t>(g->count_bs(1, -1, -1));
    g->h.friend_k2_bs = static_cast<int16_t>(g->count_bs(1, BK_APPEAR, -1));
    g->h.enemy_k1_bs = static_cast<int16_t>(g->count_bs(2, BK_KEY, -1));

    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < AF_N; ++i) af_reset_startup(&af_data[s][i], &af_oad[s][i]);
    for (auto& side : tf_data) {
        for (tf& t : side) {
            t.tgt_side = -1;
            t.tgt_no = -1;
        }
    }
    for (auto& side : sf_data) {
        for (sf& f : side) {
            f.tgt_side = -1;
            f.tgt_no = -1;
        }
    }

    grant_tecs(g);
    set_dev_levels(g);
    for (int b = 0; b < 4; ++b) loss_clear(b);
    raise_plants(g);

    // Replaces what reset_sighting() set: with option 10 at 0, bases and task forces have all bits
    // set, while submarine fleets stay at 0.
    if (g->h.option[10] == 0) {
        for (uint16_t& w : bs_sight_w) w = 0xFFFF;
        for (uint16_t& w : tf_sight_w) w = 0xFFFF;
        for (uint16_t& w : sf_sight_w) w = 0;
        g->h.srch_disp = 0;
    } else {
        g->h.srch_disp = 1;
    }

    check_cargo();
    if (scn_no == 0) first_scenario(g);

    // Counts through the finished lists, so it must follow rebuild_lists(). Only ships of the
    // owner's side are asked for: army 0 is side 0, any other army side 1. Each list handed out is
    // freed at once, since only the count is wanted.
    const int nbs = base_count(g);
    for (int i = 0; i < nbs; ++i) {
        base& b = g->bs[i];
        const int side = b.army != 0 ? 1 : 0;
        int n = 0;
        for (int l = 0; l < BS_SHLIST_N; ++l) {
            bs_ship_ent* list = nullptr;
            n += bs_ship_list(side, i, l, &list);
            std::free(list);
        }
        b.sh_num = static_cast<int16_t>(n);
    }
}

// Reads the image whole; null, with its log line, when the file is missing, unreadable or of
// another size.
std::unique_ptr<scn_image> read_image(const char* path)
{
    LogPrintf("scn_load: %s open --------\n", path);
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        LogPrintf("!scn_load: %s open error!\n", path);
        return nullptr;
    }
    // With nothrow a lack of memory becomes a refused load with a log line, not an exception.
    std::unique_ptr<scn_image> img(new (std::nothrow) scn_image);
    if (!img) {
        std::fclose(f);
        LogPrintf("!scn_load: %s no memory!\n", path);
        return nullptr;
    }
    // A longer file gives its first SCN_FILE_SIZE bytes; the rest is not read.
    const long size = static_cast<long>(std::fread(img.get(), 1, sizeof *img, f));
    std::fclose(f);
    // A shorter file is refused whole, so apply_image() never sees a partly filled image.
    if (size != SCN_FILE_SIZE) {
        LogPrintf("scn_load: %s read %ld != %ld!\n", path, size, SCN_FILE_SIZE);
        return nullptr;
    }
    LogPrintf("read %s %ld bytes\n", path, size);
    return img;
}

}  // namespace

void set_weat_map_default(gmdata* g)
{
    if (!g) return;
    // The map is stored row by row: row 2, column 3 lands in cell 35 and gets zone 3.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 16; ++c) g->weat_map[r * 16 + c] = k_climate[r][c];
}

int scn_load(gmdata* g, int scn_no)
{
    if (!g) {
        LogPrintf("!scn_load: gm NULL!\n");
        return 0;
    }
    // A number outside the table gives -1. It is logged at once but refused only after the units
    // have been cleared, so it ends like a missing file.
    const int file_no = scn_no >= 0 && scn_no < SCN_TBL_N ? scn_tbl[scn_no].file_no : -1;
    if (file_no < 0) LogPrintf("!scn_load no %d!\n", scn_no);
    // Set before clear_units(), because the clearing calls take no record of their own and gm must
    // already be g.
    gm_swap swap(g);
    // A refused file leaves the arrays cleared: every ship slot free.
    clear_units(g);
    if (file_no < 0) return 0;
    DataPath path(SCN_FILE_FMT, file_no);
    if (!path.get()) return 0;
    std::unique_ptr<scn_image> img = read_image(path.get());
    if (!img) return 0;

    const scn_tbl_ent& e = scn_tbl[scn_no];
    // Written into the image before apply_image(), so a name from the table reaches the header by
    // the same path as the file's own.
    if (e.name) std::snprintf(img->name, sizeof img->name, "%s", e.name);
    if (e.desc) std::snprintf(img->desc, sizeof img->desc, "%s", e.desc);
    LogPrintf("scenario name: %s\n", field_text(img->name).buf);
    for (const auto& nm : img->names) LogPrintf("%s\n", field_text(nm).buf);
    LogPrintf("basefile: %s\n", field_text(img->base_file).buf);
    LogPrintf("mc_no: %d %d %d  %d %d %d\n", img->mc_no[0][0], img->mc_no[0][1], img->mc_off[0], img->mc_no[1][0],
              img->mc_no[1][1], img->mc_off[1]);

    apply_image(g, scn_no, *img);
    return 1;
}
