// The war-situation report and the end-of-war dialog from the command menu's 概況 popup.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "map/gaijyou.h"
#include "tests/map/info_fixture.h"
#include "tests/support/log_capture.h"
#include "turn/turn.h"
#include "ui/msgbox.h"

namespace {

// Five 60-byte lines, space-padded.
std::string lines5(std::initializer_list<const char*> ls)
{
    // Line i starts at byte 60 * i, so the third starts at 120. The copy leaves out the NUL and
    // the padding follows the text directly. Pass at most five texts of at most 60 bytes each.
    std::string t(300, ' ');
    int i = 0;
    for (const char* l : ls) {
        std::memcpy(&t[size_t(60 * i)], l, std::strlen(l));
        ++i;
    }
    return t;
}

// report_text_join() hands over a new[] buffer; it is copied into a string and freed here, so the
// callers own nothing.
std::string joined(const std::string& t)
{
    char* j = report_text_join(t.c_str());
    std::string r = j;
    delete[] j;
    return r;
}

// The tests write the report texts in place, open the report or the dialog, and read cells back by
// scanning the panel's control table, which ends at the record whose order is 0.
class Situation : public InfoUi {
protected:
    // Writes over the report text itself, so the change outlives the call. Exactly 300 bytes are
    // read from t, the length lines5() returns.
    void set_text(int n, const std::string& t) { std::memcpy(const_cast<char*>(report_text(n)), t.data(), 300); }
    // The three line cells of report text n.
    std::string line(int n, int row)
    {
        panel* p = gaijyou_panel();
        // A cell must match in place, kind and width. With no report open, or no such cell, the
        // result is "?", which a test can tell from the "" of an empty cell.
        for (int i = 0; p && p->table && p->table[i].order; ++i) {
            const gj_place g = gaijyou_line(n, row);
            if (p->table[i].x == g.x && p->table[i].y == g.y && p->table[i].kind == STR && p->table[i].w == 510)
                return text_of(p->table[i].sprite);
        }
        return "?";
    }
    void close_report()
    {
        const gj_place c = gaijyou_close_place();
        click_in(gaijyou_panel(), soumenu_place{c.x, c.y, c.w, c.h});
    }
};

}  // namespace

TEST(ReportText, JoinCutsLinesAtSixtyBytesAndDropsEmptyOnes)
{
    // In the last case bytes 0 to 58 are 'a' and the two-byte character fills bytes 59 and 60. A
    // cut after 60 bytes would split it, so the first line ends at 59 bytes and the character
    // opens the second.
    struct Case {
        const char* what;
        std::string text;
        std::string want;
    } const cases[] = {
        {"all blank", lines5({}), ""},
        {"trailing blanks go", lines5({"abc  ", "", "de"}), "abc\nde"},
        {"a full line", lines5({std::string(60, 'x').c_str(), "y"}), std::string(60, 'x') + "\ny"},
        {"a NUL ends a line", std::string("news\0\0\0", 7) + std::string(293, '\0'), "news"},
        {"inner blanks stay", lines5({"  a b"}), "  a b"},
        // A running text whose 60-byte cut falls inside a character keeps the character whole.
        {"a character across the cut", std::string(59, 'a') + "\x82\xa0" + "b" + std::string(238, '\0'),
         std::string(59, 'a') + "\n\x82\xa0" + "b"},
    };
    for (const Case& c : cases) EXPECT_EQ(joined(c.text), c.want) << c.what;
}

TEST_F(Situation, ReportShowsItsTextsTurnsAndBaseCountsAndClosesUnchanged)
{
    set_text(1, lines5({"第一報"}));
    set_text(2, lines5({"一行目", "二行目", "三行目", "四行目"}));
    set_text(3, lines5({}));
    // Taken after the texts are written, so the comparison at the end covers only what opening and
    // closing the report did.
    const info_snapshot before = info_snapshot::take();
    choose(SM_OVERVIEW, 0);
    ASSERT_NE(gaijyou_panel(), nullptr);
    EXPECT_EQ(int(gaijyou_panel()->x), (800 - GAIJYOU_W) / 2);
    // Whether the loaded scenario has bases of army 5 decides the expected first line. Cell groups
    // count from 0 and report texts from 1, so line(0, ...) belongs to text 1.
    const bool soviet = gm->count_bs(0, -1, 5) > 0;
    EXPECT_EQ(line(0, 0), soviet ? "第一報" : "ソ連軍は全滅しました。");
    EXPECT_EQ(line(1, 0), "一行目");
    EXPECT_EQ(line(1, 2), "三行目");
    // Text 3 is all blanks, so a fixed sentence takes its first row and the second stays empty.
    EXPECT_EQ(line(2, 0), "敵陣営に動きはありません。");
    EXPECT_EQ(line(2, 1), "");
    std::vector<std::string> values;
    for (int i = 0; gaijyou_panel()->table[i].order; ++i) {
        const ctrl_rec& r = gaijyou_panel()->table[i];
        if (r.x == 320 && r.y == 270) EXPECT_EQ(text_of(r.sprite), std::to_string(gm->h.turn));
        if (r.x == 320 && r.y == 320) EXPECT_EQ(text_of(r.sprite), std::to_string(gm->h.turn_limit));
        if (r.x == 112 && r.y == 312) EXPECT_EQ(text_of(r.sprite), std::to_string(gm->count_bs(1, -1, -1)));
        if (r.x == 168 && r.y == 344) EXPECT_EQ(text_of(r.sprite), std::to_string(gm->count_bs(2, 2, -1)));
        // Developer rows stay hidden.
        if (r.x == 400 || (r.x == 320 && r.y == 302) || r.x == 224) EXPECT_EQ(r.sprite->colors[0].a, 0.0f);
    }
    close_report();
    EXPECT_EQ(gaijyou_panel(), nullptr);
    EXPECT_TRUE(info_snapshot::take() == before);
}

TEST_F(Situation, WithoutSovietBasesTextOneIsReplaced)
{
    // With each army 5 base moved to army 0, the count that guards text 1 falls to zero. The text
    // is still filled in below, so the test shows it being replaced and not merely missing.
    for (int b = 0; b < BS_N; ++b)
        if (gm->bs[b].army == 5) gm->bs[b].army = 0;
    set_text(1, lines5({"参戦確率"}));
    gaijyou_open(200);
    EXPECT_EQ(line(0, 0), "ソ連軍は全滅しました。");
    EXPECT_EQ(line(0, 1), "");
    gaijyou_close();
}

TEST_F(Situation, ModalReportReturnsWhenClosed)
{
    set_gaijyou_modal_hook(nullptr);  // the real report here
    const gj_place c = gaijyou_close_place();
    // The panel does not exist yet, so the close button's screen position is worked out from the
    // centred report on the 800 x 600 screen.
    const int x = (800 - GAIJYOU_W) / 2 + c.x + c.w / 2, y = (600 - GAIJYOU_H) / 2 + c.y + c.h / 2;
    // The click has to be queued first: gaijyou_modal() returns only after the report closes, so a
    // click made after the call would come too late.
    click(x, y);
    gaijyou_modal();
    EXPECT_EQ(gaijyou_panel(), nullptr);
}

TEST_F(Situation, VictoryRatioByScenarioAndSide)
{
    // Side 0 in scenario 1 gets 20 per cent for each k2: 3 gives 60 and 29 gives 580, so this
    // value is not capped. Side 1 divides by ceasefire: 199 * 100 / 200 is 99.5, cut to 99. A
    // ceasefire of 0 gives 100.
    struct Case {
        int side, scn, k2, ceasefire, want;
    } const cases[] = {
        {0, 1, 3, 0, 60},  {0, 4, 9, 0, 90},   {0, 5, 6, 0, 50},     {1, 1, 199, 200, 99},
        {1, 1, 7, 0, 100}, {0, 1, 29, 0, 580}, {1, 2, 29, 100, 29},
    };
    for (const Case& c : cases) {
        gm->h.side = c.side;
        gm->h.scn_no = c.scn;
        gm->h.friend_k2_bs = int16_t(c.k2);
        gm->h.ceasefire = int16_t(c.ceasefire);
        EXPECT_EQ(victory_percent(), c.want) << c.side << " " << c.scn << " " << c.k2;
    }
}

TEST_F(Situation, EndOfWarShowsTheRatioAndYesEndsWithItsEnding)
{
    // 199 of 200: 99 per cent, below 100, so ending 5.
    gm->h.side = 1;
    gm->h.ceasefire = 200;
    gm->h.friend_k2_bs = 199;
    // Cleared first, so the 5 found below can only have been set by this dialog.
    ending_no = -1;
    choose(SM_OVERVIEW, 1);
    dlg_frame* d = warend_dialog();
    ASSERT_NE(d, nullptr);
    std::vector<std::string> cells;
    for (int i = 0; d->pnl->table[i].order; ++i)
        if (d->pnl->table[i].kind == STR) cells.push_back(text_of(d->pnl->table[i].sprite));
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], std::to_string(gm->count_bs(1, -1, -1)));
    EXPECT_EQ(cells[1], std::to_string(gm->count_bs(2, -1, -1)));
    EXPECT_EQ(cells[2], "99%");
    // The place is relative to the dialog's panel, so it serves for the second dialog below as
    // well.
    const gj_place yes = warend_button(1);
    click_in(d->pnl, soumenu_place{yes.x, yes.y, yes.w, yes.h});
    EXPECT_EQ(warend_dialog(), nullptr);
    EXPECT_EQ(ending_no, 5);
    EXPECT_EQ(turn_calls("scenario_ending"), 1);

    // Full ratio: the ending says whether the turn limit has passed; shown at most 100%.
    gm->h.friend_k2_bs = 300;
    // 300 of 200 is 150 per cent, which the cell shows as 100%. Being one turn past the limit
    // makes it ending 1.
    gm->h.turn = int16_t(get_turn_limit() + 1);
    choose(SM_OVERVIEW, 1);
    d = warend_dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(text_of(d->pnl->table[2].sprite), "100%");
    click_in(d->pnl, soumenu_place{yes.x, yes.y, yes.w, yes.h});
    EXPECT_EQ(ending_no, 1);
    // ending_no is a global, so it is put back for the tests that follow.
    ending_no = -1;
}

TEST_F(Situation, UnknownEndOfWarCellLogs)
{
    LogCapture log;
    // The last field, 7, is the parm that the callback does not know. The sprite's callback is
    // given the address of r, so r has to outlive s.
    ctrl_rec r{1, STR, 0, 0, 0, 10, 10, 255, 255, 255, 255, 0, "", 3, 0, nullptr, endwar_parm, 7};
    spr* s = spr::spr_text(1, "", 3, 0, 0, 10, 10, 0);
    s->set_callback(endwar_parm, &r, nullptr);
    s->send_event(SPR_REFRESH);
    delete s;
    EXPECT_TRUE(log.has("endwar_parm: unknown parm 7!\n"));
}
