// The pick list of bases and fleets: rows, placement, choosing by mouse and keys, cancelling.
#include "command_fixture.h"
#include "ui/popup.h"

namespace {

// Puts a base, a task force and an SF record in a pick list and checks its sprites and its
// answers. Input for the modal form is queued before the call, because the call returns only after
// a choice or a cancel. The modeless form is opened, clicked and drained, then asked for its
// result until it is closed. Items point at the live records, so the list hands back the same
// addresses.
class PickList : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        add_tf(0, 3, 1000, 2000);
        std::snprintf(sf_data[0][2].name, sizeof(sf::name), "潜水艦隊");
        sf_data[0][2].use = 1;
        items = {{MU_BS, &gm->bs[0]}, {MU_TF, &tf_data[0][3]}, {MU_SF, &sf_data[0][2]}};
    }
    // The row sprites of the open list, top to bottom.
    static std::vector<spr*> rows(const bfsel& l)
    {
        std::vector<spr*> out;
        // Entries with order 0 carry no row, so they are skipped.
        for (const ctrl_rec& r : l.rows)
            if (r.order) out.push_back(r.sprite);
        return out;
    }
    std::vector<bfsel_item> items;
};

TEST_F(PickList, ThreeUnitsGiveAListCentredOnTheScreenWithTheirNames)
{
    bfsel l(nullptr, 0, items.data(), 3);
    ASSERT_NE(l.pop, nullptr);
    const panel* p = l.pop->pnl;
    EXPECT_EQ(p->priority, 200);
    EXPECT_EQ(p->w, 256);
    // Three rows of 24 make 72, which puts the corner at 384, 348.
    EXPECT_EQ(p->h, 72);
    EXPECT_EQ(p->x, (1024 - 256) / 2);
    EXPECT_EQ(p->y, (768 - 72) / 2);
    const auto r = rows(l);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(text_of(r[0]), "base0");
    EXPECT_EQ(text_of(r[1]), "TF0-3");
    EXPECT_EQ(text_of(r[2]), "潜水艦隊");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r[size_t(i)]->y, p->y + 24 * i);
        EXPECT_EQ(r[size_t(i)]->h, 24);
        // Rows sit two above the panel's 200, which is the priority used when there is no parent.
        EXPECT_EQ(r[size_t(i)]->priority, 202);
    }
    // 0 means open with nothing chosen yet; -1 is kept for no list or a cancel.
    EXPECT_EQ(l.get_result(), 0);
    EXPECT_EQ(l.get_item(3), nullptr);
    EXPECT_EQ(l.get_item(-1), nullptr);
    EXPECT_EQ(l.get_item(2)->rec, &sf_data[0][2]);
}

TEST_F(PickList, PlacementArgumentsAndParentPriority)
{
    spr* parent = spr::spr_text(40, "", 0, 0, 0, 1, 1, 0);
    bfsel l(parent, 0, items.data(), 2, 5, 100, 50, 300);
    // The parent's 40 plus 100.
    EXPECT_EQ(l.pop->pnl->priority, 140);
    EXPECT_EQ(l.pop->pnl->x, 100);
    EXPECT_EQ(l.pop->pnl->y, 50);
    EXPECT_EQ(l.pop->pnl->w, 300);
    EXPECT_EQ(rows(l)[1]->w, 300);
    delete parent;
}

TEST_F(PickList, AnEmptyListLogsAndBuildsNothing)
{
    LogCapture log;
    const int before = uitest::sprite_count();
    bfsel l(nullptr, 0, nullptr, 0);
    EXPECT_EQ(l.pop, nullptr);
    EXPECT_EQ(l.get_result(), -1);
    EXPECT_EQ(uitest::sprite_count(), before);
    bfsel_open(nullptr, items.data(), 0);
    EXPECT_EQ(bfsel_get_result(), -1);
    EXPECT_TRUE(log.has("!bfsel: list ")) << log.text();
    EXPECT_TRUE(log.has(" n 0!\n"));
    // A negative count is refused like 0, with the same -1 that a cancel gives.
    EXPECT_EQ(bfsel_modal(0, items.data(), -1), -1);
}

TEST_F(PickList, ModalClickChoosesTheRowAndCancelGivesMinusOneWithTheListGone)
{
    const int before = uitest::sprite_count();
    // A click on the second row.
    click(512, (768 - 72) / 2 + 24 + 12);
    EXPECT_EQ(bfsel_modal(0, items.data(), 3), 1);
    EXPECT_EQ(uitest::sprite_count(), before);
    // A click outside the list cancels.
    click(10, 10);
    EXPECT_EQ(bfsel_modal(0, items.data(), 3), -1);
    EXPECT_EQ(uitest::sprite_count(), before);
}

TEST_F(PickList, KeysMoveTheCursorAndEnterChooses)
{
    move(512, 700);  // over the border, where the keys go
    key_down(VK_DOWN);
    key_down(VK_DOWN);
    key_down(VK_DOWN);
    key_down(VK_UP);
    key_down(VK_RETURN);
    EXPECT_EQ(bfsel_modal(0, items.data(), 3), 1);
}

TEST_F(PickList, TheModelessListTellsItsOwnerAndKeepsTheChoice)
{
    int refreshed = 0;
    // The callback is a plain function pointer, so its lambda can't capture refreshed; it reaches
    // the count through this static.
    static int* counter = nullptr;
    counter = &refreshed;
    spr* owner = spr::spr_text(10, "", 0, 0, 0, 1, 1, 0);
    owner->set_callback([](spr*, int e) { return e == SPR_REFRESH ? ++*counter, 0 : 0; }, nullptr, nullptr);
    bfsel_open(owner, items.data(), 3);
    EXPECT_EQ(bfsel_get_result(), 0);
    // y is 348 + 48 + 12 = 408, the middle of the third row.
    click(512, (768 - 72) / 2 + 48 + 12);
    drain();
    EXPECT_EQ(refreshed, 1);
    // In the modeless form the result only says that a choice was made; the row index comes from
    // bfsel_get_sel.
    EXPECT_EQ(bfsel_get_result(), 1);
    EXPECT_EQ(bfsel_get_sel(), 2);
    EXPECT_EQ(bfsel_get_item(2)->kind, MU_SF);
    // The choice and the items stay readable after the click and go only with this close.
    bfsel_close();
    EXPECT_EQ(bfsel_get_result(), -1);
    EXPECT_EQ(bfsel_get_item(0), nullptr);
    delete owner;
}

}  // namespace
