// A small world for the computer's planning: the ship world of the operations with every base
// record out of the scenario until a test places it, the sample's scenario number, both war-entry
// flags of the Allies set.
#pragma once

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "ai/think_turn.h"
#include "data/accessors.h"
#include "data/shiplist.h"
#include "tests/turn/ops_world.h"

struct ai_world : ops_world {
    // Class numbers of the made-up classes (both sides alike).
    enum : int {
        C_CV = 0,      // 空母, carries 10
        C_CVE = 1,     // 護衛空母, carries 10
        C_BB = 2,      // 戦艦
        C_CA = 3,      // 重巡洋艦
        C_CL = 4,      // 軽巡洋艦
        C_DD = 5,      // 駆逐艦
        C_AP = 6,      // 輸送艦, the first merchant class
        C_AP2 = 7,     // 輸送艦
        C_AO = 8,      // 油槽艦
        C_AO2 = 9,     // 油槽艦
        C_AO87 = 87,   // 油槽艦 of class number 87
    };
    static constexpr int k_ac_cap = 10;

    explicit ai_world(int player_side = 0) : ops_world(player_side)
    {
        gm->h.scn_no = 1;
        gm->h.turn = 30;
        gm->h.phase = 0;
        gm->diplo.flag = 6;
        gm->bd_n = BS_N;
        for (int b = 0; b < BS_N; ++b) {
            base& r = gm->bs[b];
            std::memset(&r, 0, sizeof r);
            for (size_t ix = 0; ix < sizeof r.shlist / sizeof r.shlist[0]; ++ix) r.shlist[ix] = -1;
            for (ac_load& a : r.ac) a.type = -1;
            r.no = b;
        }
        for (int s = 0; s < 2; ++s) {
            gm->mc_off[s] = C_AP;
            wclas(s, C_CV, 30, 100, 50000, 16000, SK_CV, 1, 200).ac_cap = k_ac_cap;
            wclas(s, C_CVE, 20, 100, 20000, 14000, SK_CV, 3, 100).ac_cap = k_ac_cap;
            wclas(s, C_BB, 25, 100, 80000, 16000, SK_WS, 4, 300);
            wclas(s, C_CA, 30, 100, 30000, 14000, SK_WS, 6, 100);
            wclas(s, C_CL, 30, 100, 20000, 12000, SK_WS, 7, 80);
            wclas(s, C_DD, 35, 100, 10000, 8000, SK_WS, 9, 20);
            wclas(s, C_AP, 14, 100, 5000, 12000, SK_MC, 11, 60);
            wclas(s, C_AP2, 14, 100, 5000, 12000, SK_MC, 11, 60);
            wclas(s, C_AO, 14, 100, 5000, 12000, SK_MC, 12, 50);
            wclas(s, C_AO2, 14, 100, 5000, 12000, SK_MC, 12, 50);
            wclas(s, C_AO87, 14, 100, 5000, 12000, SK_MC, 12, 50);
            sclas(s, 0, 15, 10, 20000, 19000, 10);
        }
        for (think_flg& f : gm->tf_think_flg) f = {};
        for (think_flg& f : gm->sf_think_flg) f = {};
        think_trace = [this](const std::string& c) { planner_calls.push_back(c); };
    }
    ~ai_world() { think_trace = nullptr; }
    ai_world(const ai_world&) = delete;
    ai_world& operator=(const ai_world&) = delete;

    // The planner calls of the driver's air and land steps, as "name army group [value]".
    std::vector<std::string> planner_calls;

    static base& place(int no, int army, int x, int y, int anchorage = 65535)
    {
        base& r = gm->bs[no];
        std::snprintf(r.name, sizeof r.name, "base%d", no);
        r.scn_mask = 7;
        r.army = static_cast<uint8_t>(army);
        r.x = static_cast<int16_t>(x);
        r.y = static_cast<int16_t>(y);
        r.anchorage = static_cast<uint16_t>(anchorage);
        return r;
    }

    // Ships of a class lying at a base, numbered from first; carriers with a full load.
    static void moor(int side, int bs, int clas_no, int first, int count, int state = SS_NORMAL)
    {
        const shipclas& k = shipclas_data[side][clas_no];
        for (int n = first; n < first + count; ++n) {
            ship& sh = make(side, n, k.kind(), clas_no);
            sh.step = k.size;
            sh.hoil = k.hoil_cap;
            sh.range = static_cast<int16_t>(k.full_range);
            sh.set_state(state);
            if (k.ac_cap) sh.ac[0] = {0, {static_cast<int16_t>(k.ac_cap), 0, 0, 0, 0, 0, 0}};
            sh.set_belong(SB_BS);
            sh.bel_val = static_cast<uint8_t>(bs);
            bs_ins(bs, n, side);
        }
        gm->bs[bs].set_ship_num();
    }
    static void moor_subs(int side, int bs, int first, int count, int state = SS_NORMAL)
    {
        for (int n = first; n < first + count; ++n) {
            ship& sh = make(side, n, SK_SUB, 0);
            sh.step = submclas_data[side][0].size;
            sh.range = 19000;
            sh.set_state(state);
            sh.set_belong(SB_BS);
            sh.bel_val = static_cast<uint8_t>(bs);
            bs_ins(bs, n, side);
        }
        gm->bs[bs].set_ship_num();
    }
};
