// Draw layers: sorted insertion, the merge sort, the draw order and picking.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "engine/config.h"
#include "platform/d3dx8.h"
#include "tests/view3d/d3obj_fixture.h"
#include "view3d/d3obj.h"

namespace {
// Checks the linked lists that d3obj keeps for its draw layers and for picking. Objects link
// themselves in when built, are placed by depth or by a layer's compare callback, and unlink when
// deleted; moving one leaves its place alone until zsort runs. The tests walk a list from head to
// tail, compare the order with the expected one, and check links, ends and count against each
// other. Picking reads its own list from near to far, and the box test beneath it is checked by
// itself at the end.
std::vector<d3obj*> walk(int layer)
{
    std::vector<d3obj*> out;
    for (d3obj* o = d3obj::layer_head(layer); o; o = layer == D3OBJ_PICK_LAYER ? o->pick_next : o->next)
        out.push_back(o);
    return out;
}

// Both directions of the list agree, the ends are right and the count matches.
void expect_consistent(int layer)
{
    std::vector<d3obj*> fwd = walk(layer);
    std::vector<d3obj*> back;
    for (d3obj* o = d3obj::layer_tail(layer); o; o = layer == D3OBJ_PICK_LAYER ? o->pick_prev : o->prev)
        back.push_back(o);
    // The backward walk starts at the tail, so it is reversed before the comparison. A node
    // missing from just one direction, or a wrong link, makes the two differ.
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(fwd, back);
    EXPECT_EQ(static_cast<int>(fwd.size()), d3obj::layer_count(layer));
    if (!fwd.empty()) {
        EXPECT_EQ(d3obj::layer_head(layer), fwd.front());
        EXPECT_EQ(d3obj::layer_tail(layer), fwd.back());
    } else {
        EXPECT_EQ(d3obj::layer_head(layer), nullptr);
        EXPECT_EQ(d3obj::layer_tail(layer), nullptr);
    }
}

// Sets the sort setting for one scope. The member's initialiser runs before the constructor body,
// so the old value is kept before it is overwritten. Two of these in one scope undo in reverse
// order and end at the first value.
struct ZsortSetting {
    int saved = g_config[CFG_ZSORT];
    explicit ZsortSetting(int v) { g_config[CFG_ZSORT] = v; }
    ~ZsortSetting() { g_config[CFG_ZSORT] = saved; }
};
}  // namespace

using D3objLayer = D3objRec;

TEST_F(D3objLayer, InsertionKeepsFarToNearAndEqualDepthsInInsertionOrder)
{
    ZsortSetting on(1);
    d3obj* mid = plain(7, at(0, 0, 20));
    d3obj* near = plain(7, at(0, 0, 2));
    d3obj* far = plain(7, at(0, 0, 90));
    d3obj* mid2 = plain(7, at(5, 0, 20));  // same depth as mid: goes after it
    d3obj* mid3 = plain(7, at(-5, 0, 20));
    EXPECT_EQ(walk(7), (std::vector<d3obj*>{far, mid, mid2, mid3, near}));
    expect_consistent(7);

    // Moving does not re-sort until zsort; the sort keeps equal depths in order.
    near->set_matrix(at(0, 0, 200));
    mid3->set_matrix(at(1, 0, 20));
    EXPECT_EQ(walk(7).back(), near);
    d3obj::zsort(7, 0);
    EXPECT_EQ(walk(7), (std::vector<d3obj*>{near, far, mid, mid2, mid3}));
    expect_consistent(7);
    d3obj::zsort(7, 1);  // near first
    EXPECT_EQ(walk(7), (std::vector<d3obj*>{mid, mid2, mid3, far, near}));
    expect_consistent(7);

    // Deletes in an order unlike that of the list, so nodes leave from the middle as well as the
    // ends; the check after it expects an empty list with null ends and a count of 0.
    for (d3obj* o : {mid, near, far, mid2, mid3}) delete o;
    expect_consistent(7);
}

TEST_F(D3objLayer, OneNodeLayerZsortOffAndLayerZero)
{
    ZsortSetting on(1);
    // A single node is an edge case for a merge sort: head and tail must both still point to it,
    // with no link to itself or to a leftover neighbour.
    d3obj* only = plain(8, at(0, 0, 3));
    d3obj::zsort(8, 0);
    EXPECT_EQ(d3obj::layer_head(8), only);
    EXPECT_EQ(d3obj::layer_tail(8), only);
    EXPECT_EQ(only->next, nullptr);
    EXPECT_EQ(only->prev, nullptr);
    delete only;
    EXPECT_EQ(d3obj::layer_head(8), nullptr);
    EXPECT_EQ(d3obj::layer_tail(8), nullptr);

    d3obj* unlinked = plain(0, at(0, 0, 3));
    EXPECT_EQ(unlinked->link_state & D3L_IN_LAYER, 0);
    delete unlinked;

    ZsortSetting off(0);
    d3obj* a = plain(7, at(0, 0, 5));
    d3obj* b = plain(7, at(0, 0, 50));  // still placed by depth at insertion
    EXPECT_EQ(walk(7), (std::vector<d3obj*>{b, a}));
    a->set_matrix(at(0, 0, 500));
    d3obj::zsort(7, 0);
    // Layer 0 holds no objects; given to zsort it stands for all layers, as the callback test
    // below relies on. With the setting off, neither call may move anything, though a is now the
    // farther one.
    d3obj::zsort(0, 0);
    EXPECT_EQ(walk(7), (std::vector<d3obj*>{b, a}));  // unchanged
    delete a, delete b;
}

TEST_F(D3objLayer, CompareCallbackPlacesAndSorts)
{
    ZsortSetting on(1);
    // Orders by user kind, smaller first.
    d3obj::set_zsort_cmp(12, [](CCam*, d3obj* a, d3obj* b) { return a->user_kind <= b->user_kind; });
    std::vector<d3obj*> objs;
    for (int k : {5, 1, 3, 3, 0}) {
        d3obj* o = new d3obj(12, D3OBJ_PLANE, nullptr, 1, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                             1, D3F_SHARED, 0);
        o->set_user_kind(k);
        // The depth is made to follow the kind, so sorting far to near would give 5, 3, 3, 1, 0.
        // The expected order is the reverse, which shows that the callback replaces the depth
        // rule.
        o->set_matrix(at(0, 0, float(k)));
        objs.push_back(o);
    }
    std::vector<int> kinds;
    for (d3obj* o : walk(12)) kinds.push_back(o->get_user_kind());
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 3, 3, 5}));
    objs[0]->set_user_kind(-1);
    d3obj::zsort(0, 0);
    kinds.clear();
    for (d3obj* o : walk(12)) kinds.push_back(o->get_user_kind());
    EXPECT_EQ(kinds, (std::vector<int>{-1, 0, 1, 3, 3}));
    expect_consistent(12);
    for (d3obj* o : objs) delete o;
    // The callback is kept per layer and not per object, so deleting the objects does not remove
    // it.
    d3obj::set_zsort_cmp(12, nullptr);
}

TEST_F(D3objLayer, SeededSoakKeepsCountEndsAndOrder)
{
    ZsortSetting on(1);
    // A fixed seed lets a failing run be repeated; the step printed with a failure tells where it
    // went wrong.
    std::mt19937 rnd(38);
    std::uniform_real_distribution<float> z(0.0f, 400.0f);
    std::vector<d3obj*> live;
    for (int step = 0; step < 3000; ++step) {
        const int op = static_cast<int>(rnd() % 4);
        // Below three live objects the step inserts whatever was drawn. Deleting thus leaves at
        // least two, so the remainders taken by the size never divide by zero.
        if (op == 0 || live.size() < 3) {
            live.push_back(plain(9, at(0, 0, z(rnd)), D3F_SHARED | (rnd() % 2 ? uint32_t(D3F_PICKABLE) : 0u)));
        } else if (op == 1) {
            live[rnd() % live.size()]->set_matrix(at(0, 0, z(rnd)));
        } else if (op == 2) {
            size_t i = rnd() % live.size();
            delete live[i];
            live.erase(live.begin() + static_cast<long>(i));
        } else {
            d3obj::zsort(9, 0);
            std::vector<d3obj*> order = walk(9);
            // Order is checked right after a sort and not at other steps, because moved objects
            // are allowed to stand out of place until then.
            for (size_t i = 1; i < order.size(); ++i)
                ASSERT_TRUE(d3obj::depth_cmp(order[i - 1]->world, order[i]->world, 0)) << step;
        }
        if (step % 97 == 0) {
            expect_consistent(9);
            expect_consistent(D3OBJ_PICK_LAYER);
            ASSERT_EQ(d3obj::layer_count(9), static_cast<int>(live.size()));
        }
    }
    for (d3obj* o : live) delete o;
    expect_consistent(9);
    expect_consistent(D3OBJ_PICK_LAYER);
}

TEST_F(D3objLayer, DrawOrderCopiesAtMost256)
{
    int list[300];
    // The values run from 1 to 19 and contain no 0, so a 0 read back must come from set_draw_order
    // and not from the list.
    for (int i = 0; i < 300; ++i) list[i] = 1 + i % 19;
    d3obj::set_draw_order(list, 7);
    // With a count of 7 the entry at 7 reads 0 although the list holds 8 there, which is the end
    // mark. A count of 257 is refused as a whole, leaving an empty order, and 256 still fits to
    // the last entry.
    EXPECT_EQ(d3obj::get_draw_order()[6], 7);
    EXPECT_EQ(d3obj::get_draw_order()[7], 0);
    d3obj::set_draw_order(list, 257);
    EXPECT_EQ(d3obj::get_draw_order()[0], 0);
    d3obj::set_draw_order(list, 256);
    EXPECT_EQ(d3obj::get_draw_order()[255], list[255]);
    d3obj::set_draw_order(nullptr, 0);
}

class D3objPick : public D3objRec {
protected:
    void SetUp() override
    {
        D3objRec::SetUp();
        // The screen size is global, so the old one is kept for TearDown. At 640 by 480, pixel
        // (320, 240) lies on the ray through the middle, straight along z.
        w_ = GetScreenWidth(), h_ = GetScreenHeight();
        SetScreenWidth(640);
        SetScreenHeight(480);
        d3obj::set_perspective(1.5707964f, 640.0f / 480.0f, 1.0f, 1000.0f);
        d3obj::look_at(0, 0, -10, 0, 0, 0);
    }
    void TearDown() override
    {
        SetScreenWidth(w_);
        SetScreenHeight(h_);
        D3objRec::TearDown();
    }
    unsigned w_ = 0, h_ = 0;
};

TEST_F(D3objPick, NextFartherHitNonePastTheFarthestAndClearedFlags)
{
    auto pickable = [&](float x, float z) {
        d3obj* o = new d3obj(7, D3OBJ_BOX, nullptr, 1.0f, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                             1, D3F_SHARED | D3F_PICKABLE, 0);
        o->set_matrix(at(x, 0, z));
        return o;
    };
    d3obj* near = pickable(0, 0);
    d3obj* mid = pickable(0, 10);
    d3obj* side = pickable(30, 5);  // off the centre ray
    d3obj* far = pickable(0, 40);
    // The pick list is ordered far to near like a draw layer, and side is in it: being listed
    // depends on the flag and not on lying under the cursor.
    EXPECT_EQ(walk(D3OBJ_PICK_LAYER), (std::vector<d3obj*>{far, mid, side, near}));

    // The third argument is the last hit, and the answer is the next one behind it; null starts
    // with the nearest. Feeding results back in steps through near, mid and far, then ends with
    // null.
    EXPECT_EQ(d3obj::pick(320, 240, nullptr), near);
    EXPECT_EQ(d3obj::pick(320, 240, near), mid);
    EXPECT_EQ(d3obj::pick(320, 240, mid), far);
    EXPECT_EQ(d3obj::pick(320, 240, far), nullptr);
    EXPECT_EQ(d3obj::pick(5, 5, nullptr), nullptr);  // the corner hits nothing
    EXPECT_TRUE(d3obj::pick_hit(320, 240, near));

    // Scale widens the box in model space.
    EXPECT_FALSE(d3obj::pick_hit(320 + 60, 240, near));
    near->set_scale(3.0f);
    EXPECT_TRUE(d3obj::pick_hit(320 + 60, 240, near));

    // Still linked, but no longer pickable.
    mid->clear_flags(D3F_PICKABLE);
    EXPECT_EQ(d3obj::pick(320, 240, near), far);
    EXPECT_FALSE(d3obj::pick_hit(320, 240, mid));

    // A flattened object (scale 0) is never hit rather than hit by a ray of no meaning.
    far->set_scale(0.0f);
    EXPECT_FALSE(d3obj::pick_hit(320, 240, far));
    // A matrix of zeros with just _44 set squeezes everything into one point and has no inverse,
    // so the ray cannot be taken into model space. The scale goes back to 1 first, leaving the
    // matrix as the sole reason for the miss.
    Matrix flat;
    flat.Zero();
    flat._44 = 1;
    far->set_scale(1.0f);
    far->set_matrix(flat);
    EXPECT_FALSE(d3obj::pick_hit(320, 240, far));
    for (d3obj* o : {near, mid, side, far}) delete o;
    expect_consistent(D3OBJ_PICK_LAYER);
}

TEST(D3dxProbe, BoxBoundProbe)
{
    const D3DXVECTOR3 lo{-1, -1, -1}, hi{1, 1, 1};
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Faces belong to the box, so a ray at height 1 hits and one at 1.01 misses. In the slanted
    // row, x is inside while the ray has gone 4 to 6 steps, but z then runs from -4.2 to -3.8,
    // outside the box, so it misses.
    struct Case {
        D3DXVECTOR3 pos, dir;
        BOOL hit;
    } cases[] = {
        {{0, 0, -5}, {0, 0, 1}, TRUE},     // straight in
        {{0, 0, -5}, {0, 0, -1}, FALSE},   // pointing away
        {{0, 0, 0}, {1, 0, 0}, TRUE},      // from inside
        {{0, 0, 0}, {0, 0, 0}, TRUE},      // no direction, inside
        {{0, 5, 0}, {0, 0, 0}, FALSE},     // no direction, outside
        {{0, 1, -5}, {0, 0, 1}, TRUE},     // grazing the top face
        {{0, 1.01f, -5}, {0, 0, 1}, FALSE},
        {{-5, -5, -5}, {1, 1, 1}, TRUE},   // through the corner diagonal
        {{-5, 0, -5}, {1, 0, 0.2f}, FALSE},
        {{0, 0, -5}, {0, 0, nan}, FALSE},
        {{0, 0, -inf}, {0, 0, 1}, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(D3DXBoxBoundProbe(&lo, &hi, &c.pos, &c.dir), c.hit)
            << c.pos.x << "," << c.pos.y << "," << c.pos.z << " dir " << c.dir.x << "," << c.dir.y << "," << c.dir.z;
    // A missing corner counts as no hit instead of being read.
    EXPECT_EQ(D3DXBoxBoundProbe(nullptr, &hi, &lo, &hi), FALSE);
}
