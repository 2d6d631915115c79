/*
 * Settles a finished round and judges the battle. btl_judge picks a settling method by each side's
 * unit kind; the two ship kinds share settle_chain, which writes damage levels into the ships and
 * removes the sunk ones. The methods leave a loss ratio, and for fleets and air groups a survive
 * flag, which the verdict reads, so settling has to come first. Battle kinds of zero or one round
 * end at once and use the ratio just to choose a message; the others are tested for departure,
 * destruction, land defeat and the round limit.
 */
#include "battle/btl_judge.h"

#include <bitset>
#include <cstring>

#include "battle/btl.h"
#include "battle/btl_start.h"
#include "view3d/d3side.h"
#include "data/accessors.h"
#include "data/scn_event.h"
#include "engine/dlog.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"
#include "data/ac_loads.h"
#include "data/d_loss.h"

namespace {

const char* const kLevel[5] = {"通常", "小破", "中破", "大破", "沈没"};

// Walks a chain, settling each ship by its damage level; a sinking restarts the walk at the head.
// Every ship adds its level to the sum once.
template <typename Sink>
int settle_chain(btl& b, packed_i16* head, Sink sink, const char* kind_log, int div)
{
    // seen keeps a ship's level from being summed again after a restart, and sunk keeps the sink
    // from running twice for it. Levels 0, 2 and 4 in one chain give 6 however often the walk
    // restarts.
    std::bitset<SHIP_N> seen, sunk;
    int sum = 0;
    int s = *head;
    // A negative link ends the chain; the step limit ends the walk even if the links form a loop.
    for (int steps = 0; s >= 0 && s < SHIP_N && steps < 4 * SHIP_N; ++steps) {
        ship* sh = ::get_ship(b.side, s);
        const j_list* j = get_j_list(b.side, s);
        if (!sh || !j) break;
        const int lv = b.sh_damage(s);
        if (!seen[s]) {
            seen[s] = true;
            sum += lv;
        }
        if (lv == 4 && !sunk[s]) {
            sunk[s] = true;
            // The sink may relink the chain, so the ship's next link cannot be relied on
            // afterwards and the walk starts over from the current head.
            sink(s);
            s = *head;
            continue;
        }
        if (lv == 4) {   // still listed after its sinking: pass it by
            s = j->next;
            continue;
        }
        sh->set_state(lv);
        // The sign of div must match kind_log: a format with a division number needs div >= 0, one
        // without needs a negative div. With divisions, undamaged ships stay out of the log;
        // without, level 0 is logged too.
        if (lv != 0 || div < 0) {
            if (div >= 0) LogPrintf(kind_log, btl_side_no(b), div, sh->name, kLevel[lv]);
            else LogPrintf(kind_log, btl_side_no(b), sh->name, kLevel[lv]);
        }
        s = j->next;
    }
    return sum;
}

// Narration number by outcome and side. -1 means the outcome has none, which sends fleet_result to
// the message box.
int fleet_narration(int a, int b)
{
    if (a == 1) return b == 0 ? 44 : 45;
    if (a == 2) return b == 0 ? 54 : 55;
    return -1;
}

const char* result_message(int a, int b, bool air)
{
    if (a == 1) return "戦闘領域を離脱します";
    if (a == 2) return b == 0 ? "我が軍は、全滅しました" : air ? "敵軍を全滅させました" : "敵艦隊を全滅させました";
    return "戦闘が終了しました";
}

int fleet_result(int a, int b)
{
    const int n = fleet_narration(a, b);
    if (n >= 0) {
        na_msg(n, nullptr);
        return 1;
    }
    // Here the battle counts as over only if the dialog returns 1; a narrated outcome is over
    // regardless.
    return msg_dlg_sel(MSG_PRIORITY, result_message(a, b, false), 1, 0) == 1 ? 1 : 0;
}

// The lower bounds are inclusive: a ratio of 0.2 is already mid and 0.4 is high.
int band_narration(float r, int low, int mid, int high) { return r < 0.2f ? low : r < 0.4f ? mid : high; }

}  // namespace

// The levels of all five divisions are added before dividing, so a sum of 5 with start_value 20
// gives 0.25; a start_value of 0 gives 0. t->use is read after the sinkings so that survive
// reflects them.
void btl::tf_round_end()
{
    tf* t = get_tf();
    if (!t) return;
    const int me = btl_side_no(*this);
    int sum = 0;
    for (int d = 0; d < 5; ++d) {
        sum += settle_chain(
            *this, &t->div[d],
            [&](int s) {
                LogPrintf("btl:沈没処理[艦隊:%d:%d:%s:沈没]\n", me, d, ::get_ship(side, s)->name);
                // Cleared before tf_ship_sunk, so that the fleet does not name a sunk ship as
                // flagship while that call runs.
                if (t->flagship == s) t->flagship = -1;
                tf_ship_sunk(unit_no, s, side);
            },
            "btl:沈没処理[艦隊:%d:%d:%s:%s]\n", d);
    }
    if (!t->use) LogPrintf("btl:全滅[艦隊:%d:%s]\n", me, t->name);
    loss_ratio = start_value > 0 ? static_cast<float>(sum) / start_value : 0.0f;
    survive = t->use;
}

void btl::sf_round_end()
{
    sf* f = get_sf();
    if (!f) return;
    const int me = btl_side_no(*this);
    const int sum = settle_chain(
        *this, &f->head,
        [&](int s) {
            LogPrintf("btl:沈没処理[潜水艦隊:%d:%s:沈没]\n", me, ::get_ship(side, s)->name);
            if (f->flagship == s) f->flagship = -1;
            // out of the battle's groups too
            j_list& l = grp_link[s];
            // The heads and both neighbours are joined across the ship while l still holds its
            // links. l is a reference into grp_link, so resetting it any earlier would lose them.
            for (int16_t& h : grp_head)
                if (h == s) h = l.next;
            if (l.prev >= 0) grp_link[l.prev].next = l.next;
            if (l.next >= 0) grp_link[l.next].prev = l.prev;
            l = {0, -1, -1};
            sf_ship_sunk(unit_no, s, side);
        },
        "btl:沈没処理[潜水艦隊:%d:%s:%s]\n", -1);
    if (!f->use) LogPrintf("btl:全滅[潜水艦隊:%d:%s]\n", me, f->name);
    loss_ratio = start_value > 0 ? static_cast<float>(sum) / start_value : 0.0f;
    survive = f->use;
}

// Copies the working entries back to the air group's record or, without one, to the side's list,
// and counts what is left. Entries beyond the store's size are counted but not copied; slots with
// a negative type are not counted. No entries at all counts as wiped out. 30 left of 40 at the
// start give a ratio of 0.25.
void btl::af_round_end()
{
    const int me = btl_side_no(*this);
    int n = 0;
    oad* w = get_af(&n);
    oad* own = nullptr;
    int own_n = 0;
    if (af* a = get_afrec()) {
        own = af_oad[side][unit_no];
        own_n = a->oad_num;
    } else if (btl_af_list* l = get_list()) {
        own = l->entries;
        own_n = l->count;
    }
    int now = 0;
    for (int i = 0; w && i < n; ++i) {
        if (own && i < own_n) own[i] = w[i];
        if (w[i].type >= 0) now += w[i].num;
    }
    if (now <= 0) {
        if (af* a = get_afrec()) a->use = 0;
        wiped = 1;
        LogPrintf("btl:全滅[航空編隊:%d:%s]\n", me, get_name());
        survive = 0;
    } else {
        survive = 1;
    }
    loss_ratio = start_value > 0 ? static_cast<float>(start_value - now) / start_value : 0.0f;
}

// Loss in the attacked category between statistics slot 0 (before) and slot 1 (after), as 1 -
// after / before. A start of zero gives 0 instead of a division by zero, and so does an unlisted
// category. Without a base, loss_ratio keeps its old value.
float btl::bs_loss_rate()
{
    const btl_stat& st = btl_get_stat();
    base* b = get_bs();
    if (!b) return 0.0f;
    const btl_stat_slot& s0 = st.slot[0];
    const btl_stat_slot& s1 = st.slot[1];
    auto ratio = [](double before, double after) { return before != 0 ? 1.0 - after / before : 0.0; };
    double r = 0;
    switch (target_cat) {
    case 0: {
        // The base number is the record's distance from base 0, which relies on the records lying
        // in one array.
        bs_ac_loads_pack(static_cast<int>(b - ::get_bs(0)));
        int n = 0;
        double f1 = 0, f2 = 0;
        if (s0.val[0] != 0) ++n, f1 = static_cast<double>(s1.val[0]) / s0.val[0];
        if (s0.ac_total != 0) ++n, f2 = static_cast<double>(s1.ac_total) / s0.ac_total;
        // Mean loss over the figures that did not start at zero: 10 to 5 and 20 to 20 give (2 -
        // 1.5) / 2 = 0.25. A figure that started at zero is left out, so it cannot dilute the
        // mean.
        r = n ? (n - (f1 + f2)) / n : 0.0;
        break;
    }
    case 1: r = ratio(s0.val[2], s1.val[2]); break;
    case 2: r = ratio(s0.val[3], s1.val[3]); break;
    case 3: r = ratio(s0.val[6] + s0.val[4] + s0.val[5], s1.val[6] + s1.val[4] + s1.val[5]); break;
    case 4: {
        auto w = [](const btl_stat_slot& s) {
            // Each count is weighted by its index, so one ship at index 5 weighs as much as five
            // at index 1; index 0 is left out.
            const int32_t* c = s.ships[14];
            return static_cast<double>(c[1] + 2 * c[2] + 3 * c[3] + 4 * c[4] + 5 * c[5]);
        };
        r = ratio(w(s0), w(s1));
        break;
    }
    default: break;
    }
    loss_ratio = static_cast<float>(r);
    return loss_ratio;
}

int btl_judge(int kind, int a, int b, int show)
{
    // An unknown kind is reported as over before it can index btl_kind_tab.
    if (kind < 0 || kind >= BTL_KIND_N) return 1;
    show = show && a >= 0 && b >= 0;
    for (int i = 0; i < 2; ++i) {
        btl& s = btl_get_side(i);
        switch (s.unit_kind) {
        case BU_FLEET: s.tf_round_end(); break;
        case BU_SUB: s.sf_round_end(); break;
        case BU_FORM: s.af_round_end(); break;
        case BU_BASE: s.bs_loss_rate(); break;
        default: break;
        }
    }
    for (int i = 0; i < 2; ++i) {
        btl& s = btl_get_side(i);
        std::memset(s.dmg, 0, sizeof s.dmg);
        std::memset(s.hit, 0, sizeof s.hit);
    }
    const int rounds = btl_kind_tab[kind].rounds;
    btl_init(kind, rounds, btl_w.unwatched);
    if (rounds == 0 || rounds == 1) {
        if (!show) return 1;
        switch (kind) {
        // Side 1's losses choose the message for these kinds, side 0's for the group below.
        case BTL_AS:
        case BTL_AD:
        case BTL_AB:
        case BTL_SB: na_msg(band_narration(btl_get_side(1).loss_ratio, 65, 64, 63), nullptr); return 1;
        case BTL_SA:
        case BTL_DA:
        case BTL_BA:
        case BTL_BS: na_msg(band_narration(btl_get_side(0).loss_ratio, 66, 67, 68), nullptr); return 1;
        default: msg_dlg_sel(MSG_PRIORITY, "戦闘が終了しました", 1, 0); return 1;
        }
    }
    bool lost = false;
    int captured = -1;
    for (int i = 0; i < 2; ++i) {
        btl& s = btl_get_side(i);
        const int lines = kind == BTL_MM ? 1 : btl_lines(s.unit_kind);
        int in = 0;
        for (int l = 0; l < lines; ++l) in += d3side_in_area(i, l, 1) ? 1 : 0;
        // Being wiped out (2) replaces having left the area (1) for the same side. Side 1 is
        // tested last, so its finding replaces side 0's.
        if (in == 0) a = 1, b = i;
        if ((s.is_fleet() || s.unit_kind == BU_FORM) && s.survive == 0) a = 2, b = i;
        if (s.unit_kind == BU_LAND) {
            // A garrison side has no order of its own: it finds the base through the enemy's order
            // and takes the base's combat value as strength. A side holds while it has strength
            // and its base is not occupied; once beaten, only a landing force has goods to lose.
            const cu* c = s.get_cu() ? s.get_cu() : s.enemy().get_cu();
            int strength = 0;
            if (s.get_cu()) strength = s.get_cu()->troops;
            else if (c && ::get_bs(c->tgt_bs())) strength = ::get_bs(c->tgt_bs())->combat;
            if (!s.occupied && strength > 0) continue;
            if (c) captured = c->tgt_bs();
            lost = true;
            if (s.get_cu()) {
                if (!btl_w.unwatched) na_msg(51, nullptr);
                cu_lose_goods(s.unit_no, s.side);
            }
        }
    }
    if (kind == BTL_MM && lost) {
        a = 1;
    } else if (a < 1) {
        // Land battles have no round limit here, so only a defeat or a departure ends them. Other
        // kinds go on until btl_w.round, which btl_round counts up, reaches the limit.
        if (kind == BTL_MM || btl_w.round < rounds) return 0;
    }
    if (!show) return 0;
    if (b < 0 || b > 1) b = 0;
    btl& sb = btl_get_side(b);
    switch (kind) {
    case BTL_AA:
        if (a != 2) {
            msg_dlg_sel(MSG_PRIORITY, result_message(a, b, true), 1, 0);
            return 1;
        }
        na_msg(25, sb.mode == 4 ? "迎撃部隊は全滅しました" : nullptr);
        return 1;
    case BTL_AS:
    case BTL_AD:
    case BTL_SA:
    case BTL_DA:
        if (sb.is_fleet()) return fleet_result(a, b);
        msg_dlg_sel(MSG_PRIORITY, "爆撃編隊全滅", 1, 0);
        return 1;
    case BTL_AB:
    case BTL_BA: msg_dlg_sel(MSG_PRIORITY, "爆撃編隊全滅", 1, 0); return 1;
    case BTL_SB:
    case BTL_BS: return sb.unit_kind == BU_FLEET ? fleet_result(a, b) : 0;
    case BTL_MM:
        // captured is set by the defeat of either land side, so the check also runs when the
        // landing failed.
        if (captured >= 0) gOccupyEvent.occupy_capture_check(captured);
        return 1;
    default: return fleet_result(a, b);
    }
}
