// The crew assignment screen and the crew transport window through the real window: which bases
// are listed, placing new crews, education with its limits, and every cancel leaving the records.
#include "command/pilot.h"
#include "command_fixture.h"
#include "data/air_group.h"
#include "data/unit_arrays.h"

namespace {

// Tests queue their clicks and keys first and then call the opening function, whose message loop
// works through them in order and returns a code for the way the window closed. The queued input
// has to end with a closing button, or the call would go on waiting. State is checked midway by
// callbacks queued among the clicks, and afterwards by comparing record snapshots.
class Pilot : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        for (int b : {15, 16, 27, 28, 38, 64, 67, 100, 134, 151}) {
            std::snprintf(gm->bs[b].name, sizeof gm->bs[b].name, "base%d", b);
            gm->bs[b].army = 0;
            gm->bs[b].scn_mask = 7;
        }
        gm->bs[38].army = 8;
        for (int b = ship_world::k_bases; b < BS_N; ++b)
            if (!gm->bs[b].name[0]) gm->bs[b].army = 5;  // neither country
        gm->h.option[OPT_EDU_FACTOR] = 1;
        const ScreenLayout& l = screen_layout();
        // Both windows are centred in the inner area, 504 by 320 for crew assignment and 254 by
        // 320 for transport. The click helpers add fixed offsets to these corners.
        px = l.inner_left + (l.inner_width - 504) / 2;
        py = l.inner_top + (l.inner_height - 320) / 2;
        tx = l.inner_left + (l.inner_width - 254) / 2;
        ty = l.inner_top + (l.inner_height - 320) / 2;
    }
    void TearDown() override
    {
        std::memset(actype_data, 0, sizeof actype_data);
        CommandWindow::TearDown();
    }
    // Mode 0 rows of 23 from 64, mode 1 rows of 20 from 60; column 1 fighters, 2 bombers.
    void cell(int mode, int row, int col)
    {
        const int y = mode == 0 ? 64 + 23 * row + 11 : 60 + 20 * row + 10;
        click(px + (col == 1 ? 280 : 390), py + y);
    }
    // Aims 52 right and 14 down from the button's corner. Button 0 shows new crews, 1 education,
    // and 2 closes the window with result 3.
    void button(int k) { click(px + (k == 0 ? 16 : k == 1 ? 136 : 384) + 52, py + 280 + 14); }
    void ch(const std::string& s)
    {
        for (unsigned char c : s) post(WM_CHAR, c, 1);
    }
    // Runs f inside the open window once the input posted before it is handled.
    std::string text(int code) { return text_of(ctrl(pilot_panel(), code)); }
    int px = 0, py = 0, tx = 0, ty = 0;
};

TEST_F(Pilot, CrewBasesBySideAndModeAndOwner)
{
    struct c {
        int side, mode;
        std::vector<int> bases;
    };
    gm->bs[151].army = 8;
    gm->bs[64].army = 8;
    gm->bs[67].army = 8;
    gm->bs[100].army = 8;
    // The order is part of the check: base 151 comes ahead of 67, and 64 comes last. Modes 0 and 3
    // give side 0 the same bases, while mode 2 gives it base 27 alone.
    const c cases[] = {{0, 0, {16, 28}}, {0, 3, {16, 28}}, {0, 2, {27}}, {1, 0, {67, 100}}, {1, 2, {151, 67, 100}},
                       {1, 3, {151, 67, 100, 64}}};
    for (const c& k : cases) {
        gm->h.side = k.side;
        gm->h.scn_mode = uint8_t(k.mode);
        int out[16];
        const int n = pilot_bases(out, 16);
        EXPECT_EQ(std::vector<int>(out, out + n), k.bases) << k.side << " " << k.mode;
    }
    gm->h.side = 0;
    gm->h.scn_mode = 2;
    // Base 27 was side 0's one base in mode 2, so handing it over leaves an empty list and the
    // window does not open.
    gm->bs[27].army = 8;
    EXPECT_EQ(pilot_open(100, 1), -1);
    gm->h.side = 1;
    gm->h.scn_mode = 0;
    gm->bs[67].army = 0;
    gm->bs[100].army = 0;
    EXPECT_EQ(pilot_open(100, 0), -1);
    EXPECT_EQ(popup_texts(), (std::vector<std::string>{"搭乗員配置可能な日本軍根拠地がありません。",
                                                       "搭乗員配置可能な連合軍根拠地がありません。"}));
}

TEST_F(Pilot, NewCrewsFillABaseUpTo9999)
{
    gm->bs[16].fcrew[0] = 9990;
    gm->pilot[0].f_done = 25;
    gm->pilot[0].b_done = -5;  // below 0 counts as none
    const records before = records::take();
    std::vector<std::string> seen;
    inside([&] { seen = {text(0x1000), text(0x1001), text(0), text(1 << 8)}; });
    cell(0, 0, 1);
    ch("\x1b");
    cell(0, 0, 2);
    ch("~\r");  // nothing to place: the keypad's range is 0-0
    inside([&] { EXPECT_TRUE(records::take() == before); });
    // With 25 crews available and 9990 at the base, the keypad's top is the smaller of 25 and 9999
    // - 9990 = 9, and f_done falls to 25 - 9 = 16.
    cell(0, 0, 1);
    ch("~\r");
    button(2);
    EXPECT_EQ(pilot_open(100, 0), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"25", "0", "base16", "9990"}));
    EXPECT_EQ(gm->bs[16].fcrew[0], 9999);
    EXPECT_EQ(gm->pilot[0].f_done, 16);
    // Putting back the two fields that had to change makes the whole snapshot comparable, so a
    // stray write elsewhere in the records shows up.
    gm->bs[16].fcrew[0] = 9990;
    gm->pilot[0].f_done = 25;
    EXPECT_TRUE(records::take() == before);
}

TEST_F(Pilot, EducationKeepsItsCrewsWithin9999)
{
    gm->h.turn = 130;
    // With factor 6 the panel shows 600 for b_edu 100 and 300 for b_in 50. The fighter figures
    // would pass 9999 and are shown as 9999.
    gm->h.option[OPT_EDU_FACTOR] = 6;
    pilot_edu& e = gm->pilot[0];
    e.f_edu = 9990;
    e.f_in = 10050;
    e.b_edu = 100;
    e.b_in = 50;
    gm->bs[16].fcrew[3] = 100;
    gm->bs[28].bcrew[3] = 30;
    const records before = records::take();
    std::vector<std::string> seen;
    inside([&] { seen = {text(0x1002), text(0x1004), text(0x1003), text(0x1005), text(0x1006)}; });
    cell(1, 0, 1);
    ch("\x1b");
    inside([&] { EXPECT_TRUE(records::take() == before); });
    cell(1, 0, 1);
    ch("\x7f\r");  // the least the keypad allows: 91, so education holds 9999
    cell(1, 1, 2);
    ch("\b\b~\r");  // all 130 of base 28's bomber crews and education
    button(2);
    EXPECT_EQ(pilot_open(100, 1), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"9999", "9999", "600", "300", "50"}));
    EXPECT_EQ(gm->bs[16].fcrew[3], 91);
    EXPECT_EQ(e.f_edu, 9999);
    // f_in ends no higher than f_edu, down from 10050 to 9999, just as b_in drops from 50 to 0
    // once b_edu is empty.
    EXPECT_EQ(e.f_in, 9999);
    EXPECT_EQ(gm->bs[28].bcrew[3], 130);
    EXPECT_EQ(e.b_edu, 0);
    EXPECT_EQ(e.b_in, 0);
}

TEST_F(Pilot, ModeButtonsSwitchTheRows)
{
    gm->bs[16].fcrew[0] = 5;
    gm->bs[16].fcrew[3] = 7;
    std::vector<std::string> seen;
    // The same control, row 0 of the fighter column, is read three times, so 5, 7, 5 shows the row
    // switching from fcrew[0] to fcrew[3] and back.
    inside([&] { seen.push_back(text(1 << 8)); });
    button(1);
    inside([&] { seen.push_back(text(1 << 8)); });
    button(0);
    inside([&] { seen.push_back(text(1 << 8)); });
    button(2);
    EXPECT_EQ(pilot_open(100, 0), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"5", "7", "5"}));
}

class CrewTransport : public Pilot {
protected:
    void SetUp() override
    {
        Pilot::SetUp();
        std::memset(actype_data, 0, sizeof actype_data);
        actype_data[0][1].flags = uint16_t(1 | 10 << 4);       // flying boat, fighter crews
        actype_data[0][2].flags = uint16_t(1 | 2 << 1 | 11 << 4);  // transport, bomber crews
        af& a = af_data[0][0];
        a.use = 1;
        a.ldp = AFP_BS;
        a.landing_val = 28;
        a.oad_num = 2;
        units[0] = oad{1, 0, {0, 0, 0, 2}, 2, -1};
        units[1] = oad{2, 0, {0, 1, 0, 0}, 1, -1};
        af_oad[0][0] = units;
        gm->bs[16].fcrew[3] = 12;
        gm->bs[16].bcrew[1] = 4;
    }
    void TearDown() override
    {
        // The units array belongs to the fixture object, so the global pointer to it is dropped
        // before that object goes away.
        af_oad[0][0] = nullptr;
        Pilot::TearDown();
    }
    void row(int k) { click(tx + 176 + 32, ty + 104 + 22 * k + 10); }
    void ok() { click(tx + 16 + 52, ty + 282 + 14); }
    void cancel() { click(tx + 138 + 52, ty + 282 + 14); }
    oad units[2]{};
};

TEST_F(CrewTransport, TwoFlyingBoatsAndATransportCarry25)
{
    af_calc_trans_cap(0, 0);
    EXPECT_EQ(af_data[0][0].pilot_cap, 25);
}

TEST_F(CrewTransport, AmountsAreBoundByCapacityAndTheCrewsLeftAtTheBase)
{
    af_calc_trans_cap(0, 0);
    const records before = records::take();
    std::vector<std::string> seen;
    // The callback runs when the window handles the WM_USER message posted ahead of the clicks, so
    // it reads the panel as first opened.
    uitest::g_on_user = [&](WPARAM) {
        for (int code : {0x1000, 0x1001, 0x1002, 3, 5}) seen.push_back(text_of(ctrl(trans_pilot_panel(), code)));
    };
    post(WM_USER, 0, 0);
    row(3);
    ch("~\r");
    cancel();
    EXPECT_EQ(afld_trans_pilot(200, 0, 0, 16), 2);
    // 12 level-4 fighter crews less the 2 flying; 4 level-2 bomber crews less the 1 flying.
    EXPECT_EQ(seen, (std::vector<std::string>{"base16", "base28", "25", "10", "3"}));
    EXPECT_TRUE(records::take() == before);
    row(3);
    ch("~\r");
    row(5);
    // 10 + 3 = 13 stays under the capacity of 25, so here the crews left at the base set both
    // keypad limits.
    ch("~\r");
    ok();
    EXPECT_EQ(afld_trans_pilot(200, 0, 0, 16), 1);
    EXPECT_EQ(af_data[0][0].crew[3], 10);
    EXPECT_EQ(af_data[0][0].crew[5], 3);
    LogCapture log;
    EXPECT_EQ(afld_trans_pilot(200, 0, 0, 204), -1);
    EXPECT_TRUE(log.has("!afld_trans_pilot: base 204 NULL!\n"));
}

}  // namespace
