// The carrier landing window driven in the real window: landing within the ship's room, undo back
// to the bytes at opening, and closing with aircraft still in the air.
#include "command/af_shland.h"
#include "command_fixture.h"
#include "data/ac_loads.h"
#include "data/unit_arrays.h"
#include "tests/support/air_world.h"

namespace {

class Shland : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        air_world::reset_air();
        air_world::actp(0, 1, 2, 0);  // carrier fighter
        add_tf(0, 0, 1300, 2300);
        to_div(0, 0, 0, add_ship(0, 10, 0, 100, "Carrier"));
        get_shipclas(0, ship_data[0][10].clas_no())->ac_cap = 60;
        air_world::set(ship_data[0][10].ac[0], 1, {55});
        slot = af_new(0);
        af_data[0][slot].use = 1;
        air_world::unit(0, slot, 1, 0, {0, 0, 0, 12}, 10);
    }
    void TearDown() override
    {
        air_world::free_air();
        CommandWindow::TearDown();
    }
    static int y0() { return screen_layout().inner_top + (screen_layout().inner_height - 448) / 2; }
    static int x0() { return screen_layout().inner_left + (screen_layout().inner_width - 1024) / 2; }
    void unit_row(int r) { click(x0() + 96, y0() + 40 + 20 * r + 10); }
    void ship_row(int r) { click(x0() + 382, y0() + 40 + 20 * r + 10); }
    void aboard(int r) { click(x0() + 602, y0() + 40 + 20 * r + 10); }
    void button(int b) { click(x0() + 16 + 124 * b + 56, y0() + 414); }
    void type(const char* digits)
    {
        for (const char* p = digits; *p; ++p) post(WM_CHAR, WPARAM(*p), 1);
        post(WM_CHAR, 13, 1);
    }
    std::vector<uint8_t> group_bytes() const
    {
        std::vector<uint8_t> v(reinterpret_cast<const uint8_t*>(&af_data[0][slot]),
                               reinterpret_cast<const uint8_t*>(&af_data[0][slot]) + sizeof(af));
        const auto* u = reinterpret_cast<const uint8_t*>(af_oad[0][slot]);
        v.insert(v.end(), u, u + sizeof(oad) * af_data[0][slot].oad_num);
        return v;
    }
    int slot = -1;
};

TEST_F(Shland, LandsAtMostTheRoomAndCloseBooksTheRest)
{
    unit_row(0);
    ship_row(0);
    aboard(0);
    type("9");  // beyond the room of 5: refused by the keypad, nothing lands
    aboard(0);
    type("5");
    button(SLB_CLOSE);
    least_yesno_script({0});
    EXPECT_EQ(af_shland_open(0, slot, 1, 0), 1);
    EXPECT_EQ(ac_loads_num(ship_data[0][10].ac), 60);
    ASSERT_EQ(af_data[0][slot].oad_num, 1);
    EXPECT_EQ(af_oad[0][slot][0].num, 7);
    EXPECT_EQ(least_questions(), std::vector<std::string>{"残機は失われます。よろしいですか？"});
    EXPECT_EQ(uitest::sprite_count(), base_sprites_);
}

TEST_F(Shland, UndoPutsBackTheGroupAndTheSlots)
{
    const std::vector<uint8_t> before = group_bytes();
    const records all = records::take();
    unit_row(0);
    ship_row(0);
    aboard(0);
    type("5");
    button(SLB_UNDO);
    button(SLB_CLOSE);
    button(SLB_CLOSE);
    least_yesno_script({6, 0});  // no keeps the window; yes closes it
    EXPECT_EQ(af_shland_open(0, slot, 1, 0), 1);
    EXPECT_EQ(least_questions().size(), 2u);
    EXPECT_EQ(group_bytes(), before);
    EXPECT_TRUE(records::take() == all);
}

TEST_F(Shland, LandAllClosesWhenNothingIsLeft)
{
    ship_data[0][10].ac[0].num[0] = 10;
    button(SLB_ALL);
    EXPECT_EQ(af_shland_open(0, slot, 1, 0), 1);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"全機着艦しました。"});
    EXPECT_EQ(ac_loads_num(ship_data[0][10].ac), 22);
}

TEST_F(Shland, BadArgumentsLog)
{
    LogCapture log;
    EXPECT_EQ(af_shland_open(0, 70, 1, 0), 1);
    EXPECT_TRUE(log.has("!af_shland_open: 0 70 1 0!\n")) << log.text();
}

}  // namespace
