// The slot dialog in a real window: clicks posted to it choose, page, cancel and answer the
// overwrite question.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "data/gmsave.h"
#include "data/slot_dlg.h"
#include "data/unit_arrays.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "ui/msgbox.h"
#include "tests/data/save_fixture.h"
#include "tests/ui/ui_window_fixture.h"

namespace {

namespace fs = std::filesystem;

class SlotDlg : public uitest::PumpWindow {
protected:
    void SetUp() override
    {
        PumpWindow::SetUp();
        calc_screen_layout();
        // The real boxes, whatever another test of this program installed.
        old_msg_hook_ = set_msg_dlg_hook(nullptr);
        home_ = fs::current_path();
        dir_ = home_ / ("slot_dlg_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::create_directory_symlink(home_ / "dat", dir_ / "dat");
        fs::current_path(dir_);
        gm = new gmdata;
        std::memset(static_cast<void*>(ship_data), 0xFF, sizeof ship_data);
        const ScreenLayout& l = screen_layout();
        x0_ = (l.width - SLOT_DLG_W) / 2;
        y0_ = (l.height - SLOT_DLG_H) / 2;
    }
    void TearDown() override
    {
        uitest::g_on_user = nullptr;
        set_msg_dlg_hook(old_msg_hook_);
        delete gm;
        gm = nullptr;
        fs::current_path(home_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        PumpWindow::TearDown();
    }
    void click_row(int i) { click(x0_ + SLOT_ROW_X + 100, y0_ + SLOT_ROW_Y + SLOT_ROW_H * i + 10); }
    void click_btn(int x) { click(x0_ + x + SLOT_BTN_W / 2, y0_ + SLOT_BTN_Y + SLOT_BTN_H / 2); }
    // The yes/no box while it is open.
    static spr* yes_no_box()
    {
        for (spr* s = spr::head(); s; s = s->next)
            if (s->image_path && std::strstr(s->image_path, "bg_dialog02.bmp")) return s;
        return nullptr;
    }
    // Once the question is open: its answer, then the dialog's further clicks.
    void answer_then(bool yes, std::function<void()> more)
    {
        post(WM_USER, 0, 0);
        uitest::g_on_user = [this, yes, more](WPARAM) {
            spr* box = yes_no_box();
            ASSERT_NE(box, nullptr);
            click(int(box->x) + (yes ? 8 : 280) + 52, int(box->y) + 64 + 16);
            if (more) more();
        };
    }

    fs::path home_, dir_;
    int x0_ = 0, y0_ = 0;
    msg_dlg_hook old_msg_hook_ = nullptr;
};

TEST_F(SlotDlg, CancelAnswersNoneAndWritesNothing)
{
    click_btn(SLOT_CANCEL_X);
    EXPECT_EQ(select_save_slot(200, 1), -1);
    EXPECT_FALSE(fs::exists("save"));
    EXPECT_EQ(slot_dlg_panel(), nullptr);
}

TEST_F(SlotDlg, AnOverwriteAnsweredNoKeepsTheSlotAndYesChoosesIt)
{
    ASSERT_EQ(gm->save(0), 0);
    const std::vector<uint8_t> old = savetest::read_all("save/save00.bin");
    click_row(0);
    answer_then(false, [this] { click_btn(SLOT_CANCEL_X); });
    EXPECT_EQ(select_save_slot(200, 1), -1);
    EXPECT_TRUE(savetest::read_all("save/save00.bin") == old);

    click_row(0);
    answer_then(true, nullptr);
    EXPECT_EQ(select_save_slot(200, 1), 0);
    // An empty slot is taken without a question.
    click_row(4);
    EXPECT_EQ(select_save_slot(200, 1), 4);
}

TEST_F(SlotDlg, LoadingPassesOverEmptyAndDamagedSlotsAndPagesOn)
{
    ASSERT_EQ(gm->save(2), 0);
    ASSERT_EQ(gm->save(13), 0);
    std::vector<uint8_t> bad = savetest::read_all("save/save02.bin");
    bad[600] ^= 1;   // inside the sections: the head still reads
    bad.resize(100);
    savetest::write_all("save/save00.bin", bad);
    click_row(0);   // damaged
    click_row(1);   // empty
    click_row(2);
    EXPECT_EQ(select_save_slot(200, 0), 2);

    click_btn(SLOT_NEXT_X);
    click_row(3);
    EXPECT_EQ(select_save_slot(200, 0), 13);
    // Back from the first page goes round to the last.
    click_btn(SLOT_PREV_X);
    click_btn(SLOT_CANCEL_X);
    uitest::g_on_user = nullptr;
    EXPECT_EQ(select_save_slot(200, 0), -1);
}

}  // namespace
