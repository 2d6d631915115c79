// Unit actions of model objects on the recording device: how names start actions, how a step
// moves them on, and that bombs belong to the unit.
#include <gtest/gtest.h>

#include <string>

#include "tests/view3d/d3obj_fixture.h"
#include "tools/omo/omo_writer.h"
#include "view3d/d3obj.h"

// Fixture that builds model units from a file written on the spot, so a test can choose which
// motion name the model knows.
class D3objAction : public D3objRec {
protected:
    // Rewrites unit.omo on each call with a bar whose first motion is named as asked. The caller
    // owns the unit and must delete it.
    d3obj* unit(int model_class, bool variant1, const char* motion = "run")
    {
        const std::string path = dir_.file("unit.omo");
        OmoDesc d = OmoMakeSkinnedBar(1.0f);
        d.motions[0].name = motion;
        EXPECT_TRUE(OmoWriteFile(path.c_str(), d));
        auto* o = new d3obj(7, D3OBJ_OMO, path.c_str(), 1.0f, 0, nullptr, nullptr, nullptr, 0, 2, 0, 0, 0, 1, 1, 1, 1,
                            1, 1, 0, model_class);
        // The variant is bit 0 of the mount flags; set_motion has to be called after this to see
        // it.
        if (variant1) o->ext->mount_flags |= 1;
        o->set_matrix(at(0, 0, 0));
        return o;
    }
    // Stands in for a bomb. It lives on layer 12, apart from the unit on layer 7, so
    // layer_count(12) counts bombs alone.
    static d3obj* effect_obj()
    {
        auto* e = new d3obj(12, D3OBJ_EFF, nullptr, 1, 0, nullptr, nullptr, nullptr, 0, 1, 1, 0, -1, 0, 1, 1, 1, 1, 1,
                            0, 0);
        e->set_matrix(at(0, 0, 0));
        return e;
    }
};

TEST_F(D3objAction, NamesStartTheirActionsByClass)
{
    struct Case {
        int model_class;
        bool variant1;
        const char* name;
        int code;  // -9: unchanged
    } cases[] = {
        {4, false, "bomb", 9},   {4, false, "BOMB", 9},    {5, false, "bomb", 11},  {1, true, "bomb", 1},
        {1, false, "bomb", -9},  {2, true, "bomb", 1},     {3, false, "Bomb", 5},   {4, false, "bomb2", 13},
        {1, false, "bomb2", 15}, {2, false, "bomb2", -9},  {2, false, "bomb3", 17}, {2, false, "bomb4", 19},
        {1, false, "shot", 5},   {1, false, "DAMAGE", 7},  {1, false, "lbomb", -9}, {4, true, "rbomb", 0},
        {1, false, "run", 0},    {1, false, nullptr, -1},
    };
    for (const Case& c : cases) {
        d3obj* o = unit(c.model_class, c.variant1);
        // 42 is none of the expected codes, so a name that starts nothing is told apart from one
        // that sets a code.
        o->ext->action_code = 42;
        o->set_motion(c.name, 0, 0.0f, -1);
        const std::string at = std::to_string(c.model_class) + " " + (c.name ? c.name : "(none)");
        EXPECT_EQ(o->ext->action_code, c.code == -9 ? 42 : c.code) << at;
        const char* playing = d3obj::motion_name(o);
        // The model's only motion is "run", so just that row can check what is playing.
        if (c.name && !std::string(c.name).compare("run")) {
            ASSERT_NE(playing, nullptr);
            EXPECT_STRCASEEQ(playing, "run");
        }
        delete o;
    }
}

TEST_F(D3objAction, BombsBelongToTheUnit)
{
    d3obj* o = unit(1, false);
    o->ext->bombs[3] = effect_obj();
    o->ext->bombs[9] = effect_obj();
    EXPECT_EQ(d3obj::layer_count(12), 2);
    o->set_motion("shot", 0, 0.0f, -1);
    // The layer count shows that the bombs were destroyed, not merely dropped from their slots.
    EXPECT_EQ(d3obj::layer_count(12), 0);
    EXPECT_EQ(o->ext->bombs[3], nullptr);
    o->ext->bombs[0] = effect_obj();
    delete o;
    EXPECT_EQ(d3obj::layer_count(12), 0);
}

TEST_F(D3objAction, StepsMoveActionsOnAndEndThem)
{
    // A ground unit's bomb run with no bomb points ends on its first step.
    d3obj* o = unit(2, true, "break1");
    o->set_motion("bomb", 0, 0.0f, -1);
    ASSERT_EQ(o->ext->action_code, 1);
    d3obj::run_action(o, 0);
    EXPECT_EQ(o->ext->action_code, -1);
    // A breaking motion starts sinking at a draw; only a normal draw steps it on.
    o->set_motion("break1", 0, 0.0f, -1);
    d3obj::draw(o, D3F_SPECIAL);
    EXPECT_EQ(o->ext->action_code, 3);
    // The first special draw took the action to 3; this repeat must leave it there.
    d3obj::draw(o, D3F_SPECIAL);
    EXPECT_EQ(o->ext->action_code, 3);
    d3obj::draw(o, 0);
    EXPECT_EQ(o->ext->action_code, 4);
    // Gunfire with one gun point keeps running while its flash plays.
    o->set_motion("shot", 0, 0.0f, -1);
    // A nonzero point in this slot gives the gunfire somewhere to flash, so the step goes from 5
    // to 6 instead of ending.
    o->ext->mount_b[4].Set(1, 0, 0);
    d3obj::run_action(o, 0);
    EXPECT_EQ(o->ext->action_code, 6);
    delete o;
}

TEST_F(D3objAction, FallingBombsInPlayFollowTheCount)
{
    // A count of 3 moves three bombs, 50 is limited by the ten slots, and -1 means no limit.
    for (int count : {3, 50, -1}) {
        d3obj* o = unit(1, false);
        o->set_motion("bomb3", 0, 0.0f, count);
        for (int i = 0; i < 10; ++i) {
            o->ext->bombs[i] = effect_obj();
            o->ext->times[i] = -1.0f;  // all released a second ago
        }
        // Enters the falling step directly, since starting "bomb3" leaves the code at 17.
        o->ext->action_code = 16;
        d3obj::run_action(o, 0);
        int moved = 0;
        // The bombs start at height 0, so a negative y shows which ones the step moved.
        for (d3obj* b : o->ext->bombs)
            if (b && b->world._42 < 0.0f) ++moved;
        EXPECT_EQ(moved, count == -1 ? 10 : count > 10 ? 10 : count) << count;
        EXPECT_EQ(o->ext->action_code, 16);
        delete o;
    }
}
