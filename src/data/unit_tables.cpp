/*
 * Fills the unit tables from data files and turns codes into Japanese words. The loaders share one
 * helper that accepts a file only at its exact size, so a short or long file never reaches a
 * table. The display loaders clear their table first, and the ship and submarine ones then count
 * the used records of both sides. The name lookups share one bounds check that gives null outside
 * the table, and some put their own text in its place.
 */
#include "data/unit_tables.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/accessors.h"
#include "engine/datapath.h"
#include "engine/dlog.h"

namespace {
// Reads a table file and copies it over dst when its size is exactly want; fn names the loader.
int load_table(const char* fn, const char* name, void* dst, long want, bool exp_as_int)
{
    long size = 0;
    void* p = loaddatafile(name, &size, 0, 0);
    if (!p) {
        LogPrintf(exp_as_int ? "!%s: %s load error!" : "!%s: %s load error!\n", fn, name ? name : "");
        return 0;
    }
    // The size test comes before the copy because memcpy below always moves want bytes, whatever
    // was read.
    if (size != want) {
        if (exp_as_int) LogPrintf("!%s: %s size %ld != %d!\n", fn, name, size, int(want));
        else LogPrintf("!%s: %s size %ld != %ld!\n", fn, name, size, want);
        std::free(p);
        return 0;
    }
    std::memcpy(dst, p, size_t(want));
    std::free(p);
    return 1;
}

template <typename T, int N>
int32_t count_used(const T (&side)[N])
{
    // Counts the records whose model is not -1, wherever they stand, so gaps are skipped. A zeroed
    // record has model 0 and would count as used, so the loaders call this only after a successful
    // load.
    int32_t n = 0;
    for (const T& r : side)
        if (r.model != -1) ++n;
    return n;
}
}  // namespace

int loaddata_ac(const char* name) { return load_table("loaddata_ac", name, actype_data, AC_FILE_SIZE, false); }
int loaddata_clas(const char* name) { return load_table("loaddata_clas", name, shipclas_data, SHIP_FILE_SIZE, false); }
int loaddata_subm(const char* name) { return load_table("loaddata_subm", name, submclas_data, SUBM_FILE_SIZE, false); }

int load_ac_disp_data(const char* name)
{
    std::memset(acdd_data, 0, sizeof acdd_data);
    return load_table("load_ac_disp_data", name, acdd_data, ACD_FILE_SIZE, true);
}

int load_ship_disp_data(const char* name)
{
    std::memset(scdd_data, 0, sizeof scdd_data);
    // Resetting the counts before the load means a failed file leaves them at 0 beside a zeroed
    // table, not at the previous file's numbers.
    scdd_num[0] = scdd_num[1] = 0;
    if (!load_table("load_ship_disp_data", name, scdd_data, SHIPD_FILE_SIZE, true)) return 0;
    for (int s = 0; s < 2; ++s) scdd_num[s] = count_used(scdd_data[s]);
    return 1;
}

int load_subm_disp_data(const char* name)
{
    std::memset(sbcdd_data, 0, sizeof sbcdd_data);
    sbcdd_num[0] = sbcdd_num[1] = 0;
    if (!load_table("load_subm_disp_data", name, sbcdd_data, SUBMD_FILE_SIZE, true)) return 0;
    for (int s = 0; s < 2; ++s) sbcdd_num[s] = count_used(sbcdd_data[s]);
    return 1;
}

namespace {
const char* const kShtype[] = {"装甲空母", "空母",     "軽空母", "護衛空母", "戦艦",   "航空戦艦", "重巡洋艦",
                               "軽巡洋艦", "航空巡洋艦", "駆逐艦", "海防艦",   "輸送艦", "油槽艦"};
const char* const kSubmtype[] = {"潜水艦", "潜水艦"};
const char* const kAckind[] = {"戦闘機",     "重戦闘機",       "艦上戦闘機", "軽爆撃機", "重爆撃機",
                               "艦上爆撃機", "偵察機",         "艦上偵察機", "水上偵察機", "小型水上偵察機",
                               "飛行艇",     "輸送機",         "艦上攻撃機"};
const char* const kShkind[] = {"空母", "戦闘艦", "商船", "潜水艦", "準戦闘艦"};
const char* const kArmyAbbr[] = {"日本", "連合", "米海", "米陸", "英国", "ソ連", "中国", "オランダ", "アメリカ"};
const char* const kArmy[] = {"日本軍", "連合軍", "米海軍", "米陸軍", "英国軍", "ソ連軍", "中国軍", "オランダ軍", "米軍"};
const char* const kMt[] = {"原油", "鉄鉱", "石炭",     "鉄礬",   "食料",   "鉄",     "軽銀",
                           "弾薬", "重油", "ｶﾞｿﾘﾝ", "戦闘隊", "設営隊", "整備隊", ""};
const char* const kPt[] = {"", "軽銀", "製鉄", "製油", "人造", "航空", "弾薬", "造船", "運河", "原爆"};

template <size_t N>
const char* pick(const char* const (&t)[N], int i)
{
    // The bound comes from the array's own length, so a word added to a table widens its range
    // without another edit.
    return i >= 0 && size_t(i) < N ? t[i] : nullptr;
}
}  // namespace

const char* shtype_str(int i) { return pick(kShtype, i); }
const char* submtype_str(int i) { return pick(kSubmtype, i); }
const char* ackind_str(int i) { return pick(kAckind, i); }
const char* shkind_str(int i) { return pick(kShkind, i); }

const char* army_abbr_str(int i)
{
    const char* s = pick(kArmyAbbr, i);
    return s ? s : "国籍不明";
}

const char* army_str(int i)
{
    const char* s = pick(kArmy, i);
    return s ? s : "ゲリラ軍";
}

const char* mt_str(int i)
{
    if (const char* s = pick(kMt, i)) return s;
    // Reached only past the 14 words of the table: 14 gives "mt0e". The next such call overwrites
    // the buffer, so use or copy the text before calling again.
    static char buf[16];
    std::snprintf(buf, sizeof buf, "mt%02x", unsigned(i));
    return buf;
}

const char* pt_str(int i)
{
    if (const char* s = pick(kPt, i)) return s;
    static char buf[16];
    std::snprintf(buf, sizeof buf, "pt%02x", unsigned(i));
    return buf;
}

const char* army_str_seen(int army, int viewer)
{
    // Without a game record the viewer falls back to 0.
    if (viewer < 0) viewer = gm ? gm->h.side : 0;
    const int c = army2country(army);
    // The order of the tests matters. The viewer's own country is matched first; then viewer 0
    // sees everyone else as the allied forces, even an army whose country is negative; only other
    // viewers get the guerrilla text or the country's own name.
    if (c >= 0 && c == army2country(viewer)) return "我が軍";
    if (viewer == 0) return "連合軍";
    if (c < 0) return "ゲリラ軍";
    return army_str(c);
}

void loss_clear(int block)
{
    // Blocks 0 to 3 are player month, player total, enemy month and enemy total; any other number
    // changes nothing.
    loss_blk* b[4] = {&loss_data.player_month, &loss_data.player_total, &loss_data.enemy_month,
                      &loss_data.enemy_total};
    if (block >= 0 && block < 4) std::memset(b[block], 0, sizeof *b[block]);
}
