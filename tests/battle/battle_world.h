// A small world for battle tests: the ship world with warship classes that carry battle values,
// fleets by division, air groups with their entries, message boxes answered at once, and the
// battle state cleared.
#pragma once

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "battle/btl.h"
#include "battle/btl_start.h"
#include "view3d/cmn.h"
#include "view3d/d3side.h"
#include "data/d_alloc.h"
#include "data/d_move.h"
#include "data/rnd.h"
#include "tests/turn/ops_world.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"

// What the message boxes and narrations of a test were asked.
inline std::vector<std::string>& battle_msgs()
{
    static std::vector<std::string> m;
    return m;
}
inline std::vector<int>& battle_narrations()
{
    static std::vector<int> n;
    return n;
}
inline int battle_msg_hook(const msg_request& r)
{
    if (r.content == na_msg_cb) {
        battle_narrations().push_back(na_msg_state().no);
        battle_msgs().push_back(na_msg_state().caption ? na_msg_state().caption : "");
    } else {
        battle_msgs().push_back(r.text ? r.text : "");
    }
    return 1;
}

struct battle_world : ops_world {
    explicit battle_world(int player_side = 0) : ops_world(player_side)
    {
        btl_w.suspended = 0;
        btl_view_free();
        btl_w = btl_work{};
        btl_get_side(0).clear();
        btl_get_side(1).clear();
        std::memset(actype_data, 0, sizeof actype_data);
        std::memset(acdd_data, 0, sizeof acdd_data);
        std::memset(scdd_data, 0, sizeof scdd_data);
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < AF_N; ++i) {
                std::memset(&af_data[s][i], 0, sizeof(af));
                oad_free(&af_oad[s][i]);
            }
        d3side_free_all();
        battle_msgs().clear();
        battle_narrations().clear();
        prev_hook_ = set_msg_dlg_hook(battle_msg_hook);
    }
    ~battle_world()
    {
        set_msg_dlg_hook(prev_hook_);
        d3side_free_all();
        btl_w.suspended = 0;
        btl_view_free();
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < AF_N; ++i) oad_free(&af_oad[s][i]);
        rnd_script_clear();
    }

    // A warship class with its battle values.
    static shipclas& wc(int side, int c, int gun, int armour_tf, int aa, int armour_af, int torpedo, int size = 100,
                        int type = 4, int kind = SK_WS)
    {
        shipclas& k = clas(side, c, kind, type, size, 20);
        k.gun = static_cast<uint8_t>(gun);
        k.armour_tf = static_cast<uint8_t>(armour_tf);
        k.aa = static_cast<uint8_t>(aa);
        k.armour_af = static_cast<uint8_t>(armour_af);
        k.torpedo = static_cast<uint8_t>(torpedo);
        k.hoil_cap = 1000;
        k.full_range = 5000;
        return k;
    }
    // A task force with the ships of class c in the given divisions (ship numbers from first on).
    static tf& divs(int side, int no, std::initializer_list<int> per_div, int c = 0, int first = 0)
    {
        tf& t = tf_data[side][no];
        t.use = 1;
        t.port = -1;
        t.flagship = -1;
        int n = first;
        int d = 0;
        for (int count : per_div) {
            for (int i = 0; i < count; ++i, ++n) {
                const shipclas& k = shipclas_data[side][c];
                ship& sh = make(side, n, k.kind(), c);
                sh.step = k.size;
                sh.set_belong(SB_TF);
                sh.bel_val = static_cast<uint8_t>(no);
                tf_ins(no, d, n, side);
            }
            ++d;
        }
        return t;
    }
    // An aircraft type: kind, role, load kind l with its values.
    static actype& ac(int side, int type, int kind, int role, int load, int power, int rounds, int accuracy = 50,
                      int range = 1000)
    {
        actype& t = actype_data[side][type];
        t.flags = static_cast<uint16_t>(1 | (role << 1) | (kind << 4));
        std::snprintf(t.name, sizeof t.name, "ac%d", type);
        if (load >= 0 && load < AC_LOADOUT_N) t.load[load] = {static_cast<uint16_t>(power),
                                                              static_cast<uint16_t>(rounds),
                                                              static_cast<uint16_t>(accuracy),
                                                              static_cast<int16_t>(range), 0, 0};
        std::snprintf(acdd_data[side][type].name, sizeof acdd_data[side][type].name, "disp%d", type);
        return t;
    }
    // An air group in flight whose entries are (type, load kind, crews by grade 0-3).
    struct ent {
        int type, load;
        int g0, g1, g2, g3;
    };
    static af& air(int side, int no, std::initializer_list<ent> entries, int mission = 0)
    {
        af& a = af_data[side][no];
        a.use = 1;
        a.x = 1000;
        a.y = 1000;
        a.ldp = AFP_BS;
        a.landing_val = 0;
        a.mission = static_cast<int16_t>(mission);
        a.oad_num = static_cast<uint16_t>(entries.size());
        oad_free(&af_oad[side][no]);
        af_oad[side][no] = static_cast<oad*>(std::calloc(entries.size() ? entries.size() : 1, sizeof(oad)));
        int i = 0;
        for (const ent& e : entries) {
            oad& o = af_oad[side][no][i++];
            o.type = static_cast<int16_t>(e.type);
            o.equip_val = static_cast<int16_t>(e.load);
            o.grade[0] = e.g0, o.grade[1] = e.g1, o.grade[2] = e.g2, o.grade[3] = e.g3;
            o.num = e.g0 + e.g1 + e.g2 + e.g3;
            o.ship = -1;
        }
        return a;
    }
    // Fills both sides, the working state and the unseen battle's groups (lanes and altitudes 0)
    // without resolving the battle.
    static void setup(int kind, const btl_desc& d0, const btl_desc& d1, int unwatched = 1)
    {
        const btl_desc* d[2] = {&d0, &d1};
        for (int i = 0; i < 2; ++i)
            btl_get_side(i).constructer(btl_kind_tab[kind].unit[i], d[i]->nation, d[i]->unit_no, d[i]->list,
                                        d[i]->source_kind);
        btl_init(kind, btl_kind_tab[kind].rounds, unwatched);
        for (int i = 0; i < 2; ++i) {
            for (int8_t& v : btl_w.range_band[i]) v = 0;
            for (int8_t& v : btl_w.form_band[i]) v = 0;
        }
        d3btl_unseen_setup(kind);
    }

private:
    msg_dlg_hook prev_hook_ = nullptr;
};
