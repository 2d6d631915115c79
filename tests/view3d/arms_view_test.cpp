// Weapon models: file names and classes by type, loading with both mount tables from a small
// mount-point file, the preview holders' list, and the armies' colours.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <limits>

#include "engine/main_wnd.h"
#include "engine/config.h"
#include "engine/emath.h"
#include "tests/view3d/d3obj_fixture.h"
#include "tools/omo/omo_writer.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"
#include "view3d/nation_color.h"
#include "arms_rec.h"

namespace {

// Writes a file of the test's dat/ in place of its link (never through it).
void put_dat(const std::string& rel, const std::vector<uint8_t>& bytes)
{
    const std::filesystem::path p = std::filesystem::path("dat") / rel;
    std::filesystem::create_directories(p.parent_path());
    // With an error code, remove does not throw, and a file that was not there is no error. Only
    // the link goes, not the file it points to.
    std::error_code ec;
    std::filesystem::remove(p, ec);
    put_file(p.string(), bytes);
}

// Sets values in point 0 and in point 5, so the tests can tell that later points of a record are
// read too and not just the first.
arms_rec rec(const char* name, int variant, float first_x)
{
    arms_rec r{};
    std::memcpy(r.name, name, std::strlen(name) + 1);
    r.variant = uint8_t(variant);
    r.pos[0][0] = first_x;
    r.pos[0][1] = 1;
    r.pos[5][2] = -3;
    return r;
}

void add(std::vector<uint8_t>& b, const arms_rec& r)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    b.insert(b.end(), p, p + sizeof r);
}

// Puts a box model in place of the test's link, as put_dat does for plain bytes. A failed ASSERT
// here leaves only this helper; the calling test goes on.
void put_box(const std::string& rel, float half = 2.0f)
{
    const std::filesystem::path p = std::filesystem::path("dat") / rel;
    std::filesystem::create_directories(p.parent_path());
    std::error_code ec;
    std::filesystem::remove(p, ec);
    ASSERT_TRUE(OmoWriteFile(p.string().c_str(), OmoMakeBox(half, ColorF{0.8f, 0.8f, 0.8f, 1})));
}

}  // namespace

TEST(WeaponModels, PathsAndClassesByType)
{
    // Types 4 and 6 both use the "d" files but give classes 5 and 1. Type 3 is split by number: 3,
    // 7, 11, 15 and 19 give class 3, while 1 and 4 give class 2. Type 5 has two digits in its
    // name, the others three.
    const struct {
        int type, number;
        const char* path;
        int model_class;
    } rows[] = {
        {1, 12, "arms/s012.omo", 1},  {2, 107, "arms/a107.omo", 4}, {3, 3, "arms/m003.omo", 3},
        {3, 7, "arms/m007.omo", 3},   {3, 11, "arms/m011.omo", 3},  {3, 15, "arms/m015.omo", 3},
        {3, 19, "arms/m019.omo", 3},  {3, 1, "arms/m001.omo", 2},   {3, 4, "arms/m004.omo", 2},
        {4, 5, "arms/d005.omo", 5},   {5, 2, "arms/bomb02.omo", 0}, {6, 105, "arms/d105.omo", 1},
        {1, 999, "arms/s999.omo", 1}, {1, 0, "arms/s000.omo", 1},
    };
    for (const auto& r : rows) {
        char path[32];
        ASSERT_TRUE(arms_model_path(r.type, r.number, path, sizeof path)) << r.type << " " << r.number;
        EXPECT_STREQ(path, r.path);
        EXPECT_EQ(arms_model_class(r.type, r.number), r.model_class) << r.path;
    }
    // The types end at 1 and 6. Numbers must not be negative and must fit the digits of the name:
    // up to 999 in general, up to 99 for type 5.
    const int refused[][2] = {{0, 1}, {7, 1}, {1, -1}, {1, 1000}, {5, 100}, {5, -1}};
    for (const auto& r : refused) {
        // Starts as "x", so the empty string below shows that a refusal clears the buffer and does
        // not merely leave it alone.
        char path[32] = "x";
        EXPECT_FALSE(arms_model_path(r[0], r[1], path, sizeof path)) << r[0] << " " << r[1];
        EXPECT_STREQ(path, "");
    }
}

TEST(NationColor, SevenRowsAndTheAlliesRowForArmiesSevenAndEight)
{
    const struct {
        int army;
        float shade[3][3];
    } rows[] = {
        {0, {{1, 0.5f, 0.5f}, {0.5f, 0, 0}, {1, 0, 0}}},
        {1, {{0.5f, 0.5f, 1}, {0, 0, 0.5f}, {0.5f, 0.5f, 1}}},
        {2, {{0.5f, 0.5f, 1}, {0, 0, 0.5f}, {0.5f, 0.5f, 1}}},
        {3, {{0.5f, 0.5f, 1}, {0, 0, 0.5f}, {0.5f, 0.5f, 1}}},
        {4, {{0.5f, 1, 0.5f}, {0, 0.5f, 0}, {0.5f, 1, 0.5f}}},
        {5, {{0.5f, 1, 1}, {0, 0.5f, 0.5f}, {0.5f, 1, 1}}},
        {6, {{1, 1, 0.5f}, {0.5f, 0.5f, 0}, {1, 1, 0.5f}}},
        {7, {{0.5f, 0.5f, 1}, {0, 0, 0.5f}, {0.5f, 0.5f, 1}}},
        {8, {{0.5f, 0.5f, 1}, {0, 0, 0.5f}, {0.5f, 0.5f, 1}}},
    };
    for (const auto& r : rows)
        for (int s = 0; s < 3; ++s) {
            // The 9s are in no row, so a channel that was not written would show up. Alpha has to
            // be set to 1 as well.
            ColorF c{9, 9, 9, 9};
            EXPECT_EQ(nation_color(&c, r.army, s), &c);
            EXPECT_EQ(c.r, r.shade[s][0]) << r.army << " " << s;
            EXPECT_EQ(c.g, r.shade[s][1]) << r.army << " " << s;
            EXPECT_EQ(c.b, r.shade[s][2]) << r.army << " " << s;
            EXPECT_EQ(c.a, 1.0f);
        }
    // The army is a 16-bit value: 0x10004 is Britain.
    ColorF c;
    // The low 16 bits of 0x10004 are 4, so this is shade 1 of row 4: 0, 0.5, 0.
    nation_color(&c, 0x10004, 1);
    EXPECT_EQ(c.g, 0.5f);
    EXPECT_EQ(c.r, 0.0f);
}

// Runs on the recording device with bump mapping off, which the flag and shader checks rely on; a
// test that wants bump turns it on itself.
class ArmsLoad : public D3objRec {
protected:
    void SetUp() override
    {
        D3objRec::SetUp();
        g_config[CFG_BUMP] = 0;
    }
    void TearDown() override
    {
        // A test with a missing mount file raises the fatal state, which must not reach the next
        // test.
        app_reset_fatal();
        D3objRec::TearDown();
    }
};

TEST_F(ArmsLoad, BothVariantsFillTheirTablesAndATrailingPartIsIgnored)
{
    std::vector<uint8_t> b;
    add(b, rec("a001", 0, 50));
    add(b, rec("S012", 1, 7));      // names match in any case
    add(b, rec("s012", 1, 99));     // only the first record of a variant counts
    add(b, rec("s012", 0, 3));
    add(b, rec("s013", 1, 4));
    // The tail is the first 487 bytes of a real s014 record, name included. If it were taken for a
    // record, number 14 would come out with mount flags.
    std::vector<uint8_t> tail(487, 0);
    const arms_rec t = rec("s014", 0, 5);
    std::memcpy(tail.data(), &t, tail.size());
    b.insert(b.end(), tail.begin(), tail.end());
    put_dat("arms/arms.dat", b);
    for (const char* m : {"arms/s012.omo", "arms/s013.omo", "arms/s014.omo", "arms/s015.omo"}) put_box(m);

    // Bit 0 of mount_flags stands for variant 0 in mount_a, bit 1 for variant 1 in mount_b. Number
    // 12 has both, giving 3, with 7 and not 99 in mount_b; number 13 has only variant 1, giving 2;
    // 14 and 15 have none.
    const struct {
        int number;
        uint32_t mount_flags;
        float a_x, b_x;
    } rows[] = {{12, 3, 3, 7}, {13, 2, 0, 4}, {14, 0, 0, 0}, {15, 0, 0, 0}};
    for (const auto& r : rows) {
        d3obj* o = arms_load(WEAPON_SHIP, r.number, 2.0f, 0x10u);
        ASSERT_NE(o, nullptr) << r.number;
        ASSERT_NE(o->ext, nullptr);
        EXPECT_EQ(o->ext->mount_flags, r.mount_flags) << r.number;
        EXPECT_EQ(o->ext->mount_a[0].x, r.a_x) << r.number;
        EXPECT_EQ(o->ext->mount_b[0].x, r.b_x) << r.number;
        if (r.mount_flags & 1) EXPECT_EQ(o->ext->mount_a[5].z, -3.0f);
        EXPECT_EQ(o->layer, 7);
        EXPECT_EQ(o->kind, D3OBJ_OMO);
        EXPECT_EQ(o->model_class, 1);
        EXPECT_EQ(o->scale, 2.0f);
        EXPECT_EQ(o->shader, 3);
        EXPECT_EQ(o->blend, 1);
        // The caller's 0x10 is kept and the loader adds its own bits, 0x2080013 in all.
        EXPECT_EQ(o->flags, 0x10u | 0x2000003u | 0x80000u);
        EXPECT_NE(o->model, nullptr);
        delete o;
    }
}

TEST_F(ArmsLoad, FlagsShadersAndLayersByModeBumpAndPreview)
{
    std::vector<uint8_t> b;
    add(b, rec("a001", 1, 1));
    put_dat("arms/arms.dat", b);
    put_box("arms/a001.omo");
    put_box("arms/bomb02.omo", 0.5f);
    // With bump on, an aircraft gets shader 5 in place of 3, and bit 0x80 is added to its flags.
    g_config[CFG_BUMP] = 1;
    d3obj* o = arms_load(WEAPON_AIRCRAFT, 1, 1.0f, 0);
    EXPECT_EQ(o->shader, 5);
    EXPECT_EQ(o->flags, 0x2000003u | 0x80u | 0x80000u);
    EXPECT_EQ(o->model_class, 4);
    delete o;
    // The last argument asks for a preview model, which goes to layer 0 and not to layer 7 like
    // the ship models loaded above.
    d3obj* p = arms_load(WEAPON_AIRCRAFT, 1, 1.0f, 0, true);
    EXPECT_EQ(p->layer, 0);
    delete p;
    // A bomb never takes the bump shader nor its bit, reads no mount points and stays unlinked.
    std::filesystem::remove("dat/arms/arms.dat");
    // Bit 0x80 is passed in on purpose, and bump is still on: neither may leave a trace in the
    // bomb's flags or shader.
    d3obj* bomb = arms_load(WEAPON_BOMB, 2, 3.0f, 0x80u);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->flags, 0x2000003u | 0x80000u);
    EXPECT_EQ(bomb->shader, 3);
    EXPECT_EQ(bomb->layer, 0);
    EXPECT_EQ(bomb->model_class, 0);
    EXPECT_EQ(bomb->ext->mount_flags, 0u);
    delete bomb;
}

TEST_F(ArmsLoad, MissingMountFileIsFatalAndBadNumbersAreRefused)
{
    // The write makes the directory and replaces a link, if there is one; the removal after it
    // then leaves no mount file at all.
    put_dat("arms/arms.dat", {});
    std::filesystem::remove("dat/arms/arms.dat");
    put_box("arms/s012.omo");
    ObjLog log;
    // The model file is there, so the null result comes from the mount file alone.
    EXPECT_EQ(arms_load(WEAPON_SHIP, 12, 1.0f, 0), nullptr);
    EXPECT_TRUE(log.has("!!Effect file not found!\n"));
    app_reset_fatal();
    log.clear();
    // Refused numbers and types give null and a log line naming both values.
    EXPECT_EQ(arms_load(WEAPON_SHIP, 1000, 1.0f, 0), nullptr);
    EXPECT_EQ(arms_load(9, 1, 1.0f, 0), nullptr);
    EXPECT_EQ(arms_load(WEAPON_BOMB, 100, 1.0f, 0), nullptr);
    EXPECT_TRUE(log.has("!arms_load: type 1 number 1000 refused\n"));
    EXPECT_TRUE(log.has("!arms_load: type 9 number 1 refused\n"));
    EXPECT_TRUE(log.has("!arms_load: type 5 number 100 refused\n"));
}

TEST_F(ArmsLoad, NonFinitePointIsLeftEmptyWithALogLine)
{
    std::vector<uint8_t> b;
    arms_rec r = rec("s012", 1, 6);
    // Only y of point 2 is bad; its x of 4 is fine. The expected x of 0 shows that the point is
    // dropped as a whole, while point 0 and the variant's flag remain.
    r.pos[2][1] = std::numeric_limits<float>::quiet_NaN();
    r.pos[2][0] = 4;
    // Stands in front so that s012 is record 1 in the log message, which counts from 0.
    add(b, rec("s001", 0, 1));
    add(b, r);
    put_dat("arms/arms.dat", b);
    put_box("arms/s012.omo");
    ObjLog log;
    d3obj* o = arms_load(WEAPON_SHIP, 12, 1.0f, 0);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->ext->mount_flags, 2u);
    EXPECT_EQ(o->ext->mount_b[0].x, 6.0f);
    EXPECT_EQ(o->ext->mount_b[2].x, 0.0f);
    EXPECT_TRUE(log.has("record 1 (s012) point 2 is not finite, skipped\n")) << log.Text();
    delete o;
}

TEST_F(ArmsLoad, MissingModelFileLogsOnceAndDrawsNothing)
{
    // An empty mount file is enough for loading to go on: the weapon just has no points, whereas a
    // missing file makes arms_load return null.
    put_dat("arms/arms.dat", {});
    ObjLog log;
    d3obj* o = arms_load(WEAPON_SHIP, 321, 1.0f, 0);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->model, nullptr);
    EXPECT_TRUE(log.has("s321.omo")) << log.Text();
    o->set_matrix(at(0, 0, 0));
    // An object without a model is still handed out, so drawing it has to be harmless.
    d3obj::draw(o, 0);
    delete o;
}

TEST_F(ArmsLoad, MalformedModelFileLogsOneLineNamingIt)
{
    put_dat("arms/arms.dat", {});
    put_box("arms/s012.omo");
    std::ifstream in("dat/arms/s012.omo", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // Half of a real model file starts out valid and breaks off, which the loader has to notice
    // while reading.
    bytes.resize(bytes.size() / 2);
    put_dat("arms/s012.omo", bytes);
    ObjLog log;
    d3obj* o = arms_load(WEAPON_SHIP, 12, 1.0f, 0);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->model, nullptr);
    const std::string t = log.Text();
    const std::string line = "!arms_load: [./dat/arms/s012.omo] is not a model file\n";
    ASSERT_NE(t.find(line), std::string::npos) << t;
    // Searches on from the end of the expected line, so a further message naming the same file
    // would fail the test.
    EXPECT_EQ(t.find("s012.omo", t.find(line) + line.size()), std::string::npos) << t;
    delete o;
}

TEST_F(ArmsLoad, PreviewHoldersListReleaseAndReload)
{
    std::vector<uint8_t> b;
    add(b, rec("s012", 1, 1));
    put_dat("arms/arms.dat", b);
    put_box("arms/s012.omo");
    put_box("arms/a003.omo");
    SetScreenWidth(640);
    SetScreenHeight(480);
    arms_view* v1 = arms_view_make();
    arms_view* v2 = arms_view_make();
    // Holders are listed in the order they were made, and each starts with one reference.
    EXPECT_EQ(arms_view_first(), v1);
    EXPECT_EQ(v1->Next(), v2);
    EXPECT_EQ(v1->RefCount(), 1);

    v1->draw(WEAPON_SHIP, 12, 10, 10, 100, 50);
    ASSERT_NE(v1->model(), nullptr);
    EXPECT_NE(v1->camera(), nullptr);
    EXPECT_NE(v1->light(), nullptr);
    EXPECT_EQ(v1->model()->layer, 0);
    EXPECT_EQ(v1->model()->flags & 0x3u, 0u);
    // Only variant 1 of s012 is in the file, so just bit 1 is set.
    EXPECT_EQ(v1->model()->ext->mount_flags, 2u);
    const d3obj* first = v1->model();
    v1->draw(WEAPON_SHIP, 12, 10, 10, 100, 50);
    EXPECT_EQ(v1->model(), first);   // kept between draws
    v2->draw(WEAPON_AIRCRAFT, 3, 10, 10, 100, 50);
    EXPECT_NE(v2->model(), nullptr);

    // Empties both holders but leaves them in the list. Type and number go back to 0, so the next
    // draw sees a change and loads again.
    arms_view_release_all();
    for (arms_view* v : {v1, v2}) {
        EXPECT_EQ(v->model(), nullptr);
        EXPECT_EQ(v->camera(), nullptr);
        EXPECT_EQ(v->light(), nullptr);
        EXPECT_EQ(v->type(), 0);
        EXPECT_EQ(v->number(), 0);
    }
    v1->draw(WEAPON_SHIP, 12, 10, 10, 100, 50);
    EXPECT_NE(v1->model(), nullptr);
    EXPECT_NE(v1->camera(), nullptr);
    // A number below 1 drops everything and draws nothing.
    v1->draw(WEAPON_SHIP, 0, 10, 10, 100, 50);
    EXPECT_EQ(v1->model(), nullptr);
    EXPECT_EQ(v1->camera(), nullptr);

    // Releasing the only reference takes the holder out of the list, so v2 becomes the first, and
    // v1 must not be used any more.
    arms_view_release(v1);
    EXPECT_EQ(arms_view_first(), v2);
    arms_view_release(v2);
    EXPECT_EQ(arms_view_first(), nullptr);
}

TEST_F(ArmsLoad, PreviewAtTheScreenEdgeDrawsNothing)
{
    std::vector<uint8_t> b;
    put_dat("arms/arms.dat", b);
    put_box("arms/s012.omo");
    SetScreenWidth(640);
    SetScreenHeight(480);
    arms_view* v = arms_view_make();
    // The right and bottom edges must stay below the screen size: 0 + 639 is drawn on a screen 640
    // wide, 0 + 640 is not, and likewise 479 and 480 in height. A negative x or y is refused too.
    const struct {
        int x, y, w, h;
        bool drawn;
    } rows[] = {{0, 0, 639, 479, true}, {0, 0, 640, 100, false}, {0, 0, 100, 480, false}, {-1, 0, 10, 10, false},
                {0, -1, 10, 10, false}};
    for (const auto& r : rows) {
        const size_t before = rd_->calls.size();
        v->draw(WEAPON_SHIP, 12, r.x, r.y, r.w, r.h);
        bool cleared = false;
        // Looks only at the calls recorded since this row began. rfind from position 0 tests
        // whether the call's text starts with "Clear", the sign that the preview was drawn.
        for (size_t i = before; i < rd_->calls.size(); ++i) cleared |= rd_->calls[i].rfind("Clear", 0) == 0;
        EXPECT_EQ(cleared, r.drawn) << r.x << " " << r.y << " " << r.w << " " << r.h;
        EXPECT_NE(v->model(), nullptr);   // loaded even when the rectangle is refused
    }
    arms_view_release(v);
}
