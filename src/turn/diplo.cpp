/*
 * Works out the diplomatic news of a turn and keeps the war-entry bits in gm->diplo.flag.
 * diplo_renewal first shows the scripted record for the turn, then rolls for Soviet entry, writes
 * the border report into gm->diplo.news and opens the report window if something has changed.
 * ussr_dec_chk sets the same bits when a base is attacked, and the next renewal notices them by
 * comparing with diplo_prev_flags. The scripted news is modal, so gm has to be tested again after
 * it.
 */
#include "turn/diplo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/accessors.h"
#include "data/d_alloc.h"
#include "engine/datapath.h"
#include "data/rnd.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "map/gaijyou.h"

namespace {

// The row is the player's side; columns 0-4 are the chance bands of band_of and column 5 is the
// declaration used once bit 1 is set.
const char* const kBorder[2][6] = {
    {"国境はおおむね平穏です。", "国境兵力に増加の動きあり。", "国境兵力は急速に増強されつつあり。警戒を要す。",
     "ソ連軍は明確な意思をもって国境兵力を増強しつつあり。十分な警戒を要す。",
     "赤軍の国境兵力は我が関東軍と比肩しても遜色なきものなり。もはや満州国への進行作戦開始は時間の問題と思われる。",
     "ソ連大使よりの通達「親愛なる満州国人民の権益を保護するため、我が国は貴国領内に武力進駐を行います。」"},
    {"満州国境はおおむね平穏です。", "満州国境付近のソ連兵力に増加の動きあり。",
     "満州国境付近のソ連兵力が急速に増強されつつあり。警戒を要す。",
     "ソ連軍は明確な意思をもって満州国境に兵力を増強しつつあり。十分な警戒を要す。",
     "ソ連軍の満州国境兵力は関東軍と比肩しても遜色なきものなり。もはや満州国への進行作戦開始は時間の問題と思われる。",
     "ソ連大使よりの通達「親愛なる満州国人民の権益を保護するため、我が国は満州国領内に武力進駐を行います。」"},
};

// Band of a war chance: its sentence and the chance at which it begins.
int band_of(int c) { return c < 5 ? 0 : c < 10 ? 1 : c < 15 ? 2 : c < 30 ? 3 : 4; }
// These starts have to agree with the limits in band_of, since diplo_renewal uses them to tell
// whether a band is newly reached.
const int kBandLow[5] = {0, 5, 10, 15, 30};

void copy_text(char (&dst)[DIPLO_NEWS_SIZE], const char* src)
{
    std::snprintf(dst, DIPLO_NEWS_SIZE, "%s", src);
}

// The scripted news of the turn; false when the renewal ends here.
bool scripted_news()
{
    const int turn = gm->h.turn;
    if (turn < 0 || turn >= DIPLO_NEWS_TURNS || gm->h.scn_mode == 2) return true;
    const int i = gm->diplo.news_idx[turn];
    if (i == -1) return true;
    char name[sizeof gm->diplo.news_file + 1];
    std::memcpy(name, gm->diplo.news_file, sizeof gm->diplo.news_file);
    name[sizeof gm->diplo.news_file] = 0;
    // The name comes from the scenario or the save: it names a file in the event folder only.
    if (!name[0] || std::strpbrk(name, "/\\") || std::strstr(name, "..")) {
        LogPrintf("!diplo_renewal: news file [%s]!\n", name);
        return false;
    }
    DataPath path("event/%s", name);
    long size = 0;
    char* buf = path.get() ? static_cast<char*>(loaddatafile(path, &size, 0, 1)) : nullptr;
    if (!buf) return false;
    // Records have a fixed size: index 2 starts at byte 602 and needs a file of at least 903
    // bytes.
    const long off = long(DIPLO_NEWS_SIZE) * i;
    // A record before the file or past its end shows nothing.
    if (i < 0 || size < off + DIPLO_NEWS_SIZE) {
        LogPrintf("!diplo_renewal: fsize %d < off %d + BUFSZ %d!\n", int(size), int(off), DIPLO_NEWS_SIZE);
        std::free(buf);
        return false;
    }
    std::memcpy(gm->diplo.news_date, buf + off, DIPLO_NEWS_SIZE - 1);
    gm->diplo.news_date[DIPLO_NEWS_SIZE - 1] = 0;
    std::free(buf);
    gaijyou_modal();
    return true;
}

}  // namespace

const char* diplo_border_text(int side, int entry)
{
    return entry >= 0 && entry < 6 ? kBorder[side == 1 ? 1 : 0][entry] : "";
}

void diplo_renewal()
{
    if (!gm) return;
    if (!scripted_news()) return;
    // The report is modal: closing the window meanwhile ends the game.
    if (!gm) return;
    uint8_t& flag = gm->diplo.flag;
    const int turn = gm->h.turn;
    const bool v2 = gm->h.scn_mode == 2;
    const int side = gm->h.side == 1 ? 1 : 0;
    int c = 0;
    bool show = false;
    if (!(flag & 1) && !v2) {
        if (turn >= 421) {
            // The chance stays 0 through turn 422, is 5 at turn 435 and 30 at turn 510, and is
            // held at 100 from turn 720.
            c = (turn - 420) / 3;
            if (c > 99) c = 100;
            if (c > rnd(100)) {
                flag |= 1;
                show = true;
            }
        }
        for (int b : {123, 77, 60, 89})
            if (gm->bs[b].combat < 30) flag |= 1;
    }
    if (flag & 1) {
        copy_text(gm->diplo.news, kBorder[side][5]);
        // Bit 1 may have been set by ussr_dec_chk since the last renewal, or just above by a weak
        // base; either way the declaration is shown once.
        if (!(diplo_prev_flags & 1)) show = true;
    } else {
        char num[16], zen[40], t[DIPLO_NEWS_SIZE];
        std::snprintf(num, sizeof num, "%d", c);
        to_zenkaku_num(zen, num);
        const int band = band_of(c);
        std::snprintf(t, sizeof t, "参戦確率：%s％・・・%s", zen, kBorder[side][band]);
        copy_text(gm->diplo.news, t);
        // Opens on entering a higher band: 9 to 10 crosses the start of band 2 and shows, 10 to 11
        // does not.
        if (c >= 5 && diplo_prev_chance < kBandLow[band]) show = true;
    }
    diplo_prev_chance = c;
    diplo_prev_flags = flag;
    if (show && !v2) gaijyou_modal();
}

void ussr_dec_chk(int bs_no)
{
    if (bs_no < 0 || bs_no >= BS_N) {
        LogPrintf("!%s 根拠地番号%d!", "ussr_dec_chk()", bs_no);
        return;
    }
    const base* b = get_bs(bs_no);
    if (!b) {
        LogPrintf("!ussr_dec_chk: base_no %d NULL!\n", bs_no);
        return;
    }
    uint8_t& flag = gm->diplo.flag;
    // An attack on a base of army 5 sets bit 1, and one on a base of another army sets bit 2; the
    // tests keep the log to the first time.
    if (!(flag & 1) && b->army == 5) {
        flag |= 1;
        LogPrintf("!ussr_dec_chk: ソ連参戦\n");
    }
    if (!(flag & 2) && b->army != 5) {
        flag |= 2;
        LogPrintf("!ussr_dec_chk: 連合軍参戦\n");
    }
    if (gm->h.scn_no == 15 && army2country(b->army) == army2country(8)) {
        flag |= 4;
        LogPrintf("!ussr_dec_chk: 米国参戦\n");
    }
}
