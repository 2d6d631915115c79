#include "data/least_stubs_shiplist.h"

#include "data/accessors.h"
#include "data/shiplist.h"
#include "engine/dlog.h"

namespace {

std::vector<least_popup> g_popups;
int g_center_waits = 0;

// Captions of the narrations these operations ask for; the others show their number.
const char* caption(int no)
{
    switch (no) {
    case 15: return "現在敵軍が占領中です";
    case 23: return "港に入りきりません";
    case 39: return "根拠地の重油が足りません";
    case 40: return "根拠地の物資が不足しています";
    default: return "";
    }
}

int class_size(int side, int n)
{
    const ship* sh = get_ship(side, n);
    if (!sh || sh->is_free()) return 0;
    if (sh->kind() == SK_SUB) {
        const submclas* c = get_submclas(side, sh->clas_no());
        return c ? c->size : 0;
    }
    const shipclas* c = get_shipclas(side, sh->clas_no());
    return c ? c->size : 0;
}

int chain_size(int side, int head)
{
    int sum = 0;
    for (int s = head, k = 0; s != -1 && k < SHIP_N; ++k) {
        const j_list* j = get_j_list(side, s);
        if (!j) break;
        sum += class_size(side, s);
        s = j->next;
    }
    return sum;
}

}  // namespace

std::vector<least_popup>& least_popups() { return g_popups; }
int least_center_waits() { return g_center_waits; }

int ac_loads_num(const ac_load* loads)
{
    if (!loads) return 0;
    int sum = 0;
    for (int i = 0; i < AC_LOAD_N; ++i) {
        if (loads[i].type == -1) continue;
        for (int16_t v : loads[i].num) sum += v;
    }
    return sum;
}

int na_msg(int no, const char* text)
{
    if (no < 0 || no > 70) {
        LogPrintf("!na_msg: 無効なナレーション番号 %d\n", no);
        return 0;
    }
    g_popups.push_back({no, text ? text : caption(no)});
    return 1;
}

// Weak: a program that also links the real message boxes takes theirs.
__attribute__((weak)) int msg_ok(const char* text)
{
    g_popups.push_back({-1, text ? text : ""});
    return 1;
}

void map_center_wait(int, int) { ++g_center_waits; }

void tf_scout_reset(int, int) {}

int get_tf_anchor_size(int tf_no, int side)
{
    const tf* t = get_tf(side, tf_no);
    if (!t) return 0;
    int sum = 0;
    for (int16_t h : t->div) sum += chain_size(side, h);
    return sum;
}

int get_sf_anchor_size(int sf_no, int side)
{
    const sf* f = get_sf(side, sf_no);
    return f ? chain_size(side, f->head) : 0;
}

int get_bs_anchor_use(int bs_no, int side)
{
    const base* b = get_bs(bs_no);
    if (!b) return 0;
    int sum = 0;
    for (int16_t h : b->shlist) sum += chain_size(side, h);
    for (int i = 0; i < TF_N; ++i) {
        const tf* t = get_tf(side, i);
        if (t && t->use && t->port == bs_no) sum += get_tf_anchor_size(i, side);
    }
    for (int i = 0; i < SF_N; ++i) {
        const sf* f = get_sf(side, i);
        if (f && f->use && f->port == bs_no) sum += get_sf_anchor_size(i, side);
    }
    return sum;
}
