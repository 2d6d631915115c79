/*
 * Follows an enemy raid from its detection to the player's interception. ac_raid_detect looks for
 * a base or fleet within radar range, marks it with raid_flag and returns who can intercept as a
 * kind (0 base, 1 fleet) and a number. af_intercept_player takes that pair, refuses with a message
 * and -1, or returns the index of the air group it formed. The random draw behind the sortie rate
 * is scripted before each call that needs a known rate. The last tests run the real formation
 * window and press its buttons.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "command/acform.h"
#include "data/rnd.h"
#include "engine/config.h"
#include "engine/main_wnd.h"
#include "tests/turn/air_world_ops.h"
#include "tests/ui/ui_window_fixture.h"
#include "turn/raid.h"
#include "ui/panel.h"

namespace {

// Types 1 and 3 belong to the player's side and type 2 to the raiders; the side is part of a
// type's address.
struct Raid : ::testing::Test {
    air_ops w{0};
    void SetUp() override
    {
        air_world::actp(0, 1, 0, 0);
        air_world::actp(1, 2, 4, 1);
        air_world::actp(0, 3, 2, 0);
    }
    static void radar(int side, int level) { gm->tec.level[side][2] = static_cast<int16_t>(level); }
};

// The ranges fit 25 plus a quarter of the level, cut at 150, so level 499 gives 149. The rates fit
// ten times the sum of the draw and the full hundreds of the level, cut at 50: level 100 with draw
// 2 gives 30.
TEST_F(Raid, RadarRangeAndSortieRate)
{
    struct Case {
        int level, range, draw, rate;
    } cases[] = {{0, 25, 0, 0}, {100, 50, 2, 30}, {300, 100, 5, 50}, {600, 150, 0, 50}, {499, 149, 1, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        radar(1, c.level);
        EXPECT_EQ(radar_range(1), c.range);
        rnd_script({c.draw});
        EXPECT_EQ(af_sortie_rate(1), c.rate);
    }
}

// Each call reports one place. raid_flag takes base 0 out of the second search although it is
// still the nearest, so base 1 gets its turn, and the third call finds nobody left in range.
TEST_F(Raid, TheNearerBaseReportsAndTheOtherWaitsForALaterStep)
{
    // Bases 0 and 1 (50 and 111 from the raider) within a range of 150, base 2 (250) not.
    radar(0, 600);
    const base& b0 = gm->bs[0];
    air_ops::flying(1, 0, b0.x, b0.y + 50, AFP_BS, 3, {});
    air_world::unit(1, 0, 2, 2, {0, 0, 0, 1});
    int kind = -1, no = -1;
    EXPECT_EQ(ac_raid_detect(0, 1, &kind, &no), 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(gm->bs[0].raid_flag, 1);
    EXPECT_EQ(gm->bs[1].raid_flag, 0);
    EXPECT_EQ(ops_world::popups_with("base0より入電！敵機来襲！"), 1);
    EXPECT_EQ(ac_raid_detect(0, 1, &kind, &no), 1);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(ac_raid_detect(0, 1, &kind, &no), 0);
    EXPECT_EQ(gm->bs[2].raid_flag, 0);
}

// The one that reports and the one that intercepts can differ. The raider is 2 from the fleet and
// 12 from the base, so the fleet reports, but without aircraft it hands the interception to the
// base.
TEST_F(Raid, AFleetWithoutAircraftReportsButTheBaseIntercepts)
{
    ops_world::wclas(0, 0, 20, 0, 0, 0, SK_WS, 9, 10);
    const base& b0 = gm->bs[0];
    ops_world::fleet(0, 4, b0.x - 10, b0.y, {8});
    air_ops::flying(1, 0, b0.x - 12, b0.y, AFP_BS, 3, {});
    air_world::unit(1, 0, 2, 2, {0, 0, 0, 1});
    int kind = -1, no = -1;
    EXPECT_EQ(ac_raid_detect(0, 1, &kind, &no), 1);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(tf_data[0][4].raid_flag, 1);
    EXPECT_EQ(ops_world::popups_with("TF0-4より入電！敵機来襲！"), 1);
    // With carrier aircraft aboard the fleet is the interceptor.
    ops_world::wclas(0, 1, 20, 0, 0, 0, SK_CV, 1, 10).ac_cap = 20;
    ops_world::fleet(0, 5, b0.x - 14, b0.y, {9}, 1);
    air_world::set(ship_data[0][9].ac[0], 3, {4});
    // Fleet 4 has already reported, so fleet 5, also 2 from the raider, is the one found now.
    EXPECT_EQ(ac_raid_detect(0, 1, &kind, &no), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(no, 5);
}

// Each row sets up one obstacle and expects its message. A draw of 5 gives a rate of 50, so in
// those rows the rate is not what stops the sortie.
TEST_F(Raid, ThePlayersInterceptionIsRefusedWithItsReason)
{
    base& b = gm->bs[1];
    struct Case {
        const char* what;
        void (*set)(base&);
        int draw;
        const char* text;
    } cases[] = {
        {"no aircraft", [](base&) {}, 5, "base1には航空機が配備されていないので迎撃できません。"},
        {"no crews",
         [](base& r) {
             air_world::set(r.ac[0], 1, {5});
             air_world::crew_rule(true);
         },
         5, "base1には搭乗員が配備されていないので迎撃できません。"},
        {"rate 0", [](base& r) { air_world::set(r.ac[0], 1, {5}); }, 0, "出撃率が０％なので base1での迎撃は不可能です。"},
        {"no airfield", [](base& r) { air_world::set(r.ac[0], 1, {5}); }, 5, "出撃可能機数が０機なのでbase1での迎撃は不可能です。"},
        {"storm",
         [](base& r) {
             air_world::set(r.ac[0], 1, {5});
             ops_world::weather_on(true);
             ops_world::weather(r.x, r.y, 7);
         },
         5, "悪天候のためbase1での迎撃はできません。"},
        {"slots",
         [](base& r) {
             air_world::set(r.ac[0], 1, {5});
             // With every group of the side in use, there is no slot left to form the interception
             // in.
             for (int i = 0; i < AF_N; ++i) af_data[0][i].use = 1;
         },
         5, "指揮能力超過によりbase1での迎撃部隊編成不可能！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        air_world::reset_air();
        // The crew and weather rules switched on by one row would otherwise give the next row the
        // wrong reason.
        air_world::crew_rule(false);
        ops_world::weather_on(false);
        for (int i = 0; i < AF_N; ++i) af_data[0][i].use = 0;
        // The airfield is 0 in all rows, so the rate, storm and slot rows also depend on those
        // checks answering before the one for sortie capacity.
        b.airfield = 0;
        least_popups().clear();
        c.set(b);
        rnd_script({c.draw});
        EXPECT_EQ(af_intercept_player(0, 0, 1), -1);
        std::string want = c.text;
        if (want.find("出撃率が０％なので ") != std::string::npos) want = "出撃率が０％なのでbase1での迎撃は不可能です。";
        EXPECT_EQ(ops_world::popups_with(want.c_str()), 1);
        // A row refused before the rate is drawn can leave its scripted value behind, so the
        // script is emptied.
        rnd_script_clear();
    }
}

// Rain stops a fleet's interception while a squall does not, so the weather code is not a plain
// scale of severity.
TEST_F(Raid, AFleetInterceptsOnlyInFlyingWeather)
{
    ops_world::wclas(0, 1, 20, 0, 0, 0, SK_CV, 1, 10).ac_cap = 30;
    tf& t = ops_world::fleet(0, 5, 6000, 4000, {9}, 1);
    air_world::set(ship_data[0][9].ac[0], 3, {10});
    ops_world::weather_on(true);
    ops_world::weather(t.x, t.y, 1);   // 雨: no interception from a fleet
    rnd_script({5});
    EXPECT_EQ(af_intercept_player(0, 1, 5), -1);
    EXPECT_EQ(ops_world::popups_with("悪天候のためTF0-5での迎撃はできません。"), 1);
    ops_world::weather(t.x, t.y, 3);   // スコール is allowed
    rnd_script({5});
    // Success returns the group's index, and 0 is a valid one.
    EXPECT_GE(af_intercept_player(0, 1, 5), 0);
    rnd_script_clear();
}

// The formation window really opens over a window of its own; `inside` runs while it is open.
struct RaidWindow : uitest::PumpWindow {
    std::unique_ptr<air_ops> w;
    acform_answer_fn kept = nullptr;
    void SetUp() override
    {
        PumpWindow::SetUp();
        g_config[CFG_SCREEN] = 1;
        // The layout is computed from the configuration, so it has to be recalculated after each
        // change of the screen setting, here and in TearDown.
        calc_screen_layout();
        w = std::make_unique<air_ops>(0);
        // Taking the answer function away makes the real window open; the former one is kept so
        // that TearDown can put it back.
        kept = set_acform_answer(nullptr);
        air_world::actp(0, 1, 0, 0);
        air_world::actp(0, 3, 2, 0);
        // The airfield of 10 limits the base to 10 of its 20 aircraft, which makes it launch as
        // many as the fleet with 10 aboard.
        gm->bs[1].airfield = 10;
        air_world::set(gm->bs[1].ac[0], 1, {20});
        ops_world::wclas(0, 1, 20, 0, 0, 0, SK_CV, 1, 10).ac_cap = 30;
        ops_world::fleet(0, 5, 6000, 4000, {9}, 1);
        air_world::set(ship_data[0][9].ac[0], 3, {10});
    }
    void TearDown() override
    {
        set_acform_answer(kept);
        w.reset();
        g_config[CFG_SCREEN] = 0;
        calc_screen_layout();
        PumpWindow::TearDown();
    }
    // Every record the interception may change, the taken group's record left out.
    static std::vector<uint8_t> records(int side, int slot)
    {
        std::vector<uint8_t> v;
        auto add = [&v](const void* p, size_t n) {
            const auto* b = static_cast<const uint8_t*>(p);
            v.insert(v.end(), b, b + n);
        };
        add(ship_data, sizeof ship_data);
        add(tf_data, sizeof tf_data);
        add(gm, sizeof *gm);
        add(&loss_data, sizeof loss_data);
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < AF_N; ++i)
                if (s != side || i != slot) add(&af_data[s][i], sizeof(af));
        // The bytes are compared whole, so a change in any field of these records shows. The unit
        // lists hang on pointers outside them and are checked separately.
        return v;
    }
};

struct Issuer {
    int kind, no, home;
    const char* background;
};
// Base 1 and fleet 5 are the two places that SetUp equips with aircraft; home is the landing kind
// expected in the group.
const Issuer k_issuers[] = {{0, 1, AFP_BS, "gra/main/base/kon_hasin.bmp"}, {1, 5, AFP_TF, "gra/main/flt/kanhakan.bmp"}};

TEST_F(RaidWindow, ExecuteInTheWindowLaunchesTheInterception)
{
    for (const Issuer& c : k_issuers) {
        SCOPED_TRACE(c.kind);
        rnd_script({5});   // sortie rate 50
        bool opened = false;
        // The callback must be in place before the interception starts, because
        // af_intercept_player does not return until the window has closed.
        inside([&] {
            const acform_state& st = acform();
            opened = st.pnl != nullptr;
            EXPECT_EQ(st.pnl ? st.pnl->priority : -1, 200);
            EXPECT_EQ(st.rec->tag, AM_INTERCEPT);
            EXPECT_EQ(st.rec->organize_kind, c.kind);
            EXPECT_EQ(st.rec->src_kind, 0);
            EXPECT_EQ(st.rec->src_no, st.af);
            EXPECT_EQ(st.no, c.no);
            EXPECT_EQ(st.sector, -1);
            EXPECT_EQ(st.rate, 50);
            acform_button(AFB_AUTO);
            acform_button(AFB_EXEC);
        });
        const int n = af_intercept_player(0, c.kind, c.no);
        EXPECT_TRUE(opened);
        // A negative index would read outside af_data, so the test stops here on failure.
        ASSERT_GE(n, 0);
        // The first group stays in use, so the second round gets another one; the returned index
        // is used instead of a fixed slot.
        const af& a = af_data[0][n];
        EXPECT_EQ(a.use, 1);
        EXPECT_EQ(a.ldp, c.home);
        EXPECT_EQ(a.landing_val, c.no);
        // Half of what may fly: the airfield's 10, or the 10 aboard.
        EXPECT_EQ(oad_ac_num(a.oad_num, af_oad[0][n]), 5);
        if (c.kind == 0) EXPECT_EQ(air_world::parked(1, 1, 0), 15);
        else EXPECT_EQ(air_world::aboard(0, 9, 3, 0), 5);
        rnd_script_clear();
    }
    EXPECT_EQ(ops_world::popups_with("迎撃を開始します！"), 1);
}

TEST_F(RaidWindow, CancelInTheWindowFreesTheGroupAndChangesNothing)
{
    for (const Issuer& c : k_issuers) {
        SCOPED_TRACE(c.kind);
        rnd_script({5});
        // The cancelled group is freed in each round, so slot 0 is the first free one for the
        // fleet as well.
        const int slot = 0;   // the first free group
        // The snapshot is taken before the window opens and leaves out slot 0, whose record may
        // differ after being taken and freed.
        const std::vector<uint8_t> before = records(0, slot);
        inside([&] {
            // Filling the group first gives the cancel something to return; cancelling an empty
            // group would not show that the aircraft go back.
            acform_button(AFB_AUTO);
            acform_button(AFB_CANCEL);
        });
        EXPECT_EQ(af_intercept_player(0, c.kind, c.no), -1);
        EXPECT_EQ(af_data[0][slot].use, 0);
        EXPECT_EQ(af_data[0][slot].oad_num, 0);
        EXPECT_EQ(af_oad[0][slot], nullptr);
        EXPECT_TRUE(records(0, slot) == before);
        // The sprite count back at its starting value shows that the closed window left none
        // behind.
        EXPECT_EQ(uitest::sprite_count(), base_sprites_);
        rnd_script_clear();
    }
}

}  // namespace
