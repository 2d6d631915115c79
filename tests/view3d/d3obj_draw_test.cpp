// Per-object drawing: what reaches the recording device, and frames rendered by OpenGL.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/clight.h"
#include "engine/c3d.h"
#include "engine/cbuffers.h"
#include "engine/cshader.h"
#include "engine/vertex_formats.h"
#include "lwobject/clwo.h"
#include "lwobject/lwo_model.h"
#include "platform/d3d8_gl.h"
#include "tests/view3d/d3obj_fixture.h"
#include "tools/omo/omo_writer.h"
#include "view3d/d3obj.h"

namespace {
// Draws d3obj objects in two ways and checks the outcome. Tests on D3objDraw use a recording
// device: they mark a place in its call log, draw, and then count the calls logged after the mark
// or read states back. Tests on D3objFrame render with OpenGL and judge the returned pixels by
// brightness, centroid or difference between frames, within tolerances. Both rest on static state
// of d3obj, such as camera, light level, fog and draw order, which has to be in place before a
// draw. Models are written as OMO files into the fixture's temporary folder and loaded by path.
d3obj* solid(int layer, int kind, const char* path, uint32_t flags, int model_class, float a = 1.0f)
{
    // The fifteenth argument picks the mesh shader, fixed at 1 here. The four after it are the
    // colour, of which the caller chooses just the alpha.
    return new d3obj(layer, kind, path, 1.0f, 0, nullptr, nullptr, nullptr, 0, 2, 0, 0, 0, 1, 1, 1, 1, 1, a, flags,
                     model_class);
}

// A model of n box layers side by side.
OmoDesc boxes(int n)
{
    OmoDesc d = OmoMakeBox(1.0f, ColorF{1, 1, 1, 1});
    for (int i = 1; i < n; ++i) {
        // The copy is taken from layer 0, which is never shifted, so offsets do not add up: with n
        // = 3 the layers stand at x offsets 0, 3 and 6.
        OmoLayerDesc l = d.layers[0];
        for (auto& v : l.meshes[0].vertices) v.x += 3.0f * float(i);
        l.name = "part" + std::to_string(i);
        d.layers.push_back(l);
    }
    // The bounds were those of a single box; they are computed again now that the added layers
    // reach further along x.
    OmoComputeBounds(&d);
    return d;
}
}  // namespace

// Adds log positions to the recording fixture. A test takes mark() just before a draw, so that
// calls made while objects were built or textures loaded do not enter the counts.
class D3objDraw : public D3objRec {
protected:
    size_t mark() const { return rd_->calls.size(); }
    // Matches by prefix. A prefix ending in an open parenthesis counts a call whatever its
    // arguments, while a whole call text counts that exact call.
    size_t count(size_t from, const std::string& prefix) const { return calls_from(from, prefix).size(); }
    // Whether anything was drawn since the mark.
    bool drew(size_t from) const { return count(from, "DrawIndexedPrimitive(") + count(from, "DrawPrimitiveUP(") > 0; }
};

TEST_F(D3objDraw, HiddenObjectsDrawNothing)
{
    // Alpha 0 is what hides this box; its layer, kind and matrix are those of an ordinary visible
    // object.
    d3obj* clear = solid(7, D3OBJ_BOX, nullptr, 0, 0, 0.0f);
    clear->set_matrix(at(0, 0, 0));
    size_t m = mark();
    d3obj::draw(clear, 0);
    EXPECT_FALSE(drew(m));
    m = mark();
    d3obj::draw(clear, D3F_SHADOW_TEX);  // the shadow-texture pass still draws it
    EXPECT_TRUE(drew(m));

    const std::string tex = dir_.file("t.tga");
    put_file(tex, MakeTga(1, 1, {0xFFFFFFFF}));
    // Two textures give the valid indexes 0 and 1. The rows below try 1, which draws, then 2 and
    // -1, which lie just outside the range on either side and draw nothing.
    const char* names[2] = {tex.c_str(), tex.c_str()};
    d3obj* plane = new d3obj(7, D3OBJ_PLANE, nullptr, 1, 3, nullptr, nullptr, names, 0, 1, 0, 2, 0, 0, 1, 1, 1, 1, 1,
                             0, 0);
    plane->set_matrix(at(0, 0, 0));
    struct Case {
        int count_mode, tex_no;
        size_t drawn;
    } cases[] = {{2, 1, 1}, {2, 2, 0}, {2, -1, 0}, {0, 5, 1}};
    for (const Case& c : cases) {
        // The last row swaps in a list with a count of 0. With no textures to choose from, the
        // index is not held against the object, so even tex_no 5 still draws.
        if (c.count_mode == 0) plane->set_texture_list(3, names, 0, 0);
        plane->set_tex_no(c.tex_no);
        m = mark();
        d3obj::draw(plane, 0);
        EXPECT_EQ(drew(m), c.drawn != 0) << c.count_mode << " " << c.tex_no;
    }
    // No camera: nothing.
    d3obj::set_camera(nullptr);
    delete clear;
    delete plane;
}

TEST_F(D3objDraw, BreakingShipLeavesTheReflectionAndShadowPasses)
{
    const std::string path = dir_.file("ship.omo");
    OmoDesc d = OmoMakeSkinnedBar(1.0f);
    // The motion's name is what marks the ship as breaking, so the bar's own motion is renamed
    // rather than a new one added.
    d.motions[0].name = "break1";
    ASSERT_TRUE(OmoWriteFile(path.c_str(), d));
    d3obj* ship = solid(7, D3OBJ_OMO, path.c_str(), 0, 1);
    ship->set_blend_mode(1);
    ASSERT_NE(ship->get_model(), nullptr);
    ASSERT_EQ(static_cast<CLwo*>(ship->get_model())->motion_count, 1);
    ship->set_matrix(at(0, 0, 0));
    // The first round, before any motion is set, shows that all three passes draw the ship.
    // Without it, the missing draws of the second round could have some other cause.
    for (int breaking = 0; breaking < 2; ++breaking) {
        if (breaking) {
            ship->set_motion("BREAK1", 1, 0.0f, -1);  // names compare without case
        }
        for (uint32_t pass : {0u, uint32_t(D3F_MIRROR), uint32_t(D3F_PLANAR_SHADOW)}) {
            size_t m = mark();
            d3obj::draw(ship, pass);
            // Pass 0 is the normal view, where the breaking ship stays visible. A draw is missing
            // just when breaking is 1 and the pass is non-zero, that is for the mirror and the
            // planar shadow.
            EXPECT_EQ(drew(m), !(breaking && pass)) << breaking << " " << pass;
        }
    }
    delete ship;
}

TEST_F(D3objDraw, AircraftDrawsItsLayersThenPropellerDiscs)
{
    const std::string path = dir_.file("plane.omo");
    ASSERT_TRUE(OmoWriteFile(path.c_str(), boxes(3)));
    // The calls of one disc: those of a quad primitive.
    d3obj* quad = solid(7, D3OBJ_PRM_PLANE, nullptr, 0, 0);
    quad->set_matrix(at(0, 0, 0));
    size_t q = mark();
    d3obj::draw(quad, 0);
    // The cost of one disc is measured instead of written down, so the test still holds if a quad
    // primitive comes to take more than one call. It must not be zero, or the disc checks below
    // would compare 0 with 0.
    const size_t per_disc = count(q, "DrawPrimitiveUP(");
    ASSERT_GT(per_disc, 0u);
    delete quad;
    struct Case {
        int model_class;
        uint32_t flags;
        size_t meshes, discs;
    } cases[] = {{4, 0, 3, 2}, {4, D3F_NO_TEXTURE, 3, 0}, {1, 0, 3, 0}};
    for (const Case& c : cases) {
        d3obj* o = solid(7, D3OBJ_OMO, path.c_str(), c.flags, c.model_class);
        o->set_matrix(at(0, 0, 0));
        size_t m = mark();
        d3obj::draw(o, 0);
        EXPECT_EQ(count(m, "DrawIndexedPrimitive("), c.meshes) << c.model_class << " " << c.flags;
        EXPECT_EQ(count(m, "DrawPrimitiveUP("), c.discs * per_disc) << c.model_class << " " << c.flags;
        delete o;
    }
}

TEST_F(D3objDraw, TextureOffsetDrivesTheTextureTransform)
{
    const std::string tex = dir_.file("t.tga");
    put_file(tex, MakeTga(1, 1, {0xFFFFFFFF}));
    // Two textures are given so that a second stage is in use; the offset is expected to reach
    // both stages, in different forms.
    d3obj* o = new d3obj(7, D3OBJ_PRM_PLANE, nullptr, 1, 1, tex.c_str(), tex.c_str(), nullptr, 0, 0, 0, 0, 0, 0, 1, 1,
                         1, 1, 1, 0, 0);
    o->set_matrix(at(0, 0, 0));
    size_t m = mark();
    d3obj::draw(o, 0);
    EXPECT_TRUE(drew(m));
    // State 24 is Direct3D's texture transform flags, and the value 2 asks for a transform of two
    // coordinates. With no offset set, the draw must leave the transform off.
    EXPECT_EQ(count(m, "SetTextureStageState(0,24,2)"), 0u);
    EXPECT_EQ(count(m, "SetTexture(1,texture)"), 1u);
    o->set_uv_offset(0.5f, 0.25f);
    m = mark();
    d3obj::draw(o, 0);
    EXPECT_EQ(count(m, "SetTextureStageState(0,24,2)"), 1u);
    EXPECT_EQ(count(m, "SetTextureStageState(1,24,2)"), 1u);
    EXPECT_EQ(count(m, "SetTextureStageState(0,24,0)"), 1u);  // off again afterwards
    D3DMATRIX t0{}, t1{};
    // The matrices can still be read after the draw because just the flag is switched off again.
    // For two-dimensional coordinates Direct3D takes the translation from the third row, hence
    // m[2][0] and m[2][1].
    rd_->GetTransform(D3DTS_TEXTURE0, &t0);
    rd_->GetTransform(D3DTS_TEXTURE0 + 1, &t1);
    EXPECT_EQ(t0.m[2][0], 0.5f);
    EXPECT_EQ(t0.m[2][1], 0.25f);
    EXPECT_EQ(t1.m[2][0], 0.25f);  // swapped on the later stages
    EXPECT_EQ(t1.m[2][1], 0.5f);
    delete o;
}

TEST_F(D3objDraw, BlendTypesAndObjectStates)
{
    // Types outside 0 to 4 are expected to read back as 0, which differs from D3DBLEND_ZERO, whose
    // value is 1. The rows share one device, so the 0 after type 4 also shows that an unknown type
    // does not leave the former factors standing.
    struct Case {
        int type;
        uint32_t src, dest;
    } cases[] = {{0, D3DBLEND_ZERO, D3DBLEND_ONE},          {1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                 {2, D3DBLEND_SRCALPHA, D3DBLEND_ONE},       {3, D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},
                 {4, D3DBLEND_INVDESTCOLOR, D3DBLEND_INVSRCALPHA}, {5, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        d3obj::apply_blend(c.type);
        EXPECT_EQ(dev_->GetRenderState(D3DRS_SRCBLEND), c.src) << c.type;
        EXPECT_EQ(dev_->GetRenderState(D3DRS_DESTBLEND), c.dest) << c.type;
    }
    // Wrap, fog, culling and ambient level follow the flags.
    d3obj* o = solid(7, D3OBJ_BOX, nullptr, D3F_WRAP0 | D3F_FOG_ON | D3F_NO_CULL, 0);
    o->set_matrix(at(0, 0, 0));
    // A level of 0.5 gives 0.5 * 255 = 127.5 per channel, cut down to 127, which is 0x7F in the
    // expected ambient colour.
    d3obj::set_light_level(0.5f);
    d3obj::draw(o, 0);
    EXPECT_EQ(dev_->GetRenderState(D3DRS_CULLMODE), D3DCULL_NONE);
    EXPECT_EQ(dev_->GetRenderState(D3DRS_FOGENABLE), 1u);
    EXPECT_EQ(dev_->GetRenderState(D3DRS_AMBIENT), 0xFF7F7F7Fu);
    o->clear_flags(D3F_NO_CULL);
    // The object still carries D3F_FOG_ON and the level is still 0.5, so this draw shows that the
    // flags passed to draw override both. Culling changes because the object's own flag was
    // cleared.
    d3obj::draw(o, D3F_FOG_OFF | D3F_FULL_BRIGHT);
    EXPECT_EQ(dev_->GetRenderState(D3DRS_CULLMODE), D3DCULL_CCW);
    EXPECT_EQ(dev_->GetRenderState(D3DRS_FOGENABLE), 0u);
    EXPECT_EQ(dev_->GetRenderState(D3DRS_AMBIENT), 0xFFFFFFFFu);
    // The world matrix comes back unchanged after a mirrored draw.
    o->set_matrix(at(1, 2, 3));
    d3obj::draw(o, D3F_MIRROR | D3F_BILLBOARD);
    // Mirroring would turn the height 2 negative and billboarding would replace the rotation part.
    // Both values being intact shows that draw works on a changed matrix without leaving it in the
    // object, which matters since one object is drawn in several passes.
    EXPECT_EQ(o->world._42, 2.0f);
    EXPECT_EQ(o->world._11, 1.0f);
    delete o;
}

TEST_F(D3objDraw, EffectEmitterPlaysItsSoundOnceWhenItsTimeComes)
{
    // The 5.0f is the delay in seconds before the emitter starts, counted on the clock that
    // add_time moves on.
    d3obj* e = new d3obj(12, D3OBJ_EFF, nullptr, 1, 0, nullptr, nullptr, nullptr, 0, 3, 1.0f, 5.0f, -2, 0, 1, 1, 1, 1,
                         1, 0, 0);
    e->ext->sound = 4;
    d3obj::draw(e, 0);
    EXPECT_EQ(e->ext->sound, 4);  // starts in five seconds
    // Moves the clock exactly onto the start time, so the draw below also fixes the boundary: the
    // moment of starting already counts as started.
    d3obj::add_time(5.0f);
    d3obj::draw(e, 0);
    // The sound number doubles as the record of playing. It is replaced by -1 when used, so a
    // further draw finds no sound 4 to start again.
    EXPECT_EQ(e->ext->sound, -1);
    delete e;
}

TEST_F(D3objDraw, DistanceCulling)
{
    // The fixture's camera stands at z = -10, so an object's distance is its z plus 10. With a
    // view distance of 50, z = 30 is 40 away and drawn, while z = 45 is 55 away and left out.
    d3obj::set_view_dist(50.0f);
    // The fog ends at 30: z = 15 is 25 away and drawn, z = 25 is 35 away and left out. The row at
    // z = -20 lies behind the camera, and the row without flags is drawn from 510 away, since
    // culling by distance has to be asked for.
    d3obj::set_fog(0, 30, 1, 1, 1, 1);
    struct Case {
        uint32_t flags;
        float z;
        size_t drawn;
    } cases[] = {{D3F_CULL_VIEW, 30, 1},  {D3F_CULL_VIEW, 45, 0}, {D3F_CULL_FOG, 15, 1},
                 {D3F_CULL_FOG, 25, 0},   {D3F_CULL_BEHIND, 0, 1}, {D3F_CULL_BEHIND, -20, 0},
                 {0, 500, 1}};
    for (const Case& c : cases) {
        d3obj* o = solid(7, D3OBJ_BOX, nullptr, c.flags, 0);
        o->set_matrix(at(0, 0, c.z));
        size_t m = mark();
        d3obj::draw(o, 0);
        EXPECT_EQ(drew(m), c.drawn != 0) << c.flags << " " << c.z;
        delete o;
    }
}

TEST_F(D3objDraw, DrawAllWalksTheDrawOrderToItsFirstZero)
{
    d3obj* a = solid(5, D3OBJ_BOX, nullptr, 0, 0);
    d3obj* b = solid(6, D3OBJ_BOX, nullptr, 0, 0);
    a->set_matrix(at(0, 0, 0));
    b->set_matrix(at(0, 0, 0));
    // The list mixes layers that hold objects with entries that have none here. Layer 5 comes
    // before the zero, so its box has to produce a draw.
    const int order[] = {5, 15, 20, 0, 6};
    d3obj::set_draw_order(order, 5);
    size_t m = mark();
    d3obj::draw_all(0, 0);
    EXPECT_TRUE(drew(m));
    delete a, delete b;
    // The order belongs to the class and not to the deleted objects, so it is emptied by hand.
    d3obj::set_draw_order(nullptr, 0);
}

// Frames drawn by OpenGL: regions of the picture, not whole images.
class D3objFrame : public D3objGl {
protected:
    void SetUp() override
    {
        // The base fixture creates the device and starts the layer, so it has to run before the
        // camera is set and the light is created on that device.
        D3objGl::SetUp();
        d3obj::set_perspective(0.9f, float(kW) / float(kH), 1.0f, 200.0f);
        light_ = CreateLight(dev_);
        ASSERT_NE(light_, nullptr);
        light_->SetDiffuse(ColorF{1, 1, 1, 1});
        // With black ambient the light adds nothing to faces turned away from it. What such faces
        // show comes from the light level alone, which the tests set themselves.
        light_->SetAmbient(ColorF{0, 0, 0, 1});
    }
    void TearDown() override
    {
        // The layer must let go of the light before it is released, and both must happen before
        // the base class shuts down the layer and the device.
        d3obj::set_light(nullptr);
        SafeRelease(light_);
        D3objGl::TearDown();
    }
    // Draws the pairs of object and pass in the given order as one picture and returns its pixels,
    // row by row. The pass flags go straight to d3obj::draw, so one object can be seen as itself,
    // mirrored or as a shadow.
    std::vector<uint32_t> frame(const std::vector<std::pair<d3obj*, uint32_t>>& objs, uint32_t clear)
    {
        Begin(clear);
        // Depth is reset to the far end before any object is drawn; depths left by an earlier
        // picture would otherwise hide parts of this one and spoil comparisons between frames.
        d3d_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        dev_->SetRenderState(D3DRS_ZENABLE, 1);
        for (auto& [o, pass] : objs) d3obj::draw(o, pass);
        return End();
    }
    // Average of the three colour channels over a rectangle, from 0 to 255. The right and lower
    // edges are not included, and the rectangle must not be empty, since its area is the divisor.
    static double mean(const std::vector<uint32_t>& px, int x0, int y0, int x1, int y1)
    {
        double s = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                uint32_t c = px[size_t(y) * kW + x];
                s += ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255);
            }
        return s / (3.0 * (x1 - x0) * (y1 - y0));
    }
    // Centroid of the pixels that differ from the background.
    static void centroid(const std::vector<uint32_t>& px, uint32_t bg, double* cx, double* cy, int* n)
    {
        // Alpha is masked off on both sides, so a background given as 0 matches a frame cleared to
        // 0xFF000000. If no pixel differs, the centre is reported as -1, which is why callers
        // check the pixel count before trusting a position. y grows downwards.
        double sx = 0, sy = 0;
        *n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if ((px[size_t(y) * kW + x] & 0xFFFFFF) != (bg & 0xFFFFFF)) sx += x, sy += y, ++*n;
        *cx = *n ? sx / *n : -1;
        *cy = *n ? sy / *n : -1;
    }
    CLight* light_ = nullptr;
};

TEST_F(D3objFrame, LitBoxFacesTheLight)
{
    d3obj::look_at(0, 0, -8, 0, 0, 0);
    const std::string path = dir_.file("box.omo");
    ASSERT_TRUE(OmoWriteFile(path.c_str(), OmoMakeBox(1.0f, ColorF{1, 1, 1, 1})));
    d3obj* box = solid(7, D3OBJ_OMO, path.c_str(), 0, 0);
    ASSERT_NE(box->get_model(), nullptr);
    box->set_matrix(at(0, 0, 0));
    d3obj::set_light(light_);
    // Level 0 leaves the directional light as the sole source, so the same box can be compared
    // fully lit and fully turned away.
    d3obj::set_light_level(0.0f);
    light_->SetDirection(Vector3{0, 0, 1});  // shining on the face the camera sees
    std::vector<uint32_t> lit = frame({{box, 0}}, 0xFF000000);
    light_->SetDirection(Vector3{0, 0, -1});
    std::vector<uint32_t> back = frame({{box, 0}}, 0xFF000000);
    // The light still points away from the visible face here, so a bright picture can only come
    // from the level and the full-bright flag.
    d3obj::set_light_level(1.0f);
    box->set_flags(D3F_FULL_BRIGHT);
    std::vector<uint32_t> bright = frame({{box, 0}}, 0xFF000000);
    const int cx = kW / 2, cy = kH / 2;
    // Samples a square of 16 by 16 pixels around the centre, well inside the face the camera sees,
    // so edges and background do not enter the average.
    const double l = mean(lit, cx - 8, cy - 8, cx + 8, cy + 8), b = mean(back, cx - 8, cy - 8, cx + 8, cy + 8);
    EXPECT_GT(l, 200.0);
    EXPECT_LT(b, 40.0);
    EXPECT_GT(mean(bright, cx - 8, cy - 8, cx + 8, cy + 8), 200.0);
    EXPECT_LT(mean(lit, 0, 0, 10, 10), 5.0);  // the background stays clear
    delete box;
}

// The weapon models' program (shader 3) places a model without bones by its world, as the basic
// program does: a box moved to the right is drawn there by both.
TEST_F(D3objFrame, TheSkinnedProgramPlacesAModelWithoutBonesByItsWorld)
{
    // Checked first because the comparison needs the real program: the hook for its constants
    // tells that it was loaded, and without it the test would fail later for a less clear reason.
    CVShader* skinned = d3obj::mesh_shader(3);
    ASSERT_NE(skinned, nullptr);
    ASSERT_NE(skinned->GetConstantHook(), nullptr) << "effect/vp002.eff is not loaded";
    d3obj::look_at(0, 0, -8, 0, 0, 0);
    const std::string path = dir_.file("box.omo");
    ASSERT_TRUE(OmoWriteFile(path.c_str(), OmoMakeBox(1.0f, ColorF{1, 1, 1, 1})));
    double x[2], y[2];
    int n[2];
    const int shaders[2] = {1, 3};
    for (int i = 0; i < 2; ++i) {
        d3obj* box = new d3obj(7, D3OBJ_OMO, path.c_str(), 1.0f, 1, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0,
                               shaders[i], 1, 1, 1, 1, D3F_FULL_BRIGHT | D3F_NO_CULL, 0);
        ASSERT_NE(box->get_model(), nullptr);
        // Moved off the centre on purpose. A program that ignored the world matrix would draw the
        // box in the middle, where an object at the origin would look right either way.
        box->set_matrix(at(2.5f, 0, 0));
        centroid(frame({{box, 0}}, 0xFF000000), 0, &x[i], &y[i], &n[i]);
        delete box;
    }
    // The basic program's picture is checked by itself first: enough pixels, and more than 20 to
    // the right of the centre. Only then does it serve as the measure for the skinned program,
    // within a tenth of the area and two pixels of position.
    ASSERT_GT(n[0], 50);
    EXPECT_GT(x[0], kW / 2.0 + 20);
    EXPECT_NEAR(n[1], n[0], n[0] * 0.1);
    EXPECT_NEAR(x[1], x[0], 2.0);
    EXPECT_NEAR(y[1], y[0], 2.0);
}

TEST_F(D3objFrame, MirrorDrawsTheObjectBelowTheSurface)
{
    // The camera stands at height 0 and looks level, so the surface y = 0 falls on the middle row.
    // Heights 2.5 and -2.5 then land equally far above and below it, which the symmetry check
    // below relies on.
    d3obj::look_at(0, 0, -12, 0, 0, 0);
    // A reflection turns the winding of triangles round. Without culling, that has no say in which
    // faces appear, and both pictures should cover about the same number of pixels.
    d3obj* box = solid(7, D3OBJ_BOX, nullptr, D3F_FULL_BRIGHT | D3F_NO_CULL, 0);
    box->set_matrix(at(0, 2.5f, 0));
    double x0, y0, x1, y1;
    int n0, n1;
    centroid(frame({{box, 0}}, 0xFF000000), 0, &x0, &y0, &n0);
    centroid(frame({{box, D3F_MIRROR}}, 0xFF000000), 0, &x1, &y1, &n1);
    ASSERT_GT(n0, 50);
    EXPECT_NEAR(n1, n0, n0 * 0.1);
    EXPECT_LT(y0, kH / 2.0 - 10);  // above the horizon line
    EXPECT_GT(y1, kH / 2.0 + 10);  // mirrored below it
    EXPECT_NEAR(y1 - kH / 2.0, kH / 2.0 - y0, 2.0);
    EXPECT_NEAR(x1, x0, 1.0);
    delete box;
}

TEST_F(D3objFrame, PlanarShadowFallsAwayFromTheSun)
{
    d3obj::look_at(0, 14, -14, 0, 0, 0);
    const std::string path = dir_.file("box.omo");
    ASSERT_TRUE(OmoWriteFile(path.c_str(), OmoMakeBox(1.0f, ColorF{1, 1, 1, 1})));
    // Drawn black, as the shadow colour.
    d3obj* box = solid(7, D3OBJ_OMO, path.c_str(), D3F_BLACK | D3F_NO_CULL, 0);
    box->set_matrix(at(0, 3, 0));
    d3obj::set_sun_pos(0, 100, 0);
    double x0, y0, x1, y1;
    int n0, n1;
    centroid(frame({{box, D3F_PLANAR_SHADOW}}, 0xFFFFFFFF), 0xFFFFFFFF, &x0, &y0, &n0);
    // The box hangs 3 above the ground and the sun now leans 60 sideways for 100 of height, so the
    // shadow moves about 3 * 60 / 100 = 1.8 units the other way, to negative x.
    d3obj::set_sun_pos(60, 100, 0);
    centroid(frame({{box, D3F_PLANAR_SHADOW}}, 0xFFFFFFFF), 0xFFFFFFFF, &x1, &y1, &n1);
    ASSERT_GT(n0, 30);
    ASSERT_GT(n1, 30);
    // Straight under the sun the shadow lies around the origin, the screen centre.
    EXPECT_NEAR(x0, kW / 2.0, 3.0);
    EXPECT_NEAR(y0, kH / 2.0, 6.0);
    EXPECT_LT(x1, x0 - 5.0);  // a sun to the right throws it left
    delete box;
}

// The shadow pass: the ships of layer 7 go into the shadow target, which the sea's shader lays
// over the sea. Only the sea is in the draw order, so what darkens is the shadow alone.
TEST_F(D3objFrame, ShadowTargetDarkensTheSeaUnderAShip)
{
    // The setting is global and outlives the test, so its old value is kept and put back at the
    // end. It is switched on before the mode is entered, where the shadow target is expected to
    // appear.
    const int saved = g_config[CFG_SHADOW];
    g_config[CFG_SHADOW] = 1;
    d3obj::set_view_dist(200.0f);
    d3obj::look_at(0, 20, -20, 0, 0, 0);
    d3obj::set_sun_pos(20, 100, 20);  // never straight overhead: the shadow view looks down with y up
    d3obj::set_fog(1.0f, 1000.0f, 0, 0, 0, 1);  // the shadow pass leaves out what lies beyond the fog
    d3obj::set_mode(2, 16);
    ASSERT_NE(d3obj::rtset().shadow, nullptr);
    const char* water[1] = {"effects/water00.bmp"};
    // The sea uses shader 6, the one that lays the shadow target over the water, where the
    // reflection test below gets by with shader 1.
    d3obj* sea = new d3obj(1, D3OBJ_PLANE, nullptr, 20.0f, 0, nullptr, nullptr, nullptr, 0, 10, 0, 0, 0, 0, 6, 1, 1, 1, 1,
                           D3F_FULL_BRIGHT | D3F_NO_CULL, 0);
    sea->set_texture_list(3, water, 1, 0);
    ASSERT_EQ(sea->tex_count, 1);
    sea->set_blend_mode(1);
    sea->set_matrix(at(0, 0, 0));
    const std::string path = dir_.file("box.omo");
    ASSERT_TRUE(OmoWriteFile(path.c_str(), OmoMakeBox(8.0f, ColorF{1, 1, 1, 1})));
    d3obj* ship = solid(7, D3OBJ_OMO, path.c_str(), 0, 1);
    ship->set_blend_mode(1);
    const int order[] = {1, 0};
    d3obj::set_draw_order(order, 2);
    auto draw = [&](float ship_x) {
        ship->set_matrix(at(ship_x, 10, 0));
        Begin(0xFF000000u);
        d3d_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        d3obj::draw_all(16, 0);
        return End();
    };
    // The first frame is the control. At x = 5000 the ship is beyond both the view distance of 200
    // and the fog end of 1000, so the sea is seen without its shadow; everything else is the same
    // in both frames.
    const std::vector<uint32_t> away = draw(5000.0f), under = draw(0.0f);
    int darker = 0, same = 0;
    double sx = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t a = away[size_t(y) * kW + x], b = under[size_t(y) * kW + x];
            const int la = int((a >> 16) & 255) + int((a >> 8) & 255) + int(a & 255);
            const int lb = int((b >> 16) & 255) + int((b >> 8) & 255) + int(b & 255);
            // A pixel counts as darkened when it falls below half its former brightness: a channel
            // sum of 300 has to drop under 150. Smaller changes count neither as dark nor as
            // unchanged.
            if (lb * 2 < la) ++darker, sx += x;
            else if (lb == la) ++same;
        }
    EXPECT_GT(mean(away, kW / 2 - 4, kH / 2 - 4, kW / 2 + 4, kH / 2 + 4), 60.0);  // the lit sea
    EXPECT_GT(darker, 30);
    EXPECT_GT(same, kW * kH / 2);  // the rest of the sea unchanged
    // The sun stands to the right (+x) of the ship: its shadow falls left of the ship's foot.
    if (darker) {
        // Sun and ship put the middle of the shadow roughly 10 * 20 / 100 = 2 units to the left.
        // The upper limit proves the side, the lower one that the shadow is still near the ship.
        EXPECT_LT(sx / darker, kW / 2.0 - 3.0);
        EXPECT_GT(sx / darker, kW / 2.0 - 30.0);
    }
    delete ship;
    delete sea;
    d3obj::set_draw_order(nullptr, 0);
    d3obj::end_mode();
    g_config[CFG_SHADOW] = saved;
}

// The reflection pass: ships mirrored into the reflection target, laid over the sea at entry 18
// of the draw order (REFLECT 1). The ship itself is not in the order, so what changes is its
// reflection alone, below where it floats.
TEST_F(D3objFrame, ReflectionTargetTintsTheSeaBelowAShip)
{
    const int saved = g_config[CFG_REFLECT];
    g_config[CFG_REFLECT] = 1;
    d3obj::set_view_dist(200.0f);
    d3obj::look_at(0, 20, -20, 0, 0, 0);
    d3obj::set_sun_pos(20, 100, 20);
    d3obj::set_fog(1.0f, 1000.0f, 0, 0, 0, 1);
    d3obj::set_mode(2, 1);
    ASSERT_NE(d3obj::rtset().reflect, nullptr);
    const char* water[1] = {"effects/water00.bmp"};
    // A plain sea with shader 1 is enough here, because the reflection is added by a separate
    // entry of the draw order and not by the sea's own shader.
    d3obj* sea = new d3obj(1, D3OBJ_PLANE, nullptr, 20.0f, 0, nullptr, nullptr, nullptr, 0, 10, 0, 0, 0, 0, 1, 1, 1, 1, 1,
                           D3F_FULL_BRIGHT | D3F_NO_CULL, 0);
    sea->set_texture_list(3, water, 1, 0);
    sea->set_blend_mode(1);
    sea->set_matrix(at(0, 0, 0));
    const std::string path = dir_.file("box.omo");
    ASSERT_TRUE(OmoWriteFile(path.c_str(), OmoMakeBox(4.0f, ColorF{1, 1, 1, 1})));
    d3obj* ship = solid(7, D3OBJ_OMO, path.c_str(), D3F_FULL_BRIGHT, 1);
    ship->set_blend_mode(1);
    // Layer 1 comes first and 18 after it: the reflection is laid over water that has to be in the
    // picture already.
    const int order[] = {1, 18, 0};
    d3obj::set_draw_order(order, 3);
    auto draw = [&](float ship_x) {
        ship->set_matrix(at(ship_x, 6, 0));
        Begin(0xFF000000u);
        d3d_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        d3obj::draw_all(1, 0);
        return End();
    };
    const std::vector<uint32_t> away = draw(5000.0f), over = draw(0.0f);
    int changed = 0;
    // Adds 1 for a pixel whose colour differs at all, alpha aside. The limits below ask for a
    // visible reflection that still covers less than a quarter of the picture, so a tint over the
    // whole sea would fail.
    for (size_t i = 0; i < away.size(); ++i) changed += (away[i] & 0xFFFFFF) != (over[i] & 0xFFFFFF);
    EXPECT_GT(mean(away, kW / 2 - 4, kH / 2 - 4, kW / 2 + 4, kH / 2 + 4), 60.0);  // the sea is drawn
    EXPECT_GT(changed, 30);
    EXPECT_LT(changed, kW * kH / 4);
    delete ship;
    delete sea;
    d3obj::set_draw_order(nullptr, 0);
    d3obj::end_mode();
    g_config[CFG_REFLECT] = saved;
}

TEST_F(D3objFrame, BufferObjectsDrawTheSceneOfTheDecodePathAndUploadOnlyChanges)
{
    d3obj::look_at(3, 4, -8, 0, 0, 0);
    const std::string path = dir_.file("box.omo");
    ASSERT_TRUE(OmoWriteFile(path.c_str(), boxes(3)));
    d3obj* model = solid(7, D3OBJ_OMO, path.c_str(), 0, 0);
    ASSERT_NE(model->get_model(), nullptr);
    // The three boxes lie at x offsets 0, 3 and 6, so moving the model by -3 centres the row on
    // the origin that the camera looks at.
    model->set_matrix(at(-3, 0, 0));
    d3obj* ball = new d3obj(7, D3OBJ_SPHERE, nullptr, 1.5f, 0, nullptr, nullptr, nullptr, 0, 12, 8, 0, 0, 1, 1, 0.2f,
                            0.8f, 0.4f, 1, D3F_FULL_BRIGHT | D3F_NO_TEXTURE, 0);
    ball->set_matrix(at(2, 1, 2));
    d3obj::set_light(light_);
    light_->SetDirection(Vector3{0.3f, -0.5f, 1});
    d3obj::set_light_level(0.3f);
    const std::vector<std::pair<d3obj*, uint32_t>> scene{{model, 0}, {ball, 0}};

    // The same scene is drawn three times: twice from buffer objects and once with them off, so
    // that vertices are decoded instead. The first picture shows what needs sending, the second
    // that it is kept, the third what it should look like.
    d3d8_gl_set_buffer_objects(d3d_, true);
    std::vector<uint32_t> gpu = frame(scene, 0xFF102030);
    const uint32_t after_first = d3d8_gl_buffer_uploads(d3d_);
    std::vector<uint32_t> again = frame(scene, 0xFF102030);
    EXPECT_EQ(d3d8_gl_buffer_uploads(d3d_), after_first);  // nothing changed, nothing sent
    EXPECT_EQ(gpu, again);
    d3d8_gl_set_buffer_objects(d3d_, false);
    std::vector<uint32_t> cpu = frame(scene, 0xFF102030);
    d3d8_gl_set_buffer_objects(d3d_, true);
    // Neither the decoded frame nor switching the setting off and on again may send anything, so
    // the counter still has its value from the first frame.
    EXPECT_EQ(d3d8_gl_buffer_uploads(d3d_), after_first);

    // The background 0x102030 is not black, so unlit black parts of the objects count as drawn
    // too. The count of such pixels is the base for the tolerance below and keeps two empty
    // pictures from passing as equal.
    int inked = 0, off = 0;
    for (size_t i = 0; i < gpu.size(); ++i) {
        if ((cpu[i] & 0xFFFFFF) != 0x102030) ++inked;
        for (int sh : {0, 8, 16}) {
            const int a = int(gpu[i] >> sh & 255), b = int(cpu[i] >> sh & 255);
            // One channel differing by more than 2 makes the pixel count as off, and leaving the
            // loop there keeps it from being counted once per channel.
            if (std::abs(a - b) > 2) {
                ++off;
                break;
            }
        }
    }
    EXPECT_GT(inked, 500);
    EXPECT_LE(off, inked / 100) << off << " of " << inked;  // edge pixels may round apart

    // A changed buffer goes up once more.
    auto* lwo = static_cast<CLwo*>(model->get_model());
    ASSERT_GT(lwo->GetMeshCount(0), 0);
    CVertices* vb = lwo->layers[0].meshes[0].vb;
    void* p = nullptr;
    // Nothing is written into the buffer. Locking and unlocking it is enough to mark it as
    // changed, so exactly one upload is due for this one mesh, and none for the other boxes or the
    // ball.
    ASSERT_EQ(vb->Lock(&p, 0), 0);
    ASSERT_EQ(vb->Unlock(), 0);
    frame(scene, 0xFF102030);
    EXPECT_EQ(d3d8_gl_buffer_uploads(d3d_), after_first + 1);
    delete model;
    delete ball;
}

TEST_F(D3objFrame, BlendedVerticesFromTheBuiltInProgramMatchTheDecodePath)
{
    d3obj::look_at(1, 1, -5, 1, 0, 0);
    const std::string path = dir_.file("bar.omo");
    OmoDesc d = OmoMakeSkinnedBar(1.2f);
    for (auto& m : d.layers[0].meshes) m.skinned = 2;
    ASSERT_TRUE(OmoWriteFile(path.c_str(), d));
    d3obj* bar = solid(7, D3OBJ_OMO, path.c_str(), D3F_NO_CULL, 0);
    ASSERT_NE(bar->get_model(), nullptr);
    bar->set_matrix(at(0, 0, 0));
    auto* lwo = static_cast<CLwo*>(bar->get_model());
    // The model is tied to this object's matrix list before the motion is started, so the bones
    // that the motion moves are the ones this object is drawn with.
    lwo->BindSceneItem(bar->matlist);
    lwo->PlayMotion("bend", 0.0f, 1);
    // The clock is moved once, before both frames, to bend the bar. It stands still between them,
    // so both paths draw the same pose and any difference comes from the drawing itself.
    d3obj::add_time(0.6f);
    d3obj::set_light(light_);
    light_->SetDirection(Vector3{0.2f, -0.4f, 1});
    d3obj::set_light_level(0.25f);
    const std::vector<std::pair<d3obj*, uint32_t>> scene{{bar, 0}};
    std::vector<uint32_t> gpu = frame(scene, 0xFF000000);
    // Read before the switch to decoding. A count above 0 proves that the first picture really
    // came from buffer objects; otherwise the test would compare the decode path with itself.
    const uint32_t uploads = d3d8_gl_buffer_uploads(d3d_);
    d3d8_gl_set_buffer_objects(d3d_, false);
    std::vector<uint32_t> cpu = frame(scene, 0xFF000000);
    d3d8_gl_set_buffer_objects(d3d_, true);
    EXPECT_GT(uploads, 0u);  // drawn from buffer objects, not decoded
    int inked = 0, off = 0;
    for (size_t i = 0; i < gpu.size(); ++i) {
        if ((cpu[i] & 0xFFFFFF) != 0) ++inked;
        for (int sh : {0, 8, 16})
            if (std::abs(int(gpu[i] >> sh & 255) - int(cpu[i] >> sh & 255)) > 3) {
                ++off;
                break;
            }
    }
    EXPECT_GT(inked, 200);
    EXPECT_LE(off, inked / 50) << off << " of " << inked;
    delete bar;
}

TEST_F(D3objFrame, TweenedVerticesFromTheBuiltInProgramMatchTheDecodePath)
{
    // A box and the same box stretched along x, blended half way.
    OmoDesc box = OmoMakeBox(1.0f, ColorF{0.9f, 0.6f, 0.3f, 1});
    const OmoMeshDesc& m = box.layers[0].meshes[0];
    const uint32_t count = uint32_t(m.vertices.size());
    // Both vertex buffers hold the same number of vertices in the same order, since tweening
    // blends vertex i of one with vertex i of the other and a single index buffer serves both.
    CVertices* a = CreateVerticesBuffer(dev_, count, sizeof(MeshVertex), kFvfMesh, D3DPOOL_MANAGED, 0);
    CVertices* b = CreateVerticesBuffer(dev_, count, sizeof(MeshVertex), kFvfMesh, D3DPOOL_MANAGED, 0);
    CIndices* ib = CreateIndicesBuffer(dev_, uint32_t(m.indices.size()), D3DPOOL_MANAGED, 0);
    ASSERT_TRUE(a && b && ib);
    void* p = nullptr;
    ASSERT_EQ(a->Lock(&p, 0), 0);
    std::memcpy(p, m.vertices.data(), count * sizeof(MeshVertex));
    a->Unlock();
    ASSERT_EQ(b->Lock(&p, 0), 0);
    auto* v = static_cast<MeshVertex*>(p);
    std::memcpy(v, m.vertices.data(), count * sizeof(MeshVertex));
    // Blended half way, a corner lands at (1 + 3) / 2 = 2 times its x. The result matches neither
    // input, so drawing just one of the two streams would show.
    for (uint32_t i = 0; i < count; ++i) v[i].x *= 3.0f;
    b->Unlock();
    ASSERT_EQ(ib->Lock(&p, 0), 0);
    // The indices are 16 bits wide, hence two bytes each.
    std::memcpy(p, m.indices.data(), m.indices.size() * 2);
    ib->Unlock();
    light_->SetDirection(Vector3{0.5f, -0.3f, 1});
    Matrix view, proj, world;
    Matrix::LookAt(&view, 0, Vector3{2, 3, -7}, Vector3{0, 0, 0}, Vector3{0, 1, 0});
    Matrix::PerspectiveFov(&proj, 0, 0.9f, float(kW) / float(kH), 1, 100);
    Matrix::RotationY(&world, 0.4f);
    // Goes straight to the device without any d3obj, so it has to set depth test, lighting,
    // matrices and light itself. The world matrix is turned a little so that more than one side of
    // the box is seen.
    auto draw = [&] {
        Begin(0xFF000000);
        d3d_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        dev_->SetRenderState(D3DRS_ZENABLE, 1);
        dev_->SetRenderState(D3DRS_LIGHTING, 1);
        dev_->SetProjectionMatrix(proj);
        dev_->SetViewMatrix(view);
        dev_->SetWorldMatrix(0, world);
        light_->Enable(0);
        // In Direct3D 8 a vertex format is selected through SetVertexShader, which picks the
        // built-in vertex processing instead of a program.
        d3d_->SetVertexShader(kFvfMesh);
        IDirect3DVertexBuffer8* vbs[2] = {a->GetBuffer(), b->GetBuffer()};
        EXPECT_EQ(dev_->DrawIndexedTween(vbs, 2, sizeof(MeshVertex), count, 0.5f, ib->GetBuffer(),
                                         D3DPT_TRIANGLELIST, uint32_t(m.indices.size() / 3)),
                  0);
        light_->Disable(0);
        return End();
    };
    // Read after the buffers were filled, so the three uploads counted next are made by the draw
    // and not by unlocking.
    const uint32_t before = d3d8_gl_buffer_uploads(d3d_);
    std::vector<uint32_t> gpu = draw();
    EXPECT_EQ(d3d8_gl_buffer_uploads(d3d_), before + 3);  // both streams and the indices
    d3d8_gl_set_buffer_objects(d3d_, false);
    std::vector<uint32_t> cpu = draw();
    d3d8_gl_set_buffer_objects(d3d_, true);
    int inked = 0, off = 0;
    for (size_t i = 0; i < gpu.size(); ++i) {
        if ((cpu[i] & 0xFFFFFF) != 0) ++inked;
        for (int sh : {0, 8, 16})
            if (std::abs(int(gpu[i] >> sh & 255) - int(cpu[i] >> sh & 255)) > 3) {
                ++off;
                break;
            }
    }
    // The box is large in this view, so a higher pixel count is asked for than in the skinned
    // test; up to one drawn pixel in 50 may differ by more than 3 in some channel.
    EXPECT_GT(inked, 1500);
    EXPECT_LE(off, inked / 50) << off << " of " << inked;
    // This test created the buffers itself and no model holds them, so it releases them while the
    // device still exists.
    a->Release();
    b->Release();
    ib->Release();
}
