// The change hash: what counts as a change of the game and what does not.
#include "data/change_hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "data/sighting.h"
#include "data/unit_arrays.h"
#include "game_fixture.h"
#include "gmdata.h"

namespace {

// Sets up a small known game: one ship in use, one base with one active search slot, and two scout
// entries behind that slot. The tests change this state and compare gm_change_hash before and
// after.
class ChangeHash : public GameTest {
protected:
    oad scouts[2]{};
    void SetUp() override
    {
        GameTest::SetUp();
        // Ships left in use would enter the hash, so both sides' tables are set free first and a
        // single ship is then put back.
        for (auto& side : ship_data)
            for (ship& s : side) s.bits = SK_FREE;
        ship& s = ship_data[0][3];
        s.bits = SK_CV;
        // -1 marks an unused entry. Entry 0 is filled next with 9 aircraft of type 12, while entry
        // 5 stays unused for the row that expects its counts to be ignored.
        for (ac_load& a : s.ac) a.type = -1;
        s.ac[0].type = 12;
        s.ac[0].num[0] = 9;
        base& b = gm->bs[5];
        std::strcpy(b.name, "トラック");
        b.scn_mask = 1;
        for (srch_slot& sl : b.srch) sl.state = -1;
        b.srch[2].state = 1;
        b.srch[2].oad_num = 2;
        bs_srch_oad[5][2] = scouts;
        scouts[0].type = 7;
        scouts[0].num = 3;
        std::memset(&scouts[1], 0xFF, sizeof scouts[1]);  // an empty entry
    }
    void TearDown() override
    {
        // The slot points into the fixture itself, so the pointer is taken back before the fixture
        // goes away.
        bs_srch_oad[5][2] = nullptr;
        GameTest::TearDown();
    }
};

}  // namespace

TEST(Hash13, BaseThirteenOverUnsignedBytesWrapping)
{
    const uint8_t b[] = {1, 2, 3};
    EXPECT_EQ(hash13(b, 3), 1u * 169 + 2 * 13 + 3);
    // Bytes from 0x80 up would be negative as signed char; 255 * 13 + 128 = 3443 comes out only if
    // they are read as 0 to 255.
    const uint8_t high[] = {0xFF, 0x80};
    EXPECT_EQ(hash13(high, 2), 255u * 13 + 128);
    // Forty base-13 digits far exceed 32 bits, so the expected value is built with the same wrap
    // modulo 2^32.
    std::string many(40, '\xFF');
    uint32_t want = 0;
    for (int i = 0; i < 40; ++i) want = want * 13u + 255u;
    EXPECT_EQ(hash13(many.data(), many.size()), want);
    EXPECT_EQ(hash13(b, 0), 0u);
}

TEST_F(ChangeHash, CountsTheGameStateAndLeavesOutNamesParkedAircraftAndTables)
{
    struct mutation {
        const char* what;
        std::function<void()> change;
        bool counts;
    };
    ship& s = ship_data[0][3];
    base& b = gm->bs[5];
    const mutation cases[] = {
        {"ship gas", [&] { s.gas += 1; }, true},
        {"aircraft aboard", [&] { s.ac[0].num[2] += 1; }, true},
        {"counts of an empty aboard entry", [&] { s.ac[5].num[0] = 4; }, false},
        {"a free ship's bytes", [&] { ship_data[1][7].gas = 99; }, false},
        {"base name", [&] { b.name[2] ^= 1; }, false},
        {"parked aircraft", [&] { b.ac[0].num[0] = 50; }, false},
        {"base goods", [&] { b.goods[3] += 1; }, true},
        {"base x", [&] { b.x += 1; }, true},
        {"a scout unit of a base", [&] { scouts[0].num += 1; }, true},
        {"the empty scout entry", [&] { std::memset(&scouts[1], 0xFF, 10); scouts[1].num = 5; }, false},
        {"a base that is not in the variant", [&] { gm->bs[9].goods[0] = 7; }, false},
        {"turn", [&] { gm->h.turn += 1; }, true},
        {"options", [&] { gm->h.option[3] = 9; }, false},
        {"seed", [&] { gm->h.seed = 1234; }, false},
        {"diplomacy", [&] { gm->diplo.flag ^= 2; }, true},
        {"weather map", [&] { gm->weat_map[10] = 16; }, true},
        {"task force", [&] { tf_data[1][4].x += 1; }, true},
        {"link node", [&] { j_list_data[0][3].next = 8; }, true},
        {"loss counter", [&] { loss_data.enemy_total.ship[2] += 1; }, true},
        {"base sighting", [&] { bs_sight_w[1] ^= 4; }, true},
        {"air-formation sighting", [&] { af_sight_w[1][0] ^= 1; }, true},
        {"warship class table", [&] { shipclas_data[0][1].speed += 1; }, false},
    };
    for (const mutation& m : cases) {
        SCOPED_TRACE(m.what);
        // Changes are not undone between rows, so the starting hash is taken again for each one
        // and compares with the state the row before it left.
        const uint32_t before = gm_change_hash(gm);
        m.change();
        const uint32_t after = gm_change_hash(gm);
        EXPECT_EQ(after != before, m.counts);
    }
}

TEST_F(ChangeHash, ScoutSlotsShiftWithTheirPlace)
{
    // The scout hash is multiplied by 13 per slot, so the same search moved to another slot is
    // another state.
    const uint32_t at2 = gm_change_hash(gm);
    base& b = gm->bs[5];
    std::swap(b.srch[2], b.srch[3]);
    // The slot and its scout pointer sit in two parallel tables and have to move together, or the
    // search would be parted from its entries.
    std::swap(bs_srch_oad[5][2], bs_srch_oad[5][3]);
    EXPECT_NE(gm_change_hash(gm), at2);
    std::swap(bs_srch_oad[5][2], bs_srch_oad[5][3]);
    std::swap(b.srch[2], b.srch[3]);
    EXPECT_EQ(gm_change_hash(gm), at2);
}
