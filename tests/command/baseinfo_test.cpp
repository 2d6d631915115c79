// The base windows: figures and who may see them, the food line, the information and detail
// windows in the real window, new fleets from a base, fleet naming and the anchored-fleets list.
#include "command_fixture.h"
#include "data/sighting.h"

namespace {

// Helpers for the base window tests. fig returns the text bs_fig_text writes for a figure, while
// shown returns that call's result, which says whether the player may see the figure.
class BaseWin : public CommandWindow {
protected:
    static std::string fig(int b, int f)
    {
        char t[128];
        bs_fig_text(&gm->bs[b], f, t, sizeof t);
        return t;
    }
    static bool shown(int b, int f)
    {
        char t[128];
        return bs_fig_text(&gm->bs[b], f, t, sizeof t);
    }
    // The name dialog's OK on a 1024 x 768 screen, once it is open.
    void name_ok_later()
    {
        // The click is queued when the posted WM_USER is handled, so call this before fl_new,
        // which does not return until its name dialog is closed.
        uitest::g_on_user = [this](WPARAM) { click(392 + 60, 348 + 56); };
        post(WM_USER, 0, 0);
    }
};

TEST_F(BaseWin, AnUnsightedEnemyBaseShowsOnlyItsNameKindOwnerPlaceResourceAndPlant)
{
    gm->h.option[10] = 1;
    for (auto& w : bs_sight_w) w = 0;
    for (int f = 0; f < BF_N; ++f) {
        // These seven figures stay visible on a base that has not been sighted. The loop checks
        // every other figure is hidden, so a new BF_ value must be classed here if it is open too.
        const bool open = f == BF_READING || f == BF_NAME || f == BF_KIND || f == BF_OWNER || f == BF_POS ||
                          f == BF_RESOURCE || f == BF_PLANT;
        EXPECT_EQ(shown(3, f), open) << f;
        EXPECT_TRUE(shown(0, f)) << f;  // the player's own base
    }
    // Bit 3 of word 0 stands for base 3; setting it is enough to reveal the fort figure.
    bs_sight_w[0] = 1 << 3;
    EXPECT_TRUE(shown(3, BF_FORT));
}

TEST_F(BaseWin, FigureTexts)
{
    base& b = gm->bs[0];
    // Kind 7 prints as its bracketed two-digit number, and plant 7 leaves the capacity blank
    // although 50 is stored. Kind 1 and plant 2 below give a name and "50" from the same base.
    b.kind = 7, b.plant = 7, b.plant_cap = 50, b.anchorage = 0, b.resource = 13;
    b.x = 123, b.y = 4567;
    EXPECT_EQ(fig(0, BF_KIND), "[07]");
    EXPECT_EQ(fig(0, BF_PLANT_CAP), "");
    EXPECT_EQ(fig(0, BF_ANCHOR), "なし");
    EXPECT_EQ(fig(0, BF_ANCHOR_USE), "    -");
    EXPECT_EQ(fig(0, BF_RESOURCE), "なし");
    EXPECT_EQ(fig(0, BF_POS), "X:  123 Y: 4567");
    EXPECT_EQ(fig(0, BF_FLEETS), "なし");
    EXPECT_EQ(fig(0, BF_OWNER), "日本軍");
    b.kind = 1, b.plant = 2, b.anchorage = 65535;
    EXPECT_EQ(fig(0, BF_KIND), "重要根拠地");
    EXPECT_EQ(fig(0, BF_PLANT_CAP), "50");
    EXPECT_EQ(fig(0, BF_ANCHOR), "無制限");
    // Developer mode drops the X and Y labels, appends the signed offsets to the position and
    // lengthens the owner text.
    g_developer_mode = 1;
    b.ofs_x = -3, b.ofs_y = 2;
    EXPECT_EQ(fig(0, BF_POS), "  123, 4567 -3,+2");
    EXPECT_EQ(fig(0, BF_OWNER), "日本軍(日本)MFS");
    char t[16];
    disp_bs_mat(&b, 3, t, sizeof t);
    EXPECT_STREQ(t, "----");
    ship_world::supply(true);
    b.goods[3] = 42;
    disp_bs_mat(&b, 3, t, sizeof t);
    EXPECT_STREQ(t, "42");
}

TEST_F(BaseWin, FoodLine)
{
    // The rows fit a need of 10 food per unit per turn, less production, rounded down: 200 / (100
    // - 30) gives 2 turns and 59 / 60 gives 0. Production that covers the need, 100 for 10 units,
    // reads as unlimited. Five units or fewer supply themselves even with no food, and without
    // supply the answer is unlimited.
    struct row {
        int supply, units, food, resource, prod;
        const char* text;
    } rows[] = {
        {0, 50, 0, 13, 0, "無限"},       {1, 4, 0, 13, 0, "自給"},         {1, 5, 0, 13, 0, "自給"},
        {1, 10, 200, 4, 30, "2ターン"},   {1, 10, 200, 13, 30, "2ターン"},   {1, 10, 250, 13, 0, "2ターン"},
        {1, 10, 200, 4, 100, "無限"},     {1, 6, 59, 13, 0, "0ターン"},
    };
    for (const row& r : rows) {
        base& b = gm->bs[0];
        ship_world::supply(r.supply);
        // The unit count is the sum of three fields, so combat takes the total less the two set
        // beside it: 4 becomes 2 + 1 + 1.
        b.combat = uint8_t(r.units - 2), b.constr = 1, b.maint = 1;
        b.goods[4] = r.food, b.resource = uint8_t(r.resource), b.res_prod = r.prod;
        char t[32];
        bs_food_text(&b, t, sizeof t);
        EXPECT_STREQ(t, r.text) << r.units << " " << r.food << " " << r.prod;
    }
}

TEST_F(BaseWin, InformationWindowOpensAtTheSavedPlaceAndLeadsToTheDetail)
{
    baseinfo_open(&gm->bs[0], MU_BS, 0);
    panel* p = g_map.info;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->w, 264);
    EXPECT_EQ(p->h, 420);
    EXPECT_EQ(p->x, 10);
    EXPECT_EQ(p->y, 768 - 4 - 420);
    // Drags the window by +30, -30. The saved x goes from 10 to 40; the saved y counts from the
    // bottom of the screen to the window's lower edge, so -4 becomes -34.
    move(200, 720);
    down(200, 720);
    move(230, 690);
    up(230, 690);
    drain();
    EXPECT_EQ(baseinfo_saved.x, 40);
    EXPECT_EQ(baseinfo_saved.y, -34);
    EXPECT_EQ(text_of(ctrl(p, BF_NAME)), "base0");
    // Detail: the map is hidden and the information window gone; Close brings both back.
    g_map.shown = 1;
    // The offsets are taken from the panel after its move. Once the queue is drained p is stale,
    // which is why the reopened window is reached through g_map.info.
    click(int(p->x) + 8 + 60, int(p->y) + 388 + 12);
    drain();
    panel* d = bsdetail_panel();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->priority, 120);
    EXPECT_EQ(d->w, 1024);
    EXPECT_EQ(g_map.info, nullptr);
    EXPECT_EQ(g_map.shown, 0);
    EXPECT_EQ(d->bg->image_path, std::string("gra/main/base/konsyou.bmp"));
    click(24 + 124 * BB_CLOSE + 56, 712 + 16);
    drain();
    EXPECT_EQ(bsdetail_panel(), nullptr);
    EXPECT_EQ(g_map.shown, 1);
    ASSERT_NE(g_map.info, nullptr);
    EXPECT_EQ(g_map.info->x, 40);
    map_show(0);
    // Close of the information window clears the selection.
    click(int(g_map.info->x) + 136 + 60, int(g_map.info->y) + 388 + 12);
    drain();
    EXPECT_EQ(g_map.info, nullptr);
    EXPECT_EQ(g_map.sel_rec, nullptr);
}

TEST_F(BaseWin, BadBasesLogAndOpenNothing)
{
    LogCapture log;
    // A base that is not an element of gm->bs is refused just as null is, with the same log
    // prefix.
    base outside{};
    EXPECT_EQ(baseinfo_create(80, &outside), nullptr);
    EXPECT_EQ(baseinfo_create(80, nullptr), nullptr);
    EXPECT_TRUE(log.has("!baseinfo_create: base "));
}

TEST_F(BaseWin, DetailButtonsByCondition)
{
    base& own = gm->bs[0];
    // Builds one digit per button, index 0 leftmost, so a changed condition shows up as a changed
    // position in the string.
    auto shows = [&](const base& b) {
        std::string s;
        for (int k = 0; k < BB_N; ++k) s += bsdetail_shows(&b, k) ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shows(own), "10000111");
    own.ac[0] = {5, {3, 0, 0, 0, 0, 0, 0}};
    own.sh_num = 2;
    own.neigh[0] = 1;
    own.neigh[1] = 4;  // an enemy neighbour
    EXPECT_EQ(shows(own), "11011111");
    own.neigh[0] = 255;  // the list ends at the first value above 203
    // Cutting the neighbour list turns off button 4 alone, even though entry 1 still holds 4;
    // buttons 1 and 3 stay on, so they rest on the aircraft and ships set above.
    EXPECT_EQ(shows(own), "11010111");
    g_developer_mode = 1;
    EXPECT_EQ(shows(own), "11110111");
    g_developer_mode = 0;
    base& enemy = gm->bs[3];
    enemy.ac[0] = {5, {3, 0, 0, 0, 0, 0, 0}};
    gm->h.option[10] = 1;
    for (auto& w : bs_sight_w) w = 0;
    // Aircraft are present at the enemy base, yet without a sighting just the first and last
    // buttons remain.
    EXPECT_EQ(shows(enemy), "10000001");
}

TEST_F(BaseWin, FullFleetSlotsAreRefusedWithTheirTexts)
{
    for (int i = 0; i < TF_N; ++i) tf_data[0][i].use = 1;
    for (int i = 0; i < SF_N; ++i) sf_data[0][i].use = 1;
    // Taken after the slots are filled, so the final comparison shows that the refused calls
    // changed no record.
    const records before = records::take();
    EXPECT_EQ(fl_new(200, 0, 0), -1);
    EXPECT_EQ(fl_new(200, 1, 0), -1);
    EXPECT_EQ(fl_new(200, 2, 0), -1);
    EXPECT_EQ(popup_texts(), (std::vector<std::string>{"通常艦隊の数が多すぎます。これ以上編成することはできません。",
                                                       "潜水艦隊の数が多すぎます。これ以上編成することはできません。",
                                                       "輸送艦隊の数が多すぎます。これ以上編成することはできません。"}));
    EXPECT_TRUE(records::take() == before);
}

TEST_F(BaseWin, NewFleetSlotsAreNamedByTheirNumerals)
{
    tf_data[0][0].use = 1;
    name_ok_later();
    EXPECT_EQ(fl_new(200, 0, 0), 1);
    EXPECT_STREQ(tf_data[0][1].name, "第二艦隊");
    name_ok_later();
    // Transport fleets share tf_data with the task forces but start at slot 15, and their numerals
    // count from there, so slot 15 is the first.
    EXPECT_EQ(fl_new(200, 2, 0), 15);
    EXPECT_STREQ(tf_data[0][15].name, "第一輸送艦隊");
    name_ok_later();
    EXPECT_EQ(fl_new(200, 1, 1), 0);
    EXPECT_STREQ(sf_data[1][0].name, "第１潜水艦隊");
    // Cancelled: no slot.
    uitest::g_on_user = [this](WPARAM) { click(392 + 128 + 52, 348 + 56); };
    post(WM_USER, 0, 0);
    EXPECT_EQ(fl_new(200, 0, 0), -1);
    // The first call returned slot 1, yet it is still unused here: naming a slot does not claim
    // it, and the caller has to set use.
    EXPECT_EQ(tf_data[0][1].use, 0);
}

TEST_F(BaseWin, LongNamesAreStoredInTwentyBytesOfWholeCharacters)
{
    uitest::g_on_user = [this](WPARAM) {
        // Moves the caret behind the proposed name, so the typed characters are appended and push
        // it past the limit.
        key_down(VK_END);
        // Twelve more double-byte characters than the field can hold.
        for (int i = 0; i < 12; ++i) post(WM_CHAR, 0x8A, 1), post(WM_CHAR, 0xCD, 1);
        post(WM_CHAR, 'x', 1);
        click(392 + 60, 348 + 56);
    };
    post(WM_USER, 0, 0);
    ASSERT_EQ(fl_new(200, 0, 0), 0);
    const char* n = tf_data[0][0].name;
    const size_t len = std::strlen(n);
    EXPECT_LE(len, 20u);
    EXPECT_EQ(tf_data[0][0].name[20], 0);
    // Every lead byte has its trail byte.
    for (size_t i = 0; i < len; ++i) {
        const uint8_t c = uint8_t(n[i]);
        // Shift-JIS lead bytes. The trail byte is skipped because its value can fall in the same
        // ranges and would be mistaken for another lead.
        if ((c >= 0x81 && c <= 0x9F) || c >= 0xE0) {
            ASSERT_LT(i + 1, len) << n;
            ++i;
        }
    }
}

TEST_F(BaseWin, NewTaskForceFromTheBaseFormsAFleetOfItsShipsAndOpensItsMenu)
{
    add_ship(0, 20, 1, 200, "赤城");
    bs_ins(0, 20, 0);
    baseinfo_open(&gm->bs[0], MU_BS, 0);
    click(int(g_map.info->x) + 68, int(g_map.info->y) + 400);
    drain();
    ASSERT_NE(bsdetail_panel(), nullptr);
    // The choice box answers "new task force"; the name dialog takes OK, then the organisation
    // screen gets the carrier into division 2 as flagship.
    int route = -1;
    // Each step queues its clicks and then the message for the next step, so that step runs after
    // those clicks have been taken. The first message is posted ahead of the click that opens the
    // fleet command.
    uitest::g_on_user = [this, &route](WPARAM w) {
        if (w == 0) {
            click(392 + 60, 348 + 56);
            post(WM_USER, 1, 0);
        } else if (w == 1) {
            click(64, 64 + 12);
            click(24 + 272 + 24, 588 - 2 + 11);
            click(64, 588 + 24 + 10);
            click(896 + 56, 444 + 20);
            click(896 + 56, 500 + 20);
            post(WM_USER, 2, 0);
        } else if (rute_state().pnl) {
            // Packs kind and number into one value to compare after the window is gone; -1 would
            // mean the route was never asked for.
            route = rute_state().rec->src_kind * 100 + rute_state().rec->src_no;
            rute_button(RB_CANCEL);
        }
    };
    post(WM_USER, 0, 0);
    click(24 + 124 * BB_FLEETS + 56, 712 + 16);
    drain();
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"命令を選択して下さい。"});
    const tf& t = tf_data[0][0];
    EXPECT_EQ(t.use, 1);
    EXPECT_STREQ(t.name, "第一艦隊");
    EXPECT_EQ(chain_ships(0, &t.div[2], 1), std::vector<int>{20});
    EXPECT_EQ(t.flagship, 20);
    // The carrier has left the base's list, so it is not held by base and fleet at once.
    EXPECT_EQ(gm->bs[0].shlist[BL_CV], -1);
    EXPECT_EQ(route, RU_TF * 100 + 0);  // the new fleet's route was asked for
    EXPECT_EQ(fl_menu().index, 0);
    EXPECT_EQ(g_map.sel_rec, &t);
}

TEST_F(BaseWin, NewFleetsNeedShipsAtTheBase)
{
    const records before = records::take();
    bs_fleet_cmd(&gm->bs[0], 1);
    bs_fleet_cmd(&gm->bs[0], 2);
    EXPECT_EQ(popup_texts(), (std::vector<std::string>{"base0には停泊艦船は一隻もありません。",
                                                       "base0には停泊潜水艦は一隻もありません。"}));
    EXPECT_TRUE(records::take() == before);
}

TEST_F(BaseWin, SeaTransportRefusals)
{
    base& b = gm->bs[0];
    // The anchorage is checked before the merchant ships, and each call stops at its first
    // refusal, giving one message per call.
    b.anchorage = 0;
    bs_sea_transport(&b);
    b.anchorage = 100;
    bs_sea_transport(&b);
    EXPECT_EQ(popup_texts(), (std::vector<std::string>{"泊地が存在しません。", "商船が在泊していません。"}));
}

TEST_F(BaseWin, AnchoredFleetsListChoosesByClickingTheSelectedRowAgain)
{
    // Starts non-null so the check below proves that the call itself clears rec when there is
    // nothing to list.
    void* rec = &rec;
    EXPECT_EQ(bs_fleet_list(&gm->bs[1], &rec), -1);
    EXPECT_EQ(rec, nullptr);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"停泊艦隊はありません"});
    add_tf(0, 2, 1100, 2100, 1);
    to_div(0, 2, 0, add_ship(0, 10, 4, 300, "長門"));
    sf_data[0][5].use = 1, sf_data[0][5].port = 1;
    // The 680 x 232 list is centred on the screen, at 172, 268. Rows are 24 high from y + 40, with
    // the task force above the submarine fleet.
    const int x = (1024 - 680) / 2, y = (768 - 232) / 2;
    spr* name = nullptr;
    uitest::g_on_user = [&](WPARAM) {
        for (spr* s = spr::head(); s; s = s->next)
            if (s->kind == STR && s->x == x + 16 && s->y == y + 40) name = s;
    };
    post(WM_USER, 0, 0);
    click(x + 100, y + 40 + 24 + 10);  // the submarine fleet
    click(x + 100, y + 40 + 24 + 10);
    EXPECT_EQ(bs_fleet_list(&gm->bs[1], &rec), MU_SF);
    EXPECT_EQ(rec, &sf_data[0][5]);
    // The sprite is looked up while the list is open; afterwards the pointer is just compared with
    // null, as the sprite may no longer exist.
    ASSERT_NE(name, nullptr);
    click(x + 352 + 48, y + 204 + 12);  // cancel
    EXPECT_EQ(bs_fleet_list(&gm->bs[1], &rec), -1);
}

}  // namespace
