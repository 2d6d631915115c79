// The carrier landing window driven in the real window: landing within the ship's room, undo back
// to the bytes at opening, closing with aircraft still in the air, lists longer than their rows
// scrolled by SDL mouse events, and the detail windows of types and classes.
#include <functional>

#include "command/af_shland.h"
#include "command_fixture.h"
#include "data/ac_loads.h"
#include "data/unit_arrays.h"
#include "map/weapon.h"
#include "sdl_mouse.h"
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

// Fifteen returning units (types 1-15), fifteen carriers S10-S24 (S11 of its own class), and S12
// carrying fourteen types: every list is longer than its rows.
class ShlandLong : public Shland {
protected:
    void SetUp() override
    {
        Shland::SetUp();
        std::memcpy(&saved_doc, &scdd_data[0][5], sizeof saved_doc);
        for (int t = 1; t <= 15; ++t) air_world::actp(0, t, 2, 0);
        for (int t = 2; t <= 15; ++t) air_world::unit(0, slot, t, 0, {0, 0, 0, 2}, 10);
        for (int n = 11; n <= 24; ++n) {
            char name[8];
            std::snprintf(name, sizeof name, "S%d", n);
            to_div(0, 0, 0, add_ship(0, n, n == 11 ? 4 : 0, 100, name));
        }
        get_shipclas(0, 5)->ac_cap = 60;
        std::snprintf(scdd_data[0][5].name, sizeof scdd_data[0][5].name, "KLASS5");
        for (int k = 0; k < 14; ++k) air_world::set(ship_data[0][12].ac[k], k + 1, {1});
        uitest::g_on_user = [this](WPARAM k) {
            if (k == DONE) af_shland().done = 1;
            else if (k < steps.size()) steps[k]();
        };
    }
    void TearDown() override
    {
        std::memcpy(&scdd_data[0][5], &saved_doc, sizeof saved_doc);
        Shland::TearDown();
    }
    static constexpr WPARAM DONE = 999;
    void inside(std::function<void()> f)
    {
        steps.push_back(std::move(f));
        post(WM_USER, steps.size() - 1, 0);
    }
    void sdl_click(int x, int y) { sdl_mouse::click(wnd, x, y); }
    void sdl_wheel(int x, int y, int notches) { sdl_mouse::wheel(wnd, x, y, notches); }
    void sdl_drag(int x, int y, int dy) { sdl_mouse::drag(wnd, x, y, dy); }
    // The text of the cell drawn at a window offset.
    static std::string cell(int x, int y)
    {
        for (spr* s = spr::head(); s; s = s->next)
            if (s->kind == STR && int(s->x) == x0() + x && int(s->y) == y0() + y) return text_of(s);
        return "?";
    }
    static std::string shown() { return cell(16, 40) + "/" + cell(412, 40) + "/" + cell(732, 40); }
    // The type or class name the open detail window shows, then its close button.
    void note_detail(std::string* out)
    {
        panel* d = weapon_detail_panel();
        if (!d) return;
        for (ctrl_rec* r = d->table; r && r->order; ++r) {
            const std::string t = text_of(r->sprite);
            if (t.rfind("AC", 0) == 0 || t == "KLASS5") *out = t;
        }
        const wp_place c = weapon_detail_btn(2);
        click(int(d->x) + c.x + c.w / 2, int(d->y) + c.y + c.h / 2);
    }
    // The bar right of a list's cells: its arrows and its thumb's top.
    static int bar_x(int list) { return x0() + (list == 0 ? 336 : list == 1 ? 692 : 1008) + 8; }
    static int bar_top() { return y0() + 40; }
    std::vector<std::function<void()>> steps;
    scdd saved_doc{};
};

TEST_F(ShlandLong, WheelBarAndArrowsShowTheLaterRowsAndClicksActOnThem)
{
    const std::vector<uint8_t> before = group_bytes();
    const records all = records::take();
    std::vector<std::string> seen;
    std::vector<int> left;
    int landed = -1;
    inside([&] { seen.push_back(shown()); });
    // Units: three notches toward the user; ships: the thumb dragged to the bottom.
    sdl_wheel(x0() + 100, y0() + 100, -3);
    sdl_drag(bar_x(1), bar_top() + 16 + 20, 200);
    inside([&] { seen.push_back(shown()); });
    // The first visible ship is now S12: select it, then step its slots down twice.
    sdl_click(x0() + 382, y0() + 50);
    sdl_click(bar_x(2), bar_top() + 240 - 8);
    sdl_click(bar_x(2), bar_top() + 240 - 8);
    inside([&] { seen.push_back(shown()); });
    // The first visible unit (the fourth, type 4) lands whole on S12: the list shrinks under the
    // rows and its last rows stay in view.
    sdl_click(x0() + 96, y0() + 50);
    sdl_click(x0() + 602, y0() + 50);
    type("2");
    inside([&] {
        left = {af_data[0][slot].oad_num, af_oad[0][slot][3].type, af_shland().first[0]};
        landed = ac_load_num(&ship_data[0][12].ac[ac_loads_find(4, ship_data[0][12].ac)]);
        seen.push_back(shown());
    });
    button(SLB_UNDO);
    // The wheel back up over the slots and the up arrow of the units.
    sdl_wheel(x0() + 800, y0() + 100, 5);
    sdl_click(bar_x(0), bar_top() + 8);
    inside([&] { seen.push_back(shown()); });
    post(WM_USER, DONE, 0);
    EXPECT_EQ(af_shland_open(0, slot, 1, 0), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"AC1/Carrier/", "AC4/S12/", "AC4/S12/AC3", "AC3/S12/AC3", "AC2/S12/AC1"}));
    EXPECT_EQ(left, (std::vector<int>{14, 5, 2}));
    EXPECT_EQ(landed, 3);
    EXPECT_EQ(group_bytes(), before);
    EXPECT_TRUE(records::take() == all);
}

TEST_F(ShlandLong, SecondClicksOpenTheDetailOfTheTypeOrClass)
{
    struct Case {
        const char* what;
        std::function<void()> clicks;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"selected unit", [this] { unit_row(1), unit_row(1); }, "AC2"},
        {"slot of the selected ship", [this] { ship_row(2), click(x0() + 800, y0() + 40 + 20 * 4 + 10); }, "AC5"},
        {"name of the selected ship", [this] { ship_row(1), click(x0() + 480, y0() + 60 + 10); }, "KLASS5"},
    };
    const records all = records::take();
    for (const Case& c : cases) {
        std::string name = "none";
        steps.clear();
        c.clicks();
        inside([&] { note_detail(&name); });
        post(WM_USER, DONE, 0);
        EXPECT_EQ(af_shland_open(0, slot, 1, 0), 1);
        EXPECT_EQ(name, c.name) << c.what;
        EXPECT_EQ(weapon_detail_panel(), nullptr);
    }
    EXPECT_TRUE(records::take() == all);
}

TEST_F(Shland, BadArgumentsLog)
{
    LogCapture log;
    EXPECT_EQ(af_shland_open(0, 70, 1, 0), 1);
    EXPECT_TRUE(log.has("!af_shland_open: 0 70 1 0!\n")) << log.text();
}

}  // namespace
