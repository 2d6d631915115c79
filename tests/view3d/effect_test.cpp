// Effect kinds, their shared instances and the drawing routines, on the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "engine/cani.h"
#include "platform/d3d8.h"
#include "tests/view3d/d3obj_fixture.h"
#include "view3d/d3obj.h"
#include "view3d/effect.h"
#include "view3d/weatherfx.h"

namespace {
const Vector4 kNone{0, 0, 0, 0};

std::set<int> loaded()
{
    std::set<int> out;
    for (int k = 0; k < EFFECT_KINDS; ++k)
        if (effect_get(k)) out.insert(k);
    return out;
}
}  // namespace

class Effect : public D3objRec {
protected:
    void SetUp() override
    {
        D3objRec::SetUp();
        host_ = plain(7, at(0, 0, 0));
    }
    void TearDown() override
    {
        delete host_;
        D3objRec::TearDown();
    }
    size_t mark() const { return rd_->calls.size(); }
    size_t draws(size_t from) const { return calls_from(from, "DrawPrimitiveUP(").size(); }
    // Draws the kind prepared to run from 0 for one second and says how many quads reached the device.
    size_t pieces(int kind, float t, int* result = nullptr)
    {
        effect_prepare(0.0f, 1.0f, kind);
        size_t m = mark();
        int r = effect_draw(t, host_, kind, kNone);
        effect_draw_end();
        if (result) *result = r;
        return draws(m);
    }
    d3obj* host_ = nullptr;
};

TEST_F(Effect, FrameCurveSelectsTheSlotAndHidesWhenRun)
{
    ObjLog log;
    host_->set_matrix(at(3, 4, 5));
    host_->set_scale(2.0f);
    struct Case {
        float t;
        int slot, result;
        size_t drawn;
    } cases[] = {{0.53f, 8, 0, 1}, {0.5f, 7, 0, 1}, {0.0f, 0, 0, 1}, {1.5f, -1, 1, 0}, {-0.2f, -1, -1, 0}};
    for (const Case& c : cases) {
        int r = 99;
        EXPECT_EQ(pieces(1, c.t, &r), c.drawn) << c.t;
        effect_inst* inst = effect_get(1);
        ASSERT_NE(inst, nullptr);
        EXPECT_EQ(inst->sprite->tex_no, c.slot) << c.t;
        EXPECT_EQ(r, c.result) << c.t;
        EXPECT_FLOAT_EQ(inst->sprite->get_scale(), 25.0f);  // scale put back after the draw
        EXPECT_EQ(std::memcmp(&inst->sprite->world, &host_->world, sizeof(Matrix)), 0);
    }
    // The frames are the sixteen files of the pattern, all in the sample data.
    effect_inst* inst = effect_get(1);
    for (int i = 0; i < 16; ++i) EXPECT_NE(inst->sprite->get_texture(i), nullptr) << i;
    EXPECT_FALSE(log.has("not found"));
    EXPECT_EQ(inst->sprite->tex_count, 16);
    EXPECT_EQ(inst->sprite->blend, 2);
    EXPECT_EQ(inst->sprite->flags & D3F_FOG_OFF, uint32_t(D3F_FOG_OFF));
    EXPECT_EQ(inst->sprite->flags & D3F_BILLBOARD, uint32_t(D3F_BILLBOARD));
    EXPECT_EQ(inst->sprite->billboard, 0);
}

TEST_F(Effect, LoadingFollowsChainsAndPreloadStopsAtTheEndValue)
{
    struct Case {
        int kind;
        std::set<int> want;
    } cases[] = {{3, {3, 21}}, {6, {6, 30}}, {10, {10, 2}}, {4, {4, 20}},  {14, {14, 20}},
                 {28, {28, 20}}, {15, {15}},  {20, {20}},   {13, {13, 5}}, {24, {24, 2}}};
    for (const Case& c : cases) {
        effect_free_all();
        effect_load(c.kind);
        EXPECT_EQ(loaded(), c.want) << c.kind;
    }
    effect_free_all();
    EXPECT_TRUE(loaded().empty());
    const int list[] = {2, 3, 31, 9};
    effect_preload(list);
    EXPECT_EQ(loaded(), (std::set<int>{2, 3, 21}));
    effect_preload(nullptr);
    // The timing kind has a curve and nothing to draw: linear 1 to 25 over one unit.
    effect_load(20);
    effect_inst* timing = effect_get(20);
    EXPECT_EQ(timing->sprite, nullptr);
    EXPECT_EQ(timing->callback, nullptr);
    ASSERT_NE(timing->curve, nullptr);
    EXPECT_EQ(timing->curve->GetKeyCount(), 25);
    effect_prepare(2.0f, 4.0f, 20);
    EXPECT_FLOAT_EQ(timing->curve->Evaluate(4.0f, nullptr, nullptr), 13.0f);
    EXPECT_EQ(effect_draw(4.0f, host_, 20, kNone), 0);
    effect_draw_end();
}

TEST_F(Effect, KindsOutsideTheTableAreRefusedWithOneLine)
{
    ObjLog log;
    EXPECT_EQ(effect_draw(0.0f, host_, 0, kNone), -1);
    EXPECT_EQ(effect_draw(0.0f, host_, 7, kNone), -1);  // not loaded
    for (int bad : {31, -1}) {
        log.clear();
        effect_load(bad);
        effect_prepare(0, 1, bad);
        EXPECT_EQ(effect_draw(0.0f, host_, bad, kNone), -1);
        EXPECT_EQ(effect_get(bad), nullptr);
        const std::string line = "!effect_load " + std::to_string(bad) + "!\n";
        const std::string text = log.Text();
        size_t n = 0;
        for (size_t p = text.find(line); p != std::string::npos; p = text.find(line, p + 1)) ++n;
        EXPECT_EQ(n, 4u) << bad;  // one line for each refused call
    }
    EXPECT_TRUE(loaded().empty());
}

TEST_F(Effect, DepthWritesStayOffUntilTheEndOfAChainedDraw)
{
    for (uint32_t before : {1u, 0u}) {
        dev_->SetRenderState(D3DRS_ZWRITEENABLE, before);
        effect_prepare(0.0f, 1.0f, 6);
        effect_draw(0.3f, host_, 6, kNone);  // draws kind 30 from inside
        EXPECT_EQ(dev_->GetRenderState(D3DRS_ZWRITEENABLE), 0u);
        effect_draw(0.4f, host_, 6, kNone);
        EXPECT_EQ(dev_->GetRenderState(D3DRS_ZWRITEENABLE), 0u);
        effect_draw_end();
        EXPECT_EQ(dev_->GetRenderState(D3DRS_ZWRITEENABLE), before);
    }
}

TEST_F(Effect, CrossFlashBlinksOnEverySecondStep)
{
    // Kind 30: 32 steps of one second, values 1, 2, 1, 2 ...; only slot 0 exists; two planes.
    for (int step = 0; step < 6; ++step)
        EXPECT_EQ(pieces(30, (float(step) + 0.5f) / 32.0f), step % 2 ? 0u : 2u) << step;
}

TEST_F(Effect, GunDrawsItsChainWithTheHostScaledAndRestored)
{
    host_->set_matrix(at(0, 0, 10));
    host_->set_scale(2.0f);
    // Kind 26 (size 3) draws kind 30 with the host at scale 6: the cross plane stands 6 out along z.
    EXPECT_EQ(pieces(26, 0.01f), 3u);
    EXPECT_FLOAT_EQ(host_->get_scale(), 2.0f);
    EXPECT_FLOAT_EQ(effect_get(30)->sprite->world._43, 16.0f);
    EXPECT_FLOAT_EQ(effect_get(30)->sprite->get_scale(), 1.0f);
    EXPECT_FLOAT_EQ(effect_get(26)->sprite->get_scale(), 3.0f);
    // The flash stands upright: the quad's y axis turned onto z.
    const Matrix& m = effect_get(26)->sprite->world;
    EXPECT_NEAR(m._22, 0.0f, 1e-6);
    EXPECT_NEAR(std::fabs(m._23), 1.0f, 1e-6);
    // Kind 15 has no chain: only its own flash.
    EXPECT_EQ(pieces(15, 0.01f), 1u);
    EXPECT_EQ(effect_get(30)->sprite->world._43, 16.0f);
}

TEST_F(Effect, TrioSwingsByTheHostSideAndLagsItsPieces)
{
    // Kind 4 at 0.5 s: the timing curve gives u = 12, the frame curve 8: all three pieces drawn.
    for (float z : {5.0f, -5.0f}) {
        host_->set_matrix(at(0, 0, z));
        EXPECT_EQ(pieces(4, 0.5f), 3u) << z;
        d3obj* s = effect_get(4)->sprite;
        const float sign = z < 0 ? -1.0f : 1.0f;
        EXPECT_FLOAT_EQ(s->world._42, 2.0f);
        EXPECT_NEAR(s->world._43 - z, sign * std::sin(120.0f * 3.14159265f / 180.0f), 1e-5);
        EXPECT_EQ(s->tex_no, 8 - 6 - 1);  // on a key the curve still shows the step before: 8
        ColorF c;
        s->get_color(&c);
        EXPECT_FLOAT_EQ(c.a, 1.0f);
        EXPECT_FLOAT_EQ(s->get_scale(), 1.0f);
    }
    // Before the timing curve starts nothing is drawn.
    effect_prepare(1.0f, 1.0f, 4);
    size_t m = mark();
    EXPECT_EQ(effect_draw(0.5f, host_, 4, kNone), 0);
    effect_draw_end();
    EXPECT_EQ(draws(m), 0u);
    // Kind 25 has one frame: the lagging pieces get negative frames.
    EXPECT_EQ(pieces(25, 0.5f), 1u);
    // A kind with no chain drawn by a chained routine returns 0 and draws nothing.
    effect_load(4);
    effect_inst* inst = effect_get(4);
    const int chain = inst->chain;
    inst->chain = 0;
    m = mark();
    EXPECT_EQ(effect_cb_trio(inst, 0.5f, host_, &kNone), 0);
    EXPECT_EQ(draws(m), 0u);
    inst->chain = chain;
}

TEST_F(Effect, BubblesShowOnlyUnderTheSurface)
{
    // At 0: group 0 has u = 0, the later groups have not started.
    for (float y : {10.0f, 0.0f}) {
        host_->set_matrix(at(0, y, 0));
        effect_load(14);
        size_t want = 0;
        for (int k = 0; k < 10; ++k)
            if (y + 12.0f * effect_jitter[2][k] <= 0.0f) ++want;
        EXPECT_EQ(pieces(14, 0.0f), want) << y;
    }
    for (const auto& table : effect_jitter)
        for (float v : table) {
            EXPECT_GE(v, -1.0f);
            EXPECT_LT(v, 1.0f);
        }
    // Kind 22 does not rise and has no height test: five groups of five, two of them started.
    host_->set_matrix(at(0, 10, 0));
    EXPECT_EQ(pieces(22, 0.3f), 10u);
}

TEST_F(Effect, StarRestoresTheHostMatrix)
{
    host_->set_matrix(at(1, 2, 3));
    const Matrix before = host_->world;
    int r = 0;
    // Pieces lag 0.1 s: at 0.55 the first six have started.
    EXPECT_EQ(pieces(24, 0.55f, &r), 6u);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(std::memcmp(&before, &host_->world, sizeof(Matrix)), 0);
    EXPECT_EQ(pieces(13, 0.85f), 9u);
    EXPECT_EQ(std::memcmp(&before, &host_->world, sizeof(Matrix)), 0);
    // The last piece (straight up for i = 0 ... here row 8) lies 0.9 × size out from the host.
    const Matrix& m = effect_get(13)->sprite->world;
    const float d = 9.0f * 15.0f * 0.1f;
    EXPECT_NEAR(std::sqrt((m._41 - 1) * (m._41 - 1) + (m._42 - 2) * (m._42 - 2) + (m._43 - 3) * (m._43 - 3)), d, 1e-4);
}

TEST_F(Effect, TrailsRisingAndPausedClock)
{
    // Kind 28 draws its five pieces ahead in time unless the 3D clock is paused.
    EXPECT_EQ(pieces(28, 0.1f), 5u);
    d3obj::pause(2);
    EXPECT_EQ(pieces(28, 0.1f), 0u);
    EXPECT_EQ(pieces(9, 0.1f), 2u);  // the other trail still draws: pieces at 0.1 and 0.0
    d3obj::pause(0);
    // Smoke columns: pieces lag 0.05 (kind 23) or 0.1 (kind 12) of the timing scale.
    EXPECT_EQ(pieces(23, 0.32f), 7u);
    EXPECT_EQ(pieces(12, 0.32f), 4u);
    d3obj* s = effect_get(23)->sprite;
    ColorF c;
    s->get_color(&c);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    EXPECT_FLOAT_EQ(s->get_scale(), 20.0f);
}

TEST_F(Effect, WakesFollowTheModelClass)
{
    struct Case {
        int model_class;
        uint32_t flags;
        int kind;
    } cases[] = {{1, D3F_WAKE, 8}, {5, D3F_WAKE, 7}, {1, 0, 0}, {4, D3F_WAKE, 0}};
    for (const Case& c : cases) {
        effect_free_all();
        auto* ship = new d3obj(7, D3OBJ_PLANE, nullptr, 1.0f, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                               1, D3F_SHARED | c.flags, c.model_class);
        ship->set_matrix(at(0, 0, 0));
        dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        dev_->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        size_t m = mark();
        d3obj::draw_wake(ship);
        const std::set<int> want = c.kind ? std::set<int>{c.kind, 20} : std::set<int>{};
        EXPECT_EQ(loaded(), want) << c.model_class;
        EXPECT_EQ(draws(m), c.kind ? 11u : 0u) << c.model_class;
        EXPECT_EQ(dev_->GetRenderState(D3DRS_ALPHABLENDENABLE), 1u);
        EXPECT_EQ(dev_->GetRenderState(D3DRS_ZWRITEENABLE), 1u);
        if (c.kind) {
            ColorF col;
            effect_get(c.kind)->sprite->get_color(&col);
            EXPECT_FLOAT_EQ(col.a, 1.0f);
            EXPECT_FLOAT_EQ(effect_get(c.kind)->sprite->world._42, 5.0f);  // trail pieces at height 5
        }
        delete ship;
    }
}

// Effects and weather drawn by OpenGL with the sample frames: regions of the picture.
class EffectFrame : public D3objGl {
protected:
    void SetUp() override
    {
        D3objGl::SetUp();
        d3obj::set_perspective(0.9f, float(kW) / float(kH), 1.0f, 5000.0f);
        d3obj::look_at(0, 0, -60, 0, 0, 0);
        host_ = new d3obj(0, D3OBJ_PLANE, nullptr, 1.0f, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
                          D3F_SHARED, 0);
        host_->set_matrix(at(0, 0, 0));
    }
    void TearDown() override
    {
        delete host_;
        D3objGl::TearDown();
    }
    static double brightness(const std::vector<uint32_t>& px, int x0, int y0, int x1, int y1)
    {
        double s = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint32_t c = At(px, x, y);
                s += ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255);
            }
        return s / (3.0 * (x1 - x0) * (y1 - y0));
    }
    d3obj* host_ = nullptr;
};

TEST_F(EffectFrame, ExplosionGlowsAtItsHostAndFades)
{
    const int cx = kW / 2, cy = kH / 2;
    double centre[2], corner[2];
    const float times[2] = {0.1f, 0.9f};
    host_->set_flags(D3F_NO_CULL);  // both faces, whichever way the billboard turns
    for (int k = 0; k < 2; ++k) {
        Begin(0xFF000000u);
        effect_prepare(0.0f, 1.0f, 1);
        effect_draw(times[k], host_, 1, Vector4{0, 0, 0, 0});
        effect_draw_end();
        const std::vector<uint32_t> px = End();
        centre[k] = brightness(px, cx - 4, cy - 4, cx + 4, cy + 4);
        corner[k] = brightness(px, 0, 0, 16, 16);
    }
    EXPECT_GT(centre[0], 60.0);  // an early frame: a bright core
    EXPECT_LT(corner[0], 5.0);
    EXPECT_LT(centre[1], centre[0] * 0.5);  // a late frame has burnt down
}

TEST_F(EffectFrame, HeavyRainShowsThinBrightStreaks)
{
    weatherfx_init();
    d3obj::put_mode(2);
    d3obj::look_at(0, 200, -300, 0, 200, 0);
    d3obj* rain = new d3obj(10, D3OBJ_WEAT, nullptr, 250, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                            1, 0, 0);
    rain->set_user_kind(3);
    rain->set_matrix(at(0, 0, 0));
    for (int type : {3, 0}) {
        rain->set_user_kind(type);
        Begin(0xFF000000u);
        d3obj::draw(rain, 0);
        const std::vector<uint32_t> px = End();
        int bright = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (((At(px, x, y) >> 8) & 255) > 40) ++bright;
        const double fraction = double(bright) / (kW * kH);
        if (type == 3) {
            EXPECT_GT(fraction, 0.01);  // many streaks
            EXPECT_LT(fraction, 0.6);   // but thin: most of the view stays dark
        } else {
            EXPECT_EQ(bright, 0);
        }
    }
    delete rain;
    d3obj::put_mode(0);
    weatherfx_uninit();
}
