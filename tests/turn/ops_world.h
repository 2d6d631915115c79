// The small ship world of the tests with fleets at sea: classes with fuel figures, task forces and
// submarine fleets placed on the map, and the least forms' records reset.
#pragma once

#include <algorithm>
#include <string>

#include "map/map_view.h"
#include "platform/le.h"

// Map centrings asked so far (each scrolls the map once).
inline int least_center_waits() { return map_scroll_to_count; }

#include <cstring>
#include <initializer_list>

#include "data/d_alloc.h"
#include "data/d_move.h"
#include "tests/support/battle_record.h"
#include "tests/support/land_boxes.h"
#include "tests/support/popup_answer.h"
#include "data/rnd.h"
#include "data/shiplist.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "tests/support/ship_world.h"
#include "turn/fleet.h"

struct ops_world : ship_world {
    explicit ops_world(int player_side = 0) : ship_world(player_side)
    {
        battle_record_reset();
        btl_skip = 0;
        land_boxes_clear();
        least_popups().clear();
        least_questions().clear();
        least_yesno_script({});
        std::memset(&loss_data, 0, sizeof loss_data);
        std::memset(sl_data, 0, sizeof sl_data);
        g_developer_mode = 0;
        fleet_typhoon_clear();
        rnd_script_clear();
    }

    // A warship class with its fuel figures.
    static shipclas& wclas(int side, int c, int speed, int use, int32_t cap, int full_range, int kind = SK_WS,
                           int type = 9, int size = 10)
    {
        shipclas& k = clas(side, c, kind, type, size, speed);
        k.hoil_use = static_cast<uint16_t>(use);
        k.hoil_cap = cap;
        k.full_range = static_cast<uint16_t>(full_range);
        k.gas_cap = 0;
        return k;
    }
    // A submarine class with its fuel figures (capacity i32 at 6, full range u16 at 12).
    static submclas& sclas(int side, int c, int speed, int use, int32_t cap, int full_range, int size = 4)
    {
        submclas& k = subclas(side, c, size, speed);
        k.hoil_use = static_cast<uint16_t>(use);
        std::memcpy(k.b6, &cap, sizeof cap);
        const uint16_t r = static_cast<uint16_t>(full_range);
        std::memcpy(k.b12, &r, sizeof r);
        return k;
    }

    // A task force at sea at (x, y) holding the given ships (made of class c with full durability,
    // oil and range).
    static tf& fleet(int side, int no, int x, int y, std::initializer_list<int> ships, int c = 0)
    {
        tf& t = tf_data[side][no];
        t.use = 1;
        t.port = -1;
        t.tgt_side = -1;
        t.tgt_no = -1;
        t.x = static_cast<int16_t>(x);
        t.y = static_cast<int16_t>(y);
        for (int n : ships) {
            const shipclas& k = shipclas_data[side][c];
            ship& sh = make(side, n, k.kind(), c);
            sh.step = k.size;
            sh.hoil = k.hoil_cap;
            sh.range = static_cast<int16_t>(k.full_range);
            sh.set_belong(no >= TF_TRANS_0 ? SB_TR : SB_TF);
            sh.bel_val = static_cast<uint8_t>(no);
            tf_ins(no, -1, n, side);
        }
        return t;
    }
    static sf& subs(int side, int no, int x, int y, std::initializer_list<int> boats, int c = 0)
    {
        sf& f = sf_data[side][no];
        f.use = 1;
        f.port = -1;
        f.tgt_side = -1;
        f.tgt_no = -1;
        f.x = static_cast<int16_t>(x);
        f.y = static_cast<int16_t>(y);
        for (int n : boats) {
            const submclas& k = submclas_data[side][c];
            ship& sh = make(side, n, SK_SUB, c);
            sh.step = k.size;
            std::memcpy(&sh.hoil, k.b6, sizeof sh.hoil);
            sh.range = 20000;
            sh.set_belong(SB_SF);
            sh.bel_val = static_cast<uint8_t>(no);
            sf_ins(no, n, side);
        }
        return f;
    }
    static void route(route_pt* r, std::initializer_list<route_pt> pts)
    {
        for (int i = 0; i < ROUTE_PT_N; ++i) r[i] = {-1, -1};
        int i = 0;
        for (route_pt p : pts) r[i++] = p;
    }
    static void weather_on(bool on) { gm->h.option[9] = on ? 1 : 0; }
    // Weather code of the cell holding (x, y).
    static void weather(int x, int y, int code)
    {
        packed_i16* c = &gm->weat_map[(y / 2000) * 16 + x / 2000];
        *c = static_cast<int16_t>((*c & ~(0xFF << 3)) | (code << 3));
    }
    static int popups_with(const char* text)
    {
        int n = 0;
        for (const popup_request& p : least_popups()) n += p.text.find(text) != std::string::npos;
        return n;
    }
};
