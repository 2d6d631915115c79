// The sprite list without a device: order, hit-testing, setters and safe walks.
#include <algorithm>
#include <cstring>

#include "tests/support/log_capture.h"
#include "ui/spr_list.h"
#include "ui_fixture.h"

namespace {
using SprList = SprTest;

TEST_F(SprList, OrderedByPriorityThenYLaterOfEqualsOnTop)
{
    spr* a = box(10, 0, 50, 10, 10);
    spr* b = box(5, 0, 90, 10, 10);
    spr* c = box(10, 0, 20, 10, 10);
    spr* d = box(10, 0, 50, 10, 10);  // equal to a in priority and y: after it
    spr* e = box(20, 0, 0, 10, 10);
    // Priority outranks y: b with priority 5 comes first in spite of y 90, and e with 20 last in
    // spite of y 0. Among those at 10, c at y 20 precedes a and d at y 50.
    EXPECT_EQ(order(), (std::vector<spr*>{b, c, a, d, e}));
    EXPECT_EQ(spr::head(), b);
    EXPECT_EQ(spr::tail(), e);
    // order() follows only the next links, so a broken prev link would go unseen without this
    // loop.
    for (spr* s = spr::head(); s; s = s->next) {
        if (s->next) {
            EXPECT_EQ(s->next->prev, s);
        }
    }
}

TEST_F(SprList, MovesAndPriorityChangesResort)
{
    spr* a = box(10, 0, 10, 10, 10);
    spr* b = box(10, 0, 20, 10, 10);
    spr* c = box(10, 0, 30, 10, 10);
    a->set_pos(0, 25);
    EXPECT_EQ(order(), (std::vector<spr*>{b, a, c}));
    // The return value is the priority held before the call.
    EXPECT_EQ(c->set_priority(1), 10);
    EXPECT_EQ(order(), (std::vector<spr*>{c, b, a}));
    // A negative priority only reads it.
    EXPECT_EQ(c->set_priority(-1), 1);
    EXPECT_EQ(c->priority, 1);
    // Moving to the same key places it after its equals again.
    b->set_rect(0, 25, 10, 10);
    // b went from y 20 to a's 25. The old order b, a would still be sorted, so this checks that a
    // move puts the sprite behind its equals.
    EXPECT_EQ(order(), (std::vector<spr*>{c, a, b}));
}

// Many moves among sprites with few keys: the list stays as a model that takes each moved
// sprite out and puts it after the last one sorting at or before it.
TEST_F(SprList, ManyMovesKeepTheOrderOfPlacingFromTheTail)
{
    std::vector<spr*> model;
    // True when q may stay ahead of s. The <= on y is what sends a placed sprite behind its
    // equals.
    auto key_le = [](const spr* q, const spr* s) {
        return q->priority < s->priority || (q->priority == s->priority && q->y <= s->y);
    };
    // Searches from the back and stops behind the first sprite that key_le accepts. s must already
    // be out of the model, or it would be compared with itself.
    auto put = [&](spr* s) {
        size_t at = model.size();
        while (at > 0 && !key_le(model[at - 1], s)) --at;
        model.insert(model.begin() + ptrdiff_t(at), s);
    };
    // A fixed seed gives the same moves on every run, so a failing step can be repeated.
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        // Unsigned arithmetic wraps at 32 bits. The shift drops the lowest bits, which repeat
        // after short cycles in such a generator and would show up with a small n.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    // Four priorities times five heights make 20 keys for 40 sprites, so ties are certain.
    for (int i = 0; i < 40; ++i) put(box(int(next(4)), 0, float(next(5) * 10), 10, 10));
    ASSERT_EQ(order(), model);
    for (int step = 0; step < 2000; ++step) {
        spr* s = model[next(uint32_t(model.size()))];
        // The sprite leaves the model even if the setter then gives it the key it already had: the
        // list, too, must place it anew behind its equals.
        model.erase(std::find(model.begin(), model.end(), s));
        if (next(4) == 0)
            s->set_priority(int(next(4)));
        else
            s->set_pos(0, float(next(5) * 10));
        // This has to follow the setter, since put reads the priority and y just stored.
        put(s);
        ASSERT_EQ(order(), model) << "step " << step;
    }
}

TEST_F(SprList, HitTestFromTheTail)
{
    spr* low = box(1, 0, 0, 100, 100);
    spr* high = box(2, 50, 50, 100, 100);
    spr* line = spr::spr_shape(3, LINE, 0, 0, 0, 200, 200, 0, 0);
    spr* cursor = box(4, 0, 0, 200, 200);
    cursor->set_flags(SPR_F_NOHIT);
    // The rectangles of all four sprites cover (60, 60). cursor is passed over for its flag and
    // line for its kind, so high answers from third place.
    EXPECT_EQ(spr::find_at(60, 60, nullptr), high);
    // The last argument names a sprite to leave out, which finds the next one beneath it.
    EXPECT_EQ(spr::find_at(60, 60, high), low);
    EXPECT_EQ(spr::find_at(10, 10, nullptr), low);
    EXPECT_EQ(spr::find_at(149, 149, nullptr), high);
    EXPECT_EQ(spr::find_at(150, 150, nullptr), nullptr);  // right and bottom edges are outside
    EXPECT_FALSE(line->hit(10, 10));                       // lines are never hit
    EXPECT_TRUE(cursor->hit(10, 10));                      // bit 3 only matters to find_at
    // Equal priority and y: the later one is hit first.
    spr* twin = box(2, 50, 50, 100, 100);
    EXPECT_EQ(spr::find_at(60, 60, nullptr), twin);
    // The offset counts.
    low->set_pos_ofs(0, 0, 300, 0);
    // An offset of 300 moves the hit area to x 300 to 399.
    EXPECT_TRUE(low->hit(310, 10));
    EXPECT_FALSE(low->hit(10, 10));
}

TEST_F(SprList, ConstructionDefaults)
{
    spr* t = spr::spr_text(7, "abc", 4, 1, 2, 30, 16, -1);
    EXPECT_EQ(t->kind, STR);
    EXPECT_EQ(t->format, 5);
    EXPECT_STREQ(t->get_text(), "abc");
    EXPECT_EQ(t->rs_mode, RS_STANDARD);
    EXPECT_FLOAT_EQ(t->colors[2].a, 1.0f);
    spr* arc = spr::spr_shape(1, ARC, 0, 0, 0, 5, 5, -1, -1);
    // Negative angles give a full circle: start 0, sweep 2 pi.
    EXPECT_FLOAT_EQ(arc->angle, 0.0f);
    EXPECT_FLOAT_EQ(arc->sweep, 6.2831855f);
    arc->set_arc(9, -2, -3);
    EXPECT_FLOAT_EQ(arc->w, 9.0f);
    EXPECT_FLOAT_EQ(arc->angle, 0.0f);
    EXPECT_FLOAT_EQ(arc->sweep, 6.2831855f);
    spr* i = spr::spr_img(1, "gra/x.bmp", 0xFFFF00FF, 0, 0, 0, 0);
    EXPECT_STREQ(i->image_path, "gra/x.bmp");
    EXPECT_EQ(i->color_key, 0xFFFF00FFu);
    // The next sprite made gets the next serial, whatever its kind.
    EXPECT_EQ(i->serial + 1, spr::spr_text(1, nullptr, 0, 0, 0, 0, 0, 0)->serial);
}

TEST_F(SprList, ColourSetters)
{
    spr* s = box(1, 0, 0, 1, 1);
    // Channels come in as 0 to 255 and are stored as fractions: 51 / 255 = 0.2.
    s->set_color(255, 0, -1, 51);
    for (const ColorF& c : s->colors) {
        EXPECT_FLOAT_EQ(c.r, 1.0f);
        EXPECT_FLOAT_EQ(c.g, 0.0f);
        EXPECT_FLOAT_EQ(c.b, 1.0f);  // negative keeps the value
        EXPECT_FLOAT_EQ(c.a, 0.2f);
    }
    s->alpha_off();
    EXPECT_FLOAT_EQ(s->colors[3].a, 0.0f);
    // An invisible sprite still takes input.
    EXPECT_EQ(spr::find_at(0, 0, nullptr), s);
}

TEST_F(SprList, ImageChangeClearsSizeAndSourceRect)
{
    spr* s = spr::spr_img(1, "gra/a.bmp", 0, 0, 0, 40, 20);
    // The arguments are a corner and a size, the stored edges whole numbers: 8.7 becomes left 8,
    // and width 16 puts the right edge at 24.
    s->set_srcrect(8.7f, 4, 16, 16);
    EXPECT_EQ(s->src.left, 8);
    EXPECT_EQ(s->src.right, 24);
    s->set_image("gra/a.bmp", 0);  // unchanged: nothing
    EXPECT_FLOAT_EQ(s->w, 40.0f);
    s->set_image_path("gra/b.bmp");
    EXPECT_FLOAT_EQ(s->w, 0.0f);
    EXPECT_FLOAT_EQ(s->h, 0.0f);
    EXPECT_EQ(s->src.right, 0);
    EXPECT_STREQ(s->image_path, "gra/b.bmp");
    // set_srcpos is given only a corner and takes the extent from the sprite's own size, so the
    // size must be set first: 32 + 16 = 48 and 16 + 16 = 32.
    s->set_rect(0, 0, 16, 16);
    const spr_pos16 cell{32, 16};
    s->set_srcpos(&cell);
    EXPECT_EQ(s->src.left, 32);
    EXPECT_EQ(s->src.top, 16);
    EXPECT_EQ(s->src.right, 48);
    EXPECT_EQ(s->src.bottom, 32);
    s->set_srcpos(nullptr);
    EXPECT_EQ(s->src.right, 0);
}

TEST_F(SprList, TextSetters)
{
    spr* s = spr::spr_text(1, "x", 2, 0, 0, 10, 10, 4);
    s->set_text_d(-42);
    EXPECT_STREQ(s->get_text(), "-42");
    EXPECT_EQ(s->font, 2);
    EXPECT_EQ(s->format, 4);
    s->set_text_ld(1234567L, 5, 6);
    EXPECT_STREQ(s->get_text(), "1234567");
    EXPECT_EQ(s->font, 5);
    EXPECT_EQ(s->format, 6);
    // The argument is the sprite's current text, so a setter that freed the old text before
    // copying would read released memory.
    s->set_text(s->get_text());  // its own text
    EXPECT_STREQ(s->get_text(), "1234567");
    s->set_text(nullptr);
    EXPECT_EQ(s->get_text(), nullptr);
}

TEST_F(SprList, RenderStateModes)
{
    LogCapture log;
    log_set_verbose(1);
    spr* s = box(1, 0, 0, 1, 1);
    // A negative state ends the list whatever value stands beside it, so {7, 7} lies beyond the
    // end.
    const spr_rs list[] = {{27, 0}, {20, 2}, {-1, 99}, {7, 7}};
    s->setrs(RS_CUSTOM, list);
    ASSERT_EQ(s->rs_mode, RS_CUSTOM);
    EXPECT_EQ(s->rs_list[1].value, 2u);
    EXPECT_LT(s->rs_list[2].state, 0);
    // Custom mode needs a list; without one the request is logged and the mode drops to 0.
    s->setrs(RS_CUSTOM, nullptr);
    EXPECT_EQ(s->rs_mode, 0);
    EXPECT_TRUE(log.has("!spr::setrs: RS_CUSTON relist NULL!\n"));
    s->setrs(RS_ADDITIVE, list);  // the mode is still set
    EXPECT_EQ(s->rs_mode, RS_ADDITIVE);
    EXPECT_TRUE(log.has("!spr::setrs: mode 2 relist "));
    s->setrs(4, nullptr);
    EXPECT_EQ(s->rs_mode, 0);
    s->setrs(0, nullptr);
    EXPECT_EQ(s->rs_mode, 0);
    EXPECT_TRUE(log.has("!spr::setrs: mode 0 relist "));
}

TEST_F(SprList, CalcrectWordBreakMeasures64)
{
    LogCapture log;
    RECT r{1, 2, 3, 4};
    // Format 16 is DT_WORDBREAK, which yields a fixed 64 x 64 and a log line.
    spr::calcrect(&r, 4, 16, "long text");
    EXPECT_EQ(r.right, 64);
    EXPECT_EQ(r.bottom, 64);
    EXPECT_TRUE(log.has("spr::calcrect: long text DT_WORDBREAK!\n"));
    // Without fonts (no device) nothing is measured.
    spr::calcrect(&r, 4, 0, "abc");
    // The 64 from the call before must be overwritten, not left standing.
    EXPECT_EQ(r.right, 0);
}

// A callback that destroys other sprites while the list is walked.
spr* g_victim = nullptr;
// spr_delete also clears g_victim, so the deletion happens once and later ticks only record.
int destroy_next_cb(spr* s, int event)
{
    record_cb(s, event);
    if (event == SPR_TICK && g_victim) spr_delete(&g_victim);
    return 0;
}
// The delete sends SPR_DESTROY to this same callback while the tick is still being handled. The
// check for SPR_TICK keeps that nested call from deleting again, and s must not be touched
// afterwards.
int destroy_self_cb(spr* s, int event)
{
    record_cb(s, event);
    if (event == SPR_TICK) delete s;
    return 0;
}

TEST_F(SprList, TickWalkSurvivesDestruction)
{
    spr* a = box(1, 0, 0, 1, 1);
    spr* self = box(2, 0, 0, 1, 1);
    spr* killer = box(3, 0, 0, 1, 1);
    spr* victim = box(4, 0, 0, 1, 1);
    spr* last = box(5, 0, 0, 1, 1);
    for (spr* s : {a, self, killer, victim, last}) s->set_flags(SPR_F_TICK);
    self->set_callback(destroy_self_cb, nullptr, nullptr);
    killer->set_callback(destroy_next_cb, nullptr, nullptr);
    // victim stands right behind killer, so a walk that fetched the next sprite before calling
    // back would step onto a destroyed one.
    g_victim = victim;
    // Creation events were recorded above and would spoil the exact comparison.
    g_events.clear();
    spr_dispatch_msg(nullptr, WM_TIMER, 666, 0);
    // The victim went before its turn; the rest each got exactly one tick.
    const std::vector<std::pair<spr*, int>> want = {
        {a, SPR_TICK}, {self, SPR_TICK}, {self, SPR_DESTROY}, {killer, SPR_TICK}, {victim, SPR_DESTROY}, {last, SPR_TICK}};
    EXPECT_EQ(g_events.seen, want);
    EXPECT_EQ(order(), (std::vector<spr*>{a, killer, last}));
}

TEST_F(SprList, DestroyTellsTheCallbackAndForgetsPointers)
{
    spr* s = box(1, 0, 0, 10, 10);
    mouse(WM_MOUSEMOVE, 5, 5);
    mouse(WM_LBUTTONDOWN, 5, 5, MK_LBUTTON);
    // Even with false the sprite takes the focus, as the SPR_KILLFOCUS below shows.
    s->set_focus(false);
    ASSERT_EQ(spr::pressed(0), s);
    ASSERT_EQ(spr::hovered(), s);
    g_events.clear();
    spr_delete(&s);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(spr::pressed(0), nullptr);
    EXPECT_EQ(spr::hovered(), nullptr);
    EXPECT_EQ(spr::focused(), nullptr);
    ASSERT_EQ(g_events.seen.size(), 2u);
    // Losing the focus is reported before destruction. The press and the hover are dropped without
    // an event of their own, hence just two entries.
    EXPECT_EQ(g_events.seen[0].second, SPR_KILLFOCUS);
    EXPECT_EQ(g_events.seen[1].second, SPR_DESTROY);
    EXPECT_EQ(spr::head(), nullptr);
    spr_delete(&s);  // a null holder does nothing
}

TEST_F(SprList, DescribeAndLeftovers)
{
    LogCapture log;
    log_set_verbose(1);
    spr* t = spr::spr_text(3, "hello", 0, 1, 2, 3, 4, 0);
    spr* f = spr::spr_shape(4, BOX, 1, 0, 0, 8, 8, 0, 0);
    spr* m = spr::spr_shape(4, MODEL, 0, 0, 0, 8, 8, 0, 0);
    char buf[256];
    t->describe(buf, sizeof buf);
    char want[256];
    // Serial and address vary between runs, so the expected line is built from the sprite itself.
    std::snprintf(want, sizeof want, "#%d %p 3 hello \t  1   2   3   4", t->serial, static_cast<void*>(t));
    EXPECT_STREQ(buf, want);
    f->describe(buf, sizeof buf);
    EXPECT_NE(std::strstr(buf, " [BOX FILL] "), nullptr);
    m->describe(buf, sizeof buf);
    // MODEL is described by its number where BOX has a word.
    EXPECT_NE(std::strstr(buf, " [Mode6 Fill0] "), nullptr);
    spr::dump_leftover();
    EXPECT_TRUE(log.has("Leftover! #"));
    EXPECT_TRUE(log.has(" hello \t"));
}

TEST_F(SprList, DebugOverlayMarginFrameAndInfo)
{
    set_screen_margin(10);
    g_developer_mode = 1;
    spr::debug_overlay();
    int lines = 0;
    for (spr* s = spr::head(); s; s = s->next)
        if (s->kind == LINE && s->priority == 999) ++lines;
    EXPECT_EQ(lines, 4);
    spr* info = spr_info_sprite();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->priority, 100);
    EXPECT_EQ(info->format, 16);
    // Made again, not twice.
    spr::debug_overlay();
    // This count ignores the priority, so a line left over from the first overlay would raise it
    // above 4.
    lines = 0;
    for (spr* s = spr::head(); s; s = s->next)
        if (s->kind == LINE) ++lines;
    EXPECT_EQ(lines, 4);
    // Fetched again because the rebuilt overlay may have replaced the sprite that info pointed to.
    info = spr_info_sprite();
    ASSERT_NE(info, nullptr);
    // The info line shows a press and passes it to the sprite beneath.
    spr* b = box(50, 0, 0, 100, 100);
    // The info line at priority 100 sorts above b at 50, yet the press has to end at b.
    mouse(WM_LBUTTONDOWN, 5, 6, MK_LBUTTON);
    EXPECT_EQ(spr::pressed(0), b);
    ASSERT_NE(info->get_text(), nullptr);
    // Thirteen characters reach just through the '#'; what follows is left open.
    EXPECT_EQ(std::strncmp(info->get_text(), "press 5 6 1 #", 13), 0);
    mouse(WM_LBUTTONUP, 5, 6);
    EXPECT_EQ(info->get_text(), nullptr);
    EXPECT_EQ(g_events.of(b), (std::vector<int>{SPR_CREATE, SPR_LDOWN, SPR_LUP}));
    spr::dump_leftover();
    EXPECT_EQ(spr_info_sprite(), nullptr);
}
}  // namespace
