/*
 * Checks the values, side and segment that CAni::Evaluate reports for key curves. Each case builds
 * its curves through make(), sets a time scale where it matters and evaluates times inside, before
 * and after the keys. The curves here are mostly straight lines whose value equals the time, so an
 * expected number can be read off directly. Devices come from RecEngine, and the fixture releases
 * the curves it collected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/cani.h"
#include "res_fixture.h"

namespace {

class Ani : public RecEngine {
protected:
    void SetUp() override
    {
        RecEngine::SetUp();
        c3d = dev_;
    }
    void TearDown() override
    {
        // The curves are released while the device they were created from still exists;
        // RecEngine::TearDown drops that device next.
        for (CAni* a : made) a->Release();
        RecEngine::TearDown();
    }
    // Borrowed from dev_, which RecEngine releases, so it must not be released here.
    C3D* c3d = nullptr;
    // The fixture keeps the reference to the new curve in made, so a test must not release what it
    // gets.
    CAni* make(std::vector<AniKey> keys, int pre, int post)
    {
        CAni* a = CreateAnimation(c3d, keys.data(), int32_t(keys.size()), pre, post);
        made.push_back(a);
        return a;
    }
    static AniKey key(float v, float t, int shape) { return AniKey{v, t, shape, {0, 0, 0, 0, 0, 0}}; }
    std::vector<CAni*> made;
};

TEST_F(Ani, LinearCurveInsideAndAtTheEnd)
{
    CAni* a = make({key(0, 0, ANI_LINEAR), key(10, 10, ANI_LINEAR)}, ANI_RESET, ANI_CONSTANT);
    a->SetTimeScale(1);
    // Both start at 7, a value no expectation uses, so a call that left them unwritten would fail.
    int32_t side = 7, seg = 7;
    EXPECT_FLOAT_EQ(a->Evaluate(5, &side, &seg), 5.0f);
    EXPECT_EQ(side, 0);
    EXPECT_EQ(seg, 0);
    EXPECT_FLOAT_EQ(a->Evaluate(10, &side, &seg), 10.0f);
    EXPECT_EQ(side, 1);
    a->SetTimeScale(10);
    EXPECT_FLOAT_EQ(a->Evaluate(100, &side, nullptr), 10.0f);
    EXPECT_EQ(side, 0);  // local time equal to the scale is not past the end
    EXPECT_FLOAT_EQ(a->Evaluate(200, &side, nullptr), 10.0f);
    EXPECT_EQ(side, 1);
}

TEST_F(Ani, BehavioursBeforeAndAfter)
{
    // The curve runs from 0 to 10 with value equal to time. Repeating turns 12.5 into 2.5 and -2.5
    // into 7.5; the offset form adds the curve's rise per cycle, giving 2.5 + 10 = 12.5 and 7.5 -
    // 10 = -2.5. Mirroring at -2.5 gives 10 - 7.5 = 2.5. Side stays 0 for the cyclic modes, even
    // outside the keys.
    struct Case {
        int pre, post;
        float time, want;
        int side;
    } cases[] = {
        {ANI_RESET, ANI_RESET, -3, 0, -1},
        {ANI_CONSTANT, ANI_CONSTANT, -3, 0, -1},
        {ANI_REPEAT, ANI_REPEAT, -2.5f, 7.5f, 0},   // local -2.5 evaluates 7.5
        {ANI_REPEAT, ANI_REPEAT, 12.5f, 2.5f, 0},
        {ANI_OSCILLATE, ANI_OSCILLATE, -2.5f, 2.5f, 0},  // one cycle back: mirrored
        {ANI_OSCILLATE, ANI_OSCILLATE, 22.5f, 2.5f, 0},  // two cycles: not mirrored
        {ANI_OFFSET_REPEAT, ANI_OFFSET_REPEAT, 12.5f, 12.5f, 0},
        {ANI_OFFSET_REPEAT, ANI_OFFSET_REPEAT, -2.5f, -2.5f, 0},
        {ANI_LINEAR_EXT, ANI_LINEAR_EXT, 20, 10, 1},  // linear spans have no tangent
        {ANI_CONSTANT, ANI_RESET, 11, 0, 1},
    };
    for (const auto& c : cases) {
        CAni* a = make({key(0, 0, ANI_LINEAR), key(10, 10, ANI_LINEAR)}, c.pre, c.post);
        a->SetTimeScale(1);
        int32_t side = 9;
        EXPECT_NEAR(a->Evaluate(c.time, &side, nullptr), c.want, 1e-5f) << c.pre << " " << c.time;
        EXPECT_EQ(side, c.side) << c.pre << " " << c.time;
    }
}

TEST_F(Ani, LinearExtrapolationFollowsTheTcbEndTangents)
{
    // TCB keys with zero parameters: the end tangents are the span's difference.
    CAni* a = make({key(0, 0, ANI_TCB), key(10, 10, ANI_TCB)}, ANI_LINEAR_EXT, ANI_LINEAR_EXT);
    a->SetTimeScale(1);
    // The end slope is 10 / 10 = 1, so ten units past the last key give 10 + 10 = 20. The same
    // mode over linear keys holds 10 in the table above.
    EXPECT_NEAR(a->Evaluate(20, nullptr, nullptr), 20.0f, 1e-4f);
    EXPECT_NEAR(a->Evaluate(-5, nullptr, nullptr), -5.0f, 1e-4f);
    EXPECT_NEAR(a->Evaluate(5, nullptr, nullptr), 5.0f, 1e-4f);  // Hermite with tangents d is a line
}

TEST_F(Ani, SegmentsStepsAndGaps)
{
    // A span takes its shape from the key that ends it: the STEP key at time 4 makes the span 2 to
    // 4 hold 1, and the LINEAR key at 6 makes time 5 give (5 + 9) / 2 = 7.
    CAni* a = make({key(1, 2, ANI_LINEAR), key(5, 4, ANI_STEP), key(9, 6, ANI_LINEAR)}, ANI_RESET, ANI_CONSTANT);
    a->SetTimeScale(1);
    int32_t seg = 0;
    EXPECT_EQ(a->Evaluate(1, nullptr, &seg), 0.0f);  // before the first key but not before the curve
    EXPECT_EQ(seg, -1);
    EXPECT_FLOAT_EQ(a->Evaluate(2, nullptr, &seg), 1.0f);
    EXPECT_EQ(seg, 0);
    EXPECT_FLOAT_EQ(a->Evaluate(3.9f, nullptr, nullptr), 1.0f);  // stepped span
    EXPECT_FLOAT_EQ(a->Evaluate(4, nullptr, &seg), 1.0f);        // up to and including its end
    EXPECT_EQ(seg, 0);
    EXPECT_FLOAT_EQ(a->Evaluate(5, nullptr, &seg), 7.0f);
    EXPECT_EQ(seg, 1);
}

TEST_F(Ani, ScaleNeverSetBecomesOneAndSingleKeyIsConstant)
{
    CAni* a = make({key(0, 0, ANI_LINEAR), key(4, 4, ANI_LINEAR)}, ANI_RESET, ANI_CONSTANT);
    EXPECT_EQ(a->GetTimeScale(), 0.0f);
    // This first evaluation is what turns the unset scale of 0 into 1.
    EXPECT_FLOAT_EQ(a->Evaluate(2, nullptr, nullptr), 2.0f);
    EXPECT_EQ(a->GetTimeScale(), 1.0f);
    a->SetTimeScale(0);
    EXPECT_EQ(a->GetTimeScale(), 4.0f);  // 0 means the last key's time

    CAni* one = make({key(3, 1, ANI_LINEAR)}, ANI_RESET, ANI_RESET);
    int32_t side = 5;
    // With two keys ANI_RESET gives side -1 before the curve; a single key ignores the mode and
    // keeps side 0.
    EXPECT_EQ(one->Evaluate(-100, &side, nullptr), 3.0f);
    EXPECT_EQ(side, 0);
}

TEST_F(Ani, KeysAtEqualTimesGiveFiniteValues)
{
    // Both spans have zero length, so dividing by a span's length would give infinity or NaN. The
    // result must be finite; its value is left open.
    CAni* a = make({key(1, 2, ANI_TCB), key(5, 2, ANI_TCB), key(9, 2, ANI_LINEAR)}, ANI_REPEAT, ANI_LINEAR_EXT);
    a->SetTimeScale(1);
    for (float t : {-1.0f, 0.0f, 2.0f, 3.0f})
        EXPECT_TRUE(std::isfinite(a->Evaluate(t, nullptr, nullptr))) << t;
}

TEST_F(Ani, BezierSpanMeetsItsEndsAndHandles)
{
    // Handles are offsets from their key, time first and value second: (-1, 0) at time 3, value 10
    // lands on (2, 10). The control times 0, 1, 2, 3 are evenly spaced, so time 1.5 is the middle
    // of the span, where the value is (0 + 0 + 30 + 10) / 8 = 5.
    AniKey k0 = key(0, 0, ANI_BEZIER), k1 = key(10, 3, ANI_BEZIER);
    k0.p[2] = 1; k0.p[3] = 0;   // outgoing handle (1, 0)
    k1.p[0] = -1; k1.p[1] = 0;  // incoming handle (2, 10)
    CAni* a = make({k0, k1}, ANI_RESET, ANI_CONSTANT);
    a->SetTimeScale(1);
    EXPECT_NEAR(a->Evaluate(0, nullptr, nullptr), 0.0f, 1e-3f);
    EXPECT_NEAR(a->Evaluate(1.5f, nullptr, nullptr), 5.0f, 1e-2f);  // symmetric handles
    EXPECT_NEAR(a->Evaluate(2.999f, nullptr, nullptr), 10.0f, 1e-2f);
}

}  // namespace
