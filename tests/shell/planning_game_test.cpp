// The whole program with the sample scenario: the computer's fleets sail on their orders and the
// orders reach the debug log.
#include <gtest/gtest.h>

#include "data/unit_arrays.h"
#include "map/gaijyou.h"
#include "tests/shell/turn_driver.h"

TEST(PlanningInTheGame, ComputerFleetsSailAndTheirOrdersAreLogged)
{
    ASSERT_TRUE(turntest::sample_game(1));
    turn_reset();
    // The US task force 0 (ordered against a friendly base: it turns home) and the Dutch force
    // (looking for a port) lie at sea.
    const int x0 = tf_data[1][0].x, y0 = tf_data[1][0].y;
    const int x12 = tf_data[1][12].x, y12 = tf_data[1][12].y;
    turntest::turn_driver d;
    d.turns = 1;
    // The player answers the notices of the turn (the dated news) as they come.
    d.policy = [](HWND w, UINT msg, WPARAM wp, LPARAM) {
        if (msg == WM_TIMER && wp == 667) PostMessageA(w, WM_KEYDOWN, VK_RETURN, 0);
    };
    // The new turn's news would open the war-situation report inside the turn's step; its own
    // tests open it.
    set_gaijyou_modal_hook([] {});
    EXPECT_EQ(d.run(), 0);
    set_gaijyou_modal_hook(nullptr);
    EXPECT_FALSE(d.timed_out);
    EXPECT_NE(d.log.find("SetTfThinkFlagAction:[RETBS]/[0:"), std::string::npos);
    EXPECT_NE(d.log.find("SetTfThinkFlagAction:[RETBS]/[12:"), std::string::npos);
    EXPECT_NE(d.log.find("SetSfThinkFlagAction:[WARP_ATK]/[4:"), std::string::npos) << "the first US patrol";
    EXPECT_TRUE(tf_data[1][0].x != x0 || tf_data[1][0].y != y0);
    EXPECT_TRUE(tf_data[1][12].x != x12 || tf_data[1][12].y != y12);
    // The turn's end plans the transports; the new turn fills the computer's docks and delivers
    // its aircraft, a line each.
    EXPECT_NE(d.log.find(" trans_think() START !! "), std::string::npos);
    EXPECT_NE(d.log.find("ai_dock: "), std::string::npos);
    EXPECT_NE(d.log.find("ai_ac_deliver: [真珠湾] "), std::string::npos);
    // The sample data carry no recorded voices: narrations (a submarine found by the enemy's
    // searchers, its battle) log the missing clip and go on silently.
    std::string log = d.log;
    for (const char* clip : {"\n!wavload [voice/", "\n!voice_play: [voice/"})
        for (size_t p; (p = log.find(clip)) != std::string::npos;) log.erase(p, 1);
    EXPECT_EQ(log.find("\n!"), std::string::npos) << d.log;
    delete gm;   // the next program run starts without a game
    gm = nullptr;
}
