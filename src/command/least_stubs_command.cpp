// Least forms of services that other parts of the game own; a merge with the real ones drops them.
#include "command/least_stubs_command.h"

#include <cstdio>
#include <cstring>

#include "data/accessors.h"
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
int fl_launch(int kind, int side, int no) { return record("fl_launch", kind, side, no, 0, 2); }
int scout_sector_open(int kind, int side, int no) { return record("scout_sector_open", kind, side, no, 0, 2); }
int transm_open(int priority, int side, int no) { return record("transm_open", priority, side, no, 0, 2); }
int trans_sea_order(int side, int bs, int tf) { return record("trans_sea_order", side, bs, tf, 0, 2); }
int trans_kind_ask(int priority) { return record("trans_kind_ask", priority, 0, 0, 0, 0); }
int trrsel_open_main(int bs, int regular) { return record("trrsel_open_main", bs, regular, 0, 0, 2); }
int bsair_sel_mission(int bs) { return record("bsair_sel_mission", bs, 0, 0, 0, -1); }
int bsair_cmd(int bs, int mission) { return record("bsair_cmd", bs, mission, 0, 0, 2); }
int tyuki_open(int priority, int bs, int mode) { return record("tyuki_open", priority, bs, mode, 0, 2); }
int bsunit_open(int priority, int bs) { return record("bsunit_open", priority, bs, 0, 0, 2); }
int af_new_bs(int side, int bs)
{
    for (int i = 0; i < AF_N; ++i)
        if (!af_data[side & 1][i].use) return record("af_new_bs", side, bs, 0, 0, i);
    return record("af_new_bs", side, bs, 0, 0, -1);
}

int get_tf_land_flag(int side, int no)
{
    const tf* t = get_tf(side, no);
    if (!t) return 0;
    int flag = 0;
    each_chained_ship(side, t->div, TF_DIV_N, [&](int, const ship* sh) {
        const shipclas* c = get_shipclas(side, sh->clas_no());
        if (!c || c->ac_cap == 0 || sh->state() >= SS_MEDIUM) return;
        if (c->kind() == 0) flag |= 1;
        if (c->kind() == 1 || c->kind() == 4) flag |= 2;
    });
    return flag;
}
int get_sf_land_flag(int side, int no)
{
    const sf* f = get_sf(side, no);
    if (!f) return 0;
    int flag = 0;
    each_chained_ship(side, &f->head, 1, [&](int, const ship* sh) {
        const submclas* c = get_submclas(side, sh->clas_no());
        if (c && c->ac_cap() > 0) flag = 4;
    });
    return flag;
}

void ac_loads_pack(ac_load* a)
{
    if (!a) return;
    auto sum = [](const ac_load& e) {
        int n = 0;
        for (int16_t v : e.num) n += v;
        return n;
    };
    int used = 0;
    for (int i = 0; i < AC_LOAD_N; ++i)
        if (a[i].type != -1 && sum(a[i]) != 0) a[used++] = a[i];
    for (int i = used; i < AC_LOAD_N; ++i) {
        std::memset(&a[i], 0, sizeof(ac_load));
        a[i].type = -1;
    }
    for (int i = 0; i < used; ++i)
        for (int j = i + 1; j < used; ++j) {
            if (a[i].type == -1 || a[j].type != a[i].type) continue;
            for (int c = 0; c < 7; ++c) a[i].num[c] = int16_t(a[i].num[c] + a[j].num[c]);
            std::memset(&a[j], 0, sizeof(ac_load));
            a[j].type = -1;
        }
}
