// The 3D object record: creation by kind, textures, placement and the angle helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lwobject/clwo.h"
#include "engine/cmodel.h"
#include "tests/view3d/d3obj_fixture.h"
#include "tools/omo/omo_writer.h"
#include "view3d/d3obj.h"

namespace {
d3obj* make(int layer, int kind, const char* path, int tex_mode, const char* t1, const char* t2,
            const char* const* list, float p9, float p10, float p11, float p12, float p13, uint32_t flags = 0)
{
    return new d3obj(layer, kind, path, 1.0f, tex_mode, t1, t2, list, 0, p9, p10, p11, p12, p13, 1, 1, 1, 1, 1, flags,
                     0);
}

std::string v3(const Vector3& v)
{
    char b[96];
    std::snprintf(b, sizeof b, "(%g,%g,%g)", v.x, v.y, v.z);
    return b;
}
}  // namespace

class D3objObject : public D3objRec {
protected:
    void SetUp() override
    {
        D3objRec::SetUp();
        tex_ = dir_.file("t.tga");
        put_file(tex_, MakeTga(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}));
        omo_ = dir_.file("ship.omo");
        ASSERT_TRUE(OmoWriteFile(omo_.c_str(), OmoMakeBox(2.0f, ColorF{1, 1, 1, 1})));
    }
    std::string tex_, omo_;
};

TEST_F(D3objObject, EveryKindBuildsItsModelBoxAndTextures)
{
    const char* t = tex_.c_str();
    const char* list[3] = {t, t, t};
    const char* six[6] = {t, t, t, t, t, t};
    struct Case {
        int kind;
        const char* path;
        int tex_mode;
        const char *t1, *t2;
        const char* const* list;
        float p9, p10, p11;
        bool model;
        const char *max, *min;
        int textures;
    } cases[] = {
        {1, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, 0, false, "(0,0,0)", "(0,0,0)", 0},
        {2, omo_.c_str(), 0, nullptr, nullptr, nullptr, 0, 0, 0, true, "(2,2,2)", "(-2,-2,-2)", 0},
        {3, nullptr, 1, t, t, nullptr, 2, 0, 0, true, "(1,0,1)", "(-1,0,-1)", 2},
        {3, nullptr, 1, t, nullptr, nullptr, 2, 0, 0, true, "(1,0,1)", "(-1,0,-1)", 1},
        {3, nullptr, 3, nullptr, nullptr, list, 2, 0, 3, true, "(1,0,1)", "(-1,0,-1)", 3},
        {3, nullptr, 2, t, nullptr, nullptr, 2, 0, 0, true, "(1,0,1)", "(-1,0,-1)", 0},
        {4, nullptr, 0, nullptr, nullptr, six, 0, 0, 0, true, "(1,1,1)", "(-1,-1,-1)", 6},
        {5, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, 0, false, "(1,1,1)", "(-1,-1,-1)", 0},
        {6, nullptr, 0, t, nullptr, nullptr, 8, 6, 0, true, "(1,1,1)", "(-1,-1,-1)", 1},
        {7, nullptr, 1, t, nullptr, nullptr, 0, 0, 0, false, "(1,0,1)", "(-1,0,-1)", 1},
        {7, nullptr, 1, nullptr, t, nullptr, 0, 0, 0, false, "(1,0,1)", "(-1,0,-1)", 0},  // needs the first name
        {8, nullptr, 3, nullptr, nullptr, list, 1, 0, 2, false, "(1,0,1)", "(-1,0,-1)", 2},
        {9, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, 0, false, "(0,0,0)", "(0,0,0)", 0},
        {10, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, 0, false, "(0,0,0)", "(0,0,0)", 0},
        {11, nullptr, 0, nullptr, nullptr, nullptr, 4, 2, 1, false, "(0,0,0)", "(0,0,0)", 0},
        {12, nullptr, 1, t, nullptr, nullptr, 0, 0, 0, false, "(1,0,1)", "(-1,0,-1)", 1},
    };
    for (const Case& c : cases) {
        d3obj* o = make(7, c.kind, c.path, c.tex_mode, c.t1, c.t2, c.list, c.p9, c.p10, c.p11, 0, 1);
        SCOPED_TRACE(d3obj::kind_name(c.kind));
        EXPECT_EQ(o->get_model() != nullptr, c.model);
        Vector3 hi, lo;
        o->get_bbox(&hi, &lo);
        EXPECT_EQ(v3(hi), c.max);
        EXPECT_EQ(v3(lo), c.min);
        EXPECT_EQ(o->tex_count, c.textures);
        for (int i = 0; i < c.textures; ++i) EXPECT_NE(o->get_texture(i), nullptr);
        EXPECT_EQ(o->ext != nullptr, c.kind == 1 || c.kind == 2 || c.kind == 11);
        EXPECT_EQ(o->matlist != nullptr, c.kind == 2);
        EXPECT_EQ(o->shader, 1);
        EXPECT_EQ(o->user_words[3], -1);
        delete o;
    }
}

TEST_F(D3objObject, CreationParameters)
{
    // Sphere: p13 must be exactly 1 for an outward model.
    d3obj* a = make(7, D3OBJ_SPHERE, nullptr, 0, nullptr, nullptr, nullptr, 8, 6, 0, 0, 1.0f);
    d3obj* b = make(7, D3OBJ_SPHERE, nullptr, 0, nullptr, nullptr, nullptr, 8, 6, 0, 0, 0.5f);
    d3obj* c = make(7, D3OBJ_SPHERE, nullptr, 0, nullptr, nullptr, nullptr, 8, 6, 0, 0, 1.0f);
    EXPECT_NE(a->get_model(), b->get_model());
    EXPECT_EQ(a->get_model(), c->get_model());  // equal models are shared
    delete a, delete b, delete c;

    // Plane billboard from p10.
    d3obj* p0 = make(7, D3OBJ_PLANE, nullptr, 0, nullptr, nullptr, nullptr, 1, 0, 0, 0, 0);
    d3obj* p1 = make(7, D3OBJ_PLANE, nullptr, 0, nullptr, nullptr, nullptr, 1, 1, 0, 0, 0);
    d3obj* p3 = make(7, D3OBJ_PRM_CIRCLE, nullptr, 0, nullptr, nullptr, nullptr, 1, 3, 0.5f, 2.0f, 0);
    EXPECT_FALSE(p0->flags & D3F_BILLBOARD);
    EXPECT_TRUE(p1->flags & D3F_BILLBOARD);
    EXPECT_EQ(p1->billboard, 0);
    EXPECT_EQ(p3->billboard, 2);
    auto* prm = static_cast<d3obj_prm*>(p3->model);
    EXPECT_EQ(prm->outline, 1);
    EXPECT_EQ(prm->arc_start, 0.5f);
    EXPECT_EQ(prm->arc_end, 2.0f);
    delete p0, delete p1, delete p3;

    // Effect emitter: kind, start times from the 3D clock, values and sound.
    const float now = d3obj::time_sec(0);
    d3obj* e = make(0, D3OBJ_EFF, nullptr, 0, nullptr, nullptr, nullptr, 9, 2.5f, 1.5f, 7, 0);
    EXPECT_EQ(e->ext->effect_kind, 9);
    EXPECT_FLOAT_EQ(e->ext->times[9], now + 1.5f);
    EXPECT_EQ(e->ext->values[0], 2.5f);
    EXPECT_EQ(e->ext->sound, 7);
    EXPECT_TRUE(e->ext->action[4].IsIdentity());
    delete e;

    // A shared model: none built, taken from another object of the same kind.
    d3obj* own = make(7, D3OBJ_OMO, omo_.c_str(), 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0);
    d3obj* shared = make(7, D3OBJ_OMO, omo_.c_str(), 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, D3F_SHARED);
    d3obj* box = make(7, D3OBJ_BOX, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, D3F_SHARED);
    EXPECT_EQ(shared->get_model(), nullptr);
    EXPECT_TRUE(shared->link_state & D3L_NO_MODEL);
    shared->share_model(box);  // another kind: refused
    EXPECT_EQ(shared->get_model(), nullptr);
    shared->share_model(own);
    EXPECT_EQ(shared->get_model(), own->get_model());
    delete shared;  // does not release the borrowed model
    EXPECT_EQ(static_cast<CLwo*>(own->get_model())->RefCount(), 1);
    delete own, delete box;
}

TEST_F(D3objObject, ModelBmpFlagLoadsTheModelsOwnTexture)
{
    put_file(omo_ + "b.bmp", MakeTga(2, 2, {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}));
    d3obj* o = make(7, D3OBJ_OMO, omo_.c_str(), 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, D3F_MODEL_BMP);
    EXPECT_EQ(o->tex_count, 1);
    EXPECT_NE(o->get_texture(0), nullptr);
    delete o;
}

TEST_F(D3objObject, BadInputLeavesAValidObjectWithoutThatPart)
{
    ObjLog log;
    const std::string gone = dir_.file("gone.omo");
    d3obj* o = make(7, D3OBJ_OMO, gone.c_str(), 1, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0);
    EXPECT_TRUE(log.has("!d3obj: " + gone + " not found\n"));
    EXPECT_EQ(o->get_model(), nullptr);
    EXPECT_NE(o->ext, nullptr);
    o->set_matrix(at(0, 0, 1));
    d3obj::draw(o, 0);  // draws nothing, does not crash
    delete o;

    const std::string bad = dir_.file("bad.omo");
    put_file(bad, {1, 2, 3, 4, 5, 6, 7, 8});
    d3obj* m = make(7, D3OBJ_OMO, bad.c_str(), 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(m->get_model(), nullptr);
    delete m;

    const std::string none_tex = dir_.file("none.tga");
    d3obj* p = make(7, D3OBJ_PLANE, nullptr, 1, none_tex.c_str(), nullptr, nullptr, 1, 0, 0, 0, 0);
    EXPECT_EQ(p->tex_count, 1);
    EXPECT_EQ(p->get_texture(0), nullptr);
    delete p;
    EXPECT_FALSE(log.has("!!"));

    for (int k : {0, 13}) {
        log.clear();
        d3obj* r = make(7, k, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0);
        EXPECT_TRUE(log.has("!d3obj: kind " + std::to_string(k) + " layer 7 refused\n"));
        r->set_matrix(at(0, 0, 1));  // never linked
        EXPECT_EQ(d3obj::layer_count(7), 0);
        delete r;
    }
    for (int l : {-1, 20}) {
        log.clear();
        d3obj* r = make(l, D3OBJ_PLANE, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, D3F_SHARED);
        EXPECT_TRUE(log.has("!d3obj: kind 3 layer " + std::to_string(l) + " refused\n"));
        r->set_matrix(at(0, 0, 1));
        delete r;
    }
}

TEST_F(D3objObject, TextureListCounts)
{
    const char* t = tex_.c_str();
    const char* names[4] = {t, t, t, t};
    d3obj* o = make(7, D3OBJ_PLANE, nullptr, 0, nullptr, nullptr, nullptr, 1, 0, 0, 0, 0);
    struct Case {
        int mode, count, textures;
    } cases[] = {{1, 1, 1}, {1, 0, 2}, {1, 4, 2}, {3, 4, 4}, {3, 0, 0}, {3, -2, 0}};
    for (const Case& c : cases) {
        o->set_texture_list(c.mode, names, c.count, 0);
        EXPECT_EQ(o->tex_count, c.textures) << c.mode << " " << c.count;
        EXPECT_EQ(o->tex_mode, c.mode);
    }
    o->set_texture_list(1, names, 1, 0);
    o->set_texture_list(1, nullptr, 2, 0);  // no names: no textures
    EXPECT_EQ(o->tex_count, 0);
    EXPECT_EQ(o->get_texture(0), nullptr);
    delete o;
}

TEST_F(D3objObject, PlacementHistoryLinesAndMapHeading)
{
    d3obj* ship = new d3obj(7, D3OBJ_BOX, nullptr, 1.0f, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                            1, D3F_SHARED, 1);
    for (int i = 1; i <= 7; ++i) ship->set_matrix(at(float(i), 0, 0));
    EXPECT_EQ(ship->world._41, 7.0f);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(ship->history[k]._41, float(6 - k)) << k;
    d3obj* flat = plain(7, at(1, 0, 0));
    flat->set_matrix(at(2, 0, 0));
    EXPECT_TRUE(flat->history[0].IsZero());  // model class 0 keeps none

    // Lines: kinds 9 and 12 only.
    d3obj* line = make(8, D3OBJ_PRM_LINE, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0);
    d3obj* plane = make(8, D3OBJ_PRM_PLANE, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0);
    line->set_line(1, 2, 3, 4, 5, 6);
    plane->set_line(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(v3(static_cast<d3obj_prm*>(line->model)->p2), "(4,5,6)");
    EXPECT_EQ(v3(static_cast<d3obj_prm*>(plane->model)->p1), "(0,0,0)");
    EXPECT_EQ(d3obj::layer_count(8), 1);

    // Prm plane bounds scale with its size.
    plane->set_prm_scale(2, 3);
    Vector3 hi, lo;
    plane->get_bbox(&hi, &lo);
    EXPECT_EQ(v3(hi), "(2,0,3)");
    EXPECT_EQ(v3(lo), "(-2,0,-3)");

    // Heading: measured from (0, 0) after one position; an equal position changes nothing.
    ship->set_map_pos(1, 1);
    EXPECT_NEAR(ship->map_heading(), -0.7853982f, 1e-6f);
    ship->set_map_pos(1, 1);
    EXPECT_NEAR(ship->map_heading(), -0.7853982f, 1e-6f);
    ship->set_map_pos(0, 1);
    EXPECT_NEAR(ship->map_heading(), 1.5707964f, 1e-6f);

    // Mount points by variant.
    d3obj* unit = make(7, D3OBJ_OMO, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0);
    Vector3 pts[40];
    for (int i = 0; i < 40; ++i) pts[i].Set(float(i), 0, 0);
    unit->set_arms_pos(1, pts);
    unit->set_arms_pos(4, pts);
    EXPECT_EQ(unit->ext->mount_flags, 5u);
    EXPECT_EQ(unit->ext->mount_a[39].x, 39.0f);
    EXPECT_EQ(unit->ext->mount_b[39].x, 39.0f);
    delete ship, delete flat, delete line, delete plane, delete unit;
}

TEST_F(D3objObject, LeftoverLines)
{
    ObjLog log;
    d3obj* m = new d3obj(7, D3OBJ_OMO, omo_.c_str(), 1.0f, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                         1, 0, 5);
    d3obj* c = make(9, D3OBJ_PRM_CIRCLE, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0);
    m->log_leftover();
    c->log_leftover();
    EXPECT_TRUE(log.has("omo:" + omo_ + " 7 5\n")) << log.Text();
    EXPECT_TRUE(log.has("prm_circle:9 0\n"));
    delete m, delete c;
}

TEST(D3objAngles, VecToRotAndMatToRot)
{
    const float q = 0.7853982f, h = 1.5707964f, pi = 3.1415927f;
    struct Case {
        Vector3 dir;
        float a, b, c;
    } cases[] = {
        {{0, 0, 1}, 0, 0, 0},      {{1, 0, 1}, q, 0, h},   {{-1, 0, 1}, -q, 0, -h},
        {{0, 1, 1}, 0, q, 0},      {{0, -1, 1}, 0, -q, pi}, {{1, 1, 0}, h, h, q},
        {{0, 0, -3}, pi, pi, 0},   {{0, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Vector3 r;
        vec_to_rot(&r, c.dir);
        EXPECT_NEAR(r.x, c.a, 1e-5f) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
        EXPECT_NEAR(r.y, c.b, 1e-5f) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
        EXPECT_NEAR(r.z, c.c, 1e-5f) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
    }
    Matrix m;
    Matrix::Translation(&m, 5, 6, 7);
    Vector3 r;
    mat_to_rot(&r, m);
    EXPECT_EQ(v3(r), "(0,0,0)");
    Matrix::RotationY(&m, q);
    m._41 = 9;
    mat_to_rot(&r, m);
    EXPECT_NEAR(r.x, q, 1e-5f);
    EXPECT_NEAR(r.y, 0.0f, 1e-5f);
    EXPECT_NEAR(r.z, h, 1e-5f);
}
