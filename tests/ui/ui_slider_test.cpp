// Slider arithmetic: thumb, travel, value from the thumb position, and the steps of every action.
#include <gtest/gtest.h>

#include <vector>

#include "ui/slider.h"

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
