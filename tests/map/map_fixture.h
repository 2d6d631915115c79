// Map view tests: a fresh game record and unit arrays, an 800 x 600 screen without margin, and a
// map view torn down after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "turn/turn.h"
#include "data/unit_arrays.h"
#include "engine/config.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "data/sighting.h"
#include "gmdata.h"
#include "map/hqmap.h"
#include "command/bfsel.h"
#include "map/map_marker.h"
#include "map/map_tiles.h"
#include "map/map_view.h"
#include "ui/spr.h"

class MapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_config[CFG_SCREEN] = 0;
        g_config[CFG_WINMODE] = 2;
        set_screen_margin(0);
        g_developer_mode = 0;
        g_debug_outline = 0;
        map_input_enable = 1;
        turn_stop_req = 0;
        std::memset(static_cast<void*>(tf_data), 0, sizeof tf_data);
        std::memset(static_cast<void*>(sf_data), 0, sizeof sf_data);
        std::memset(static_cast<void*>(af_data), 0, sizeof af_data);
        gm = new gmdata;
        gm->h.map_disp_mode = 0;
        std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
        gm->h.option[10] = 0;  // every unit counts as found unless a test turns the search on
        // Nothing found yet: the sighting words live beside the game record.
        std::memset(bs_sight_w, 0, sizeof bs_sight_w);
        std::memset(tf_sight_w, 0, sizeof tf_sight_w);
        std::memset(sf_sight_w, 0, sizeof sf_sight_w);
        std::memset(af_sight_w, 0, sizeof af_sight_w);
        g_map = map_view_st{};
    }
    void TearDown() override
    {
        bfsel_close();
        map_uninit();
        spr::clear_capture_all();
        while (spr* s = spr::head()) delete s;
        delete gm;
        gm = nullptr;
        g_map = map_view_st{};
        g_developer_mode = 0;
        g_spr_input = spr_input{};
    }

    // A base of the running variant at a world point.
    static base* add_base(int no, int x, int y, int army = 0, int kind = 0)
    {
        base* b = &gm->bs[no];
        std::memset(static_cast<void*>(b), 0, sizeof *b);
        std::snprintf(b->name, sizeof b->name, "B%d", no);
        std::snprintf(b->name2, sizeof b->name2, "R%d", no);
        b->x = int16_t(x);
        b->y = int16_t(y);
        b->army = uint8_t(army);
        b->kind = uint8_t(kind);
        b->scn_mask = 7;
        for (auto& n : b->neigh) n = 255;
        for (auto& s : b->srch) s.state = -1;
        b->no = no;
        return b;
    }
    static tf* add_tf(int side, int no, int x, int y, int port = -1)
    {
        tf* t = &tf_data[side][no];
        t->use = 1;
        t->x = int16_t(x);
        t->y = int16_t(y);
        t->port = int16_t(port);
        std::snprintf(t->name, sizeof t->name, "TF%d-%d", side, no);
        for (auto& s : t->srch) s.state = -1;
        return t;
    }
    static sf* add_sf(int side, int no, int x, int y, int port = -1)
    {
        sf* t = &sf_data[side][no];
        t->use = 1;
        t->x = int16_t(x);
        t->y = int16_t(y);
        t->port = int16_t(port);
        std::snprintf(t->name, sizeof t->name, "SF%d-%d", side, no);
        return t;
    }
    // The screen point of a world point in the current view.
    static void scr(float wx, float wy, float* x, float* y)
    {
        *x = wx, *y = wy;
        map_world2scr(x, y);
    }
    static void mouse(UINT msg, int x, int y, WPARAM wp = 0) { spr_dispatch_msg(nullptr, msg, wp, MAKELPARAM(x, y)); }
};
