// Slider arithmetic: thumb, travel, value from the thumb position, and the steps of every action.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ui/panel.h"
#include "ui/slider.h"
#include "ui_window_fixture.h"

namespace {
int g_changes = 0;
void count_change(SLIDER*) { ++g_changes; }
}  // namespace

TEST(SliderGeometry, Table)
{
    struct Case {
        int page, total, length, value;
        int track, thumb, travel, pos;
        int arrow, page_step, wheel_away, wheel_toward;
    } cases[] = {
        // track 200: thumb 20, travel 180, 2 pixels an item
        {10, 100, 232, 0, 200, 20, 180, 0, 2, 20, -2, 2},
        {10, 100, 232, 45, 200, 20, 180, 90, 2, 20, -2, 2},
        // everything visible: the thumb fills the track and nothing moves
        {10, 10, 232, 0, 200, 200, 0, 0, 0, 0, 0, 0},
        {10, 4, 232, 0, 200, 200, 0, 0, 0, 0, 0, 0},
        // short bars keep a 16-pixel track
        {3, 10, 40, 0, 16, 16, 0, 0, 1, 1, -1, 1},
        {3, 10, 47, 0, 16, 16, 0, 0, 1, 1, -1, 1},
        {3, 10, 48, 0, 16, 16, 0, 0, 1, 1, -1, 1},
        // the thumb is never shorter than 16 pixels
        {10, 1000, 132, 0, 100, 16, 84, 0, 1, 1, -1, 1},
        {10, 1000, 216, 0, 184, 16, 168, 0, 1, 1, -1, 1},
        {1, 3, 132, 2, 100, 33, 67, 67, 33, 33, -33, 33},
        {0, 0, 100, 0, 68, 68, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SLIDER s(nullptr, nullptr, c.value, c.page, c.total, c.length, nullptr, 0, 0, 0);
        SCOPED_TRACE(testing::Message() << c.page << "/" << c.total << " length " << c.length);
        EXPECT_EQ(s.track, c.track);
        EXPECT_EQ(s.thumb, c.thumb);
        EXPECT_EQ(s.travel, c.travel);
        EXPECT_EQ(s.pos, c.pos);
        EXPECT_EQ(s.arrow_px(), c.arrow);
        EXPECT_EQ(s.page_px(), c.page_step);
        EXPECT_EQ(s.wheel_px(1), c.wheel_away);
        EXPECT_EQ(s.wheel_px(-1), c.wheel_toward);
        EXPECT_EQ(s.total, c.total > c.page ? c.total : c.page);
    }
}

TEST(SliderGeometry, ValueFollowsThePosition)
{
    SLIDER s(nullptr, count_change, 0, 10, 100, 232, nullptr, 0, 0, 0);
    g_changes = 0;
    struct Case {
        int px, pos, value;
    } cases[] = {{2, 2, 1}, {1, 1, 0}, {90, 90, 45}, {179, 179, 90}, {180, 180, 90}, {500, 180, 90}, {-3, 0, 0}};
    for (const Case& c : cases) {
        s.set_pos(c.px);
        EXPECT_EQ(s.pos, c.pos) << c.px;
        EXPECT_EQ(s.value, c.value) << c.px;
    }
    EXPECT_EQ(g_changes, 7);

    SLIDER all(nullptr, count_change, 0, 10, 10, 232, nullptr, 0, 0, 0);
    all.set_pos(50);
    EXPECT_EQ(all.pos, 0);
    EXPECT_EQ(all.value, 0);
}

TEST(SliderGeometry, OneWheelNotchOnALongList)
{
    // 1000 items, 10 visible, travel 100: 100 / 990 is 0, raised to one pixel, which is 9 items.
    SLIDER t(nullptr, nullptr, 0, 10, 1000, 148, nullptr, 0, 0, 0);
    ASSERT_EQ(t.travel, 100);
    EXPECT_EQ(t.wheel_px(-1), 1);
    t.set_pos(t.pos + t.wheel_px(-1));
    EXPECT_EQ(t.value, 9);
    EXPECT_EQ(t.wheel_px(3), -1);
    EXPECT_EQ(t.wheel_px(30), -3);
    EXPECT_EQ(t.items_px(50), 5);
}

TEST(SliderGeometry, BoundVariableStartsAndFollows)
{
    int32_t first = 45;
    SLIDER* s = SLIDER::SLIDER_int(nullptr, &first, 10, 100, 232, nullptr, -300, 5, 0);
    EXPECT_EQ(s->pos, 90);
    s->set_pos(180);
    EXPECT_EQ(first, 90);
    slider_delete(&s);
    EXPECT_EQ(s, nullptr);
    slider_delete(&s);
}

TEST(SliderRepeat, FirstRepeatAfterTenTicksThenEveryTwo)
{
    int32_t state = kRepeatFirst;
    std::vector<int> steps;
    for (int tick = 1; tick <= 20; ++tick)
        if (slider_repeat_tick(state)) steps.push_back(tick);
    EXPECT_EQ(steps, (std::vector<int>{10, 12, 14, 16, 18, 20}));
    state = 0;
    EXPECT_FALSE(slider_repeat_tick(state));
    EXPECT_EQ(state, 0);
}

// The slider on a real list control: sprites placed from the control, and every action driven by
// posted mouse, wheel and timer messages.
namespace {

using uitest::PumpWindow;

panel* g_pnl = nullptr;
SLIDER* g_sl = nullptr;
int32_t g_first = 0;
std::vector<int> g_list_events;

int list_proc(spr* s, int event)
{
    if (event == SPR_CREATE) {
        slider_delete(&g_sl);
        g_sl = SLIDER::SLIDER_int(g_pnl, &g_first, 10, 100, 232, s, -150, 150, 0);
    }
    if (event == SPR_LDOWN || event == SPR_LUP || event == SPR_ENTER) g_list_events.push_back(event);
    if (g_sl) g_sl->ctrl_proc(s, event);
    if (event == SPR_DESTROY) slider_delete(&g_sl);
    return 0;
}

ctrl_rec g_list_table[] = {
    {1, STR, 0, 10, 10, 150, 232, 255, 255, 255, 255, 0, "", 4, -1, nullptr, list_proc, 0},
    {},
};

class SliderOnList : public PumpWindow {
protected:
    void SetUp() override
    {
        PumpWindow::SetUp();
        g_first = 0;
        g_list_events.clear();
        g_pnl = new panel(100, 100, 100, 200, 300);
        g_pnl->create_ctrls(g_list_table, nullptr, nullptr);
        ASSERT_NE(g_sl, nullptr);
    }
    void TearDown() override
    {
        panel_delete(&g_pnl);
        EXPECT_EQ(g_sl, nullptr);
        PumpWindow::TearDown();
    }
    spr* part(int i) { return g_sl->sprites[i]; }
};

}  // namespace

TEST_F(SliderOnList, SpritesStandAtTheControlPlusTheOffset)
{
    // Slider at (110 + 150, 110); track 200, thumb 20.
    struct Want {
        int part;
        float x, y, w, h;
        int priority;
    } want[] = {
        {SLIDER::WHEEL, 110, 110, 166, 232, 106},     {SLIDER::UP, 260, 110, 16, 16, 103},
        {SLIDER::PAGE_UP, 260, 126, 16, 0, 102},      {SLIDER::THUMB_TOP, 260, 126, 16, 4, 103},
        {SLIDER::THUMB_BODY, 260, 130, 16, 12, 103},  {SLIDER::THUMB_BOTTOM, 260, 142, 16, 4, 103},
        {SLIDER::PAGE_DOWN, 260, 146, 16, 180, 102},  {SLIDER::DOWN, 260, 326, 16, 16, 103},
    };
    for (const Want& w : want) {
        spr* s = part(w.part);
        ASSERT_NE(s, nullptr) << w.part;
        EXPECT_EQ(s->x, w.x) << w.part;
        EXPECT_EQ(s->y, w.y) << w.part;
        EXPECT_EQ(s->w, w.w) << w.part;
        EXPECT_EQ(s->h, w.h) << w.part;
        EXPECT_EQ(s->priority, w.priority) << w.part;
        EXPECT_EQ(s->get_user1(), g_sl) << w.part;
    }
    EXPECT_EQ(part(SLIDER::THUMB_BODY)->src.top, 4);
    EXPECT_EQ(part(SLIDER::THUMB_BOTTOM)->src.top, 12);
    EXPECT_EQ(part(SLIDER::WHEEL)->colors[0].a, 0.0f);  // shown only to developers
}

TEST_F(SliderOnList, ArrowStepsAtPressThenAfterTenTicksThenEveryTwo)
{
    move(265, 330);
    down(265, 330);
    drain();
    EXPECT_EQ(g_sl->pos, 2);
    EXPECT_EQ(g_first, 1);
    EXPECT_EQ(part(SLIDER::DOWN)->src.left, 32);
    // The thumb and page areas follow the refresh.
    EXPECT_EQ(part(SLIDER::THUMB_TOP)->y, 128.0f);
    EXPECT_EQ(part(SLIDER::PAGE_UP)->h, 2.0f);
    ticks(9);
    drain();
    EXPECT_EQ(g_sl->pos, 2);
    ticks(1);
    drain();
    EXPECT_EQ(g_sl->pos, 4);
    ticks(4);
    drain();
    EXPECT_EQ(g_sl->pos, 8);
    up(265, 330);
    ticks(6);
    drain();
    EXPECT_EQ(g_sl->pos, 8);
    EXPECT_EQ(part(SLIDER::DOWN)->src.left, 0);
    // Up arrow.
    click(265, 115);
    drain();
    EXPECT_EQ(g_sl->pos, 6);
}

TEST_F(SliderOnList, PageAreasThumbDragAndWheel)
{
    click(265, 250);  // page-down area
    drain();
    EXPECT_EQ(g_sl->pos, 20);
    EXPECT_EQ(g_first, 20 * 91 / 180);
    click(265, 130);  // page-up area, above the thumb now
    drain();
    EXPECT_EQ(g_sl->pos, 0);

    // Drag the thumb past the end of the track: the last page.
    move(265, 135);
    down(265, 135);
    move(265, 200);
    drain();
    EXPECT_EQ(g_sl->pos, 65);
    move(265, 900);
    up(265, 900);
    drain();
    EXPECT_EQ(g_sl->pos, 180);
    EXPECT_EQ(g_first, 90);
    move(265, 100);
    drain();
    EXPECT_EQ(g_sl->pos, 180);  // released: the thumb stays

    // A notch away from the user over the list moves up by two pixels, toward the user down.
    move(150, 200);
    wheel(1);
    drain();
    EXPECT_EQ(g_sl->pos, 178);
    wheel(-3);
    drain();
    EXPECT_EQ(g_sl->pos, 180);
}

TEST_F(SliderOnList, ClicksOverTheWheelAreaReachTheList)
{
    g_list_events.clear();
    click(150, 200);
    drain();
    EXPECT_NE(std::find(g_list_events.begin(), g_list_events.end(), SPR_LDOWN), g_list_events.end());
    EXPECT_NE(std::find(g_list_events.begin(), g_list_events.end(), SPR_LUP), g_list_events.end());
    EXPECT_NE(std::find(g_list_events.begin(), g_list_events.end(), SPR_ENTER), g_list_events.end());
    EXPECT_EQ(g_sl->pos, 0);
}

TEST_F(SliderOnList, HoldsWhoseReleaseWentElsewhereEndAtTheNextTickOrMove)
{
    // A wheel turn forgets the pressed sprite, so the release far away reaches another sprite.
    move(265, 330);
    down(265, 330);
    wheel(1);
    move(600, 500);
    up(600, 500);
    drain();
    const int pos = g_sl->pos;
    ticks(30);
    drain();
    EXPECT_EQ(g_sl->pos, pos);
    EXPECT_EQ(part(SLIDER::DOWN)->src.left, 0);

    g_sl->set_pos(0);
    g_pnl->broadcast(SPR_REFRESH);
    move(265, 135);
    down(265, 135);
    wheel(1);
    move(600, 500);
    up(600, 500);
    drain();
    EXPECT_EQ(g_sl->pos, 180);  // dragged with the button held
    move(265, 250);             // button up: the thumb no longer follows
    drain();
    EXPECT_EQ(g_sl->dragging, 0);
    EXPECT_EQ(g_sl->pos, 180);
}
