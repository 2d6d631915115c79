// Save slots over the sample scenario: the round trip, the sections' places, damaged files that
// change nothing, writes that keep the old slot, and the slot listing.
#include "tests/data/save_fixture.h"

#include <sys/stat.h>

#include "data/slot_dlg.h"
#include "tests/data/test_support.h"
#include "data/diplo_state.h"

using namespace savetest;

namespace {

// A failed save is reported but does not stop the test; the bytes returned are then whatever the
// slot file held, or none.
std::vector<uint8_t> save_bytes(int slot)
{
    EXPECT_EQ(gm->save(slot), 0) << slot;
    return read_all(slot_file(slot));
}

// A load with 1 fills the global arrays itself but only returns the new record, so the caller has
// to swap it into gm and delete the old one. On failure gm stays as it was, and the assertion
// leaves this helper, not the test that called it.
void load_into_gm(int slot)
{
    gmdata* g = gmdata::load(slot, 1);
    ASSERT_NE(g, nullptr) << slot;
    delete gm;
    gm = g;
}

// Stamps size and sum again after a head was edited.
void restamp(std::vector<uint8_t>& b) { ASSERT_TRUE(setsum(b)); }

// Changes only the four bytes at that offset. In the head, 0 is the magic, 4 the record size, 8
// the version and 12 the file size.
void put32(std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }

}  // namespace

TEST_F(SaveGame, SaveLoadSaveGivesTheSameFileAndTheLoadResetsOnlyItsFields)
{
    // Taken before the first load, while the counts are the ones that save will write.
    const layout l = layout_of();
    const std::vector<uint8_t> a = save_bytes(1);
    ASSERT_EQ(a.size(), l.end);
    EXPECT_EQ(uint32_t(gm->h.file_size), l.end);
    EXPECT_EQ(gm->h.save_time, int32_t(k_clock));
    EXPECT_EQ(gm->h.seed, int32_t(k_clock % 60));   // the clock's seconds
    // The sections stand where the table puts them.
    int32_t v = 0;
    std::memcpy(&v, a.data() + l.gt_count, 4);
    EXPECT_EQ(v, 3);
    std::memcpy(&v, a.data() + l.scdd_num_jap, 4);
    EXPECT_EQ(v, scdd_num[0]);
    EXPECT_EQ(std::memcmp(a.data() + l.ships, ship_data[0], sizeof ship_data[0]), 0);
    EXPECT_EQ(std::memcmp(a.data() + l.jlist_jap, j_list_data[0], sizeof j_list_data[0]), 0);
    // A group's units start right after its 105-byte record; bases and task forces work the same
    // way with 530 and 390 bytes.
    EXPECT_EQ(std::memcmp(a.data() + l.af_at[3] + 105, af_oad[0][3], 2 * sizeof(oad)), 0);
    EXPECT_EQ(std::memcmp(a.data() + l.base_at[5] + 530, bs_srch_oad[5][2], 3 * sizeof(oad)), 0);
    EXPECT_EQ(std::memcmp(a.data() + l.tf_at[0][1] + 390, tf_srch_oad[0][1][0], 2 * sizeof(oad)), 0);
    // Pointer fields are 0 on disk.
    uint32_t p = 1;
    std::memcpy(&p, a.data() + l.af_at[3] + 11, 4);
    EXPECT_EQ(p, 0u);
    // The base's search slots start at byte 380 and take 10 bytes each, so slot 2 is at 400 and
    // its pointer field at 406.
    std::memcpy(&p, a.data() + l.base_at[5] + 380 + 2 * 10 + 6, 4);
    EXPECT_EQ(p, 0u);
    // Head: sum of bytes 0-523.
    uint32_t sum = 0, stored = 0;
    for (int i = 0; i < 524; ++i) sum += a[size_t(i)];
    std::memcpy(&stored, a.data() + 524, 4);
    EXPECT_EQ(sum, stored);

    // A value other than 0, so that the reset by the load can be seen.
    diplo_prev_chance = 55;
    load_into_gm(1);
    EXPECT_EQ(diplo_prev_chance, 0);
    // The previous flags are the stored ones without bits 1 and 2, while the live flag gets both:
    // a stored 1 comes back as 7 with diplo_prev_flags at 1.
    EXPECT_EQ(diplo_prev_flags, int8_t(gm->diplo.flag & ~6u));
    EXPECT_EQ(gm->diplo.flag & 6u, 6u);
    EXPECT_EQ(tf_data[0][3].raid_flag, 0);
    EXPECT_EQ(gGroundTransList.Count(), 3);
    EXPECT_EQ(officer.pool, 1234);
    EXPECT_EQ(gDiploEvent.cnt[5], 4);
    EXPECT_FALSE(gTurnEvent.loaded);
    ASSERT_NE(af_oad[0][3], nullptr);
    EXPECT_EQ(af_oad[0][3][1].type, 21);
    EXPECT_EQ(bs_srch_oad[5][2][2].num, 5);

    const std::vector<uint8_t> b = save_bytes(2);
    load_into_gm(2);
    const std::vector<uint8_t> c = save_bytes(3);
    // The second save starts from a loaded game, so nothing is left for another load to change.
    // Whole files can be compared, head included, because the clock stands still.
    EXPECT_TRUE(b == c);

    // A and B differ in the diplomacy bits and the raid flag alone.
    ASSERT_EQ(a.size(), b.size());
    std::vector<uint8_t> a2 = a;
    // The diplomacy section starts at 25808 and the flag lies 1957 - 532 = 1425 bytes into it, at
    // file byte 27233.
    const size_t flag_at = 528 + 18200 + 5760 + 1320 + (1957 - 532);
    a2[flag_at] |= 6;
    // The raid flag is byte 2 of the task force's record. Both edits lie behind the 528-byte head,
    // so the stored sum still fits and needs no new stamp.
    a2[l.tf_at[0][3] + 2] = 0;
    // Makes sure the edits changed something; otherwise the comparison below would also pass if
    // the load had reset nothing.
    EXPECT_NE(a, a2);
    EXPECT_TRUE(a2 == b);
}

TEST_F(SaveGame, NoAirGroupInUseWritesTheRecordsAlone)
{
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < AF_N; ++i) af_data[s][i].use = 0;
    // layout_of counts no units for a group not in use, so its sizes already fit although
    // play_on's units are still in memory at this point.
    const layout l = layout_of();
    const std::vector<uint8_t> a = save_bytes(1);
    EXPECT_EQ(a.size(), l.end);
    // The last group's record ends 127 * 105 + 105 = 13440 bytes after the section's start, which
    // leaves no room for units in between.
    EXPECT_EQ(l.af_at[127] + 105 - l.af, size_t(128 * 105));
    // A group not in use loses its leftover units.
    EXPECT_EQ(af_oad[0][3], nullptr);
    // The save itself changes the running game here: the two units play_on gave this group are
    // dropped from memory, not just left out of the file.
    EXPECT_EQ(af_data[0][3].oad_num, 0);
}

TEST_F(SaveGame, TwoSavesOfOneGameDifferInTheHeadAlone)
{
    const std::vector<uint8_t> a = save_bytes(1);
    // 61 seconds and not 60, so that the seed changes along with the time: the seconds go from 20
    // to 21.
    wall_clock_set([] { return int64_t(k_clock + 61); });
    const std::vector<uint8_t> b = save_bytes(1);
    ASSERT_EQ(a.size(), b.size());
    // The head with its sum is bytes 0 to 527; the save time sits at 68 and the seed at 76.
    EXPECT_EQ(std::memcmp(a.data() + 528, b.data() + 528, a.size() - 528), 0);
    EXPECT_NE(std::memcmp(a.data(), b.data(), 528), 0);
    int32_t t = 0, seed = 0;
    std::memcpy(&t, b.data() + 68, 4);
    std::memcpy(&seed, b.data() + 76, 4);
    EXPECT_EQ(t, int32_t(k_clock + 61));
    EXPECT_EQ(seed, int32_t((k_clock + 61) % 60));
}

TEST_F(SaveGame, DamagedFilesAreRefusedAndLeaveTheRunningGameAsItWas)
{
    const std::vector<uint8_t> good = save_bytes(1);
    const layout l = layout_of();
    struct damage {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string line;
    };
    std::vector<damage> cases;
    // Keeps the first n bytes, so the section that starts at n is the first one missing. The head
    // still states the full length, yet the line looked for names that section.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + long(n)); };
    auto edit = [&](auto f) {
        std::vector<uint8_t> b = good;
        f(b);
        return b;
    };
    // Common start of the lines for a section that cannot be read; the label and the closing marks
    // are added for each case.
    const std::string err = "!data_load: error!\n <<";
    cases.push_back({"empty", {}, err + "Head>>\n"});
    // Truncated at section boundaries: the next section names itself.
    const std::pair<size_t, const char*> bounds[] = {
        {528, "Aircraft"},
        {528 + 18200, "shipclas"},
        {528 + 18200 + 5760, "Subm clas"},
        {528 + 18200 + 5760 + 1320, "diplo"},
        {l.bases - 4, "bd_n"},
        {l.bases, "base [0]"},
        {l.base_at[5] + 530, "base[5] scout[2]"},
        {l.trans, "trans"},
        {l.gt_count, "trans_list"},
        {l.ships - 12, "mc_no"},
        {l.ships - 4, "mc_off"},
        {l.ships, "j_ship[JAP]"},
        {l.ships + 388800, "j_ship[AF]"},
        {l.tf_jap, "tf[JAP][0]"},
        {l.tf_at[0][1] + 390, "tf[JAP][1] scout[0]"},
        {l.tf_at[1][0] - 660, "sl[JAP]"},
        {l.tf_at[1][0], "tf[AF][0]"},
        {l.af, "af[0][0]"},
        {l.af_at[3] + 105, "af[0][3] oad[2]"},
        {l.jlist_jap - 432, "cu[0][0]"},
        {l.jlist_jap, "j_list[JAP]"},
        {l.jlist_jap + 3000, "j_list[JAP]"},
        {l.jlist_jap + 6000, "j_list[AF]"},
        {l.scdd_num_jap, "scdd_num[JAP]"},
        {l.end - 6000 - 2452, "ReadOfficer"},
        {l.end - 2000, "gDiploEvent"},
        {l.end - 1, "gDiploEvent"},
    };
    for (const auto& [at, label] : bounds) cases.push_back({label, cut(at), err + label + ">>\n"});
    // The head edits from here on leave the stored sum stale as well; the line looked for is the
    // one about the edited field.
    cases.push_back({"magic", edit([](auto& b) { put32(b, 0, 0); }), "gmdata: magic 0 != -441680128\n"});
    cases.push_back({"size", edit([](auto& b) { put32(b, 4, 235471); }), "gmdata: size 235471 != 235472\n"});
    cases.push_back({"version 10", edit([](auto& b) { put32(b, 8, 10); }), "gmdata: version 10 != 11\n"});
    // One byte less than the record's own size of 235472.
    cases.push_back({"file size small", edit([](auto& b) { put32(b, 12, 235471); }), "gmdata: filesize 235471 < 235472\n"});
    const int32_t big = int32_t(good.size() + 1);
    cases.push_back({"file size large", edit([&](auto& b) { put32(b, 12, big); }),
                     "gmdata: filesize " + std::to_string(big) + " != " + std::to_string(good.size()) + "\n"});
    {
        std::vector<uint8_t> b = good;
        // Flipping one bit moves the sum by exactly 16, up or down, while the stored sum stays, so
        // both numbers in the message can be worked out.
        b[200] ^= 0x10;
        uint32_t sum = 0, stored = 0;
        for (int i = 0; i < 524; ++i) sum += b[size_t(i)];
        std::memcpy(&stored, b.data() + 524, 4);
        cases.push_back({"flipped head byte", b,
                         "gmdata: sum " + std::to_string(int(sum)) + " != " + std::to_string(int(stored)) + "\n"});
    }
    {
        std::vector<uint8_t> b = good;
        // Every section still reads well, so only the check for leftover bytes can tell. The list
        // keeps its own copy of b, which leaves the first case unstamped; the second shows that a
        // matching size and sum do not help.
        b.insert(b.end(), 4, 0);
        cases.push_back({"trailing bytes", b, err + "end>>\n"});
        restamp(b);
        cases.push_back({"trailing bytes, size stamped", b, err + "end>>\n"});
    }
    // 10000 is also a count at which a save fails, so no file written by save() carries it.
    cases.push_back({"land transports 10000", edit([&](auto& b) { put32(b, l.gt_count, 10000); }), err + "trans_list>>\n"});
    cases.push_back({"land transports -1", edit([&](auto& b) { put32(b, l.gt_count, -1); }), err + "trans_list>>\n"});
    cases.push_back({"display count 91", edit([&](auto& b) { put32(b, l.scdd_num_jap, 91); }), err + "scdd_num[JAP]>>\n"});
    cases.push_back({"huge oad_num", edit([&](auto& b) {
                         const uint16_t n = 0xFFFF;
                         // The count is the 16-bit field at byte 9 of the group's record. It is
                         // read as unsigned, so the label says 65535, which would need 1703910
                         // bytes of units.
                         std::memcpy(b.data() + l.af_at[3] + 9, &n, 2);
                     }),
                     err + "af[0][3] oad[65535]>>\n"});
    cases.push_back({"scout count -1", edit([&](auto& b) {
                         const int16_t n = -1;
                         // Slot 2 starts at 400 in the base's record and its count is 4 bytes in,
                         // at 404. Here the count is signed, so -1 has to be refused as negative.
                         std::memcpy(b.data() + l.base_at[5] + 380 + 2 * 10 + 4, &n, 2);
                     }),
                     err + "base[5] scout[2]>>\n"});

    // Taken once for all cases, so a load that changes anything also fails the cases after it.
    const std::vector<uint8_t> before = world();
    for (const damage& c : cases) {
        write_all(slot_file(9), c.bytes);
        // Cleared for each case, so that a line from an earlier one cannot satisfy the check.
        log_->clear();
        EXPECT_EQ(gmdata::load(9, 1), nullptr) << c.what;
        EXPECT_TRUE(world() == before) << c.what;
        EXPECT_TRUE(log_->has(c.line)) << c.what << "\n" << log_->text();
    }

    // Version 12 passes.
    std::vector<uint8_t> v12 = good;
    put32(v12, 8, 12);
    // The version is part of the summed bytes, so going from 11 to 12 raises the sum by 1.
    restamp(v12);
    write_all(slot_file(9), v12);
    // This load succeeds and replaces the unit arrays, but gm still points to the old record; the
    // new one is released at the end of the test.
    std::unique_ptr<gmdata> g(gmdata::load(9, 1));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->h.version, 12);
}

TEST_F(SaveGame, AFailedWriteKeepsTheOldSlotAndLeavesNoTemporaryFile)
{
    const std::vector<uint8_t> old = save_bytes(4);
    gm->h.turn = 99;
    log_->clear();
    // Passes on half the items and returns that smaller count, which is how a full disk looks to
    // the caller.
    save_set_write([](const void* p, size_t size, size_t n, std::FILE* f) { return std::fwrite(p, size, n / 2, f); });
    EXPECT_EQ(gm->save(4), -1);
    save_set_write(nullptr);
    EXPECT_TRUE(log_->has("!セーブに失敗しました。\n"));
    EXPECT_TRUE(read_all(slot_file(4)) == old);
    EXPECT_FALSE(fs::exists("save/save04.bin.tmp"));

    // Too many land transports: the whole save fails.
    trans t{};
    t.state = 1;
    // The real writer is back by now, so it is the count alone that makes this save fail. Filling
    // starts at the three transports already listed and stops at 10000; TearDown empties the list.
    for (int i = gGroundTransList.Count(); i < 10000; ++i) gGroundTransList.AddData(&t);
    EXPECT_EQ(gm->save(4), -1);
    EXPECT_TRUE(read_all(slot_file(4)) == old);
    EXPECT_FALSE(fs::exists("save/save04.bin.tmp"));
}

TEST_F(SaveGame, ASaveFolderThatIsNoFolderOrASlotOutOfRangeFailsTheSave)
{
    // Slot numbers run from 0 to 99, the two digits of the file name. One out of range fails
    // before the folder is made, which the check below relies on.
    EXPECT_EQ(gm->save(-1), -1);
    EXPECT_EQ(gm->save(100), -1);
    EXPECT_FALSE(fs::exists("save"));
    EXPECT_EQ(gmdata::load(-1, 1), nullptr);
    EXPECT_EQ(gmdata::load(100, 0), nullptr);

    // A plain file takes the folder's name; the save must fail and leave its bytes alone.
    write_all("save", {1, 2, 3});
    EXPECT_EQ(gm->save(0), -1);
    EXPECT_TRUE(read_all("save") == std::vector<uint8_t>({1, 2, 3}));
    fs::remove("save");

    // A link to a folder elsewhere is not followed.
    fs::create_directories("elsewhere");
    fs::create_directory_symlink(dir_ / "elsewhere", "save");
    EXPECT_EQ(gm->save(0), -1);
    EXPECT_TRUE(fs::is_empty("elsewhere"));
    // Removes the link, not the folder behind it, so that the next save can make a real one.
    fs::remove("save");

    if (::geteuid() != 0) {   // the superuser writes into a read-only folder
        const std::vector<uint8_t> old = save_bytes(0);
        // Read and execute still let the old slot be opened and its folder searched, but no file
        // can be created in it.
        fs::permissions("save", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(gm->save(0), -1);
        // Full rights come back before anything else, as TearDown could not empty a read-only
        // folder.
        fs::permissions("save", fs::perms::owner_all);
        EXPECT_TRUE(read_all(slot_file(0)) == old);
        EXPECT_FALSE(fs::exists("save/save00.bin.tmp"));
    }
}

TEST_F(SaveGame, TheListingReadsHeadsAndTellsEmptyAndDamagedSlots)
{
    // The listing shows local time, so the zone is fixed to make k_clock read 22:13. The setting
    // stays for the rest of the process.
    setenv("TZ", "UTC", 1);
    tzset();
    save_bytes(0);
    std::vector<uint8_t> bad = read_all(slot_file(0));
    // Ten bytes are missing at the end while the head is whole, so a head that reads well is not
    // enough for a slot to count as used.
    bad.resize(bad.size() - 10);
    write_all(slot_file(1), bad);
    char line[160];
    EXPECT_EQ(slot_line(0, line, sizeof line), SLOT_USED);
    EXPECT_EQ(sj(line), sj("00  ") + gm->h.scn_name + sj("  1941年12月8日 ターン12  2023/11/14 22:13"));
    EXPECT_EQ(slot_line(1, line, sizeof line), SLOT_DAMAGED);
    EXPECT_EQ(sj(line), sj("01  ×× 読み込めないデータ ××"));
    EXPECT_EQ(slot_line(2, line, sizeof line), SLOT_EMPTY);
    EXPECT_EQ(sj(line), sj("02  －－－－ 空き －－－－"));
    // The head alone: the unit arrays stay.
    const std::vector<uint8_t> before = world();
    // With 0 as the second argument the load returns a record with the head's values, such as turn
    // 12, and the caller owns it.
    std::unique_ptr<gmdata> g(gmdata::load(0, 0));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->h.turn, 12);
    EXPECT_TRUE(world() == before);
}
