// The aircraft development window through the real window: requests lowered to the pools on
// opening, the pool and project cells, requests set with the keypad, the tabs, bad records.
#include "command/acdv.h"
#include "command_fixture.h"
#include "turn/development.h"

namespace {

// The navy projects are picked so that the pools bite. Maker 1's two requests of 3 and 2 compete
// for a pool of 2, while maker 2's single request of 1 leaves 2 of its 3 points over.
class Acdv : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        for (acplant& p : gm->ac_pnt) {
            std::memset(&p, 0, sizeof p);
            // After the memset a type of 0 would name a real aircraft type, so an idle line needs
            // -1.
            for (auto& l : p.line) l.type = l.next_type = -1;
        }
        // Navy plant: development lines of makers 1 (pool 2) and 2 (pool 3), a producing line of 1.
        acplant& p = gm->ac_pnt[0];
        // A line without a type gives its maker one point per 20 of output: 40 makes 2 and 60
        // makes 3. The producing line of 100 must stay out of the sum, or maker 1 would have 7.
        p.line_n = 3;
        line(p.line[0], 1, 40, -1);
        line(p.line[1], 2, 60, -1);
        line(p.line[2], 1, 100, 5);
        for (auto& d : gm->acdev_jnavy) std::memset(&d, 0, sizeof d), d.type = -1;
        for (auto& d : gm->acdev_jarmy) std::memset(&d, 0, sizeof d), d.type = -1;
        project(0, "烈風", 5, 1, 3, 4, 50, 100);
        project(1, "紫電改", 6, 1, 2, 2, 0, 80);
        project(2, "彗星", 7, 2, 1, 3, 10, 40);
        project(3, "", -1, 2, 2, 0, 0, 0);
        const ScreenLayout& l = screen_layout();
        px = l.inner_left + (l.inner_width - 648) / 2;
        py = l.inner_top + (l.inner_height - 580) / 2;
    }
    void TearDown() override
    {
        acdv_close();
        CommandWindow::TearDown();
    }
    static void line(acplant_line& l, int maker, int out, int type)
    {
        l.dev_idx = int16_t(maker);
        l.out = int16_t(out);
        l.type = int8_t(type);
    }
    static void project(int i, const char* name, int type, int maker, int req, int level, int prog, int need)
    {
        ac_dev& d = gm->acdev_jnavy[i];
        std::snprintf(d.name, sizeof d.name, "%s", name);
        d.type = int8_t(type);
        d.dev_idx = int16_t(maker);
        d.req = uint8_t(req);
        d.level = uint8_t(level);
        d.prog = int16_t(prog);
        d.need = int16_t(need);
    }
    // Row cells are addressed as row | column << 8. The maker groups use 0x1000 for points left,
    // 0x1100 for the pool and 0x1200 for the name, each plus the group's place.
    std::string cell(int code) { return text_of(ctrl(acdv_panel(), code)); }
    void request(int row) { click(px + 66 + 25, py + 72 + 24 * row + 12); }
    void ch(const std::string& s)
    {
        // The unsigned char keeps bytes above 127 from being sign-extended in the posted message.
        for (unsigned char c : s) post(WM_CHAR, c, 1);
    }
    int px = 0, py = 0;
};

TEST_F(Acdv, OpeningLowersRequestsToThePoolsAndReopeningChangesNothing)
{
    acdv_open(200, 0, AT_NAVY);
    const ac_dev* d = gm->acdev_jnavy;
    // Requests are served in project order: the first takes both points of maker 1, so its 3
    // becomes 2 and the second project's 2 becomes 0.
    EXPECT_EQ((std::vector<int>{d[0].req, d[1].req, d[2].req, d[3].req}), (std::vector<int>{2, 0, 1, 0}));
    EXPECT_EQ((std::vector<int>{d[0].grant, d[1].grant, d[2].grant, d[3].grant}), (std::vector<int>{2, 0, 1, 0}));
    const records before = records::take();
    // The first opening already wrote requests that fit, so a second pass over them has nothing to
    // lower.
    acdv_open(200, 0, AT_NAVY);
    EXPECT_TRUE(records::take() == before);
    // Maker groups in the navy's order 三菱, 中島, 愛知, ...: left and pool.
    EXPECT_EQ(cell(0x1201), "中島");
    EXPECT_EQ(cell(0x1101), "2");
    EXPECT_EQ(cell(0x1001), "0");
    EXPECT_EQ(cell(0x1102), "3");
    EXPECT_EQ(cell(0x1002), "2");
    // Rows: own points, request, total, name, progress.
    const std::vector<std::string> row0 = {cell(0), cell(1 << 8), cell(2 << 8), cell(3 << 8), cell(4 << 8), cell(5 << 8)};
    EXPECT_EQ(row0, (std::vector<std::string>{"4", "2", "6", "烈風", "50", "100"}));
    EXPECT_EQ(cell(3 | 3 << 8), "開発終了");
    const spr* bar = ctrl(acdv_panel(), 0 | 6 << 8);
    ASSERT_NE(bar, nullptr);
    // 50 of 100 points gives 90 pixels. A project without progress still has its bar control, only
    // with width 0.
    EXPECT_EQ(bar->w, 90.0f);
    EXPECT_EQ(ctrl(acdv_panel(), 1 | 6 << 8)->w, 0.0f);
}

TEST_F(Acdv, RequestsAreBoundByWhatTheMakerHasLeft)
{
    acdv_open(200, 0, AT_NAVY);
    const records before = records::take();
    request(2);
    ch("\x1b");
    drain();
    EXPECT_TRUE(records::take() == before);
    // 彗星: maker 2's pool 3, its own request 1 among requests of 1: at most 3.
    request(2);
    // The tilde enters the keypad's maximum and Enter confirms it.
    ch("~\r");
    // 紫電改: maker 1's pool 2 is taken by 烈風: at most 0.
    request(1);
    ch("~\r");
    drain();
    const ac_dev* d = gm->acdev_jnavy;
    EXPECT_EQ(d[2].req, 3);
    EXPECT_EQ(d[2].grant, 3);
    EXPECT_EQ(d[1].req, 0);
    EXPECT_EQ(cell(0x1002), "0");
}

TEST_F(Acdv, TabsReopenAtTheSameCorner)
{
    acdv_open(200, 0, AT_NAVY);
    const float x = acdv_panel()->x, y = acdv_panel()->y;
    click(px + 116 + 16 + 52, py + 540 + 14);  // army tab
    drain();
    ASSERT_NE(acdv_panel(), nullptr);
    EXPECT_EQ(acdv_panel()->x, x);
    EXPECT_EQ(acdv_panel()->y, y);
    // The army page is 412 high instead of 580 but keeps the old corner rather than being centred
    // again, so the close button below is reached from the same py with the new height.
    EXPECT_EQ(acdv_panel()->h, 412.0f);
    EXPECT_EQ(cell(3 << 8 | 10), "開発終了");
    // The army page ends at row 10, so row 11 has no control at all.
    EXPECT_EQ(ctrl(acdv_panel(), 11 | 3 << 8), nullptr);
    click(px + 648 - 120 + 52, py + 412 - 40 + 14);  // close
    drain();
    EXPECT_EQ(acdv_panel(), nullptr);
}

TEST_F(Acdv, AProjectWithABadMakerShowsNothingAndKeepsItsRequest)
{
    gm->acdev_jnavy[1].dev_idx = 40;
    LogCapture log;
    acdv_open(200, 0, AT_NAVY);
    EXPECT_TRUE(log.has("!acdv_open: 1 maker 40!\n")) << log.text();
    EXPECT_EQ(cell(1 | 3 << 8), "");
    // With a valid maker this request would have been lowered to 0, as in the first test. A
    // project whose maker can't be resolved is left out of the sharing.
    EXPECT_EQ(gm->acdev_jnavy[1].req, 2);
    const records before = records::take();
    request(1);
    drain();
    EXPECT_TRUE(records::take() == before);
}

}  // namespace
