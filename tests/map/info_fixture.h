// The information screens over the sample scenario in a real window: the record of a new game of
// scenario 1, a snapshot of everything a screen could touch, and helpers that read list cells.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "data/scn_load.h"
#include "data/unit_arrays.h"
#include "map/infolist.h"
#include "command/baseinfo.h"
#include "command/fleet.h"
#include "map/listwin.h"
#include "map/shlist.h"
#include "tests/map/turnui_fixture.h"

struct info_snapshot {
    std::vector<uint8_t> bytes;
    template <class T>
    void add(const T& v)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof v);
    }
    static info_snapshot take()
    {
        info_snapshot s;
        s.add(*gm);
        s.add(ship_data);
        s.add(j_list_data);
        s.add(tf_data);
        s.add(sf_data);
        s.add(sl_data);
        s.add(af_data);
        s.add(loss_data);
        return s;
    }
    bool operator==(const info_snapshot& o) const { return bytes == o.bytes; }
};

class InfoUi : public TurnUi {
protected:
    void SetUp() override
    {
        TurnUi::SetUp();
        gm->h.side = 0;
        gm->h.scn_no = 1;
        std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
        gm->bd_n = base::load(gm->bs, 1);
        ASSERT_GT(gm->bd_n, 0);
        ASSERT_EQ(scn_load(gm, 1), 1);
        gm->h.cmd_menu = 1;
        mainscr_open();
        drain();
        bsdetail_base = -1;
    }
    void TearDown() override
    {
        infolist_close_all();
        if (listwin* w = shlist_win()) lw_close(w);
        baseinfo_close();
        bsdetail_base = -1;
        g_developer_mode = 0;
        TurnUi::TearDown();
    }
    void click_place(const panel* p, int x, int y, int w, int h) { click_in(p, soumenu_place{x, y, w, h}); }
    void click_row(listwin* w, lw_place r) { click_place(w->pnl, r.x, r.y, r.w, r.h); }
    // The close button of a list window.
    void close_list(listwin* w, int x, int y) { click_place(w->pnl, x, y, 96, 24); }
    // The text cell of a window with this user value.
    static spr* cell(listwin* w, int user)
    {
        for (size_t i : w->cells)
            if (w->rows[i].user == user) return w->rows[i].sprite;
        return nullptr;
    }
    static std::string cell_text(listwin* w, int user) { return text_of(cell(w, user)); }
    // The bar of a row (page p).
    static spr* bar(listwin* w, int page, int row)
    {
        for (const ctrl_rec& r : w->rows)
            if (r.kind == BOX && r.user == lw_user(row, page)) return r.sprite;
        return nullptr;
    }
};
