// Weather objects on the recording device: the fall curve, the map's puffs by weather code,
// the battle's precipitation grid and cloud layers, and the object's matrix kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/cani.h"
#include "tests/view3d/d3obj_fixture.h"
#include "view3d/d3obj.h"
#include "view3d/effect.h"
#include "view3d/weatherfx.h"

class WeatherFx : public D3objRec {
protected:
    void SetUp() override
    {
        D3objRec::SetUp();
        weatherfx_uninit();  // a mode left by an earlier test may hold the curve
    }
    void TearDown() override
    {
        d3obj::put_mode(0);
        weatherfx_uninit();
        delete o_;
        D3objRec::TearDown();
    }
    d3obj* weather(float x, float y, float z, float scale, int user_kind)
    {
        o_ = new d3obj(10, D3OBJ_WEAT, nullptr, scale, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1,
                       0, 0);
        o_->set_user_kind(user_kind);
        o_->set_matrix(at(x, y, z));
        return o_;
    }
    // Quads or lines drawn by one weather draw; the object's matrix must come back unchanged.
    size_t draws(float t)
    {
        const Matrix before = o_->world;
        const size_t m = rd_->calls.size();
        weatherfx_draw(o_, t);
        EXPECT_EQ(std::memcmp(&before, &o_->world, sizeof(Matrix)), 0);
        return calls_from(m, "DrawPrimitiveUP(").size();
    }
    d3obj* o_ = nullptr;
};

TEST_F(WeatherFx, FallCurveIsMadeByTheFirstDraw)
{
    ASSERT_EQ(weatherfx_fall_curve(), nullptr);
    weather(0, 0, 0, 1, 10);
    draws(0.0f);  // kind 10 draws nothing but starts the weather
    ASSERT_NE(weatherfx_fall_curve(), nullptr);
    EXPECT_NE(effect_get(16), nullptr);
    EXPECT_NE(effect_get(17), nullptr);
    struct Case {
        float x, w;
    } cases[] = {{0.0f, 1.0f}, {0.25f, 0.5f}, {0.5f, 0.0f}, {0.75f, -0.5f}, {3.25f, 0.5f}, {-0.25f, -0.5f}};
    for (const Case& c : cases) EXPECT_NEAR(weatherfx_fall(c.x), c.w, 1e-4) << c.x;
    for (float p : weatherfx_phase) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LT(p, 1.0f);
    }
}

TEST_F(WeatherFx, MapCellsDrawPuffsByWeatherCode)
{
    weatherfx_init();
    d3obj::put_mode(1);
    d3obj::look_at(0, 0.5f, -2, 0, 0, 0);  // puffs fade out a few units from the camera
    weather(0, 0, 0, 1, 0);
    struct Case {
        int code;
        size_t quads;
    } cases[] = {{0, 0}, {4, 0}, {8, 0}, {7, 8}, {1, 8}, {6, 8}, {9, 0}};
    for (const Case& c : cases) {
        uint16_t cell = static_cast<uint16_t>(c.code << 3 | 5);  // the other bits are not the weather
        o_->set_user(&cell);
        EXPECT_EQ(draws(12.0f), c.quads) << c.code;
    }
}

TEST_F(WeatherFx, PrecipitationAboveTheSeaAndBubblesBelow)
{
    weatherfx_init();
    d3obj::put_mode(2);
    struct Case {
        int type;
        float y;
        size_t drawn;
    } cases[] = {{6, 5000, 0}, {9, 5000, 0}, {2, 5000, 625}, {2, -5000, 0}, {5, -5000, 625}, {1, 5000, 625},
                 {3, 5000, 2500}};
    for (const Case& c : cases) {
        delete o_;
        weather(0, c.y, 0, 250, c.type);
        EXPECT_EQ(draws(3.0f), c.drawn) << c.type << " " << c.y;
    }
}

TEST_F(WeatherFx, CloudLayersFadeOutFarFromTheCamera)
{
    weatherfx_init();
    d3obj::put_mode(2);
    // The camera stands at (0, 0, -10).
    struct Case {
        float z;
        size_t drawn;
        float alpha;
    } cases[] = {{4980.0f, 4, 0.8f}, {4989.5f, 4, 0.4f}, {4990.0f, 0, 0.0f}, {5200.0f, 0, 0.0f}};
    for (const Case& c : cases) {
        delete o_;
        weather(0, 0, c.z, 100, 11);
        o_->set_color(1, 1, 1, 0.8f);
        EXPECT_EQ(draws(1.0f), c.drawn) << c.z;
        if (c.drawn) {
            ColorF col;
            effect_get(16)->sprite->get_color(&col);
            EXPECT_NEAR(col.a, c.alpha, 1e-3) << c.z;
        }
    }
}
