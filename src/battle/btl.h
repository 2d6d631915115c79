// The two battle sides, the battle kinds, the battle-wide working state and the base tally: what the
// round rules and the battle views read of a battle.
#pragma once

#include <cstdint>
#include <vector>

#include "af.h"
#include "platform/le.h"
#include "base.h"
#include "cu.h"
#include "sf.h"
#include "ship.h"
#include "tf.h"

// Battle kinds: first letter side 0, second side 1 (A formation, S fleet, D submarine fleet,
// B base, M land).
enum btl_kind : int {
    BTL_AA = 0, BTL_AS, BTL_AD, BTL_AB, BTL_SA, BTL_SS, BTL_SD, BTL_SB,
    BTL_DA, BTL_DS, BTL_DD, BTL_MM, BTL_BA, BTL_BS,
    BTL_KIND_N
};

// Unit kinds of a side.
enum btl_unit : int { BU_FLEET = 1, BU_FORM = 2, BU_LAND = 3, BU_SUB = 4, BU_BASE = 5 };

// Source kinds of a side descriptor.
enum btl_source : int { BSRC_BS = 0, BSRC_TF = 1, BSRC_SF = 2, BSRC_AF = 3, BSRC_CU = 4 };

constexpr int BTL_LINE_MAX = 20;
constexpr int BTL_ALL = 0x8000;      // whole side / all levels
constexpr int BTL_SUB_GRP = 5;
constexpr int BTL_SHARE_N = 8;
constexpr int BTL_SHARE = 62;        // troops per land share

struct btl_kind_rec {
    int unit[2];
    float area;
    int rounds;   // -1 until one side breaks
};
extern const btl_kind_rec btl_kind_tab[BTL_KIND_N];
// Lines per side by unit kind (0 for an unknown kind).
int btl_lines(int unit_kind);
// Battle-report name of an army.
const char* btl_nation_name(int army);

// State factor by ship state 0-4 (0 beyond).
float btl_state_factor(int state);

// A formation given as a bare entry list.
struct btl_af_list {
    int32_t head;
    int16_t count;
    oad* entries;
};

// Display record of one line.
struct btl_line {
    int32_t count;
    int32_t desc[3];
    int32_t shown;
    int32_t model[BTL_LINE_MAX];
    int32_t id[BTL_LINE_MAX];
    uint8_t flag;
    char name[BTL_LINE_MAX][48];
};

struct btl {
    float dmg[SHIP_N];             // round damage: by ship (fleets) or by entry (formations)
    uint64_t hit[SHIP_N];          // hit records by entry: top 16 bits count, low bits marks
    btl_line line[BTL_LINE_MAX];   // last records handed to the view

    // submarine fleet: groups cut for the battle
    int16_t grp_head[BTL_SUB_GRP];
    j_list grp_link[SHIP_N];
    // formation
    int16_t home_kind, home_no, mode, wiped, spare;
    int16_t small[BTL_LINE_MAX];
    // land combat
    int16_t power_rate;
    uint8_t occupied, retreat;
    int16_t share[BTL_SHARE_N];
    // base
    int16_t target_cat;

    int32_t side;
    int32_t nation;
    int32_t unit_kind;
    void* unit;
    int32_t unit_no;
    int32_t start_value;

    // filled by the round ends
    float loss_ratio;
    int16_t survive;

    char name_buf[64];

    btl();
    ~btl();
    void clear();
    void constructer(int unit_kind, int nation, int unit_no, btl_af_list* list, int source_kind);

    bool is_fleet() const { return unit_kind == BU_FLEET || unit_kind == BU_SUB; }
    btl& enemy() const;
    tf* get_tf() const;
    sf* get_sf() const;
    af* get_afrec() const;
    btl_af_list* get_list() const;
    struct cu* get_cu() const;
    struct base* get_bs() const;

    // accessors
    packed_i16* div_head(int line);
    j_list* ship_link(int ship);
    int get_speed(int line);
    int cnt_ship(int line);
    int sh_damage(int ship) const;
    float sh_strength(int ship, int whole) const;
    oad* get_af(int* count);
    int af_flag() const;
    int af_total(int source);
    int af_count(int mode, int entry, int level);
    const char* get_type_data(int unit);
    const char* get_type_name(int unit);
    int get_ship(int line, int n, int* out_line);
    int get_flagship() const;
    int flagship_div();
    int div_count(int mode, int line);
    int cnt_ship_state(int line, int type, int level);
    const char* get_name();
    const char* af_origin_name(int entry);
    int oad_check_order(int entry);
    // entry helpers of the working copy
    oad* entry(int e);
    const struct actype* entry_type(int e);
    const struct ac_loadout& entry_load(int e);
    int entry_crews(int e) const;

    // rules
    float div_attack(int line, int enemy_kind, int* out_count = nullptr);
    float line_attack(int line, int* out, float factor);
    float af_attack(int entry, int enemy_kind, float factor);
    float hit_rate(int line, int target);
    void line_hit(int target, float a, float h, int shots);
    void aa_hit(int target, int line, float a, float h);
    float div_damage(int line, const float* set, float f);
    float af_damage(int entry, const float* override_hits = nullptr);
    int attack_count(int entry, int target);

    // round ends
    void tf_round_end();
    void sf_round_end();
    void af_round_end();
    float bs_loss_rate();

    // land combat: the order of the land side (its own, or for a garrison the attacker's) and its
    // target base
    struct cu* land_order() const;
    struct base* land_base() const;
    int cu_strength() const;
    int cu_strength0() const;
    int cu_limit() const;
    int cu_supply() const;
    int cu_supply0() const;
    int cu_power_rate() const;
    int cu_flag() const;
    int cu_role() const;
    int cu_judge() const;
    void cu_evac(int mode, int bs_no);
    // base side: whether there is something to attack in the category
    bool bs_check(int category, int mode, int flag) const;

    // walks a division or group, bounded by the slot count
    template <typename F>
    void each_div_ship(int line, F f)
    {
        packed_i16* h = div_head(line);
        if (!h) return;
        int s = *h;
        for (int k = 0; s >= 0 && s < SHIP_N && k < SHIP_N; ++k) {
            j_list* j = ship_link(s);
            if (!j) break;
            const int next = j->next;
            f(s);
            s = next;
        }
    }
};

btl& btl_get_side(int flag);
btl& btl_get_enemy(int n);
btl& btl_other_side(const btl& b);
int btl_side_no(const btl& b);
int btl_weather();
// Damage level 0-4 of a ship.
int ship_damage_level(int side, int ship);
// Builds the line record; *changed tells whether its unit count differs from the kept one.
btl_line* btl_get_line(int side, int line, int* changed);

// Base tally: slot 0 before the battle, 1 after the last attack.
struct btl_stat_slot {
    int32_t val[8];   // airfield, land strength, factory, defence works, maintenance, construction,
                      // combat units, ships in port
    struct bs_ship_ent* list[4];
    int32_t list_n[4];
    int32_t ships[15][6];
    int32_t ac_count[16];
    int32_t ac_type[16];
    int32_t ac_slots;
    int32_t ac_kind[13];
    int32_t ac_total;
    int32_t crew[2][7];
};
struct btl_stat {
    struct base* bs;
    btl_stat_slot slot[2];
};
btl_stat& btl_get_stat();
// Tallies the battle's base into a slot again.
void btl_stat_tally(int slot);
// Frees the tally's ship lists.
void btl_stat_free();

// The view work of a side: where each group stands this round and where it will stand at the
// next, and its flags (bit 0: reported as having left the battle area). A zero matrix: not placed.
struct btl_view_work {
    float now[BTL_LINE_MAX][16];
    float start[BTL_LINE_MAX][16];
    uint32_t flags[BTL_LINE_MAX][2];
};

// Battle-wide working state.
struct btl_work {
    uint8_t running = 0;
    uint8_t suspended = 0;
    uint8_t cam_lock = 0, cam_mode = 0, cam_flag = 0;
    float cam_time = 0;
    uint8_t kind = 0;
    std::vector<oad> copy[2];           // formation working copies, sorted
    std::vector<int16_t> pos[2];        // entry numbers before sorting
    std::vector<int32_t> crew0[2];      // starting crews, 4 per entry
    int16_t count[2] = {0, 0};
    std::vector<int8_t> range_band[2];  // lane bytes, 127 unset
    std::vector<int8_t> form_band[2];   // altitude bytes (formations), 127 unset
    std::vector<uint8_t> third[2];      // flip bytes: the group's heading is reversed
    btl_view_work view[2] = {};
    bool view_rec[2] = {false, false};
    int16_t round = 0;
    int16_t rounds = 0;
    uint8_t unwatched = 0;
    int16_t g_troops = 0, g_ammo = 0, g_ref = 0;
    int32_t result[8] = {};
};
extern btl_work btl_w;

void btl_cam_time_add(float v);
void btl_cam_time_reset();
void btl_cam_set_mode(int v);
void btl_cam_set_flag(int v);
