/*
 * Moves troops, goods and crews overland between bases of one country. transe_main is the turn's
 * entry: it turns one-off orders and regular routes into transport records, loads them from the
 * source's stock, then advances the transports one base, and finally carries out the computer's
 * orders at once. Paths come from a breadth-first search over the neighbour lists, searched again
 * at every step, so a change of ownership on the way can block a transport. Cargo leaves the
 * source's stock when loaded and is held by the record until it is unloaded.
 */
#include "platform/le.h"
#include "turn/ground_trans.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/accessors.h"
#include "data/d_alloc.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "gmdata.h"
#include "platform/debug_output.h"
#include "platform/win.h"
#include "ui/msgbox.h"

namespace {


// Neighbour lists end at the first value that is not a base number, so the loops over them break
// there instead of skipping it.
bool neigh_end(int v) { return v < 0 || v >= BS_N; }

// Breadth-first search from a base over bases of one country: depth of each base reached, -1
// otherwise. Stops early once the destination is expanded.
std::vector<int> bfs_depth(int from, int to, int country, bool* found)
{
    std::vector<int> depth(BS_N, -1);
    *found = false;
    if (!get_bs(from)) return depth;
    std::vector<int> queue{from};
    depth[size_t(from)] = 0;
    // The loop goes by index because push_back may move the queue's storage while it is being
    // walked.
    for (size_t q = 0; q < queue.size(); ++q) {
        const int b = queue[q];
        // Source and destination may be the same base; it is then found at depth 0.
        if (b == to) {
            *found = true;
            return depth;
        }
        const base& r = gm->bs[b];
        for (int k = 0; k < BS_NEIGH_N; ++k) {
            const int n = r.neigh[k];
            if (neigh_end(n)) break;
            // Bases of another country are not entered, so they cut the path even when they lie
            // between two friendly ones.
            if (army2country(gm->bs[n].army) != country) continue;
            if (depth[size_t(n)] >= 0) {
                if (depth[size_t(n)] > depth[size_t(b)] + 1) OutputDebugStringA("are--kokoniha konaihazu =_=\n");
                continue;
            }
            depth[size_t(n)] = depth[size_t(b)] + 1;
            queue.push_back(n);
        }
    }
    return depth;
}

// The path from the source to the destination over the depths, built backwards; empty when the
// walk back does not reach the source.
std::vector<int> walk_back(const std::vector<int>& depth, int from, int to)
{
    // The destination must have been reached, since a depth of -1 would give no usable length;
    // route checks found before calling this.
    const int hops = depth[size_t(to)];
    std::vector<int> path(size_t(hops) + 1, -1);
    int b = to;
    for (int d = hops; d > 0; --d) {
        path[size_t(d)] = b;
        int next = -1;
        const base& r = gm->bs[b];
        for (int k = 0; k < BS_NEIGH_N; ++k) {
            const int n = r.neigh[k];
            if (neigh_end(n)) break;
            // The first neighbour with a smaller depth is taken. With a destination at depth 2 the
            // path is filled from the back: path[2] is the destination, path[1] a base nearer the
            // source, path[0] the source. Links must run both ways, or the walk finds no next base
            // and returns an empty path.
            if (depth[size_t(n)] >= 0 && depth[size_t(n)] < depth[size_t(b)]) {
                next = n;
                break;
            }
        }
        if (next < 0) return {};
        b = next;
    }
    if (b != from) return {};
    path[0] = from;
    return path;
}

std::vector<int> route(int from, int to, int country)
{
    if (!gm || !get_bs(from) || !get_bs(to)) return {};
    bool found = false;
    const std::vector<int> depth = bfs_depth(from, to, country, &found);
    if (!found) return {};
    std::vector<int> path = walk_back(depth, from, to);
    if (path.empty()) OutputDebugStringA("are-- >_<\n");
    return path;
}

int country_of(int bs) { return army2country(gm->bs[bs].army); }

template <typename T>
T take(T& stock, T want)
{
    // Gives what is there when the stock is short: stock 30 and want 50 yields 30 and leaves 0,
    // while stock 80 yields 50 and leaves 30.
    if (stock < want) {
        const T got = stock;
        stock = 0;
        return got;
    }
    stock -= want;
    return want;
}
// The same for a field of a packed record, through a copy.
int32_t take(packed_i32* stock, int32_t want)
{
    // A plain reference cannot bind to a packed field, so the work is done on a local copy that is
    // written back.
    int32_t v = *stock;
    const int32_t got = take(v, want);
    *stock = v;
    return got;
}

// What goes over the cap is lost: 200 in stock plus 100 delivered gives 255 under a cap of 255.
// The sum is made as int, so it cannot wrap before the cut to a byte.
int capped_add(int have, int add, int cap) { return have + add > cap ? cap : have + add; }

void unload_into(const trans& t, base& b)
{
    b.combat = uint8_t(capped_add(b.combat, t.combat, 255));
    b.constr = uint8_t(capped_add(b.constr, t.constr, 255));
    b.maint = uint8_t(capped_add(b.maint, t.maint, 255));
    for (int k = 0; k < 10; ++k) b.goods[k] = capped_add(b.goods[k], t.goods[k], 999999);
    for (int g = 0; g < 4; ++g) {
        b.fcrew[g] = capped_add(b.fcrew[g], t.crew0[g], 9999);
        b.bcrew[g] = capped_add(b.bcrew[g], t.crew1[g], 9999);
    }
}

bool bases_ok(const trans& t)
{
    // The source is checked before the destination, and the first bad number is the one passed to
    // aybs.
    if (!get_bs(t.src_bs)) {
        aybs(t.src_bs);
        return false;
    }
    if (!get_bs(t.dst_bs)) {
        aybs(t.dst_bs);
        return false;
    }
    return true;
}

void say(const char* fmt, const char* a, const char* b, const char* c = "")
{
    char t[512];
    std::snprintf(t, sizeof t, fmt, a, b, c);
    msg_ok(t);
}

const char* name_of(int bs) { return gm->bs[bs].get_name(); }

// A computer order's amounts move at once, cut by the source's snapshot and the destination's cap.
template <typename T, typename S>
void move_amount(T& src, S& snap, T& dst, int want, int cap)
{
    // The smallest of the wish, the snapshot and the room at the destination decides. Want 50,
    // snapshot 30, destination 240 with cap 255: 30, then 15 move. The snapshot shrinks too, so
    // several orders from one base share it.
    int n = want < int(snap) ? want : int(snap);
    if (n > cap - int(dst)) n = cap - int(dst);
    if (n <= 0) return;
    src = T(src - n);
    snap = S(snap - n);
    dst = T(dst + n);
}
void move_amount(packed_i32* src, packed_i32* snap, packed_i32* dst, int want, int cap)
{
    int32_t a = *src, s = *snap, d = *dst;
    move_amount(a, s, d, want, cap);
    *src = a;
    *snap = s;
    *dst = d;
}

void trans_af_clear(trans& t)
{
    std::memset(&t, 0, sizeof t);
    // 255 stands for no base, because 0 is a valid base number.
    t.src_bs = t.dst_bs = t.cur_bs = 255;
}

}  // namespace

void idlist_free(idlist* l)
{
    if (!l) return;
    std::free(l->id);
    // Clearing the pointer makes a second call harmless, as free accepts null.
    l->id = nullptr;
    l->count = 0;
}

constinit ClsGroundTransProgram gGroundTransProgram[2];


// ---- route slots

void ClsGroundTransProgram::SetData(trans* out)
{
    if (!out) return;
    std::memset(out, 0, sizeof *out);
    // The zeroed use field is what makes the slot count as empty for GetEmptyRoute.
    out->src_bs = out->dst_bs = 255;
}

int ClsGroundTransProgram::GetEmptyRoute() const
{
    if (!slots()) return -1;
    for (int i = 0; i < ROUTE_DATA_N; ++i)
        if (slots()[i].use == 0) return i;
    return -1;
}

int ClsGroundTransProgram::GetRouteData(int slot, trans* out) const
{
    if (slot < 0 || slot >= ROUTE_DATA_N) {
        OutputDebugStringA("ClsGroundTransProgram::GetRouteData Error\n");
        return 0;
    }
    // On failure the caller's record is left as it was.
    if (!slots() || !out || slots()[slot].use != 1) return 0;
    *out = slots()[slot];
    return 1;
}

void ClsGroundTransProgram::SetRouteData(int slot, const trans* in)
{
    if (!slots() || !in) return;
    if (slot < 0 || slot >= ROUTE_DATA_N) {
        OutputDebugStringA("ClsGroundTransProgram::SetRouteData Error\n");
        return;
    }
    slots()[slot] = *in;
}

void ClsGroundTransProgram::ClearRouteData(int slot)
{
    if (!slots()) return;
    if (slot < 0 || slot >= ROUTE_DATA_N) {
        OutputDebugStringA("ClsGroundTransProgram::ClearRouteData Error\n");
        return;
    }
    // Later slots move down so that the used ones stay together at the front. transe_main relies
    // on this, as it stops at the first unused slot.
    for (int i = slot; i < ROUTE_DATA_N - 1; ++i) slots()[i] = slots()[i + 1];
    SetData(&slots()[ROUTE_DATA_N - 1]);
}

// ---- routes

bool ClsGroundTransProgram::Reachable(int from, int to) const
{
    if (!gm || !get_bs(from) || !get_bs(to)) return false;
    const int c = country_of(from);
    // The search runs within the source's country, so a destination held by another one is refused
    // before searching.
    if (country_of(to) != c) return false;
    bool found = false;
    bfs_depth(from, to, c, &found);
    return found;
}

int ClsGroundTransProgram::GetTransRuteList(int from, int to, idlist* out)
{
    if (!out || !gm || !get_bs(from) || !get_bs(to)) return 0;
    out->count = 0;
    // Any list already in out is dropped without being freed, so the caller must release it first.
    // The new one runs from source to destination and is released with idlist_free.
    out->id = nullptr;
    if (!Reachable(from, to)) return 0;
    const std::vector<int> path = route(from, to, country_of(from));
    if (path.empty()) return 0;
    out->id = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * path.size()));
    if (!out->id) {
        LogPrintf("ClsGroundTransProgram::GetTransRuteList():malloc() == NULL !!\n");
        return 0;
    }
    out->count = int32_t(path.size());
    for (size_t i = 0; i < path.size(); ++i) out->id[i] = path[i];
    return 1;
}

int ClsGroundTransProgram::TransStep(int no)
{
    trans t{};
    if (!gm || !gGroundTransList.GetData(no, &t) || !get_bs(t.cur_bs) || !get_bs(t.dst_bs)) return 0;
    const std::vector<int> path = route(t.cur_bs, t.dst_bs, country_of(t.cur_bs));
    // path[0] is the present base and path[1] the next. An empty path means the way is blocked,
    // and a single entry means the transport is already there; neither moves it.
    if (path.size() < 2) return 0;
    t.cur_bs = uint8_t(path[1]);
    gGroundTransList.SetData(no, &t);
    return 1;
}

// ---- cargo

int ClsGroundTransProgram::LoadGoods(int no, int bs_no)
{
    trans t{};
    base* b = get_bs(bs_no);
    if (!gm || !b || !gGroundTransList.GetData(no, &t)) return 0;
    // The record comes in with the amounts wanted and goes out with the amounts obtained: 100
    // wanted from a stock of 60 leaves 60 in the record and 0 at the base.
    t.combat = take(b->combat, t.combat);
    t.constr = take(b->constr, t.constr);
    t.maint = take(b->maint, t.maint);
    for (int k = 0; k < 10; ++k) t.goods[k] = take(&b->goods[k], t.goods[k]);
    if (gm->h.option[7]) {
        for (int g = 0; g < 4; ++g) {
            t.crew0[g] = take(&b->fcrew[g], t.crew0[g]);
            t.crew1[g] = take(&b->bcrew[g], t.crew1[g]);
        }
    } else {
        // Without the crew rule no crews are carried: none would leave the source.
        std::memset(t.crew0, 0, sizeof t.crew0);
        std::memset(t.crew1, 0, sizeof t.crew1);
    }
    // Saved even when nothing was loaded; the callers delete the record when they get 0.
    gGroundTransList.SetData(no, &t);
    if (t.combat || t.constr || t.maint) return 1;
    for (int k = 0; k < 10; ++k)
        if (t.goods[k]) return 1;
    for (int g = 0; g < 4; ++g)
        if (t.crew0[g] || t.crew1[g]) return 1;
    return 0;
}

void ClsGroundTransProgram::UnloadGoods(int no, int bs_no)
{
    trans t{};
    base* b = get_bs(bs_no);
    if (!b || !gGroundTransList.GetData(no, &t)) return;
    // The record keeps its amounts after unloading, so the caller has to delete it or the cargo
    // could be delivered again.
    unload_into(t, *b);
}

// ---- the per-turn run

void transe_main()
{
    if (!gm) return;
    ClsGroundTransProgram prog(gm->bs);
    ClsGroundTransList list;

    // One-off orders.
    for (int i = 0; i < TRANS_N; ++i) {
        const trans o = gm->trans_ord[i];
        if (o.state != 1) continue;
        if (!bases_ok(o)) continue;
        if (!prog.Reachable(o.src_bs, o.dst_bs)) {
            say("%s->%sへの通常輸送は\n目的地への経路が遮断されたので中止します。\n", name_of(o.src_bs),
                name_of(o.dst_bs));
            // The game record may be gone when a message box closes, so gm is tested again before
            // it is used.
            if (!gm) return;
            trans_clear(i);
            continue;
        }
        trans e = o;
        e.cur_bs = o.src_bs;
        // With use at 0 the record is deleted on arrival, also for cargo that came from a regular
        // route.
        e.use = 0;
        const int no = list.AddData(&e);
        // When no record can be added the order stays in place and is tried again next turn.
        if (no < 0) continue;
        if (prog.LoadGoods(no, o.src_bs)) {
            if (g_developer_mode) LogPrintf("!通常輸送開始 [%s] [%s]\n", name_of(o.src_bs), name_of(o.dst_bs));
            trans_clear(i);
            continue;
        }
        list.DeleteData(no);
        char t[512];
        std::snprintf(t, sizeof t,
                      "%s→%sへの陸上輸送において輸送出来る物資が有りません。設定を次ターンに持ち越しますか？",
                      name_of(o.src_bs), name_of(o.dst_bs));
        const int answer = msg_yesno(nullptr, t, "", 0);
        if (!gm) return;
        // The yes answer, 0, keeps the order for the next turn; any other drops it.
        if (answer != 0) trans_clear(i);
    }

    // Regular routes.
    for (int b = 0; b < BS_N; ++b) {
        ClsGroundTransProgram slots(gm->route_data[b]);
        // The counter is advanced inside the body, because clearing slot k moves the next route
        // into k and that one must be looked at as well.
        for (int k = 0; k < ROUTE_DATA_N;) {
            const trans r = gm->route_data[b][k];
            if (!r.use) break;
            if (r.state != 1 || !bases_ok(r)) {
                ++k;
                continue;
            }
            if (!prog.Reachable(r.src_bs, r.dst_bs)) {
                say("%s->%sへの定期輸送は、目的地への経路が遮断されたので設定を解除します。", name_of(r.src_bs),
                    name_of(r.dst_bs));
                if (!gm) return;
                slots.ClearRouteData(k);
                continue;
            }
            if (g_developer_mode) LogPrintf("!%s->%sへの定期輸送開始\n", name_of(r.src_bs), name_of(r.dst_bs));
            trans e = r;
            e.cur_bs = r.src_bs;
            e.use = 0;
            const int no = list.AddData(&e);
            // An empty load deletes the transport without a message; the route itself stays set
            // for the next turn.
            if (no >= 0 && !prog.LoadGoods(no, r.src_bs)) list.DeleteData(no);
            ++k;
        }
    }

    // Transports under way, one base a turn.
    std::vector<int> nos;
    // The numbers are collected first, because deleting records during the run could shift the
    // positions GetDataNo counts by.
    for (int p = 0; list.GetDataNo(p) >= 0; ++p) nos.push_back(list.GetDataNo(p));
    for (int no : nos) {
        trans t{};
        if (!list.GetData(no, &t)) continue;
        if (!get_bs(t.cur_bs) || !get_bs(t.src_bs) || !get_bs(t.dst_bs)) {
            aybs(get_bs(t.cur_bs) ? (get_bs(t.src_bs) ? t.dst_bs : t.src_bs) : t.cur_bs);
            list.DeleteData(no);
            continue;
        }
        base& cur = gm->bs[t.cur_bs];
        // The present base or the source has changed hands since loading. The transport is deleted
        // without unloading, so its cargo is lost.
        if (country_of(t.cur_bs) != country_of(t.src_bs)) {
            list.DeleteData(no);
            continue;
        }
        if (t.state != 1) continue;
        bool beside = false;
        for (int k = 0; k < BS_NEIGH_N; ++k)
            if (cur.neigh[k] == t.dst_bs) beside = true;
        // The last hop is a delivery, not a step. On a path A, B, C, D a new transport goes to B
        // in its first turn, to C in the second, and unloads into D from C in the third. A
        // neighbour of the source is supplied in the same turn.
        if (beside) {
            if (country_of(t.dst_bs) == country_of(t.cur_bs)) {
                unload_into(t, gm->bs[t.dst_bs]);
                if (!t.use) list.DeleteData(no);
            } else {
                // The destination now belongs to another country, so the cargo goes to the base
                // where the transport stands.
                unload_into(t, cur);
                list.DeleteData(no);
            }
            continue;
        }
        // TransStep saves a new position only when it succeeds, so after a failure the local copy
        // still names the right base for unloading.
        if (!prog.TransStep(no)) {
            say("%s->%sへの輸送において目的地への経路が遮断されたので現在の根拠地[%s]で輸送終了します。",
                name_of(t.src_bs), name_of(t.dst_bs), name_of(t.cur_bs));
            if (!gm) return;
            unload_into(t, gm->bs[t.cur_bs]);
            list.DeleteData(no);
        }
    }

    // Computer orders move at once between bases of armies other than Japan's.
    std::vector<trans> snap(BS_N);
    for (int b = 0; b < BS_N; ++b) {
        const base& r = gm->bs[b];
        trans& s = snap[size_t(b)];
        s.combat = r.combat;
        s.constr = r.constr;
        s.maint = r.maint;
        std::memcpy(s.goods, r.goods, sizeof s.goods);
        std::memcpy(s.crew0, r.fcrew, sizeof s.crew0);
        std::memcpy(s.crew1, r.bcrew, sizeof s.crew1);
    }
    for (trans& o : gm->trans_af) {
        if (o.state != 1) continue;
        if (get_bs(o.src_bs) && get_bs(o.dst_bs) && gm->bs[o.src_bs].army != 0 && gm->bs[o.dst_bs].army != 0) {
            base& src = gm->bs[o.src_bs];
            base& dst = gm->bs[o.dst_bs];
            trans& s = snap[o.src_bs];
            move_amount(src.combat, s.combat, dst.combat, o.combat, 255);
            move_amount(src.constr, s.constr, dst.constr, o.constr, 255);
            move_amount(src.maint, s.maint, dst.maint, o.maint, 255);
            for (int k = 0; k < 10; ++k) move_amount(&src.goods[k], &s.goods[k], &dst.goods[k], o.goods[k], 999999);
            for (int g = 0; g < 4; ++g) {
                move_amount(&src.fcrew[g], &s.crew0[g], &dst.fcrew[g], o.crew0[g], 9999);
                move_amount(&src.bcrew[g], &s.crew1[g], &dst.bcrew[g], o.crew1[g], 9999);
            }
        } else if (!get_bs(o.src_bs) || !get_bs(o.dst_bs)) {
            aybs(get_bs(o.src_bs) ? o.dst_bs : o.src_bs);
        }
        // An order is cleared whether or not anything moved, so what could not be carried is not
        // kept for the next turn.
        trans_af_clear(o);
    }
}
