/*
 * Advances aircraft development and technology by one turn and keeps the short news log. For
 * aircraft, plant output becomes points in pools, the points are granted to records, and a record
 * that reaches its cost marks its type as developed, enables it at the maker and moves on to the
 * next type of its chain. Completion may also produce an intelligence report, which is logged and
 * shown. Since messages are shown on the way, gm is tested again between the steps.
 */
#include "turn/development.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "data/accessors.h"
#include "data/rnd.h"
#include "data/run_state.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "platform/sjis.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"

namespace {

constexpr int TEC_LEVEL_MAX = 999;
constexpr int TEC_OIL = 3;

bool pool_ok(int idx) { return idx >= 0 && idx < ACDEV_POOL_N; }

void copy_name(char* dst, const char* src, size_t n)
{
    // Filling with zeros first ends the name even when it is cut at n - 1 bytes and leaves nothing
    // of the old one behind.
    std::memset(dst, 0, n);
    std::strncpy(dst, src, n - 1);
}

int cap999(int v) { return v > TEC_LEVEL_MAX ? TEC_LEVEL_MAX : v; }

// Sets the enabled flag of a type in the maker's group of its kind (the last group when none is).
void enable_type(acplant* m, int type, int kind)
{
    int g = 12;
    for (int i = 0; i < 13; ++i)
        if (m->grp[i].kind == kind) {
            g = i;
            break;
        }
    // Only a type already listed in the group can be enabled; an unlisted one changes nothing.
    for (auto& pr : m->grp[g].pair)
        if (pr[0] == uint8_t(type)) pr[1] = 1;
}

bool is_japanese(int bs) { return get_bs(bs) && aybs_is_same_country(bs, 0); }

}  // namespace

char* news_log_line(int i)
{
    return reinterpret_cast<char*>(&gm->diplo) + offsetof(diplo_blk, v2560) + NEWS_LOG_LEN * i;
}

void news_log_add(const char* text)
{
    if (!gm || !text) return;
    int line = -1;
    for (int i = 0; i < NEWS_LOG_N && line < 0; ++i) {
        // A line counts as free by its first byte alone, so a text must not start with a blank if
        // it is to keep its line.
        const char c = news_log_line(i)[0];
        if (c == ' ' || c == 0) line = i;
    }
    if (line < 0) {
        for (int i = 0; i + 1 < NEWS_LOG_N; ++i) std::memcpy(news_log_line(i), news_log_line(i + 1), NEWS_LOG_LEN);
        line = NEWS_LOG_N - 1;
    }
    // Cut to 60 bytes at most without splitting a double-byte character; the blanks set below fill
    // the rest.
    const int len = sjis_whole_len(text, int(std::strlen(text)) < NEWS_LOG_LEN ? int(std::strlen(text)) : NEWS_LOG_LEN);
    char* dst = news_log_line(line);
    std::memset(dst, ' ', NEWS_LOG_LEN);
    std::memcpy(dst, text, size_t(len));
}

void af_diplo(int kind, int no, int nation)
{
    if (!gm) return;
    if (nation < 0 || nation > 8) {
        LogPrintf("!af_diplo(%d,%d,%d)\n", kind, no, nation);
        return;
    }
    if (!is_com_army(nation)) return;
    if (nation == 0) {
        // Nation 0 reports aircraft only while it holds base 82 or 129, and ships only while it
        // holds 128, 28 or 81.
        if (kind == 0 && !is_japanese(82) && !is_japanese(129)) return;
        if (kind != 0 && !is_japanese(128) && !is_japanese(28) && !is_japanese(81)) return;
    }
    const int side = army2side(nation) ? 1 : 0;
    const char* kind_name = nullptr;
    const char* name = nullptr;
    if (kind == 0) {
        const actype* t = get_actype(side, no);
        if (!t) return;
        kind_name = ackind_str(t->kind());
        name = t->name;
    } else {
        const ship* sh = get_ship(side, no);
        if (!sh) return;
        const shipclas* c = get_shipclas(side, sh->clas_no());
        kind_name = c ? shtype_str(c->type()) : nullptr;
        name = sh->name;
    }
    // The chance in percent grows by 10 for each listed base that is friendly. Mode 2 starts at
    // 60, so two of its four bases give 80; other modes start at 0, so three bases give 30 and
    // none gives no report.
    int chance = 0;
    if (gm->h.scn_mode == 2) {
        chance = 60;
        for (int b : {67, 100, 39, 87})
            if (get_bs(b) && aybs_isfriend(b)) chance += 10;
    } else {
        for (int b : {2, 50, 126, 132, 32, 67, 100, 39, 87, 120})
            if (get_bs(b) && aybs_isfriend(b)) chance += 10;
    }
    if (rnd(100) >= chance) return;
    const bool named = rnd(2) == 0;
    const bool jp = gm->h.side == 0;
    const char* end = kind == 0 ? (jp ? "ｦ戦力化ｾﾘ" : "を戦力化した") : (jp ? "ｦ艦隊ﾆ編入ｾﾘ" : "を艦隊に編入した");
    char text[160];
    std::snprintf(text, sizeof text, "%2d.%2d.%2d: %s%s%s%s%s", gm->h.year, gm->h.month, gm->h.day,
                  army_str_seen(nation, -1), jp ? "ﾊ" : "は", kind_name ? kind_name : "", named ? name : "", end);
    news_log_add(text);
    msg_ok(text);
}

void acdev_calc_pt(int* pools, const acplant* makers, int count)
{
    for (int i = 0; i < ACDEV_POOL_N; ++i) pools[i] = 0;
    for (int m = 0; m < count; ++m) {
        const acplant& p = makers[m];
        int n = p.line_n;
        if (n < 0) n = 0;
        if (n > ACPLANT_LINE_N) n = ACPLANT_LINE_N;
        for (int i = 0; i < n; ++i) {
            const int idx = p.line[i].dev_idx;
            // Only lines building no type feed a pool. The division is made per line, so outputs
            // of 39 and 19 in one pool give 1 + 0 points, not 2.
            if (p.line[i].type == -1 && pool_ok(idx)) pools[idx] += p.line[i].out / 20;
        }
    }
}

void acdev_set_pt(ac_dev* recs, int count, const acplant* makers, int maker_n)
{
    int pools[ACDEV_POOL_N];
    acdev_calc_pt(pools, makers, maker_n);
    for (int i = 0; i < count; ++i) {
        ac_dev& d = recs[i];
        const int idx = d.dev_idx;
        if (!pool_ok(idx)) continue;
        if (d.type == -1) {
            d.req = 0;
            d.grant = 0;
            continue;
        }
        // Earlier records are served first: a pool of 10 with requests of 6, 6 and 2 grants 6, 4
        // and 0. The pools are rebuilt on every call, so leftover points are not saved.
        const int g = d.req < pools[idx] ? d.req : pools[idx];
        d.grant = uint8_t(g < 0 ? 0 : g);
        pools[idx] -= d.grant;
    }
}

void acdev_set_pt_jnavy() { acdev_set_pt(gm->acdev_jnavy, 18, &gm->ac_pnt[0], 1); }
void acdev_set_pt_jarmy() { acdev_set_pt(gm->acdev_jarmy, 11, &gm->ac_pnt[1], 1); }

void acdev_progress(ac_dev* recs, int count, acplant* maker, int side, int nation)
{
    for (int i = 0; i < count && gm; ++i) {
        ac_dev& d = recs[i];
        const int type = d.type;
        // A record without a cost was never set up (the builder refuses a type that costs nothing).
        if (type == -1 || d.need <= 0) continue;
        actype* t = get_actype(side, type);
        if (!t) {
            LogPrintf("!acdev: side %d record %d type %d unknown!\n", side, i, type);
            continue;
        }
        // With a cost of 100, progress 90, level 3 and grant 8 the sum is 101 and the type is
        // done; the surplus 1 is lost when progress returns to 0.
        d.prog = int16_t(d.prog + d.level + d.grant);
        if (d.prog < d.need) continue;
        af_diplo(0, type, nation);
        if (!gm) return;
        char text[128];
        if (is_player_army(nation)) {
            std::snprintf(text, sizeof text, "%sの開発終了！", t->name);
            na_msg(9, text);
        } else if (isfriend(nation) && g_developer_mode) {
            std::snprintf(text, sizeof text, "[友軍航空機開発]\n%sは、%sの開発を終了した。", army_str_seen(nation, -1),
                          t->name);
            na_msg(9, text);
        }
        if (!gm) return;
        t->b3 = uint8_t(t->b3 | ACTYPE_DEVELOPED);
        int next = -1;
        // The successor is the entry after the current type. The last of the six has none, so it
        // leaves next at -1 and the record is closed with type -1, which later turns skip.
        for (int c = 0; c + 1 < 6; ++c)
            if (d.chain[c] == type) {
                next = d.chain[c + 1];
                break;
            }
        const actype* nt = next >= 0 ? get_actype(side, next) : nullptr;
        if (next >= 0 && !nt) LogPrintf("!acdev: side %d record %d next type %d unknown!\n", side, i, next);
        if (!nt) {
            d.type = -1;
            copy_name(d.name, "開発終了", sizeof d.name);
            d.level = 0;
        } else {
            d.type = int8_t(next);
            copy_name(d.name, nt->name, sizeof d.name);
            d.need = nt->w30;
        }
        d.prog = 0;
        if (maker) enable_type(maker, type, t->kind());
        // The variable type still names the completed type here, although the record has already
        // moved on.
        if (side == 1 && (type == 32 || type == 48 || type == 49)) enable_type(&gm->ac_pnt[8], type, t->kind());
    }
}

void acdev_proc()
{
    if (!gm) return;
    acdev_set_pt_jnavy();
    acdev_progress(gm->acdev_jnavy, 18, &gm->ac_pnt[0], 0, 0);
    if (!gm) return;
    acdev_set_pt_jarmy();
    acdev_progress(gm->acdev_jarmy, 11, &gm->ac_pnt[1], 0, 0);
    if (!gm) return;
    // Grants of the two US groups are worked out anew only when the player has side 1; otherwise
    // progress uses the grants already in the records.
    const bool allied = gm->h.side == 1;
    if (allied) acdev_set_pt(gm->acdev_usnavy, 15, &gm->ac_pnt[2], 2);
    acdev_progress(gm->acdev_usnavy, 15, &gm->ac_pnt[2], 1, 2);
    if (!gm) return;
    // Makers 2 and 3 feed the same pools, but progress enables types only in maker 2, so its
    // groups are copied to keep both alike.
    std::memcpy(gm->ac_pnt[3].grp, gm->ac_pnt[2].grp, sizeof gm->ac_pnt[2].grp);
    if (allied) acdev_set_pt(gm->acdev_usarmy, 12, &gm->ac_pnt[4], 2);
    acdev_progress(gm->acdev_usarmy, 12, &gm->ac_pnt[4], 1, 3);
    if (!gm) return;
    std::memcpy(gm->ac_pnt[5].grp, gm->ac_pnt[4].grp, sizeof gm->ac_pnt[4].grp);
    acdev_progress(gm->acdev_uk, 11, &gm->ac_pnt[6], 1, 4);
    if (!gm) return;
    if (gm->h.scn_mode != 2) acdev_progress(gm->acdev_ussr, 5, &gm->ac_pnt[7], 1, 5);
}

void tec_proc()
{
    if (!gm) return;
    tec_data& tc = gm->tec;
    const int ps = gm->h.side == 1 ? 1 : 0;
    const int cs = 1 - ps;
    for (int k = 0; k < TEC_N; ++k) tc.level[ps][k] = int16_t(cap999(tc.level[ps][k] + tc.flag[ps][k]));
    // Uses side 0's flag before the code below can redraw it, so the base grows by this turn's
    // choice.
    if (tc.flag[0][TEC_OIL] != 0 && gm->h.scn_mode != 2) {
        base& b = gm->bs[38];
        b.plant_cap = int16_t(cap999(b.plant_cap + tc.flag[0][TEC_OIL]));
        b.plant_max = int16_t(cap999(b.plant_max + tc.flag[0][TEC_OIL]));
    }
    if (ps == 0) {
        for (int k = 0; k < TEC_N; ++k)
            if (k != TEC_OIL) tc.level[cs][k] = int16_t(cap999(tc.level[cs][k] + tc.flag[cs][k]));
        int r = rnd(6);
        // One technology is left out and the others are flagged for the next call. A roll of 3
        // becomes 4, so 4 is left out twice as often as any other.
        if (r == TEC_OIL) r = 4;
        for (int k = 0; k < TEC_N; ++k)
            if (k != TEC_OIL) tc.flag[cs][k] = int8_t(k == r ? 0 : 1);
    } else {
        for (int k = 0; k < TEC_N; ++k) tc.level[cs][k] = int16_t(cap999(tc.level[cs][k] + tc.flag[cs][k]));
        int pick[3], n = 0;
        // Repeats are rolled again until three different numbers are found: rolls of 2, 2, 5, 0
        // flag 2, 5 and 0. These flags raise the levels only on the next call.
        while (n < 3) {
            const int r = rnd(6);
            bool seen = false;
            for (int j = 0; j < n; ++j) seen = seen || pick[j] == r;
            if (!seen) pick[n++] = r;
        }
        for (int k = 0; k < 6; ++k) tc.flag[cs][k] = int8_t(k == pick[0] || k == pick[1] || k == pick[2] ? 1 : 0);
    }
}
