// The fleet and base windows in a real window on a 1024 x 768 screen: a small world of ships,
// fleets and bases, message boxes answered at once, and a snapshot of every record the windows
// may edit.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "command/baseinfo.h"
#include "command/bfsel.h"
#include "command/fleet.h"
#include "command/florg.h"
#include "command/rute.h"
#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_move.h"
#include "data/shiplist.h"
#include "data/run_state.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "map/map_view.h"
#include "map/soumenu.h"
#include "tests/support/log_capture.h"
#include "tests/support/popup_answer.h"
#include "tests/support/ship_world.h"
#include "tests/ui/ui_window_fixture.h"
#include "ui/panel.h"

// Every record a command window may change.
struct records {
    std::vector<uint8_t> bytes;
    static void add(std::vector<uint8_t>& v, const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        v.insert(v.end(), b, b + n);
    }
    static records take()
    {
        records r;
        add(r.bytes, ship_data, sizeof ship_data);
        add(r.bytes, j_list_data, sizeof j_list_data);
        add(r.bytes, tf_data, sizeof tf_data);
        add(r.bytes, sf_data, sizeof sf_data);
        add(r.bytes, cu_data, sizeof cu_data);
        add(r.bytes, af_data, sizeof af_data);
        add(r.bytes, gm, sizeof *gm);
        return r;
    }
    bool operator==(const records& o) const
    {
        if (bytes == o.bytes) return true;
        for (size_t i = 0; i < bytes.size() && i < o.bytes.size(); ++i)
            if (bytes[i] != o.bytes[i]) {
                std::fprintf(stderr, "records differ at %zu (ships end %zu, links %zu, tf %zu, sf %zu, cu %zu, af %zu)\n", i,
                             sizeof ship_data, sizeof ship_data + sizeof j_list_data,
                             sizeof ship_data + sizeof j_list_data + sizeof tf_data,
                             sizeof ship_data + sizeof j_list_data + sizeof tf_data + sizeof sf_data,
                             sizeof ship_data + sizeof j_list_data + sizeof tf_data + sizeof sf_data + sizeof cu_data,
                             sizeof ship_data + sizeof j_list_data + sizeof tf_data + sizeof sf_data + sizeof cu_data +
                                 sizeof af_data);
                break;
            }
        return false;
    }
};

class CommandWindow : public uitest::PumpWindow {
protected:
    void SetUp() override
    {
        PumpWindow::SetUp();
        g_config[CFG_SCREEN] = 1;
        calc_screen_layout();
        world.reset();
        world = std::make_unique<ship_world>(0);
        std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
        gm->h.option[10] = 0;
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < AF_N; ++i) std::memset(&af_data[s][i], 0, sizeof(af));
        for (int b = 0; b < BS_N; ++b) {
            for (auto& n : gm->bs[b].neigh) n = 255;
            for (auto& a : gm->bs[b].ac) a.type = -1;
        }
        g_map = map_view_st{};
        map_redraw();  // the view keeps its scroll centre in the game record
        fl_menu_saved = {10, -4};
        baseinfo_saved = {10, -4};
        least_popups().clear();
        least_questions().clear();
        least_yesno_script({});
        least_choice_script({});
        routes_seen.clear();
    }
    void TearDown() override
    {
        bfsel_close();
        baseinfo_close();
        if (bsdetail_panel()) bsdetail_button(BB_CLOSE), baseinfo_close();
        soumenu_disp(0);  // a route dialog gives the command menu back as it found it
        map_uninit();
        drain();
        g_developer_mode = 0;
        world.reset();
        g_config[CFG_SCREEN] = 0;
        calc_screen_layout();
        PumpWindow::TearDown();
    }

    // A warship class of a type (ship kind follows the type) and a ship of it.
    static int add_ship(int side, int n, int type, int step = 100, const char* name = nullptr)
    {
        const int kind = type <= 3 ? SK_CV : type >= 11 ? SK_MC : type >= 9 ? SK_AUX : SK_WS;
        ship_world::clas(side, type + 1, kind, type, step);
        ship& sh = ship_world::make(side, n, kind, type + 1, name);
        sh.step = int16_t(step);
        return n;
    }
    static tf& add_tf(int side, int no, int x, int y, int port = -1)
    {
        tf& t = tf_data[side][no];
        t.use = 1;
        t.x = int16_t(x), t.y = int16_t(y), t.port = int16_t(port);
        return t;
    }
    static void to_div(int side, int tfno, int div, int n)
    {
        ship_data[side][n].set_belong(tfno < TF_TRANS_0 ? SB_TF : SB_TR);
        ship_data[side][n].bel_val = uint8_t(tfno);
        tf_ins(tfno, div, n, side);
    }
    static std::vector<std::string> popup_texts()
    {
        std::vector<std::string> out;
        for (auto& p : least_popups()) out.push_back(p.text);
        return out;
    }
    // The sprite of a control row of a panel with the given user value and callback.
    static spr* ctrl(panel* p, int user, spr_cb cb = nullptr)
    {
        if (!p || !p->table) return nullptr;
        for (ctrl_rec* r = p->table; r->order; ++r)
            if (r->user == user && (!cb || r->callback == cb)) return r->sprite;
        return nullptr;
    }
    void click_spr(const spr* s)
    {
        ASSERT_NE(s, nullptr);
        click(int(s->x + s->w / 2), int(s->y + s->h / 2));
        drain();
    }
    static std::string text_of(const spr* s) { return s && s->get_text() ? s->get_text() : ""; }
    // The next message the pump delivers cancels the route or target dialog if one is open, and
    // notes it as "mode kind no issuer-kind issuer-no mission".
    void cancel_route_when_open()
    {
        uitest::g_on_user = [this](WPARAM) {
            const rute_dlg& d = rute_state();
            if (!d.pnl || !d.rec) return;
            char t[64];
            std::snprintf(t, sizeof t, "%d %d %d %d %d %d", d.rec->mode, d.rec->src_kind, d.rec->src_no,
                          d.rec->organize_kind, d.rec->issuer_no, d.rec->tag);
            routes_seen.push_back(t);
            rute_button(RB_CANCEL);
        };
        post(WM_USER, 0, 0);
    }
    std::vector<std::string> routes_seen;

    std::unique_ptr<ship_world> world;
};
