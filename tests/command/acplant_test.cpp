// The aircraft plant window driven through the real window: the header figures, adding and
// abolishing lines, capacity and orders through the keypad, the type selection with its turns,
// stopping a line, the plant list, and every cancel leaving the records as they were.
#include "command/acplant.h"
#include "command_fixture.h"
#include "data/unit_arrays.h"
#include "turn/plants.h"

namespace {

// Each column starts where the one before it ends, for example 12 + 104 = 116. A changed width
// therefore moves all later columns.
constexpr int kRowY = 72, kRowH = 22;
constexpr int kColX[16] = {12, 116, 156, 256, 376, 424, 472, 520, 568, 612, 664, 728, 768, 824, 888, 928};
constexpr int kColW[16] = {104, 40, 100, 120, 48, 48, 48, 48, 44, 52, 64, 40, 56, 64, 40, 56};

// acplant_open returns only when its window is closed, so the tests queue their clicks before
// calling it, and the last of them is usually close_btn(). Records are compared as whole
// snapshots, with expected changes undone by hand first.
class Plant : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        std::memset(actype_data, 0, sizeof actype_data);
        std::memset(acdd_data, 0, sizeof acdd_data);
        for (acplant& p : gm->ac_pnt) {
            std::memset(&p, 0, sizeof p);
            for (auto& g : p.grp)
                for (auto& pr : g.pair) pr[0] = 255;
            for (auto& l : p.line) l.type = l.next_type = -1, l.dev_idx = -1;
        }
        // Japanese navy plant at base 1 with capacity 150.
        gm->ac_pnt[0].bs = 1;
        gm->ac_pnt[1].bs = 2;
        gm->bs[1].plant_cap = 150;
        gm->bs[2].plant_cap = 80;
        // Types 5 and 6 of maker 1 (group 3 and 4), type 7 of maker 2 in group 3; all developed.
        type(5, "零戦", 1, 3, 12);
        type(6, "紫電", 1, 4, 20);
        type(7, "彗星", 2, 3, 30);
        enable(0, 0, 0, 5);
        enable(0, 0, 1, 6);
        enable(0, 1, 0, 7);
        const ScreenLayout& l = screen_layout();
        px = l.inner_left + (l.inner_width - 1024) / 2;
        py = l.inner_top + (l.inner_height - 520) / 2;
    }
    void TearDown() override
    {
        std::memset(actype_data, 0, sizeof actype_data);
        CommandWindow::TearDown();
    }
    static void type(int t, const char* name, int maker, int group, int work)
    {
        actype& a = actype_data[0][t];
        a.flags = uint16_t(1 | (2 << 4));
        std::snprintf(a.name, sizeof a.name, "%s", name);
        a.maker = int16_t(maker);
        // w28 is the group that acplant_change_turns compares.
        a.w28 = int16_t(group);
        // The work points needed for one aircraft.
        a.work = int8_t(work);
        a.b25 = 3;
        a.b26 = 2;
    }
    static void enable(int plant, int grp, int k, int t)
    {
        gm->ac_pnt[plant].grp[grp].pair[k][0] = uint8_t(t);
        // The second number marks the type as available to the plant; with 0 it is not offered.
        gm->ac_pnt[plant].grp[grp].pair[k][1] = 1;
    }
    static acplant_line& line(int i, int maker, int out, int type = -1, int order = 0)
    {
        acplant& p = gm->ac_pnt[0];
        // The number of lines only ever grows here, so lines can be set in any order and set again
        // without losing later ones.
        if (p.line_n <= i) p.line_n = int8_t(i + 1);
        acplant_line& l = p.line[i];
        l.dev_idx = int16_t(maker);
        l.out = int16_t(out);
        l.type = int8_t(type);
        l.order = int16_t(order);
        // The name is copied from the type's record, so type() must have run before. A line
        // without a type has no record and keeps its name as it is.
        if (const actype* t = get_actype(0, type)) std::snprintf(l.name, sizeof l.name, "%s", t->name);
        return l;
    }
    void cell(int row, int col) { click(px + kColX[col] + kColW[col] / 2, py + kRowY + kRowH * row + kRowH / 2); }
    void close_btn() { click(px + 904 + 52, py + 478 + 14); }
    // The selection window's rows and buttons, the data sheet's OK and Cancel.
    void sel_row(int r)
    {
        // The selection window is 512 by 472 and centred by its own size, independent of px and
        // py.
        const ScreenLayout& l = screen_layout();
        click(l.inner_left + (l.inner_width - 512) / 2 + 160, l.inner_top + (l.inner_height - 472) / 2 + 56 + 20 * r + 10);
    }
    void sel_btn(int x)
    {
        const ScreenLayout& l = screen_layout();
        click(l.inner_left + (l.inner_width - 512) / 2 + x + 52, l.inner_top + (l.inner_height - 472) / 2 + 428 + 14);
    }
    void sel_stop() { sel_btn(272); }
    void sel_close() { sel_btn(392); }
    void sheet_btn(bool ok)
    {
        const ScreenLayout& l = screen_layout();
        click(l.inner_left + (l.inner_width - 800) / 2 + (ok ? 560 : 680) + 52, l.inner_top + (l.inner_height - 768) / 2 + 716 + 14);
    }
    void ch(const std::string& s)
    {
        for (unsigned char c : s) post(WM_CHAR, c, 1);
    }
    // Runs f inside the open window once the clicks before it are handled.
    std::string head(int code) { return text_of(ctrl(acplant_panel(), code)); }
    std::string row_text(int row, int col) { return text_of(ctrl(acplant_panel(), row | (col << 8))); }
    int px = 0, py = 0;
};

TEST_F(Plant, HeaderShowsCapacityRemainingAndDevelopmentPoints)
{
    struct c {
        int cap, out0, out1;
        const char *rest, *dev;
    };
    // Capacity less all output is what remains, and development gets what exceeds 20 of it. 150 -
    // 60 - 40 leaves 50 and gives 30, while 20 left gives 0, as does nothing left.
    const c cases[] = {{150, 100, 50, "0", "0"}, {150, 60, 40, "50", "30"}, {150, 60, 70, "20", "0"}, {150, 10, 19, "121", "101"}};
    for (const c& k : cases) {
        gm->bs[1].plant_cap = int16_t(k.cap);
        line(0, 1, k.out0);
        line(1, 2, k.out1);
        std::vector<std::string> seen;
        inside([&] {
            for (int code : {0x1000, 0x1001, 0x1002, 0x1003, 0x1004}) seen.push_back(head(code));
            seen.push_back(row_text(0, 0));
            seen.push_back(row_text(1, 0));
            // The row after the last line shows asterisks. Clicking its maker cell adds a line.
            seen.push_back(row_text(2, 0));
            seen.push_back(row_text(0, 1));
            seen.push_back(row_text(0, 3));
        });
        close_btn();
        EXPECT_EQ(acplant_open(200, 0), 1);
        EXPECT_EQ(seen, (std::vector<std::string>{"base1", "日海軍航空機", "150", k.rest, k.dev, "中島", "愛知", "****",
                                                  "停止", "未設定"}))
            << k.rest;
    }
}

TEST_F(Plant, NoCapacityLeftRefusesANewLine)
{
    line(0, 1, 150);
    const records before = records::take();
    // With the whole 150 in use the refusal comes before the maker window, so the next click
    // already meets the plant window's close button.
    cell(1, 0);
    close_btn();
    EXPECT_EQ(acplant_open(200, 0), 1);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"生産力が足りません。"});
    EXPECT_TRUE(records::take() == before);
}

TEST_F(Plant, AddingALineTakesTheChosenMaker)
{
    line(0, 1, 100);
    // The Japanese navy's maker window: 三菱, 中島, 愛知, 川西, 九州, 昭和, cancel.
    const ScreenLayout& l = screen_layout();
    // Seven entries of 26 make the height of 182. The maker window is centred by itself.
    const int mx = l.inner_left + (l.inner_width - 130) / 2 + 65, my = l.inner_top + (l.inner_height - 182) / 2;
    const records before = records::take();
    cell(1, 0);
    // The cancel must add no line, or the second attempt would create a third one and line_n would
    // not be 2.
    click(mx, my + 6 * 26 + 13);  // cancel
    cell(1, 0);
    click(mx, my + 5 * 26 + 13);  // 昭和, maker 7
    close_btn();
    EXPECT_EQ(acplant_open(200, 0), 1);
    const acplant& p = gm->ac_pnt[0];
    ASSERT_EQ(p.line_n, 2);
    // The entry is the sixth in the list, index 5, yet maker 7 is stored: the list position is
    // translated to a maker number.
    EXPECT_EQ(p.line[1].dev_idx, 7);
    EXPECT_EQ(p.line[1].out, 0);
    EXPECT_EQ(p.line[1].type, -1);
    EXPECT_EQ(p.line[1].next_type, -1);
    // Takes the new line out again. The comparison then shows that adding it changed nothing else.
    gm->ac_pnt[0].line_n = 1;
    gm->ac_pnt[0].line[1].dev_idx = -1;
    EXPECT_TRUE(records::take() == before);
}

TEST_F(Plant, AbolishingLineThreeOfFiveMovesTheLaterLinesUp)
{
    // Maker and output both follow from the index, so each line can still be recognised after the
    // move.
    for (int i = 0; i < 5; ++i) line(i, i, 10 + i, i == 2 ? 5 : -1);
    const records before = records::take();
    // The answers are used up in order: 6 stands for no and 0 for yes.
    least_yesno_script({6, 0});
    cell(2, 0);  // no
    inside([&] { EXPECT_TRUE(records::take() == before); });
    cell(2, 0);  // yes
    close_btn();
    EXPECT_EQ(acplant_open(200, 0), 1);
    EXPECT_EQ(least_questions(), (std::vector<std::string>{"愛知工場  ( 生産機名 零戦 )\n廃止しますか？",
                                                           "愛知工場  ( 生産機名 零戦 )\n廃止しますか？"}));
    const acplant& p = gm->ac_pnt[0];
    EXPECT_EQ(p.line_n, 4);
    const int makers[5] = {0, 1, 3, 4, -1};
    const int outs[5] = {10, 11, 13, 14, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p.line[i].dev_idx, makers[i]) << i;
        EXPECT_EQ(p.line[i].out, outs[i]) << i;
    }
}

TEST_F(Plant, KeypadCancelsLeaveEveryRecordAndOKSetsOnlyTheFields)
{
    line(0, 1, 30, 5, 4);
    line(1, 2, 20);
    const records before = records::take();
    cell(0, 4);
    ch("\x1b");  // capacity: cancel
    cell(0, 6);
    ch("\x1b");  // order: cancel
    inside([&] { EXPECT_TRUE(records::take() == before); });
    cell(0, 6);
    ch("~\r");     // the keypad's maximum: 4000
    cell(1, 4);
    // The digits 1 and 5 fit into the 100 left, a following 0 does not. The 15 is added to the
    // present output, so 20 becomes 35.
    ch("150\r");   // 150 is more than the 100 left: the keypad keeps 15
    close_btn();
    EXPECT_EQ(acplant_open(200, 0), 1);
    acplant_line& l0 = gm->ac_pnt[0].line[0];
    acplant_line& l1 = gm->ac_pnt[0].line[1];
    EXPECT_EQ(l0.order, 4000);
    EXPECT_EQ(l1.out, 35);
    // 30 work points at 12 a piece: 2 aircraft planned.
    EXPECT_EQ(l0.prod, 2);
    // Undoing the three expected changes lets the snapshot prove that no other field was written.
    l0.order = 4;
    l0.prod = 0;
    l1.out = 20;
    EXPECT_TRUE(records::take() == before);
}

TEST_F(Plant, OrderNeedsATypeAndNoChangeRunning)
{
    line(0, 1, 30);
    // The second line has a type but is 3 turns from changing to another, which blocks orders just
    // as a missing type does.
    acplant_line& l1 = line(1, 1, 30, 5);
    l1.next_type = 6;
    l1.change = 3;
    const records before = records::take();
    cell(0, 6);
    cell(1, 6);
    close_btn();
    EXPECT_EQ(acplant_open(200, 0), 1);
    EXPECT_EQ(popup_texts(), (std::vector<std::string>{"生産機種が設定されていません。", "生産機種変更中です。"}));
    EXPECT_TRUE(records::take() == before);
}

TEST(PlantTurns, ChangeTurnsByGroupAndMaker)
{
    ship_world w;
    std::memset(actype_data, 0, sizeof actype_data);
    actype_data[0][5].maker = 1, actype_data[0][5].w28 = 3;
    actype_data[0][6].maker = 1, actype_data[0][6].w28 = 4;
    actype_data[0][7].maker = 2, actype_data[0][7].w28 = 3;
    struct c {
        int line_maker, cur, next, turns;
    };
    // The group is looked at first: from 7 to 5 takes 5 turns whoever owns the line. In another
    // group, or with no current type, the line's own maker takes 10 turns and a foreign one 15.
    const c cases[] = {{1, -1, 5, 10}, {2, -1, 5, 15}, {1, 7, 5, 5}, {2, 5, 7, 5}, {1, 7, 6, 10}, {2, 7, 6, 15}};
    for (const c& k : cases) EXPECT_EQ(acplant_change_turns(0, k.line_maker, k.cur, k.next), k.turns) << k.cur << k.next;
    std::memset(actype_data, 0, sizeof actype_data);
}

TEST_F(Plant, ChoosingATypeStartsTheChangeAfterTheSheetAndTheQuestion)
{
    line(0, 1, 30);            // no type, maker 1
    line(1, 2, 40, 5, 10);     // 零戦, changing to another type
    const records before = records::take();
    // One no and two yes. Cancelling the data sheet asks nothing and so uses up no answer.
    least_yesno_script({6, 0, 0});
    // Line 0 lists 零戦, 紫電, 彗星: cancel the sheet, then OK and no, then the selection's close.
    cell(0, 3);
    sel_row(0);
    sheet_btn(false);
    sel_row(0);
    sheet_btn(true);
    // After a no the selection is still open and has to be closed; after a yes it closes by
    // itself, so the later choices have no such click.
    sel_close();
    inside([&] { EXPECT_TRUE(records::take() == before); });
    // 紫電 for line 0 (own maker: 10 turns), 彗星 for line 1 (same group as 零戦: 5 turns).
    cell(0, 2);
    sel_row(1);
    sheet_btn(true);
    cell(1, 3);
    // The line's present type is left out of its list, which moves 彗星 from the third row to the
    // second.
    sel_row(1);  // line 1 lists 紫電, 彗星 (not its own 零戦)
    sheet_btn(true);
    close_btn();
    EXPECT_EQ(acplant_open(200, 0), 1);
    EXPECT_EQ(least_questions(), (std::vector<std::string>{"零戦 を生産します。生産開始は 10 ターン後です。よろしいですか？",
                                                           "紫電 を生産します。生産開始は 10 ターン後です。よろしいですか？",
                                                           "零戦 から 彗星 への変更には 5 ターン掛かります。実行しますか？"}));
    const acplant_line& l0 = gm->ac_pnt[0].line[0];
    const acplant_line& l1 = gm->ac_pnt[0].line[1];
    // Choosing only starts the change: the old type stays in place and the new one waits in
    // next_type for 10 turns. The name, however, is already the new one.
    EXPECT_EQ(l0.type, -1);
    EXPECT_EQ(l0.next_type, 6);
    EXPECT_EQ(l0.change, 10);
    EXPECT_STREQ(l0.name, "紫電");
    EXPECT_EQ(l1.type, 5);
    EXPECT_EQ(l1.next_type, 7);
    EXPECT_EQ(l1.change, 5);
    EXPECT_STREQ(l1.name, "彗星");
}

TEST_F(Plant, StoppingALineAnnouncesItsBonus)
{
    // The bonus is one point per 20 of output, rounded down: 130 gives 6.
    line(0, 1, 130, 5, 20);
    line(1, 1, 50, 6, 0);  // no order, no change: stopping does nothing
    const records before = records::take();
    least_yesno_script({6, 0});
    cell(1, 3);
    sel_stop();
    sel_close();
    cell(0, 3);
    sel_stop();  // no
    sel_close();
    inside([&] { EXPECT_TRUE(records::take() == before); });
    cell(0, 3);
    sel_stop();  // yes closes the selection
    close_btn();
    EXPECT_EQ(acplant_open(200, 0), 1);
    const std::string q = "生産停止します。（開発ボーナスは 6 ポイント）\nよろしいですか？";
    EXPECT_EQ(least_questions(), (std::vector<std::string>{q, q}));
    const acplant_line& l = gm->ac_pnt[0].line[0];
    EXPECT_EQ(l.type, -1);
    EXPECT_EQ(l.next_type, -1);
    EXPECT_EQ(l.order, 0);
    EXPECT_EQ(l.change, 0);
    // Only production ends; the line keeps its capacity.
    EXPECT_EQ(l.out, 130);
}

TEST_F(Plant, NothingToChooseIsRefused)
{
    // The types stay listed but none is available any more, so the selection has nothing to offer
    // and does not open.
    for (auto& g : gm->ac_pnt[0].grp)
        for (auto& pr : g.pair) pr[1] = 0;
    line(0, 1, 30);
    cell(0, 3);
    close_btn();
    EXPECT_EQ(acplant_open(200, 0), 1);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"開発の終了している機種はありません。"});
}

TEST_F(Plant, NoFriendlyPlantGivesTheSideItsNotice)
{
    // Both Japanese plants stand at bases held by another army, which leaves side 0 without a
    // plant to show.
    gm->bs[1].army = 8;
    gm->bs[2].army = 8;
    EXPECT_EQ(acplant_open(200, 0), -1);
    ASSERT_EQ(least_popups().size(), 1u);
    EXPECT_EQ(least_popups()[0].no, 42);
    least_popups().clear();
    // Side 1: its four plants are records 2-5, none at an Allied base.
    for (int k = 2; k < 6; ++k) gm->ac_pnt[k].bs = 1;
    gm->bs[1].army = 0;
    EXPECT_EQ(acplant_open(200, 1), -1);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"日本軍占領中！"});
}

TEST_F(Plant, PlantListSwitchesPlantsAndRefusesAnOccupiedOne)
{
    gm->ac_pnt[1].bs = 3;  // the army's plant at an American base
    line(0, 1, 30);
    const records before = records::take();
    // The list below the base cell (100, 12, 180 x 24): rows of 24.
    click(px + 150, py + 24);
    // The second entry of the opened list. The refusal must keep the first plant on show, and the
    // close button still works afterwards.
    click(px + 150, py + 36 + 24 + 12);
    close_btn();
    EXPECT_EQ(acplant_open(200, 0), 1);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"base3は米海軍が占領中！"});
    EXPECT_TRUE(records::take() == before);
}

TEST_F(Plant, BadRecordsLogAndShowNothing)
{
    gm->ac_pnt[0].line_n = 18;
    for (int i = 0; i < 18; ++i) line(i, 1, 1);
    gm->ac_pnt[0].line_n = 18;
    // One line with a maker and one with a type out of range. Their cells stay empty, while sound
    // lines down to row 15 are still shown.
    gm->ac_pnt[0].line[3].dev_idx = 40;
    gm->ac_pnt[0].line[4].type = 120;
    const records before = records::take();
    LogCapture log;
    std::vector<std::string> seen;
    inside([&] {
        for (int r : {3, 4, 15}) seen.push_back(row_text(r, 0));
    });
    // Clicks on the bad rows must neither ask to abolish the line nor open a keypad or selection,
    // so the close button that follows is reached directly.
    cell(3, 0);
    cell(4, 4);
    cell(4, 3);
    close_btn();
    EXPECT_EQ(acplant_open(200, 0), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "中島"}));
    EXPECT_TRUE(log.has("!acplant_open: line_n 18!\n")) << log.text();
    EXPECT_TRUE(log.has("!acplant_open: line 3 maker 40 type -1 next -1!\n"));
    EXPECT_TRUE(log.has("!acplant_open: line 4 maker 1 type 120 next -1!\n"));
    EXPECT_TRUE(least_questions().empty());
    EXPECT_TRUE(records::take() == before);
}

}  // namespace
