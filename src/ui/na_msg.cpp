/*
 * Shows two kinds of voiced popup, a news bulletin and a fixed narration, both run through
 * msg_dlg_cb in style 1. Each opener first fills its global state, because the callback that draws
 * and speaks the popup reads it from there: g_news for the bulletin, g_na for the narration. The
 * bulletin callback is a small state machine driven by ticks, which plays headline, place and
 * phrase one after another as the voice channel falls silent. The narration callback plays its
 * single clip on creation. Text lookup and clip lookup share the same indexes, so caption and
 * voice stay in step.
 */
#include "ui/na_msg.h"

#include <cstdio>

#include "data/accessors.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "engine/sound.h"
#include "gmdata.h"
#include "ui/msgbox.h"

namespace {

constexpr int kVisibleLines = 3;
constexpr int kPlaceN = 205;  // place clips P_000 .. P_204

// Indexed by player_side() and then by army_kind(); kHeadClip uses the same order, so the two
// tables must change together.
const char* const kHead[2][3] = {
    {"大本営発表、我が軍は、", "大本営発表、敵軍は、", "大本営発表、同盟軍は、"},
    {"合衆国政府発表、我が軍は、", "合衆国政府発表、敵軍は、", "合衆国政府発表、同盟軍は、"},
};
const char* const kHeadClip[2][3] = {{"Z_01", "Z_06", "Z_13"}, {"Z_10", "Z_11", "Z_12"}};

struct phrase {
    const char* text;
    const char* clip;
};
// The row number is the phrase index callers pass. Rows without text keep the later numbers in
// place and have no clip either.
const phrase kPhrase[NEWS_PHRASE_N] = {
    {nullptr, nullptr},
    {nullptr, nullptr},
    {"の上陸に成功した。", "Z_02"},
    {"に交戦のすえ上陸に成功した。", "Z_03"},
    {"を占領した。", "Z_04"},
    {"を交戦のすえ占領した。", "Z_05"},
    {nullptr, nullptr},
    {"に上陸。", "Z_07"},
    {"を占領。", "Z_08"},
    {"に進行。", "Z_09"},
};

// Entry n belongs to clip n + 1, so equal captions are not duplicates to merge: entries 13 and 25
// read the same but play T1_14 and T1_26.
const char* const kCaption[NA_MSG_N] = {
    "　迎撃します　",
    "　爆撃します　",
    "建造が終了しました",
    "　　敵機来襲　　",
    "航空機がありません",
    "迎撃を開始します",
    "攻撃部隊は全滅しました",
    "敵潜水艦を発見",
    "　退却します　",
    "開発が終了しました",
    "航続距離が足りません",
    "迎撃により敵航空編隊全滅、迎撃編隊着陸",
    "守備隊は全滅しました",
    "編隊は全滅しました",
    "敵艦隊接近中",
    "現在敵軍が占領中です",
    "陸上に付通過は不可能です",
    "悪天候の為、航空機の発進はできません",
    "航空機が悪天候の為、墜落しました",
    "悪天候のため、艦船からの発艦はできません",
    "荒天の為、艦砲射撃は不可能です",
    "荒天の為、上陸戦は不可能です",
    "食糧不足です",
    "港に入りきりません",
    "艦砲射撃を実行",
    "編隊は全滅しました",
    "敵艦隊接近中",
    "敵潜水艦を発見",
    "　　敵機来襲　　",
    "新型爆弾が投下されました",
    "タンカーは撃沈されました",
    "輸送船は撃沈されました",
    "撃沈されました",
    "タンカーを撃沈しました",
    "商船を撃沈しました",
    "撃沈しました",
    "守備隊の破壊工作により、工場能力が低下",
    "守備隊の破壊工作により、工場壊滅",
    "索敵を開始します",
    "根拠地の重油が足りません",
    "根拠地の物資が不足しています",
    "敵軍占領中",
    "敵軍が占領中。輸送部隊は失われます",
    "敵軍に占領されました。輸送艦隊は失われます",
    "　退却します　",
    "敵軍は退却します",
    "弾薬切れにより守備隊降伏",
    "守備隊は降伏します",
    "弾薬切れにより攻撃失敗",
    "　　部隊全滅　　",
    "　　攻撃失敗　　",
    "攻撃部隊全滅",
    "我が艦隊は退避します",
    "敵艦対逃走中",
    "我が艦隊は全滅す",
    "敵艦隊は全滅す",
    "飛行場を爆撃します",
    "部隊を爆撃します",
    "在泊艦隊を爆撃します",
    "工場を爆撃します",
    "防御施設を爆撃します",
    "迎撃を開始します",
    "全機着艦しました",
    "我が軍の攻撃により、敵軍に対して多大な打撃を与えた",
    "我が軍の攻撃により、敵軍に対して甚大な損害を与えた",
    "我が軍の攻撃にもかかわらず、敵軍の損害は軽微なり",
    "我が軍の被害は軽微なり",
    "我が軍の被害は中規模なり",
    "我が軍の被害は甚大なり",
    "戦闘領域から離脱しました",
    "報告",
};

// "T1_01" .. "T1_71".
struct clip_names {
    char name[NA_MSG_N][8];
    clip_names()
    {
        for (int i = 0; i < NA_MSG_N; ++i) std::snprintf(name[i], sizeof name[i], "T1_%02d", i + 1);
    }
};
// Lives for the whole program, so na_clip and g_na can hand out pointers into it.
const clip_names kClips;

// The single news state.
struct news_state {
    const char* text = nullptr;
    int value = 0;
    int army = 0;
    int bs_no = -1;
    int phrase = 0;
    // The next clip to start: 0 headline, 1 place, 2 phrase, 3 nothing left.
    int step = 0;
};
news_state g_news;
na_state g_na;

// Without game data the player counts as side 0, which keeps the result a valid table index.
int player_side() { return gm && gm->h.side == 1 ? 1 : 0; }

dlg_frame* dialog_of(spr* s) { return static_cast<dlg_frame*>(s->get_user2()); }

// The text of a popup in three lines with a slider when it needs more; the lines and the slider
// belong to the popup's own dialog, so a popup opened over another leaves it alone.
void text_area(spr* s, int event, const char* text)
{
    dlg_frame* d = dialog_of(s);
    if (!d) return;
    // Only creation stores the text, so a later popup that overwrites the global state does not
    // change the text of one already open.
    if (event == SPR_CREATE) d->text = text;
    msg_content_default(s, event);
}

}  // namespace

// Countries are compared first, so another army of the player's own country also gives 0. An army
// that is neither enemy nor friend is logged and treated as an enemy, which keeps the result
// within the three columns of kHead.
int army_kind(int army)
{
    const int side = player_side();
    if (army2country(army) == army2country(side)) return 0;
    if (isenemy(army, side)) return 1;
    if (isfriend(army, side)) return 2;
    LogPrintf("!army_kind: unknown %d %s\n", army, army_str(army));
    return 1;
}

const char* news_head(int army) { return kHead[player_side()][army_kind(army)]; }

const char* news_phrase(int index) { return index >= 0 && index < NEWS_PHRASE_N ? kPhrase[index].text : nullptr; }

const char* news_head_clip(int side, int relation)
{
    return side >= 0 && side < 2 && relation >= 0 && relation < 3 ? kHeadClip[side][relation] : nullptr;
}

const char* news_phrase_clip(int index) { return index >= 0 && index < NEWS_PHRASE_N ? kPhrase[index].clip : nullptr; }

const char* na_clip(int no) { return no >= 0 && no < NA_MSG_N ? kClips.name[no] : nullptr; }
const char* na_caption(int no) { return no >= 0 && no < NA_MSG_N ? kCaption[no] : nullptr; }
const na_state& na_msg_state() { return g_na; }

// A null clip returns 0 without a log line, since some phrases have none. "P_007" becomes
// "voice/P_007.wav".
int voice_play(const char* clip)
{
    if (!clip) return 0;
    char path[64];
    std::snprintf(path, sizeof path, "voice/%s.wav", clip);
    if (sound_play(VOICE_CH, path, 0)) return 1;
    LogPrintf("!voice_play: [%s] not played\n", path);
    return 0;
}

int snd_msg_open(const char* text, int value, int army, int bs_no, int phrase)
{
    g_news = news_state{text, value, army, bs_no, phrase, 0};
    return msg_dlg_cb(MSG_PRIORITY, snd_msg, 1, 0, 0);
}

const char* snd_msg_text() { return g_news.text; }
int snd_msg_phrase() { return g_news.phrase; }

int snd_msg(spr* s, int event)
{
    switch (event) {
    case SPR_CREATE:
        g_news.step = 0;
        s->set_flags(s->flags | SPR_F_TICK);
        break;
    case SPR_TICK:
        // Each tick starts at most one clip, and only on a silent channel. A clip that failed to
        // play leaves the channel silent, so the next tick simply goes on.
        if (sound_is_playing(VOICE_CH)) break;
        switch (g_news.step) {
        case 0: {
            const int relation = army_kind(g_news.army);
            const char* clip = news_head_clip(player_side(), relation);
            LogPrintf("snd_msg: %d %s\n", relation, clip);
            voice_play(clip);
            g_news.step = 1;
            break;
        }
        case 1:
            // Base 7 gives "P_007". A number outside the recorded places, such as −1, skips the
            // clip but still moves on to the phrase.
            if (g_news.bs_no >= 0 && g_news.bs_no < kPlaceN) {
                char clip[8];
                std::snprintf(clip, sizeof clip, "P_%03d", g_news.bs_no);
                voice_play(clip);
            }
            g_news.step = 2;
            break;
        case 2:
            voice_play(news_phrase_clip(g_news.phrase));
            g_news.step = 3;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    text_area(s, event, g_news.text);
    return 0;
}

int na_msg(int no, const char* text)
{
    if (no < 0 || no >= NA_MSG_N) {
        LogPrintf("!na_msg: 無効なナレーション番号 %d\n", no);
        return 0;
    }
    // Caption and clip are kept as pointers, so a text passed in must stay valid while the popup
    // is open.
    g_na = na_state{no, kClips.name[no], text ? text : kCaption[no]};
    return msg_dlg_cb(MSG_PRIORITY, na_msg_cb, 1, 0, 0);
}

int na_msg_cb(spr* s, int event)
{
    text_area(s, event, g_na.caption);
    if (event == SPR_CREATE) voice_play(g_na.clip);
    return 0;
}
