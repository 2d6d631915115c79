/*
 * Keeps the doubly linked chains that hold the ships of bases, task forces and submarine fleets,
 * and derives ranges, speeds, aircraft and anchorage totals by walking them. An owner stores the
 * first ship number, and the side's link nodes store prev and next, with -1 at the ends. A ship
 * has one node and so can be in one chain at a time: unlink it with ship_list_del before
 * ship_list_add or bs_ins puts it elsewhere. Totals stored in fleet records do not follow a change
 * of chain by themselves; the calc and set functions must be called again.
 */
#include "data/shiplist.h"

#include <cstdlib>

#include "base.h"
#include "data/accessors.h"
#include "data/ac_loads.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"
#include "engine/dlog.h"
#include "sf.h"
#include "tf.h"
#include "unitclas.h"

int16_t ship_idlist[SHIP_N];
int16_t ship_idlist_sd[2][SHIP_N];

namespace {
// Fills the id lists during static initialisation, since zeroed arrays would read as ship 0 in
// every slot.
struct idlist_init {
    idlist_init() { ship_idlist_clear(); }
} g_idlist_init;
}  // namespace

namespace {

// A chain longer than the side's ship slots has a loop; walks stop there.
constexpr int k_walk_max = SHIP_N;

j_list* node(int side, int n) { return get_j_list(side, n); }

// The only ship of a list also has both links at -1, so a false result does not prove that a ship
// is in no list; the head must be checked too.
bool is_linked(const j_list* j) { return j->prev != -1 || j->next != -1; }

// True when a ship with order value v and number n stands before the listed ship s.
bool goes_before(int side, int s, int v, int n)
{
    // A listed ship 7 of value 40 gives way to ship 3 of value 40 and to any ship of value 41, but
    // not to ship 9 of value 40.
    const int sv = ship_order_val(side, s);
    return sv < v || (sv == v && s > n);
}

int class_speed(int side, const ship* sh, bool sub)
{
    if (sub) {
        const submclas* c = get_submclas(side, sh->clas_no());
        return c ? c->speed : 0;
    }
    const shipclas* c = get_shipclas(side, sh->clas_no());
    return c ? c->speed : 0;
}

// Smallest remaining range along the chains, compared unsigned; 0 when there is no ship.
int chains_range(int side, const packed_i16* heads, int n_heads)
{
    bool any = false;
    uint16_t best = 0;
    each_chained_ship(side, heads, n_heads, [&](int, const ship* sh) {
        // Without the cast a range of 40000 would compare as -25536 and wrongly win as the
        // smallest.
        const uint16_t r = static_cast<uint16_t>(sh->range);
        if (!any || r < best) best = r;
        any = true;
    });
    // Ranges above 32767 come back negative here; the callers narrow the result to 16 bits again,
    // which keeps the bits.
    return any ? static_cast<int16_t>(best) : 0;
}

int chains_speed(int side, const packed_i16* heads, int n_heads, bool sub)
{
    int best = -1;
    each_chained_ship(side, heads, n_heads, [&](int, const ship* sh) {
        // A ship in the SS_HEAVY state counts as 8 whatever its class speed. A ship of unknown
        // class counts as 0 and so brings the whole group to 0.
        const int v = sh->state() == SS_HEAVY ? 8 : class_speed(side, sh, sub);
        if (best < 0 || v < best) best = v;
    });
    return best < 0 ? 0 : best;
}

}  // namespace

// An unknown class gives 0, which sorts the ship behind those with a positive class size.
int ship_order_val(int side, int n)
{
    const ship* sh = get_ship(side, n);
    if (!sh) return 0;
    if (sh->kind() == SK_SUB) {
        const submclas* c = get_submclas(side, sh->clas_no());
        return c ? c->size : 0;
    }
    const shipclas* c = get_shipclas(side, sh->clas_no());
    return c ? c->size : 0;
}

// The head must belong to the list that holds n. With another head, the neighbours would be joined
// but the real head could go on naming n.
void ship_list_del(packed_i16* head, int n, int side)
{
    j_list* j = node(side, n);
    if (!head || !j) return;
    // Ship 0 at the head gets its prev reset before the links are read; if it is the ship being
    // removed, a stale prev would otherwise be followed into another ship's node.
    if (*head == 0) {
        if (j_list* j0 = node(side, 0)) j0->prev = -1;
    }
    const int p = j->prev, nx = j->next;
    // At either end of the chain p or nx is -1, and the code counts on node() giving null for it.
    if (j_list* jp = node(side, p)) jp->next = static_cast<int16_t>(nx);
    if (j_list* jn = node(side, nx)) jn->prev = static_cast<int16_t>(p);
    if (*head == n) *head = static_cast<int16_t>(nx);
    j->prev = -1;
    j->next = -1;
}

void list_renum(int side, packed_i16* head)
{
    if (!head) {
        LogPrintf("!%s(%d) : list_renum() :Head pointer is NULL!!\n", __FILE_NAME__, __LINE__);
        return;
    }
    int s = *head;
    for (int k = 0; s != -1 && k < k_walk_max; ++k) {
        const ship* sh = get_ship(side, s);
        const j_list* j = node(side, s);
        if (!sh || !j) break;
        // next must be read before the removal, because ship_list_del sets the node's own links to
        // -1 and the walk would end at the first sunk ship.
        const int next = j->next;
        if (sh->state() == SS_SUNK) ship_list_del(head, s, side);
        s = next;
    }
}

void ship_list_add(packed_i16* head, int n, int side)
{
    if (!head) {
        LogPrintf("!SLA: Head Data Self Is NULL!!\n");
        return;
    }
    ship* sh = get_ship(side, n);
    j_list* j = node(side, n);
    if (!sh || !j) {
        LogPrintf("!SLA: side %d ship %d unknown!\n", side, n);
        return;
    }
    // A lone ship heading this list has no links either; inserting it again would loop the chain.
    if (is_linked(j) || *head == n) {
        LogPrintf("!SLA: %s is linked!\n front %d, next %d\n", sh->name, j->prev, j->next);
        return;
    }
    const int v = ship_order_val(side, n);
    if (*head == -1) {
        *head = static_cast<int16_t>(n);
        j->prev = j->next = -1;
        return;
    }
    if (goes_before(side, *head, v, n)) {
        if (j_list* jh = node(side, *head)) jh->prev = static_cast<int16_t>(n);
        j->prev = -1;
        j->next = *head;
        *head = static_cast<int16_t>(n);
        return;
    }
    // With ships 2, 7, 4 of values 50, 40, 30, a new ship 5 of value 40 passes ship 2 and stops at
    // ship 7, as the values are equal and 7 > 5. The chain becomes 2, 5, 7, 4.
    int s = *head;
    for (int k = 0; s != -1 && k < k_walk_max; ++k) {
        j_list* js = node(side, s);
        if (!js) break;
        if (goes_before(side, s, v, n)) {
            j->prev = js->prev;
            j->next = static_cast<int16_t>(s);
            // The head was tested above, so a ship found here has a predecessor and the head stays
            // unchanged.
            if (j_list* jp = node(side, js->prev)) jp->next = static_cast<int16_t>(n);
            js->prev = static_cast<int16_t>(n);
            return;
        }
        // The last ship does not give way either, so the new one becomes the tail.
        if (js->next == -1) {
            js->next = static_cast<int16_t>(n);
            j->prev = static_cast<int16_t>(s);
            j->next = -1;
            return;
        }
        s = js->next;
    }
    // Reached only when the chain has a missing node or a loop. The ship is left unlinked, which
    // is why bs_ins checks the list afterwards.
    LogPrintf("!%s(%d) : ship_list_add() : 登録前に NG 出現\n", __FILE_NAME__, __LINE__);
}

int bs_list_of_kind(int kind)
{
    switch (kind) {
    case SK_CV: return BL_CV;
    case SK_WS:
    case SK_AUX: return BL_WS;
    case SK_MC: return BL_MC;
    case SK_SUB: return BL_SUB;
    default: return -1;
    }
}

void bs_ins(int bs_no, int n, int side)
{
    base* b = get_bs(bs_no);
    if (!b) {
        LogPrintf("!bs_ins: bs_val %d NULL!\n", bs_no);
        return;
    }
    ship* sh = get_ship(side, n);
    if (!sh) {
        LogPrintf("!bs_ins: side %d ship %d unknown!\n", side, n);
        return;
    }
    if (!b->is_side(side, -1)) {
        LogPrintf("bs_ins: 陣営の違う根拠地に艦船編入 (%d<-%d:%d)  %s <- %s\n", bs_no, side, n, b->name, sh->name);
        return;
    }
    const int list = bs_list_of_kind(sh->kind());
    if (list < 0) {
        if (side == 1)
            LogPrintf("%s(%d) : [base=%s][ship_val=%d]Ship Type is Unknown(type[%d])", __FILE_NAME__, __LINE__,
                      b->name, n, sh->skind());
        return;
    }
    // Sunk ships are dropped first, so the new ship is ordered only among those still afloat.
    list_renum(side, &b->shlist[list]);
    ship_list_add(&b->shlist[list], n, side);
    // Only a ship that is now in the list takes the base as its holder.
    if (!ship_in_list(b->shlist[list], n, side)) return;
    // bel_val, fldv and the belong mark name the holder together and must agree with the chain the
    // ship is in.
    sh->bel_val = static_cast<uint8_t>(bs_no);
    sh->fldv = static_cast<uint8_t>(list);
    sh->set_belong(SB_BS);
    sh->set_build_mark(0);
}

bool ship_in_list(int16_t head, int n, int side)
{
    int s = head;
    for (int k = 0; s != -1 && k < k_walk_max; ++k) {
        if (s == n) return true;
        const j_list* j = node(side, s);
        if (!j) break;
        s = j->next;
    }
    return false;
}

// Counts link nodes without looking at the ships, so a sunk ship that is still linked is included.
int ship_list_num(int16_t head, int side)
{
    int count = 0;
    int s = head;
    for (int k = 0; s != -1 && k < k_walk_max; ++k) {
        const j_list* j = node(side, s);
        if (!j) break;
        ++count;
        s = j->next;
    }
    return count;
}

int tf_ship_num(int side, int tf_no, int kind)
{
    const tf* t = get_tf(side, tf_no);
    if (!t) return 0;
    int count = 0;
    each_chained_ship(side, t->div, TF_DIV_N, [&](int, const ship* sh) {
        if (!sh->is_free() && (kind == -1 || sh->kind() == kind)) ++count;
    });
    return count;
}

int tf_find_div(int side, int tf_no, int n)
{
    const tf* t = get_tf(side, tf_no);
    if (!t) return -1;
    for (int d = 0; d < TF_DIV_N; ++d)
        if (ship_in_list(t->div[d], n, side)) return d;
    return -1;
}

// Uses the ranges stored in the ships as they stand; fl_calc_range renews them from the heavy oil
// first.
void tf_calc_range(int tf_no, int side)
{
    if (tf* t = get_tf(side, tf_no)) t->range = static_cast<int16_t>(chains_range(side, t->div, TF_DIV_N));
}

void sf_calc_range(int sf_no, int side)
{
    if (sf* f = get_sf(side, sf_no)) f->range = static_cast<int16_t>(chains_range(side, &f->head, 1));
}

void tf_calc_speed(int tf_no, int side)
{
    if (tf* t = get_tf(side, tf_no)) t->speed = static_cast<uint8_t>(chains_speed(side, t->div, TF_DIV_N, false));
}

void sf_calc_speed(int sf_no, int side)
{
    if (sf* f = get_sf(side, sf_no)) f->speed = static_cast<uint8_t>(chains_speed(side, &f->head, 1, true));
}

// A ship able to carry aircraft is counted even with none aboard: capacities 60 and 40 holding 50
// and 0 give sum 50, count 2. An unknown task force gives 0 and 0, still with a return of 1.
int tf_get_ac_num(int side, int tf_no, int* sum_out, int* count_out)
{
    int sum = 0, count = 0;
    if (const tf* t = get_tf(side, tf_no)) {
        each_chained_ship(side, t->div, TF_DIV_N, [&](int, const ship* sh) {
            const shipclas* c = get_shipclas(side, sh->clas_no());
            if (c && c->ac_cap > 0) {
                ++count;
                sum += ac_loads_num(sh->ac);
            }
        });
    }
    if (sum_out) *sum_out = sum;
    if (count_out) *count_out = count;
    return 1;
}

int sf_get_ac_num(int side, int sf_no, int* sum_out, int* count_out)
{
    int sum = 0, count = 0;
    if (const sf* f = get_sf(side, sf_no)) {
        each_chained_ship(side, &f->head, 1, [&](int, const ship* sh) {
            const submclas* c = get_submclas(side, sh->clas_no());
            if (c && c->ac_cap() != 0) {
                ++count;
                sum += ac_loads_num(sh->ac);
            }
        });
    }
    if (sum_out) *sum_out = sum;
    if (count_out) *count_out = count;
    return 1;
}

int tf_set_ac_num(int side, int tf_no)
{
    int sum = 0, count = 0;
    tf_get_ac_num(side, tf_no, &sum, &count);
    if (tf* t = get_tf(side, tf_no)) t->ac_num = static_cast<int16_t>(sum);
    return count;
}

int sf_set_ac_num(int side, int sf_no)
{
    int sum = 0, count = 0;
    sf_get_ac_num(side, sf_no, &sum, &count);
    if (sf* f = get_sf(side, sf_no)) f->ac_num = static_cast<int16_t>(sum);
    return count;
}

void ship_idlist_clear()
{
    for (auto& v : ship_idlist) v = -1;
    for (auto& l : ship_idlist_sd)
        for (auto& v : l) v = -1;
}

void ship_idlist_add(int n, int per_side, int side)
{
    int16_t* list = ship_idlist;
    if (per_side != 0) {
        if (side < 0 || side > 1) return;
        list = ship_idlist_sd[side];
    }
    // Duplicates are not looked for, so a ship added twice takes two slots.
    for (int i = 0; i < SHIP_N; ++i) {
        if (list[i] == -1) {
            list[i] = static_cast<int16_t>(n);
            return;
        }
    }
}

std::vector<int> chain_ships(int side, const packed_i16* heads, int n)
{
    std::vector<int> v;
    each_chained_ship(side, heads, n, [&](int no, const ship*) { v.push_back(no); });
    return v;
}

// ---- anchorage and base ship lists

namespace {

// Appends to a growing list; false when it cannot grow.
bool push(bs_ship_ent** list, int* n, int* cap, int no, int state)
{
    if (*n == *cap) {
        const int grown = *cap ? *cap * 2 : 16;
        // The result goes to a separate pointer because a failed realloc leaves the old block
        // valid; the entries gathered so far are kept and still belong to the caller.
        void* p = std::realloc(*list, sizeof(bs_ship_ent) * grown);
        if (!p) return false;
        *list = static_cast<bs_ship_ent*>(p);
        *cap = grown;
    }
    (*list)[(*n)++] = {static_cast<int16_t>(no), static_cast<int16_t>(state)};
    return true;
}

// Base list that a task-force ship of this kind counts in, -1 none.
int tf_kind_list(int kind)
{
    // Matches bs_list_of_kind except for submarines, which give -1 here, so one sailing in a task
    // force appears in no base list.
    switch (kind) {
    case SK_CV: return 0;
    case SK_WS:
    case SK_AUX: return 1;
    case SK_MC: return 2;
    default: return -1;
    }
}

}  // namespace

// Differs from ship_order_val in giving 0 for a free slot, so leftover class data takes up no
// anchorage.
int class_size(int side, const ship* sh)
{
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
    const int16_t h = static_cast<int16_t>(head);
    each_chained_ship(side, &h, 1, [&](int, const ship* sh) { sum += class_size(side, sh); });
    return sum;
}

int bs_ship_list(int side, int bs_no, int list, bs_ship_ent** out)
{
    if (!out) return 0;
    *out = nullptr;
    const base* b = get_bs(bs_no);
    if (!b || list < 0 || list >= BS_SHLIST_N) return 0;
    int n = 0, cap = 0;
    // False means only that the array could not grow; a broken chain just ends the walk and
    // returns true. A negative want_list takes every ship of the chain.
    auto add_chain = [&](int head, int want_list) {
        for (int s = head, k = 0; s != -1 && k < SHIP_N; ++k) {
            const ship* sh = get_ship(side, s);
            const j_list* j = get_j_list(side, s);
            if (!sh || !j) return true;
            if ((want_list < 0 || tf_kind_list(sh->kind()) == want_list) && !push(out, &n, &cap, s, sh->state()))
                return false;
            s = j->next;
        }
        return true;
    };
    // When memory runs out, the entries gathered so far are returned with their count. With no
    // entries, *out stays null.
    if (!add_chain(b->shlist[list], -1)) return n;
    if (side != 0) return n;
    if (list == BL_SUB) {
        for (int i = 0; i < SF_N; ++i) {
            const sf* f = get_sf(side, i);
            if (f->use && f->port == bs_no && !add_chain(f->head, -1)) return n;
        }
        return n;
    }
    // A task force mixes kinds, so each ship is filtered by its own: one SK_CV and two SK_WS
    // anchored here add one entry to list 0 and two to list 1.
    for (int i = 0; i < TF_N; ++i) {
        const tf* t = get_tf(side, i);
        if (!t->use || t->port != bs_no) continue;
        for (int d = 0; d < TF_DIV_N; ++d)
            if (!add_chain(t->div[d], list)) return n;
    }
    return n;
}

int get_tf_anchor_size(int tf_no, int side)
{
    const tf* t = get_tf(side, tf_no);
    if (!t) return 0;
    int sum = 0;
    for (int d = 0; d < TF_DIV_N; ++d) sum += chain_size(side, t->div[d]);
    return sum;
}

int get_sf_anchor_size(int sf_no, int side)
{
    const sf* f = get_sf(side, sf_no);
    return f ? chain_size(side, f->head) : 0;
}

// Unlike bs_ship_list, this counts anchored fleets for either side. Base lists of sizes 30 and 20
// plus an anchored task force of 45 give 95.
int get_bs_anchor_use(int bs_no, int side)
{
    const base* b = get_bs(bs_no);
    if (!b) return 0;
    int sum = 0;
    for (int l = 0; l < BS_SHLIST_N; ++l) sum += chain_size(side, b->shlist[l]);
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
