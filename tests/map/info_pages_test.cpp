// The scenario's story pages in a real window, read from page files of a temporary data folder:
// paging with the left and right buttons, the alternate text files, the 18-line page and the
// ending's way back to the title.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "turn/game.h"
#include "gmdata.h"
#include "map/scnop.h"
#include "tests/support/log_capture.h"
#include "tests/ui/ui_window_fixture.h"
#include "turn/turn.h"
#include "ui/panel.h"

namespace fs = std::filesystem;

namespace {

// Goes into gm->h.scn_no and, as two digits, into the folder name sc_09_..., so the screen and
// page() agree on the path.
constexpr int SCN = 9;

// Each test queues its clicks and looks first and then calls the function that shows the screen,
// which handles them while it runs. A look records the page at that moment, so the checks can wait
// until the call has returned.
class Pages : public uitest::PumpWindow {
protected:
    void SetUp() override
    {
        // mkdtemp() writes the final name over the X's, so this has to be a writable array.
        char d[] = "/tmp/kvpagesXXXXXX";
        ASSERT_NE(mkdtemp(d), nullptr);
        dir_ = d;
        // The working directory belongs to the whole process and the pages are found by a relative
        // path, so the old one is kept for TearDown.
        ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
        ASSERT_EQ(chdir(d), 0);
        PumpWindow::SetUp();
        calc_screen_layout();
        gm = new gmdata;
        gm->h.scn_no = SCN;
        uitest::g_on_user = [this](WPARAM) {
            seen_page.push_back(scnpage_page());
            const panel* p = scnpage_panel();
            std::string first;
            // table[1] holds the first text line. Without a page screen the recorded line is "".
            if (p && p->table && p->table[1].sprite && p->table[1].sprite->get_text()) first = p->table[1].sprite->get_text();
            seen_line.push_back(first);
        };
    }
    void TearDown() override
    {
        title_close();
        delete gm;
        gm = nullptr;
        ending_no = -1;
        PumpWindow::TearDown();
        // Leaves the temporary folder before it is removed. gm may already be null by then, and
        // deleting null does nothing.
        EXPECT_EQ(chdir(old_), 0);
        fs::remove_all(dir_);
    }
    // The buffer first holds the folder, which is created, and then gets the file name appended:
    // page("o", 1, ...) writes dat/scenario/sc_09_o_t/001.dat. Binary mode keeps the bytes exactly
    // as given.
    void page(const char* dir, int n, const std::string& text, const char* ext = "dat")
    {
        char name[96];
        std::snprintf(name, sizeof name, "dat/scenario/sc_%02d_%s_t", SCN, dir);
        fs::create_directories(name);
        std::snprintf(name + std::strlen(name), 32, "/%03d.%s", n, ext);
        std::ofstream(name, std::ios::binary) << text;
    }
    void left() { click(400, 300); }
    void right()
    {
        post(WM_MOUSEMOVE, 0, MAKELPARAM(400, 300));
        post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(400, 300));
        post(WM_RBUTTONUP, 0, MAKELPARAM(400, 300));
    }
    void look() { post(WM_USER, 0, 0); }

    std::string dir_;
    char old_[4096]{};
    std::vector<int> seen_page;
    std::vector<std::string> seen_line;
};

}  // namespace

TEST_F(Pages, OpeningPagesForwardWithTheLeftButtonAndBackWithTheRight)
{
    page("o", 0, "はじめの頁\n二行目");
    page("o", 1, "次の頁");
    look();
    right();  // on the first page: stays
    look();
    left();
    look();
    right();
    look();
    left();
    left();  // the second page's left click closes the screen
    look();
    scnop::open();
    drain();
    // The looks inside the screen see pages 0, 0, 1, 0: at the start, after the ignored right
    // click, after the left click, and after going back.
    ASSERT_GE(seen_page.size(), 4u);
    EXPECT_EQ(seen_page[0], 0);
    EXPECT_EQ(seen_line[0], "はじめの頁");
    EXPECT_EQ(seen_page[1], 0);
    EXPECT_EQ(seen_page[2], 1);
    EXPECT_EQ(seen_line[2], "次の頁");
    EXPECT_EQ(seen_page[3], 0);
    EXPECT_EQ(scnpage_panel(), nullptr);
    EXPECT_EQ(fullscreen_pic(), nullptr);
}

TEST_F(Pages, TextFormOfAPageIsReadAndLogged)
{
    LogCapture log;
    page("o", 0, "代わりの頁", "txt");
    strlist* l = nullptr;
    // The return value is the number of lines read. For a missing page it is 0 and the list
    // pointer is null, as checked further down.
    EXPECT_EQ(scnop::read_text(0, &l, 6, 720), 1);
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(l->lines[0], "代わりの頁");
    strlist_delete(&l);
    EXPECT_TRUE(log.has("!scnop::read_text alternate file [./dat/scenario/sc_09_o_t/000.txt]\n"));
    EXPECT_EQ(scnop::read_text(1, &l, 6, 720), 0);
    EXPECT_EQ(l, nullptr);
    // Without any page the opening closes at once.
    fs::remove_all("dat");
    // No click is queued, so the call can return only because there is nothing to show.
    scnop::open();
    EXPECT_EQ(scnpage_panel(), nullptr);
}

TEST_F(Pages, LongBinaryAndHugePagesShowEighteenLines)
{
    std::string text;
    for (int i = 0; i < 25; ++i) text += (i ? "\n行" : "行") + std::to_string(i);
    std::string binary(4096, '\0');
    // 37 is odd, so every run of 256 bytes takes each byte value once, NUL and newline included.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = char((i * 37 + 11) % 256);
    std::string huge;
    while (huge.size() < (1u << 20)) huge += "一二三四五六七八九十abc ";
    for (const std::string* t : {&text, &binary, &huge}) {
        page("o", 0, *t);
        strlist* l = nullptr;
        const int n = scnop::read_text(0, &l, 6, 720);
        EXPECT_GE(n, 1);
        strlist_delete(&l);
        std::vector<std::string> shown;
        // Takes the place of SetUp's recorder for this round and collects all text rows, from
        // table[1] to the record whose order is 0.
        uitest::g_on_user = [&](WPARAM) {
            const panel* p = scnpage_panel();
            for (int i = 1; p && p->table[i].order; ++i) shown.push_back(p->table[i].sprite->get_text());
        };
        look();
        left();
        scnop::open();
        drain();
        ASSERT_EQ(shown.size(), 18u);
        // All 25 lines are read but only 18 are shown, so the last visible one, index 17, is
        // "行17".
        if (t == &text) {
            EXPECT_EQ(n, 25);
            EXPECT_EQ(shown[17], "行17");
        }
        // A line is 720 pixels wide at 8 pixels a byte, so it holds at most 90 bytes.
        for (const std::string& s : shown) EXPECT_LE(s.size(), 720u / 8);
    }
}

TEST_F(Pages, EndingShowsPageZeroOnlyAndReturnsToTheTitle)
{
    page("e", 0, "終わりの頁");
    page("e", 1, "使われない頁");
    ending_no = 3;
    look();
    right();  // stays on its single page
    look();
    left();
    look();
    scenario_ending();
    drain();
    ASSERT_GE(seen_page.size(), 2u);
    EXPECT_EQ(seen_line[0], "終わりの頁");
    EXPECT_EQ(seen_page[1], 0);
    EXPECT_EQ(seen_line[1], "終わりの頁");
    // scenario_ending() has already disposed of the game and left gm null.
    EXPECT_EQ(gm, nullptr);
    EXPECT_NE(title_panel(), nullptr);
    EXPECT_EQ(scnpage_panel(), nullptr);
}

TEST_F(Pages, PlainQuitAndUnknownEndingNumbersShowNoPage)
{
    page("e", 0, "終わりの頁");
    for (int no : {-1, 7, -2}) {
        SCOPED_TRACE(no);
        LogCapture log;
        // The round before left gm null through scenario_ending(), so each round makes a new game;
        // the first one replaces SetUp's.
        delete gm;
        gm = new gmdata;
        gm->h.scn_no = SCN;
        ending_no = no;
        seen_page.clear();
        look();
        scenario_ending();
        drain();
        // The page screen never ran: the look came after the title was back.
        ASSERT_EQ(seen_page.size(), 1u);
        EXPECT_EQ(seen_line[0], "");
        EXPECT_EQ(gm, nullptr);
        EXPECT_NE(title_panel(), nullptr);
        // -1 is the plain quit and must not be logged; 7 and -2 must be.
        EXPECT_EQ(log.has("!scenario_ending: gEndingNo " + std::to_string(no) + "!\n"), no != -1);
        title_close();
    }
}

TEST(EndingClass, ByEndingNumber)
{
    // Shifted by one so that -1 lands at index 0: ending 0 is class 0, 1 and 2 are class 1, 3 to 6
    // are class 2, and -1 and 7 have no class.
    const int want[9] = {-1, 0, 1, 1, 2, 2, 2, 2, -1};
    for (int no = -1; no <= 7; ++no) EXPECT_EQ(scn_ending_class(no), want[no + 1]) << no;
}
