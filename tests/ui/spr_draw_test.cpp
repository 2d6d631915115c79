// Sprites on a device: drawing read back from the OpenGL device, the texture cache, render
// states sent only on change (recording device), and device release and re-creation.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "engine/cfont.h"
#include "engine/cprim.h"
#include "engine/ctex.h"
#include "engine/cfont.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"
#include "platform/d3dx8.h"
#include "platform/win_caret.h"
#include "tests/engine/res_fixture.h"
#include "ui/spr.h"
#include "ui/txman.h"

namespace {
// A TGA under the runtime folder's dat/, removed after the test.
struct DatTga {
    std::string rel, full;
    DatTga(const std::string& name, int w, int h, const std::vector<uint32_t>& px) : rel("test_ui/" + name)
    {
        mkdir("dat", 0755);
        mkdir("dat/test_ui", 0755);
        full = "dat/" + rel;
        std::vector<uint8_t> b = MakeTga(w, h, px);
        FILE* f = fopen(full.c_str(), "wb");
        fwrite(b.data(), 1, b.size(), f);
        fclose(f);
    }
    ~DatTga()
    {
        remove(full.c_str());
        rmdir("dat/test_ui");  // fails while other files remain
    }
};

void clear_list()
{
    while (spr* s = spr::head()) delete s;
}

class SprGl : public GlEngine {
protected:
    void SetUp() override
    {
        GlEngine::SetUp();
        g_config[CFG_WINMODE] = 2;
        set_main_device(dev_);
        SetMainWindow(hwnd_);
        spr::init();
    }
    void TearDown() override
    {
        clear_list();
        spr::uninit();
        SetMainWindow(nullptr);
        set_main_device(nullptr);
        GlEngine::TearDown();
    }
    std::vector<uint32_t> frame()
    {
        Begin();
        change_rs();
        return End();
    }
};

TEST_F(SprGl, FilledAndOutlineBoxes)
{
    spr* fill = spr::spr_shape(1, BOX, 1, 10, 10, 20, 20, 0, 0);
    fill->set_color(255, 0, 0, 255);
    spr* outline = spr::spr_shape(1, BOX, 0, 100, 40, -10, 30, 0, 0);
    outline->set_color(0, 255, 0, 255);
    std::vector<uint32_t> px = frame();
    EXPECT_EQ(At(px, 15, 15), 0xFF0000u);
    EXPECT_EQ(At(px, 35, 15), 0u);
    // Width −10 at x = 100: the outline covers x 90 to 99.
    EXPECT_EQ(At(px, 95, 40), 0x00FF00u);
    EXPECT_EQ(Ink(px, 89, 38, 90, 72), 0);
    EXPECT_EQ(Ink(px, 100, 38, 101, 72), 0);
    EXPECT_GT(Ink(px, 90, 40, 91, 70), 20);
    EXPECT_GT(Ink(px, 99, 40, 100, 70), 20);
    // Invisible at alpha 0.
    fill->alpha_off();
    px = frame();
    EXPECT_EQ(At(px, 15, 15), 0u);
}

TEST_F(SprGl, ImageTakesItsSizeAtTheFirstDrawAndKeysOutMagenta)
{
    std::vector<uint32_t> img(16 * 8, 0xFF0000FFu);
    for (int x = 8; x < 16; ++x)
        for (int y = 0; y < 8; ++y) img[size_t(y) * 16 + x] = 0xFFFF00FFu;
    DatTga tga("img.tga", 16, 8, img);
    spr* under = spr::spr_shape(1, BOX, 1, 0, 0, 100, 100, 0, 0);
    under->set_color(0, 255, 0, 255);
    spr* s = spr::spr_img(2, tga.rel.c_str(), 0xFFFF00FF, 20, 30, 0, 0);
    std::vector<uint32_t> px = frame();
    EXPECT_FLOAT_EQ(s->w, 16.0f);
    EXPECT_FLOAT_EQ(s->h, 8.0f);
    EXPECT_EQ(s->image_w, 16);
    EXPECT_EQ(s->src.right, 16);
    EXPECT_EQ(s->src.bottom, 8);
    EXPECT_EQ(At(px, 22, 32), 0x0000FFu);
    EXPECT_EQ(At(px, 30, 32), 0x00FF00u);  // keyed out: the box below shows
    // A cell of half the width, scaled to twice its size.
    s->set_srcrect(0, 0, 8, 8);
    s->set_rect(20, 30, 16, 16);
    px = frame();
    EXPECT_EQ(At(px, 34, 44), 0x0000FFu);
}

TEST_F(SprGl, TextDrawsInItsColourAndCaretBlinksAtItsEnd)
{
    spr* t = spr::spr_text(1, "ABC", 4, 10, 10, 200, 20, 4);
    t->set_color(255, 255, 255, 255);
    std::vector<uint32_t> px = frame();
    EXPECT_GT(Ink(px, 10, 10, 60, 30), 10);
    EXPECT_EQ(Ink(px, 100, 10, 210, 30), 0);
    RECT r;
    spr::calcrect(&r, 4, 4, "ABC");
    EXPECT_GT(r.right, 10);
    t->set_focus(true);
    RECT caret;
    ASSERT_TRUE(win_caret_visible(&caret));
    EXPECT_EQ(caret.left, 10 + r.right - r.left);
    EXPECT_EQ(caret.top, 10);
    EXPECT_EQ(caret.bottom - caret.top, 20);
    px = frame();
    EXPECT_GT(Ink(px, caret.left, 12, caret.left + 2, 28), 10);
    t->kill_focus();
    EXPECT_FALSE(win_caret_visible(nullptr));
}

TEST_F(SprGl, CacheSharesByPathAndKeyUntilTheLastRelease)
{
    DatTga tga("share.tga", 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu));
    const int before = txm_count();
    spr* a = spr::spr_img(1, tga.rel.c_str(), 0xFFFF00FF, 0, 0, 0, 0);
    // The same bitmap with the same key is one texture; another key is another.
    spr* b = spr::spr_img(1, tga.rel.c_str(), 0xFFFF00FF, 10, 0, 0, 0);
    spr* c = spr::spr_img(1, tga.rel.c_str(), 0, 20, 0, 0, 0);
    frame();
    ASSERT_NE(a->tex, nullptr);
    EXPECT_EQ(a->tex, b->tex);
    EXPECT_NE(c->tex, a->tex);
    EXPECT_EQ(txm_count(), before + 2);
    EXPECT_EQ(txm_refs(a->tex), 2);
    CTex* shared = a->tex;
    spr_delete(&a);
    EXPECT_EQ(txm_refs(shared), 1);
    EXPECT_EQ(b->tex, shared);
    spr_delete(&b);
    EXPECT_EQ(txm_refs(shared), 0);
    EXPECT_EQ(txm_count(), before + 1);
    // A path that differs only in letter case is another entry; no such file exists here.
    std::string upper = tga.rel;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    spr* d = spr::spr_img(1, tga.rel.c_str(), 0xFFFF00FF, 30, 0, 0, 0);
    spr* e = spr::spr_img(1, upper.c_str(), 0xFFFF00FF, 30, 0, 0, 0);
    {
        LogCapture log("txm_case.log");
        frame();
        EXPECT_NE(log.Text().find("!!txm: [./dat/TEST_UI/SHARE.TGA] not exist!\n"), std::string::npos);
    }
    app_reset_fatal();
    EXPECT_NE(d->tex, nullptr);
    EXPECT_EQ(txm_count(), before + 3);
    // The engine's own registry matches paths in any letter case: one texture under both.
    EXPECT_EQ(e->tex, d->tex);
    // Giving back a texture the cache does not hold only logs.
    LogCapture log("txm_release.log");
    log_set_verbose(1);
    txm_release(reinterpret_cast<CTex*>(0x1234));
    EXPECT_NE(log.Text().find("txman::Release 0x1234 not found!\n"), std::string::npos);
}

TEST_F(SprGl, UninitGivesBackDeviceObjectsAndInitRemakesThem)
{
    DatTga tga("reset.tga", 4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu));
    spr* img = spr::spr_img(1, tga.rel.c_str(), 0, 0, 0, 0, 0);
    spr* box = spr::spr_shape(1, BOX, 1, 40, 40, 10, 10, 0, 0);
    box->set_color(255, 255, 0, 255);
    frame();
    ASSERT_NE(img->tex, nullptr);
    ASSERT_NE(box->prim, nullptr);
    ASSERT_NE(spr_font(9), nullptr);
    const int entries = txm_count();
    spr::uninit();
    EXPECT_EQ(img->tex, nullptr);
    EXPECT_EQ(box->prim, nullptr);
    EXPECT_EQ(spr_font(0), nullptr);
    EXPECT_EQ(txm_count(), entries - 1);
    // A sprite made while the device is down gets its objects at the next init.
    spr* late = spr::spr_shape(1, ARC, 1, 80, 80, 6, 0, -1, -1);
    late->set_color(0, 255, 255, 255);
    EXPECT_EQ(late->prim, nullptr);
    spr::init();
    ASSERT_NE(box->prim, nullptr);
    ASSERT_NE(late->prim, nullptr);
    std::vector<uint32_t> px = frame();
    EXPECT_EQ(At(px, 45, 45), 0xFFFF00u);  // colours and points copied back in
    EXPECT_EQ(At(px, 80, 80), 0x00FFFFu);
    EXPECT_NE(img->tex, nullptr);          // back from the cache at the first draw
}

TEST_F(SprGl, TenFontsOfTheTable)
{
    for (int i = 0; i < SPR_FONTS; ++i) EXPECT_NE(spr_font(i), nullptr) << i;
    EXPECT_EQ(spr_font(10), nullptr);
    EXPECT_EQ(spr_font(-1), nullptr);
}

class SprRec : public RecEngine {
protected:
    void SetUp() override
    {
        RecEngine::SetUp();
        set_main_device(dev_);
        spr::init();
    }
    void TearDown() override
    {
        clear_list();
        spr::uninit();
        set_main_device(nullptr);
        RecEngine::TearDown();
    }
};

TEST_F(SprRec, RenderStatesAreSentOnlyWhenTheModeChanges)
{
    const spr_rs custom[] = {{27, 0}, {-1, 0}};
    for (int i = 0; i < 3; ++i) spr::spr_shape(1, BOX, 1, 0, float(i), 1, 1, 0, 0);
    spr::spr_shape(2, BOX, 1, 0, 0, 1, 1, 0, 0)->setrs(RS_ADDITIVE, nullptr);
    spr::spr_shape(3, BOX, 1, 0, 0, 1, 1, 0, 0)->setrs(RS_ADDITIVE, nullptr);
    spr::spr_shape(4, BOX, 1, 0, 0, 1, 1, 0, 0)->setrs(RS_CUSTOM, custom);
    spr::spr_shape(5, BOX, 1, 0, 0, 1, 1, 0, 0)->setrs(RS_CUSTOM, custom);
    spr* bad = spr::spr_shape(6, BOX, 1, 0, 0, 1, 1, 0, 0);
    bad->rs_mode = 9;
    LogCapture log("rs.log");
    log_set_verbose(1);
    rd_->calls.clear();
    change_rs();
    std::vector<std::string> got;
    for (const std::string& c : rd_->calls_starting("SetRenderState(")) got.push_back(c);
    const std::vector<std::string> want = {
        "SetRenderState(27,1)", "SetRenderState(19,5)", "SetRenderState(20,6)",  // the three standard
        "SetRenderState(27,1)", "SetRenderState(19,5)", "SetRenderState(20,2)",  // additive, once
        "SetRenderState(27,0)", "SetRenderState(27,0)",                          // custom, every time
    };
    EXPECT_EQ(got, want);
    EXPECT_NE(log.Text().find("change_rs: rs 9!\n"), std::string::npos);
}
}  // namespace
