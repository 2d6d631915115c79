// Least forms of services that other parts of the game own; a merge with the real ones drops them.
#include "command/least_stubs_command.h"

#include <cstdio>

#include "data/accessors.h"
#include "data/d_alloc.h"
#include "data/d_move.h"
#include "data/unit_tables.h"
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
int rute_open_wait(rute_set_st*, int side) { return record("rute_open_wait", -1, side, 0, 0, 2); }
int flmn_open(int side, int kind, int no, int flags) { return record("flmn_open", side, kind, no, flags, 2); }
int fl_launch(int kind, int side, int no) { return record("fl_launch", kind, side, no, 0, 2); }
int scout_sector_open(int kind, int side, int no) { return record("scout_sector_open", kind, side, no, 0, 2); }
int sh_hold_cap(int side, int n, int kind)
{
    const ship* sh = get_ship(side, n);
    if (!sh || !sh_can_carry(side, n, kind)) return 0;
    return kind >= 10 ? mc_troop_cap(side, sh->clas_no()) : mc_goods_cap(side, sh->clas_no());
}
bool sh_can_carry(int side, int n, int kind)
{
    const ship* sh = get_ship(side, n);
    const shipclas* c = sh ? get_shipclas(side, sh->clas_no()) : nullptr;
    if (!c || kind < 0 || kind > 12) return false;
    if (c->type() == 11) return (kind >= 1 && kind <= 7) || kind >= 10;
    if (c->type() == 12) return kind == 0 || kind == 8 || kind == 9;
    return false;
}
int fl_load_supplies(int, int side, int ship, int bs) { return record("fl_load_supplies", side, ship, bs, 0, 1); }
int fl_load_fuel(int, int side, int ship, int bs, int, int) { return record("fl_load_fuel", side, ship, bs, 0, 1); }
int fl_load_aircraft(int, int side, int ship, int bs) { return record("fl_load_aircraft", side, ship, bs, 0, 1); }
int bsair_sel_mission(int bs) { return record("bsair_sel_mission", bs, 0, 0, 0, -1); }
int bsair_cmd(int bs, int mission) { return record("bsair_cmd", bs, mission, 0, 0, 2); }
int tyuki_open(int priority, int bs, int mode) { return record("tyuki_open", priority, bs, mode, 0, 2); }
