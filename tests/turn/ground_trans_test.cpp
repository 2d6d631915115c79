// Land transports over a road of five friendly bases with an enemy base beside the middle one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gmdata.h"
#include "tests/support/popup_answer.h"
#include "tests/support/ship_world.h"
#include "turn/ground_trans.h"

namespace {

// Road 0 - 1 - 2 - 3 - 4, with the enemy's base 5 beside base 2.
class GroundTrans : public ::testing::Test {
protected:
    // Builds a fresh world and clears what is kept outside it: the transport list, the popups and
    // the question script. Tests that loop over cases call this and TearDown themselves, so it
    // must also work while an earlier world still stands.
    void SetUp() override
    {
        // The old world has to go first. The assignment below alone would build the new one before
        // destroying the old, and two would exist at once.
        world.reset();
        world = std::make_unique<ship_world>(0);
        const std::vector<std::vector<int>> roads = {{1}, {0, 2}, {1, 3, 5}, {2, 4}, {3}, {2}};
        for (int b = 0; b < 6; ++b) {
            base& r = gm->bs[b];
            r.army = uint8_t(b < 5 ? 0 : 2);
            // A byte of 255 marks an unused place, so the array is filled with it before the roads
            // are written from the front.
            std::memset(r.neigh, 255, sizeof r.neigh);
            for (size_t k = 0; k < roads[size_t(b)].size(); ++k) r.neigh[k] = uint8_t(roads[size_t(b)][k]);
        }
        for (int i = 0; i < TRANS_N; ++i) {
            ClsGroundTransProgram::SetData(&gm->trans_ord[i]);
            ClsGroundTransProgram::SetData(&gm->trans_af[i]);
        }
        for (auto& slots : gm->route_data)
            for (trans& t : slots) ClsGroundTransProgram::SetData(&t);
        ground_trans_list_clear();
        least_popups().clear();
        least_questions().clear();
        least_yesno_script({});
    }
    // May run twice in one test, by hand at the end of a loop and again from the framework. The
    // second run finds an empty list and an empty pointer.
    void TearDown() override
    {
        ground_trans_list_clear();
        world.reset();
    }

    static trans order(int src, int dst, int food, int combat = 0)
    {
        trans t;
        // Comes first so that fields not set below hold its blank values. Tests set use themselves
        // for regular routes and cur_bs for transports already under way.
        ClsGroundTransProgram::SetData(&t);
        t.state = 1;
        t.src_bs = uint8_t(src);
        t.dst_bs = uint8_t(dst);
        t.goods[4] = food;
        t.combat = uint8_t(combat);
        return t;
    }
    static std::vector<int> route(int from, int to, int* result)
    {
        ClsGroundTransProgram p(gm->bs);
        idlist l{};
        *result = p.GetTransRuteList(from, to, &l);
        // The ids are copied out before idlist_free releases them.
        std::vector<int> v(l.id, l.id + l.count);
        idlist_free(&l);
        return v;
    }
    // Current base of every transport under way, in list order.
    static std::vector<int> under_way()
    {
        std::vector<int> v;
        trans t;
        // GetDataAt returns 0 past the last entry, which ends the loop.
        for (int p = 0; gGroundTransList.GetDataAt(p, &t); ++p) v.push_back(t.cur_bs);
        return v;
    }
    static std::vector<std::string> texts()
    {
        std::vector<std::string> v;
        for (const auto& p : least_popups()) v.push_back(p.text);
        return v;
    }
    std::unique_ptr<ship_world> world;
};

}  // namespace

TEST_F(GroundTrans, RoutesRunOverBasesOfTheSourcesCountry)
{
    int ok = 0;
    EXPECT_EQ(route(0, 4, &ok), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(route(3, 3, &ok), (std::vector<int>{3}));
    EXPECT_EQ(ok, 1);
    // Base 5 is next to base 2 but belongs to army 2, so no route enters it. Giving base 2 to army
    // 2 as well then cuts 0 from 4, since the road has no way round.
    route(0, 5, &ok);
    EXPECT_EQ(ok, 0);
    gm->bs[2].army = 2;
    route(0, 4, &ok);
    EXPECT_EQ(ok, 0);
    // A road listed one way only: the search reaches base 2, the walk back cannot leave it.
    gm->bs[2].army = 0;
    std::memset(gm->bs[2].neigh, 255, sizeof gm->bs[2].neigh);
    // Base 1 still lists base 2 while base 2 lists nothing. The failure must give an empty list
    // and not a part of the path.
    EXPECT_TRUE(route(0, 2, &ok).empty());
    EXPECT_EQ(ok, 0);
}

TEST_F(GroundTrans, NeighbourIsServedTheTurnTheTransportStarts)
{
    gm->bs[0].goods[4] = 700;
    gm->bs[0].combat = 5;
    gm->bs[1].goods[4] = 999900;
    gm->trans_ord[3] = order(0, 1, 1000, 3);
    transe_main();
    // Cut to the source's stock, capped at the destination.
    EXPECT_EQ(gm->bs[0].goods[4], 0);
    EXPECT_EQ(gm->bs[0].combat, 2);
    // 999900 + 700 would be 1000600, so 601 are lost at the cap; the source has still given up all
    // 700.
    EXPECT_EQ(gm->bs[1].goods[4], 999999);
    EXPECT_EQ(gm->bs[1].combat, 3);
    EXPECT_TRUE(under_way().empty());
    EXPECT_EQ(gm->trans_ord[3].state, 0);
    // An order is used up once it has started, and 255 marks its source as empty.
    EXPECT_EQ(gm->trans_ord[3].src_bs, 255);
    EXPECT_TRUE(texts().empty());
}

TEST_F(GroundTrans, TransportMovesOneBaseATurnAndUnloadsBesideItsDestination)
{
    gm->bs[0].goods[4] = 500;
    gm->trans_ord[0] = order(0, 4, 500);
    std::vector<std::vector<int>> seen;
    // Starting and the first move fall in the same turn, so turn 1 ends at base 1. In the fourth
    // turn the transport at base 3 finds base 4 beside it and unloads, without ever being listed
    // at 4.
    for (int turn = 0; turn < 4; ++turn) {
        transe_main();
        seen.push_back(under_way());
    }
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1}, {2}, {3}, {}}));
    EXPECT_EQ(gm->bs[4].goods[4], 500);
}

TEST_F(GroundTrans, CapturedAndCutRoads)
{
    // In a case cur is where the transport stands and captured is the base that changes hands. A
    // null text means that no popup may appear.
    struct Case {
        const char* what;
        int cur, captured;
        std::vector<int> food;  // bases 0-4 after the run
        const char* text;
    } cases[] = {
        {"the base it stands at was taken: the cargo is lost", 2, 2, {0, 0, 0, 0, 0}, nullptr},
        {"the road ahead was cut: unloaded where it stands", 1, 3, {0, 100, 0, 0, 0},
         "base0->base4への輸送において目的地への経路が遮断されたので現在の根拠地[base1]で輸送終了します。"},
        {"the destination beside it was taken: unloaded where it stands", 3, 4, {0, 0, 0, 100, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A run changes owners and stocks, so each case starts from its own world.
        SetUp();
        trans t = order(0, 4, 100);
        t.cur_bs = uint8_t(c.cur);
        // Goes straight into the list of transports under way, so the run moves it on without an
        // order having to start it.
        gGroundTransList.AddData(&t);
        gm->bs[c.captured].army = 2;
        transe_main();
        EXPECT_TRUE(under_way().empty());
        for (int b = 0; b < 5; ++b) EXPECT_EQ(gm->bs[b].goods[4], c.food[size_t(b)]) << b;
        EXPECT_EQ(texts(), c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
        TearDown();
    }
}

TEST_F(GroundTrans, OrdersWithNothingToCarryOrNoRoad)
{
    gm->trans_ord[0] = order(0, 2, 100);
    gm->trans_ord[1] = order(1, 2, 100);
    gm->trans_ord[2] = order(0, 5, 100);
    // The answers are used in order: 0 keeps order 0 for the next turn and 6 drops order 1. Order
    // 2 has no road and is cancelled with a popup instead of a question, so two answers are
    // enough.
    least_yesno_script({0, 6});
    transe_main();
    EXPECT_EQ(least_questions(),
              (std::vector<std::string>{
                  "base0→base2への陸上輸送において輸送出来る物資が有りません。設定を次ターンに持ち越しますか？",
                  "base1→base2への陸上輸送において輸送出来る物資が有りません。設定を次ターンに持ち越しますか？"}));
    EXPECT_EQ(texts(), std::vector<std::string>{"base0->base5への通常輸送は\n目的地への経路が遮断されたので中止します。\n"});
    EXPECT_EQ(gm->trans_ord[0].state, 1);  // kept for the next turn
    EXPECT_EQ(gm->trans_ord[1].state, 0);
    EXPECT_EQ(gm->trans_ord[2].state, 0);
    EXPECT_TRUE(under_way().empty());
}

TEST_F(GroundTrans, RegularRoutesStartEveryTurnAndACutOneMakesRoom)
{
    gm->bs[0].goods[4] = 1000;
    trans* slots = gm->route_data[0];
    slots[0] = order(0, 1, 100);
    slots[1] = order(0, 5, 100);
    slots[2] = order(0, 2, 100);
    slots[3] = order(0, 3, 100);
    slots[3].state = 0;  // kept, not started
    for (int i = 0; i < 4; ++i) slots[i].use = 1;
    transe_main();
    EXPECT_EQ(texts(),
              std::vector<std::string>{"base0->base5への定期輸送は、目的地への経路が遮断されたので設定を解除します。"});
    // Releasing slot 1 moves the later routes up: 0 to 2 now stands in slot 1 and 0 to 3 in slot
    // 2, which leaves slot 3 empty.
    EXPECT_EQ(slots[1].dst_bs, 2);
    EXPECT_EQ(slots[2].dst_bs, 3);
    EXPECT_EQ(slots[3].use, 0);
    EXPECT_EQ(slots[3].src_bs, 255);
    // Slot 1's route moved up and started the same turn: it stands at base 1 now.
    EXPECT_EQ(under_way(), std::vector<int>{1});
    EXPECT_EQ(gm->bs[1].goods[4], 100);
    // 1000 less 100 for base 1 and 100 for base 2. The route to base 3 has state 0 and takes
    // nothing.
    EXPECT_EQ(gm->bs[0].goods[4], 800);

    // A source with nothing left starts nothing and keeps its routes.
    gm->bs[0].goods[4] = 0;
    least_popups().clear();
    transe_main();
    EXPECT_TRUE(under_way().empty());
    // This 100 left base 0 in the turn before. Its transport stood at base 1 and now unloads into
    // the neighbour.
    EXPECT_EQ(gm->bs[2].goods[4], 100);
    EXPECT_EQ(slots[0].use + slots[1].use + slots[2].use, 3);
    EXPECT_TRUE(texts().empty());
}

TEST_F(GroundTrans, ComputerOrdersMoveAtOnceBetweenAlliedBases)
{
    // Base 5 lists only base 2, which has army 0, so no road of their own side joins 5 and 6. The
    // cargo still arrives in the same turn, so these orders do not depend on roads.
    for (int b : {5, 6}) {
        gm->bs[b].army = 2;
        std::snprintf(gm->bs[b].name, sizeof gm->bs[b].name, "base%d", b);
    }
    gm->bs[5].goods[4] = 300;
    gm->bs[5].combat = 10;
    gm->bs[5].fcrew[3] = 50;
    gm->bs[6].combat = 250;
    gm->bs[1].goods[4] = 400;
    trans a = order(5, 6, 500, 8);
    a.crew0[3] = 20;
    gm->trans_af[0] = a;
    // The first order asks for 500 and takes all 300 there are, leaving no goods for this one.
    gm->trans_af[1] = order(5, 6, 250);  // only what the first left of the snapshot
    gm->trans_af[2] = order(1, 6, 100);  // touches Japan: dropped
    transe_main();
    EXPECT_EQ(gm->bs[6].goods[4], 300);
    EXPECT_EQ(gm->bs[5].goods[4], 0);
    // Troops cut at the destination's 255, crews moved regardless of the crew rule.
    EXPECT_EQ(gm->bs[6].combat, 255);
    // 8 were asked for, but only 5 fit between 250 and 255. The other 3 stay at the source, unlike
    // goods over the cap, which are lost in the neighbour test.
    EXPECT_EQ(gm->bs[5].combat, 5);
    EXPECT_EQ(gm->bs[6].fcrew[3], 20);
    EXPECT_EQ(gm->bs[1].goods[4], 400);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gm->trans_af[i].state, 0) << i;
}

TEST_F(GroundTrans, CrewsTravelOnlyUnderTheCrewRule)
{
    for (int rule : {0, 1}) {
        SCOPED_TRACE(rule);
        SetUp();
        gm->h.option[7] = rule;
        gm->bs[0].bcrew[1] = 30;
        trans t = order(0, 1, 0);
        // 40 are asked for and only 30 are there. With the rule on those 30 travel and the source
        // drops to 0; with it off they stay.
        t.crew1[1] = 40;
        gm->trans_ord[0] = t;
        transe_main();
        EXPECT_EQ(gm->bs[0].bcrew[1], rule ? 0 : 30);
        EXPECT_EQ(gm->bs[1].bcrew[1], rule ? 30 : 0);
        TearDown();
    }
}

TEST_F(GroundTrans, EveryViewSeesTheOneList)
{
    trans t = order(0, 4, 1);
    {
        ClsGroundTransList view;
        EXPECT_EQ(view.AddData(&t), 0);
        // AddData returns the new entry's number. The view is destroyed right after this, and both
        // entries must remain because the list does not belong to it.
        EXPECT_EQ(view.AddData(&t), 1);
    }
    EXPECT_EQ(gGroundTransList.Count(), 2);
    ClsGroundTransList other;
    EXPECT_EQ(other.DeleteData(0), 1);
    // The argument is a position and the result an entry's number. Deleting entry 0 moves entry 1
    // to position 0 without renumbering it, and -1 means that the position is empty.
    EXPECT_EQ(gGroundTransList.GetDataNo(0), 1);
    EXPECT_EQ(gGroundTransList.GetDataNo(1), -1);
    gGroundTransList.ClearData();
    EXPECT_EQ(other.GetDataNo(0), -1);
}

TEST_F(GroundTrans, RouteSlots)
{
    ClsGroundTransProgram none;
    // No slots have been set with SetRoute, so there is nothing to search. The answer is the same
    // -1 as for a full set of slots.
    EXPECT_EQ(none.GetEmptyRoute(), -1);
    trans* slots = gm->route_data[7];
    ClsGroundTransProgram p;
    p.SetRoute(slots);
    EXPECT_EQ(p.GetEmptyRoute(), 0);
    trans t = order(7, 8, 5), out{};
    t.use = 1;
    for (int i = 0; i < 5; ++i) p.SetRouteData(i, &t);
    EXPECT_EQ(p.GetEmptyRoute(), -1);
    EXPECT_EQ(p.GetRouteData(5, &out), 0);
    EXPECT_EQ(p.GetRouteData(-1, &out), 0);
    // Marks the record behind the one to be cleared, so that the shift shows: the 9 moves from
    // slot 2 to slot 1 and the last slot becomes the free one.
    slots[2].dst_bs = 9;
    p.ClearRouteData(1);
    EXPECT_EQ(slots[1].dst_bs, 9);
    EXPECT_EQ(slots[4].use, 0);
    EXPECT_EQ(slots[4].src_bs, 255);
    EXPECT_EQ(p.GetRouteData(4, &out), 0);
    EXPECT_EQ(p.GetRouteData(1, &out), 1);
    EXPECT_EQ(out.dst_bs, 9);
    EXPECT_EQ(p.GetEmptyRoute(), 4);
}

TEST_F(GroundTrans, SavedListReadsBackAndOversizedCountsAreRefused)
{
    // The process number keeps test runs going on side by side from sharing a file.
    const std::string path = "ground_trans_" + std::to_string(::getpid()) + ".bin";
    trans a = order(0, 4, 11), b = order(1, 3, 22);
    // Differs from the source base, so the comparison after loading also covers a transport that
    // is part of the way along.
    b.cur_bs = 2;
    gGroundTransList.AddData(&a);
    gGroundTransList.AddData(&b);
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_EQ(gGroundTransList.SaveData(f), 2);
    std::fclose(f);
    // A 4-byte count is followed by records of 80 bytes. A change to the size of trans fails here,
    // and it would also make files saved earlier unreadable.
    EXPECT_EQ(std::filesystem::file_size(path), 4u + 2 * 80);
    gGroundTransList.ClearData();
    f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(gGroundTransList.LoadData(f), 2);
    std::fclose(f);
    trans got{};
    ASSERT_TRUE(gGroundTransList.GetDataAt(1, &got));
    EXPECT_EQ(std::memcmp(&got, &b, sizeof b), 0);

    // A count of 10000: refused with the box, nothing loaded; a short file likewise.
    f = std::fopen(path.c_str(), "wb");
    const int32_t n = 10000;
    std::fwrite(&n, sizeof n, 1, f);
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    testing::internal::CaptureStderr();
    EXPECT_EQ(gGroundTransList.LoadData(f), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    std::fclose(f);
    EXPECT_NE(err.find("ERROR: "), std::string::npos) << err;
    EXPECT_NE(err.find("DataCount = 10000"), std::string::npos) << err;
    EXPECT_EQ(gGroundTransList.Count(), 0);
    f = std::fopen(path.c_str(), "wb");
    const int32_t two = 2;
    std::fwrite(&two, sizeof two, 1, f);
    // The count promises two records and only one follows, so the load must report -1 and not a
    // list of one.
    std::fwrite(&a, sizeof a, 1, f);
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(gGroundTransList.LoadData(f), -1);
    std::fclose(f);

    // Writing 10000 entries is refused before anything is written.
    for (int i = 0; i < 10000; ++i) gGroundTransList.AddData(&a);
    f = std::fopen(path.c_str(), "wb");
    testing::internal::CaptureStderr();
    EXPECT_EQ(gGroundTransList.SaveData(f), -1);
    testing::internal::GetCapturedStderr();
    std::fclose(f);
    // Opening with "wb" empties the file, so a size of 0 shows that not even the count was
    // written.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
}
