// Least forms of services that other parts of the game own; a merge with the real ones drops them.
#include "command/least_stubs_command.h"

#include <cstdio>
#include <cstring>

#include "data/accessors.h"
#include "engine/main_wnd.h"
#include "data/d_alloc.h"
#include "data/shiplist.h"
#include "engine/dlog.h"

std::vector<std::string>& least_command_calls()
{
    static std::vector<std::string> calls;
    return calls;
}

namespace {
int record(const char* name, int a, int b, int c, int d, int answer)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %d %d %d %d", name, a, b, c, d);
    least_command_calls().push_back(buf);
    LogPrintf("%s: cancelled\n", name);
    return answer;
}
}  // namespace

int afld_trans_pilot(int side, int af_no, int bs) { return record("afld_trans_pilot", side, af_no, bs, 0, 1); }
// The search-sector window: twelve sector buttons round the circle and a cancel button.
namespace {
constexpr int16_t kSecX[SRCH_SLOT_N] = {208, 248, 264, 264, 248, 208, 152, 112, 96, 96, 112, 152};
constexpr int16_t kSecY[SRCH_SLOT_N] = {8, 28, 64, 104, 140, 160, 160, 140, 104, 64, 28, 8};
int scout_sel_cb(spr* s, int event)
{
    auto* w = static_cast<scout_sel*>(s->get_user2());
    const int code = get_ctrl_rec(s)->user;
    if (!w) return 0;
    if (code < SRCH_SLOT_N + 100 && code >= 100) {
        if (event == SPR_CREATE || event == SPR_REFRESH) {
            const srch_slot& e = w->slots[code - 100];
            char t[16] = "";
            if (e.state != -1) std::snprintf(t, sizeof t, "%dkm", int(e.radius));
            s->set_text(t);
        }
        return 0;
    }
    if (event == SPR_LUP && s->is_mouse_over()) {
        if (code == SRCH_SLOT_N) {
            w->set_state(2);
        } else {
            w->sector = code;
            w->set_state(1);
        }
    }
    return 0;
}
}  // namespace

scout_sel::scout_sel(int priority, spr* owner_, const srch_slot* slots_) : owner(owner_), slots(slots_)
{
    const ScreenLayout& l = screen_layout();
    pnl = new panel(priority, l.inner_left + (l.inner_width - 380) / 2, l.inner_top + (l.inner_height - 240) / 2, 380, 240);
    pnl->set_bg("gra/main/scout/Search_enemy.bmp", 0xFFFF00FFu, 255, cb_panel_drag, pnl, nullptr);
    pnl->bg->set_rect(pnl->x, pnl->y, pnl->w, pnl->h);
    for (int i = 0; i < SRCH_SLOT_N; ++i) {
        rows.push_back(ctrl_rec{2, IMG, 0, float(kSecX[i]), float(kSecY[i]), 24, 24, 255, 255, 255, 255, 0xFFFF00FFu,
                                "gra/main/scout/Search_enemy_bot.bmp", 0, 0, nullptr, scout_sel_cb, i});
        const float tx = kSecX[i] >= 190 ? float(kSecX[i] + 26) : float(kSecX[i] - 82);
        rows.push_back(ctrl_rec{2, STR, 0, tx, float(kSecY[i]), 80, 24, 255, 255, 255, 255, 0, "", 4,
                                kSecX[i] >= 190 ? 4 : 6, nullptr, scout_sel_cb, 100 + i});
    }
    rows.push_back(ctrl_rec{2, STR, 0, 106, 200, 168, 32, 255, 255, 255, 255, 0, "", 4, 5, nullptr, scout_sel_cb,
                            SRCH_SLOT_N});
    rows.push_back(ctrl_rec{});
    pnl->create_ctrls(rows.data(), nullptr, this);
}

scout_sel::~scout_sel() { panel_delete(&pnl); }

void scout_sel::set_state(int s)
{
    state = s;
    if (owner) owner->send_event(SPR_REFRESH);
}

void scout_sel_delete(scout_sel** holder)
{
    if (!holder) return;
    delete *holder;
    *holder = nullptr;
}
