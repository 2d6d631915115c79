// The fleet command menu in the real window: which commands a fleet gets, its cells, the checks
// of the landing and bombardment orders, and Move, Join and Split driven by clicks and keys.
#include "command_fixture.h"
#include "command/cuwin.h"
#include "command/transm.h"
#include "command/flmn.h"
#include "data/d_move.h"

namespace {

// Opens the fleet menu on small made-up fleets and checks its buttons, cells and commands.
// Commands are run either by clicking a button found in the panel's control table or directly
// through fl_menu_command and the flcmd functions, which also reaches those whose button is
// hidden. Dialogs that a command opens are answered by input queued in advance or by a g_on_user
// hook. Refused and cancelled commands are checked by comparing record snapshots, and tests that
// loop over cases rebuild the world for each one.
class FleetMenu : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        // Task force 0 of the player at sea over base 3 (American), with a warship and a carrier.
        add_tf(0, 0, 1300, 2300);
        to_div(0, 0, 0, add_ship(0, 10, 4, 300, "長門"));
        to_div(0, 0, 2, add_ship(0, 11, 1, 200, "赤城"));
    }
    static void weather(int code)
    {
        gm->h.option[9] = 1;
        // The code is stored from bit 3 up, so code 7 becomes 56. Every cell gets it, which makes
        // the result independent of where the fleet is.
        for (size_t ix = 0; ix < sizeof gm->weat_map / sizeof gm->weat_map[0]; ++ix) gm->weat_map[ix] = int16_t(code << 3);
    }
    void open_tf(int side, int no) { baseinfo_open(&tf_data[side][no], MU_TF, 0); }
    static std::vector<int> enables()
    {
        const fl_menu_state& m = fl_menu();
        // A transport fleet has its own, shorter flag array, so the length of the result also
        // tells which of the two menus is open.
        return m.transport ? std::vector<int>(m.tenable, m.tenable + FLT_N) : std::vector<int>(m.enable, m.enable + FLC_N);
    }
    // The menu's button of a command, as created from its table.
    static spr* button(int cmd)
    {
        panel* p = fl_menu().pnl;
        if (!p) return nullptr;
        // The table ends at the entry without an order; an image entry carries its command number
        // in user.
        for (ctrl_rec* r = p->table; r->order; ++r)
            if (r->kind == IMG && r->user == cmd) return r->sprite;
        return nullptr;
    }
};

TEST_F(FleetMenu, OpensAt287x247WhereTheLastOneWasLeft)
{
    open_tf(0, 0);
    panel* p = fl_menu().pnl;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(g_map.info, p);
    EXPECT_EQ(p->w, 287);
    EXPECT_EQ(p->h, 247);
    EXPECT_EQ(p->x, 10);
    EXPECT_EQ(p->y, 768 - 4 - 247);
    EXPECT_EQ(p->bg->colors[0].a * 255, 211);
    // Dragging the background moves it and the next menu opens there.
    move(200, 740);
    down(200, 740);
    move(260, 700);
    up(260, 700);
    drain();
    // The drag went 60 to the right and 40 up, so x goes from 10 to 70.
    EXPECT_EQ(p->x, 70);
    EXPECT_EQ(fl_menu_saved.x, 70);
    // The saved y is measured from the bottom of the screen: -4 - 40 = -44, which puts the next
    // menu at 768 - 44 - 247 = 477.
    EXPECT_EQ(fl_menu_saved.y, -44);
    baseinfo_close();
    open_tf(0, 0);
    EXPECT_EQ(fl_menu().pnl->x, 70);
    EXPECT_EQ(fl_menu().pnl->y, 768 - 44 - 247);
}

TEST_F(FleetMenu, EnableFlagsByFleetKindAndState)
{
    struct row {
        const char* what;
        void (*setup)();
        int side, kind, no;
        std::vector<int> expect;
    };
    // Read the flags by index against the first row: scouting sets 5, being in port clears 8, a
    // partner on the same point sets 7, and having no warship clears 3. Submarines lose 2 and 3,
    // and keep 5 off even while scouting is on. An enemy fleet keeps only the last flag, in both
    // menus.
    const row rows[] = {
        {"alone at sea", [] {}, 0, MU_TF, 0, {1, 1, 1, 1, 1, 0, 1, 0, 1, 1}},
        {"scouting on", [] { gm->h.option[10] = 1; }, 0, MU_TF, 0, {1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
        {"in port", [] { tf_data[0][0].port = 1; }, 0, MU_TF, 0, {1, 1, 1, 1, 1, 0, 1, 0, 0, 1}},
        {"a partner on the point", [] { add_tf(0, 5, 1300, 2300); }, 0, MU_TF, 0, {1, 1, 1, 1, 1, 0, 1, 1, 1, 1}},
        {"no warship",
         [] {
             add_tf(0, 6, 50, 50);
             to_div(0, 6, 2, add_ship(0, 30, 2));
         },
         0, MU_TF, 6, {1, 1, 1, 0, 1, 0, 1, 0, 1, 1}},
        {"submarines at sea", [] { sf_data[0][1].use = 1; }, 0, MU_SF, 1, {1, 1, 0, 0, 1, 0, 1, 0, 1, 1}},
        {"submarines in port",
         [] {
             sf_data[0][1].use = 1;
             sf_data[0][1].port = 2;
             gm->h.option[10] = 1;
         },
         0, MU_SF, 1, {1, 1, 0, 0, 1, 0, 1, 0, 0, 1}},
        {"the enemy's", [] { add_tf(1, 2, 40, 40); }, 1, MU_TF, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"transport fleet", [] { add_tf(0, 16, 40, 40); }, 0, MU_TF, 16, {1, 0, 1, 1}},
        {"the enemy's transports", [] { add_tf(1, 17, 40, 40); }, 1, MU_TF, 17, {0, 0, 0, 1}},
    };
    for (const row& r : rows) {
        SetUp();
        r.setup();
        // The cast gives both arms of the choice one type, as the two fleet arrays hold different
        // records; the kind passed along tells the menu which one it got.
        baseinfo_open(r.kind == MU_TF ? static_cast<void*>(&tf_data[r.side][r.no]) : &sf_data[r.side][r.no], r.kind, 0);
        EXPECT_EQ(enables(), r.expect) << r.what;
        // A disabled command shows no button.
        for (int c = 0; c < int(r.expect.size()); ++c)
            EXPECT_EQ(button(c)->colors[0].a > 0, r.expect[size_t(c)] != 0) << r.what << " " << c;
        TearDown();
    }
    // The loop has torn down its last world, and the framework's own TearDown still needs one.
    SetUp();
}

TEST_F(FleetMenu, DebugModeLetsThePlayerCommandAnEnemyFleetAndSaysSo)
{
    add_tf(1, 2, 40, 40);
    g_developer_mode = 1;
    LogCapture log;
    open_tf(1, 2);
    EXPECT_TRUE(log.has("!プレイヤー操作可能とします\n"));
    // The same flags as an own fleet at sea without a warship: fleet 2 was added with no ships, so
    // flag 3 stays 0.
    EXPECT_EQ(enables(), (std::vector<int>{1, 1, 1, 0, 1, 0, 1, 0, 1, 1}));
}

TEST_F(FleetMenu, BadRecordsLogAndOpenAnEmptyMenu)
{
    LogCapture log;
    panel* p = fl_open(80, &tf_data[0][0], 7);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(log.has("!fl_open: mode 7!\n"));
    EXPECT_EQ(p->table, nullptr);
    EXPECT_EQ(fl_menu().kind, -1);
    // A panel comes back even for a bad record. It was opened directly, not through baseinfo_open,
    // so the test deletes it itself.
    delete p;
    // Here the mode is a known one but the record is a base, so the record itself must be checked
    // too.
    p = fl_open(80, &gm->bs[0], 2);
    EXPECT_EQ(p->table, nullptr);
    delete p;
}

TEST_F(FleetMenu, CellsShowNameFlagshipCountsAndTotals)
{
    // Class row 5 belongs to ship 10 and row 2 to ship 11. The totals are sums over both ships: 40
    // + 1 = 41 for guns and 7 + 20 = 27 for anti-aircraft.
    shipclas_data[0][5].gun = 40, shipclas_data[0][5].aa = 7, shipclas_data[0][5].torpedo = 2;
    shipclas_data[0][2].gun = 1, shipclas_data[0][2].aa = 20;
    tf_data[0][0].ac_num = 63;
    tf_data[0][0].range = 4321;
    open_tf(0, 0);
    panel* p = fl_menu().pnl;
    // Cells in table order: name, flagship, the five kinds, the six totals, x, y, debug line.
    std::vector<std::string> texts;
    for (ctrl_rec* r = p->table; r->order; ++r)
        if (r->kind == STR) texts.push_back(text_of(r->sprite));
    const std::vector<std::string> expect = {"TF0-0", "長門", "1", "1", "0", "0", "0", "500", "41",
                                             "27",    "2",    "63", "4321", "1300", "2300"};
    // More text cells may follow, such as the debug line, so only the leading ones are compared;
    // this check keeps that range inside the list.
    ASSERT_GE(texts.size(), expect.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + long(expect.size())), expect);
}

TEST_F(FleetMenu, AnEnemyFleetNotSightedShowsNothingAndItsFlagshipNeedsFullInformation)
{
    add_tf(1, 2, 40, 40);
    to_div(1, 2, 0, add_ship(1, 10, 4, 100, "Iowa"));
    gm->h.option[10] = 1;
    open_tf(1, 2);
    panel* p = fl_menu().pnl;
    for (ctrl_rec* r = p->table; r->order; ++r)
        if (r->kind == STR) {
            // Hidden cells stay in the table with alpha 0, so the test looks at the colour and not
            // at whether the cell exists.
            EXPECT_EQ(r->sprite->colors[0].a, 0.f) << r->user;
        }
    baseinfo_close();
    gm->h.option[10] = 0;  // every fleet counts as sighted
    // With option 11 at 1 the name shows but the flagship stays hidden; at 2 the flagship shows as
    // well.
    gm->h.option[11] = 1;
    open_tf(1, 2);
    p = fl_menu().pnl;
    EXPECT_EQ(p->table[0].sprite->colors[0].a, 1.f);
    EXPECT_EQ(p->table[1].sprite->colors[0].a, 0.f);  // the flagship
    baseinfo_close();
    gm->h.option[11] = 2;
    open_tf(1, 2);
    EXPECT_EQ(fl_menu().pnl->table[1].sprite->colors[0].a, 1.f);
}

TEST_F(FleetMenu, CloseButtonClosesTheWindowAndClearsTheSelection)
{
    open_tf(0, 0);
    EXPECT_EQ(g_map.sel_rec, &tf_data[0][0]);
    click_spr(button(FLC_CLOSE));
    EXPECT_EQ(g_map.info, nullptr);
    EXPECT_EQ(g_map.sel_rec, nullptr);
    EXPECT_EQ(fl_menu().pnl, nullptr);
}

// Landing: the checks in order, each refusing with its text and changing nothing but the
// attack-order slot the lookup filled.
TEST_F(FleetMenu, LandingChecksInOrder)
{
    struct row {
        const char* what;
        void (*setup)();
        const char* text;
    };
    // Each row passes the checks before its own. Code 3 gets past the weather, for example, and x
    // = 1 then takes the fleet away from base 3, so the missing base is what answers.
    const row rows[] = {
        {"rain", [] { weather(1); }, "荒天のため上陸戦不可能！"},
        {"squall is fine, but no base", [] { weather(3), tf_data[0][0].x = 1; }, "上陸先の根拠地はありません。"},
        {"weather off ignores a typhoon", [] { weather(7), gm->h.option[9] = 0, tf_data[0][0].x = 1; },
         "上陸先の根拠地はありません。"},
        {"own base", [] { tf_data[0][0].x = 1000, tf_data[0][0].y = 2000; }, "わが国の根拠地です。"},
        {"already issued",
         [] {
             cu& c = cu_data[0][0];
             c.set_use(true), c.set_atk_bs(0), c.set_tgt_bs(3);
         },
         "攻撃命令は発令済みです。"},
        {"every slot taken",
         [] {
             // Sources from 100 up do not match fleet 0, so the check for an issued order passes
             // and only the lack of a free slot is left to refuse.
             for (int i = 0; i < CU_N; ++i) cu_data[0][i].set_use(true), cu_data[0][i].set_atk_bs(100 + i);
         },
         "攻撃命令の枠がありません。"},
    };
    for (const row& r : rows) {
        SetUp();
        r.setup();
        open_tf(0, 0);
        const records before = records::take();
        std::vector<cu> cus(cu_data[0], cu_data[0] + CU_N);
        fl_menu_command(FLC_LANDING);
        EXPECT_EQ(popup_texts(), std::vector<std::string>{r.text}) << r.what;
        // Only a free slot may have been filled (source and target), never issued.
        for (int i = 0; i < CU_N; ++i) {
            // A changed slot must have been free before and still be free. It is then put back
            // byte for byte, so that the snapshot below can demand that all else is equal.
            if (std::memcmp(&cus[size_t(i)], &cu_data[0][i], sizeof(cu)) == 0) continue;
            EXPECT_FALSE(cus[size_t(i)].use()) << r.what;
            EXPECT_FALSE(cu_data[0][i].use()) << r.what;
            std::memcpy(&cu_data[0][i], &cus[size_t(i)], sizeof(cu));
        }
        EXPECT_TRUE(records::take() == before) << r.what;
        TearDown();
    }
    SetUp();
}

TEST_F(FleetMenu, LandingOnAnEnemyBaseOpensTheAttackForceOnItsPort)
{
    open_tf(0, 0);
    int tgt = -1;
    // The results differ by cause: -1 means the hook never ran, -2 that it ran without the
    // attack-force window, and otherwise it is the target base.
    uitest::g_on_user = [&tgt](WPARAM) { tgt = cufm().pnl ? cufm().tgt : -2; };
    // Queued ahead of the Cancel click, so the target is read while the window is still open.
    post(WM_USER, 0, 0);
    click((1024 - CUFM_W) / 2 + 176, (768 - CUFM_H) / 2 + 152);  // Cancel
    fl_menu_command(FLC_LANDING);
    EXPECT_TRUE(least_popups().empty());
    EXPECT_EQ(tgt, 3);
    // The cancelled order leaves its slot free.
    const cu& c = cu_data[0][0];
    EXPECT_FALSE(c.ovf());
    EXPECT_FALSE(c.use());
    // 255 stands for no target, so the cancelled order also gives up the base that the lookup had
    // filled in.
    EXPECT_EQ(c.tgt_bs(), 255);
}

TEST_F(FleetMenu, SubmarinesNeitherLandNorBombard)
{
    sf_data[0][1].use = 1;
    baseinfo_open(&sf_data[0][1], MU_SF, 0);
    g_developer_mode = 1;  // the commands run even though their buttons are hidden
    fl_menu_state& m = const_cast<fl_menu_state&>(fl_menu());
    // The flags are forced on so that the refusal comes from the commands themselves and not from
    // a disabled menu entry.
    m.enable[FLC_LANDING] = m.enable[FLC_BOMBARD] = 1;
    fl_menu_command(FLC_LANDING);
    fl_menu_command(FLC_BOMBARD);
    EXPECT_EQ(popup_texts(), (std::vector<std::string>{"潜水艦隊からは上陸戦不可。", "潜水艦隊からは艦砲射撃不可。"}));
}

TEST_F(FleetMenu, BombardmentWeatherByCode)
{
    // (weather option, code) -> allowed.
    const int allowed[10] = {1, 1, 0, 1, 0, 1, 0, 0, 0, 0};
    for (int code = 0; code < 10; ++code)
        for (int on = 0; on < 2; ++on) {
            SetUp();
            weather(code);
            // Must come after weather(), which turns the option on. With it off, all ten codes are
            // allowed.
            gm->h.option[9] = on;
            open_tf(0, 0);
            cancel_route_when_open();
            fl_menu_command(FLC_BOMBARD);
            drain();
            const bool ok = !on || allowed[code];
            EXPECT_EQ(routes_seen, ok ? std::vector<std::string>{"2 -1 -1 1 0 1"} : std::vector<std::string>{})
                << code << " " << on;
            if (!ok) {
                ASSERT_EQ(least_popups().size(), 1u);
                EXPECT_EQ(least_popups()[0].no, 20);
                EXPECT_EQ(least_popups()[0].text, "荒天のため艦砲射撃不可能！");
            }
            TearDown();
        }
    SetUp();
}

TEST_F(FleetMenu, BombardmentRefusedWhileALandingOrBombardmentIsIssued)
{
    // The order sits in slot 3 and not in the first one, so the check has to search the slots for
    // the fleet's number.
    cu& c = cu_data[0][3];
    c.set_use(true), c.set_cbf(true), c.set_atk_bs(0);
    open_tf(0, 0);
    cancel_route_when_open();
    fl_menu_command(FLC_BOMBARD);
    drain();
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"攻撃命令は発令済みです。"});
    EXPECT_TRUE(routes_seen.empty());
}

TEST_F(FleetMenu, CancelledMoveLeavesABasedFleetAsItWas)
{
    tf_data[0][0].port = 1;
    tf_data[0][0].target_bs = 1;
    shipclas_data[0][5].full_range = 9000;
    // A range far below the class's full 9000 would reveal any refuelling that a cancelled move
    // left behind.
    ship_data[0][10].range = 100;
    // Done before the snapshot, so that the fleet's range already agrees with its ships and a
    // later recalculation is not taken for a change.
    tf_calc_range(0, 0);
    open_tf(0, 0);
    const records before = records::take();
    cancel_route_when_open();
    fl_menu_command(FLC_MOVE);
    EXPECT_EQ(routes_seen, std::vector<std::string>{"0 1 0 -1 -1 -1"});
    EXPECT_TRUE(records::take() == before);
    EXPECT_EQ(fl_menu().index, 0);  // the menu is open again
}

TEST_F(FleetMenu, JoinPicksAFleetConfirmsAndMerges)
{
    add_tf(0, 5, 1300, 2300);
    to_div(0, 5, 1, add_ship(0, 20, 9));
    open_tf(0, 0);
    ASSERT_TRUE(fl_menu().enable[FLC_JOIN]);
    // Once the pick list is open it takes the keys; then the question is answered yes.
    uitest::g_on_user = [&](WPARAM) {
        move(512, 700);
        key_down(VK_DOWN);
        key_down(VK_RETURN);
    };
    spr* b = button(FLC_JOIN);
    click(int(b->x) + 4, int(b->y) + 4);
    // Queued after the click on the button, so it is handled once the pick list is open, and the
    // hook's keys go to the list.
    post(WM_USER, 0, 0);
    drain();
    EXPECT_EQ(least_questions(), std::vector<std::string>{"TF0-5に合流します。"});
    EXPECT_EQ(tf_data[0][0].use, 0);
    // The two ships of fleet 0 join the one already in fleet 5. The fleet that gives the order is
    // the one that disappears, so the selection and the menu move on to fleet 5.
    EXPECT_EQ(tf_data[0][5].sh_num, 3);
    EXPECT_EQ(g_map.sel_rec, &tf_data[0][5]);
    EXPECT_EQ(fl_menu().index, 5);
}

TEST_F(FleetMenu, JoinCancelledOrRefusedChangesNothing)
{
    add_tf(0, 5, 1300, 2300);
    to_div(0, 5, 1, add_ship(0, 20, 9));
    open_tf(0, 0);
    const records before = records::take();
    // Queued first, so the list closes before anything is picked and the question is never asked.
    click(900, 100);  // outside the pick list
    flcmd_join();
    EXPECT_TRUE(least_questions().empty());
    EXPECT_TRUE(records::take() == before);
    least_yesno_script({6});
    move(512, 700);
    key_down(VK_DOWN);
    key_down(VK_RETURN);
    flcmd_join();
    // The question was asked once and the records still match, so nothing is merged before the
    // answer.
    EXPECT_EQ(least_questions().size(), 1u);
    EXPECT_TRUE(records::take() == before);
}

TEST_F(FleetMenu, JoinOfASubmarineFleetOrWithoutPartnersOnlyLogs)
{
    open_tf(0, 0);
    LogCapture log;
    // Called directly, because without a partner on the same point the menu's own join flag is
    // off.
    flcmd_join();
    EXPECT_TRUE(log.has("!flcmd_join: joinlist NULL!\n"));
    baseinfo_close();
    sf_data[0][1].use = 1;
    baseinfo_open(&sf_data[0][1], MU_SF, 0);
    flcmd_join();
    EXPECT_TRUE(log.has("!flcmd_join: flkind 2!\n"));
}

TEST_F(FleetMenu, SplitWithEveryJapaneseSlotTakenSaysSo)
{
    // Only the slots below TF_TRANS_0 are filled, so the refusal also shows that a split does not
    // fall back on a transport slot.
    for (int i = 0; i < TF_TRANS_0; ++i) tf_data[0][i].use = 1;
    open_tf(0, 0);
    const records before = records::take();
    fl_menu_command(FLC_SPLIT);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"通常艦隊の数が多すぎます。これ以上編成することはできません。"});
    EXPECT_TRUE(records::take() == before);
}

TEST_F(FleetMenu, TransportMenuCommands)
{
    add_tf(0, 16, 40, 40);
    to_div(0, 16, 3, add_ship(0, 40, 11));
    open_tf(0, 16);
    ASSERT_TRUE(fl_menu().transport);
    EXPECT_EQ(fl_menu().pnl->bg->image_path, std::string("gra/main/flt/flcmd_y.bmp"));
    // The cargo screen opens for the fleet; its Close ends it.
    int seen = -1;
    uitest::g_on_user = [&seen](WPARAM) { seen = transm().pnl ? transm().tf : -2; };
    const spr* t = button(FLT_TRANSPORT);
    click(int(t->x + t->w / 2), int(t->y + t->h / 2));
    post(WM_USER, 0, 0);
    click((1024 - TRANSM_W) / 2 + 120 + 140 * TMB_CLOSE + 65, (768 - TRANSM_H) / 2 + 533);
    drain();
    EXPECT_EQ(seen, 16);
    // Ship management opens on the fleet; its Close button ends it.
    seen = -1;
    // This hook replaces the first one and queues the Close click itself, after it has noted which
    // fleet the window shows.
    uitest::g_on_user = [&](WPARAM) {
        if (flmn().kind == 1) seen = flmn().no;
        click(flmn_button_x(FB_CLOSE) + 48, FLMN_BTN_Y + 12);
    };
    spr* ships = button(FLT_SHIPS);
    click(int(ships->x) + 4, int(ships->y) + 4);
    post(WM_USER, 0, 0);
    drain();
    EXPECT_EQ(seen, 16);
    EXPECT_EQ(fl_menu().index, 16);  // reopened: the fleet still has its ship
}

TEST_F(FleetMenu, DeveloperPositionCellsMoveTheFleet)
{
    g_developer_mode = 1;
    open_tf(0, 0);
    spr* x = nullptr;
    for (ctrl_rec* r = fl_menu().pnl->table; r->order; ++r)
        if (r->kind == STR && text_of(r->sprite) == "1300") x = r->sprite;
    ASSERT_NE(x, nullptr);
    // The keypad opens at the click and takes the typed value.
    uitest::g_on_user = [&](WPARAM) {
        // Four backspaces remove the digits of 1300 before 777 is typed and confirmed.
        for (char c : std::string("\b\b\b\b777\r")) post(WM_CHAR, WPARAM(uint8_t(c)), 1);
    };
    // Queued before click_spr, which acts at once, so the message is already waiting when the
    // keypad opens.
    post(WM_USER, 0, 0);
    click_spr(x);
    drain();
    EXPECT_EQ(tf_data[0][0].x, 777);
}

}  // namespace
