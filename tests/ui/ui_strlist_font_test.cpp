// The word wrap measured with the sprite fonts on the OpenGL device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/c3d.h"
#include "engine/d3d_init.h"
#include "engine/cfont.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "engine/main_wnd.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"
#include "platform/gl_test_window.h"
#include "ui/spr.h"
#include "ui/strlist.h"

namespace {

// Runs the strlist wrap against real glyph widths, which need a window, an OpenGL device and
// loaded sprite fonts before the first measurement.
class SpriteFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        hwnd_ = gl_test_window_create(800, 600);
        ASSERT_NE(hwnd_, nullptr);
        ASSERT_EQ(InitDirectGraphics(), 0);
        dev_ = CreateDevice3D(hwnd_, 800, 600, make_device_flags(true, false, true), 0, 0);
        ASSERT_NE(dev_, nullptr);
        set_main_device(dev_);
        spr::init();
        ASSERT_NE(spr_font(4), nullptr);
    }
    // Runs even when an ASSERT in SetUp has failed, so dev_ may still be null here. The fonts go
    // before the device, and the device before its window.
    void TearDown() override
    {
        spr::uninit();
        set_main_device(nullptr);
        if (dev_) dev_->Release();
        UninitDirectGraphics();
        gl_test_window_destroy(hwnd_);
    }
    static int w(const char* s) { return text_width(4, s, int(std::strlen(s))); }
    HWND hwnd_ = nullptr;
    C3D* dev_ = nullptr;
};

}  // namespace

TEST_F(SpriteFonts, WidthsOfShiftJisTextAddUp)
{
    const int one = w("あ");
    EXPECT_GT(one, 8);
    EXPECT_LE(one, 20);
    EXPECT_EQ(w("あいう"), 3 * one);  // a fixed-pitch face
    // Both characters end in byte 0x5C, which must not be measured as a separate backslash.
    EXPECT_EQ(w("表ソ"), 2 * one);
    EXPECT_GT(w("a"), 0);
    EXPECT_LT(w("a"), one);
    EXPECT_EQ(w(""), 0);
    // Only the first len bytes count.
    EXPECT_EQ(text_width(4, "あいう", 2), one);
}

TEST_F(SpriteFonts, WrappedLinesFitTheWidthAndKeepEveryByte)
{
    std::string text;
    for (int i = 0; i < 12; ++i) text += "敵艦隊見ゆ、表ソ海域にて交戦中。";
    const int mark = w("。");
    for (int width : {376, 360, 200, 97}) {
        strlist l;
        l.wrap(4, width, text.c_str(), true, nullptr);
        ASSERT_GT(l.count, 1);
        std::string back;
        for (int i = 0; i < l.count; ++i) {
            back += l.lines[i];
            // A line is filled to width - mark + 7, then one held-back mark may follow. With a
            // 16-pixel mark, width 97 gives 88, then 104.
            EXPECT_LE(w(l.lines[i]), width - mark + 7 + mark) << width << ": " << i;
            // One held-back mark is enough because the text never has two in a row.
            EXPECT_NE(nostart_len(l.lines[i]), 2) << width << ": " << i;  // no line starts with 。 or 、
        }
        // Wrapping drops only line feeds, and this text has none.
        EXPECT_EQ(back, text);
    }
}
