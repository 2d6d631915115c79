// Sprite tests: a clean list and pointer state around each test, and a recorder of the
// events callbacks receive.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/config.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "ui/spr.h"

struct EventLog {
    std::vector<std::pair<spr*, int>> seen;
    void clear() { seen.clear(); }
    // The events one sprite got, in order.
    std::vector<int> of(const spr* s) const
    {
        std::vector<int> out;
        for (auto& [p, e] : seen)
            if (p == s) out.push_back(e);
        return out;
    }
    // Events other than create and destroy, of any sprite.
    std::vector<std::pair<spr*, int>> input() const
    {
        std::vector<std::pair<spr*, int>> out;
        for (auto& pe : seen)
            if (pe.second != SPR_CREATE && pe.second != SPR_DESTROY) out.push_back(pe);
        return out;
    }
};
inline EventLog g_events;

inline int record_cb(spr* s, int event)
{
    g_events.seen.emplace_back(s, event);
    return 0;
}

class SprTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override
    {
        while (spr* s = spr::head()) delete s;
        reset();
    }
    static void reset()
    {
        spr::clear_capture_all();
        if (spr* f = spr::focused()) f->kill_focus();
        g_spr_input = spr_input{};
        g_events.clear();
        g_developer_mode = 0;
        g_debug_outline = 0;
        g_config[CFG_WINMODE] = 2;
        set_screen_margin(0);
    }
    // A box that records its events.
    static spr* box(int pri, float x, float y, float w, float h)
    {
        spr* s = spr::spr_shape(pri, BOX, 1, x, y, w, h, 0, 0);
        s->set_callback(record_cb, nullptr, nullptr);
        return s;
    }
    static std::vector<spr*> order()
    {
        std::vector<spr*> out;
        for (spr* s = spr::head(); s; s = s->next) out.push_back(s);
        return out;
    }
    static void mouse(UINT msg, int x, int y, WPARAM wp = 0) { spr_dispatch_msg(nullptr, msg, wp, MAKELPARAM(x, y)); }
    static void wheel(int delta, int x, int y)
    {
        spr_dispatch_msg(nullptr, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(x, y));
    }
};
