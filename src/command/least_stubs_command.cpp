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

int cuwin_open(int side, int slot, int issuer_kind, int issuer_no)
{
    return record("cuwin_open", side, slot, issuer_kind, issuer_no, 0);
}
int transm_open(int priority, int side, int no) { return record("transm_open", priority, side, no, 0, 2); }
int trans_sea_order(int side, int bs, int tf) { return record("trans_sea_order", side, bs, tf, 0, 2); }
int trans_kind_ask(int priority) { return record("trans_kind_ask", priority, 0, 0, 0, 0); }
int trrsel_open_main(int bs, int regular) { return record("trrsel_open_main", bs, regular, 0, 0, 2); }
int afld_trans_pilot(int side, int af_no, int bs) { return record("afld_trans_pilot", side, af_no, bs, 0, 1); }
int bsunit_open(int priority, int bs) { return record("bsunit_open", priority, bs, 0, 0, 2); }
