// Least forms of services that other parts of the game own; a merge with the real ones drops them.
#include "command/least_stubs_command.h"

#include <cstdio>

#include "command/bfsel.h"
#include "data/accessors.h"
#include "data/geom.h"
#include "data/rute_set.h"
#include "data/unit_arrays.h"
#include "gmdata.h"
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

int fl_rute_open(int side, int kind, int no) { return record("fl_rute_open", side, kind, no, 0, 2); }
int rute_open_wait(int mode, int issuer_kind, int issuer_no, int mission)
{
    return record("rute_open_wait", mode, issuer_kind, issuer_no, mission, 2);
}
int flmn_open(int side, int kind, int no, int flags) { return record("flmn_open", side, kind, no, flags, 2); }
int cuwin_open(int side, int slot, int issuer_kind, int issuer_no)
{
    return record("cuwin_open", side, slot, issuer_kind, issuer_no, 0);
}
int fl_launch(int kind, int side, int no) { return record("fl_launch", kind, side, no, 0, 2); }
int scout_sector_open(int kind, int side, int no) { return record("scout_sector_open", kind, side, no, 0, 2); }
int transm_open(int priority, int side, int no) { return record("transm_open", priority, side, no, 0, 2); }
int trans_sea_order(int side, int bs, int tf) { return record("trans_sea_order", side, bs, tf, 0, 2); }
int trans_kind_ask(int priority) { return record("trans_kind_ask", priority, 0, 0, 0, 0); }
int trrsel_open_main(int bs, int regular) { return record("trrsel_open_main", bs, regular, 0, 0, 2); }
int fl_load_supplies(int, int side, int ship, int bs) { return record("fl_load_supplies", side, ship, bs, 0, 1); }
int fl_load_fuel(int, int side, int ship, int bs, int, int) { return record("fl_load_fuel", side, ship, bs, 0, 1); }
int fl_load_aircraft(int, int side, int ship, int bs) { return record("fl_load_aircraft", side, ship, bs, 0, 1); }
int afld_trans_pilot(int side, int af_no, int bs) { return record("afld_trans_pilot", side, af_no, bs, 0, 1); }

// The route of an air group from a base: a list of the side's own bases picks where it lands.
int rute_open_wait(rute_set_st* rec)
{
    const base* from = rec ? get_bs(rec->issuer_no) : nullptr;
    af* a = rec && from ? get_af(from->get_side(), rec->src_no) : nullptr;
    if (!a) return 2;
    const int side = from->get_side();
    std::vector<bfsel_item> items;
    std::vector<int> nos;
    for (int b = 0; b < BS_N; ++b)
        if (const base* to = get_bs(b); to && to->is_valid() && to->get_side() == side && b != rec->issuer_no)
            items.push_back(bfsel_item{MU_BS, get_bs(b)}), nos.push_back(b);
    if (items.empty()) return 2;
    const int sel = bfsel_modal(300, items.data(), int(items.size()));
    if (sel < 0) return 2;
    const base* to = static_cast<const base*>(items[size_t(sel)].rec);
    rec->seg[0][0] = from->x, rec->seg[0][1] = from->y, rec->seg[0][2] = to->x, rec->seg[0][3] = to->y;
    rec->wp[0][0] = to->x, rec->wp[0][1] = to->y;
    rec->wp_num = 1;
    rec->route_len = calc_dist(from->x, from->y, to->x, to->y);
    a->ldp = AFP_BS;
    a->landing_val = static_cast<uint8_t>(nos[size_t(sel)]);
    a->land_caps = 255;
    a->target_bs = static_cast<int16_t>(nos[size_t(sel)]);
    return 1;
}
int tyuki_open(int priority, int bs, int mode) { return record("tyuki_open", priority, bs, mode, 0, 2); }
int bsunit_open(int priority, int bs) { return record("bsunit_open", priority, bs, 0, 0, 2); }
