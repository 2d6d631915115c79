// The sample scenario's game in a folder of the test's own (the data root linked in), with air
// groups aloft, scouts out, land transports under way, officers and event counts, and helpers
// that read slot files and take a snapshot of everything a load may replace.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/gmsave.h"
#include "data/sighting.h"
#include "data/scn_event.h"
#include "data/scn_load.h"
#include "data/unit_arrays.h"
#include "gmdata.h"
#include "officer.h"
#include "platform/wall_clock.h"
#include "tests/support/log_capture.h"
#include "data/ground_trans_list.h"

namespace savetest {

namespace fs = std::filesystem;

// A fixed time makes the saved time and seed predictable: 1700000000 % 60 = 20 is the seed a save
// stores.
constexpr int64_t k_clock = 1700000000;   // 2023-11-14 22:13:20 UTC
inline int64_t fixed_clock() { return k_clock; }

// A file that is missing or cannot be opened gives an empty vector, not an error.
inline std::vector<uint8_t> read_all(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// The stream creates no folder and its state is not checked, so a save must have made save/ before
// a slot file is written here.
inline void write_all(const std::string& path, const std::vector<uint8_t>& b)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Slot 5 gives save/save05.bin, relative to the current folder, which SaveGame points at the
// test's own.
inline std::string slot_file(int slot)
{
    char p[64];
    std::snprintf(p, sizeof p, "save/save%02d.bin", slot);
    return p;
}

inline void add(std::vector<uint8_t>& v, const void* p, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    v.insert(v.end(), b, b + n);
}

// Everything a load replaces, the live unit arrays by content.
inline std::vector<uint8_t> world()
{
    // Raw bytes are joined without lengths or labels, so a snapshot is only good for comparing
    // with another one taken in the same process.
    std::vector<uint8_t> v;
    add(v, gm, sizeof *gm);
    add(v, ship_data, sizeof ship_data);
    add(v, j_list_data, sizeof j_list_data);
    add(v, tf_data, sizeof tf_data);
    add(v, sl_data, sizeof sl_data);
    add(v, sf_data, sizeof sf_data);
    add(v, af_data, sizeof af_data);
    add(v, cu_data, sizeof cu_data);
    add(v, &loss_data, sizeof loss_data);
    add(v, actype_data, sizeof actype_data);
    add(v, shipclas_data, sizeof shipclas_data);
    add(v, submclas_data, sizeof submclas_data);
    add(v, acdd_data, sizeof acdd_data);
    add(v, scdd_data, sizeof scdd_data);
    add(v, sbcdd_data, sizeof sbcdd_data);
    add(v, scdd_num, sizeof scdd_num);
    add(v, sbcdd_num, sizeof sbcdd_num);
    add(v, bs_sight_w, sizeof bs_sight_w);
    add(v, tf_sight_w, sizeof tf_sight_w);
    add(v, sf_sight_w, sizeof sf_sight_w);
    add(v, af_sight_w, sizeof af_sight_w);
    add(v, sight_spare, sizeof sight_spare);
    add(v, &officer, sizeof officer);
    add(v, gTurnEvent.cnt, EVENT_N * 2);
    add(v, gOccupyEvent.cnt, EVENT_N * 2);
    add(v, gDiploEvent.cnt, EVENT_N * 2);
    for (int i = 0; i < gGroundTransList.Count(); ++i) {
        // Zeroed first, so that a field GetDataAt did not fill could not bring stack junk into the
        // snapshot.
        trans t{};
        gGroundTransList.GetDataAt(i, &t);
        add(v, &t, sizeof t);
    }
    // The units lie in heap blocks outside the records. Their contents are added and not their
    // addresses, with the length taken from the matching oad_num; a null pointer adds nothing.
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < AF_N; ++i)
            if (af_oad[s][i]) add(v, af_oad[s][i], size_t(af_data[s][i].oad_num) * sizeof(oad));
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < TF_N; ++i)
            for (int k = 0; k < SRCH_SLOT_N; ++k)
                if (tf_srch_oad[s][i][k]) add(v, tf_srch_oad[s][i][k], size_t(tf_data[s][i].srch[k].oad_num) * sizeof(oad));
    for (int b = 0; b < BS_N; ++b)
        for (int k = 0; k < SRCH_SLOT_N; ++k)
            if (bs_srch_oad[b][k]) add(v, bs_srch_oad[b][k], size_t(gm->bs[b].srch[k].oad_num) * sizeof(oad));
    return v;
}

// Returns a malloc block that the pointer slot it is stored in then owns. Each unit differs from
// the next so that a mix-up shows: units(3, 7) gives types 7, 8, 9 and num 3, 4, 5, with grade[2]
// equal to num.
inline oad* units(int n, int type)
{
    auto* u = static_cast<oad*>(std::malloc(size_t(n) * sizeof(oad)));
    for (int i = 0; i < n; ++i) {
        std::memset(&u[i], 0, sizeof u[i]);
        u[i].type = int16_t(type + i);
        u[i].equip_val = 1;
        u[i].grade[2] = 3 + i;
        u[i].num = 3 + i;
        u[i].ship = -1;
    }
    return u;
}

// Where the sections of a slot file begin, from the section table and this game's counts.
struct layout {
    // Byte offsets from the start of the file. af_at runs through side 0 and then side 1, so a
    // group of side 0 is found at its own index.
    size_t bases, trans, gt_count, ships, tf_jap, jlist_jap, af, scdd_num_jap, end;
    std::vector<size_t> base_at, tf_at[2], af_at;
};

// A slot with state -1 or no units has nothing on file beyond its record; otherwise each unit
// takes 26 bytes, so three scouts take 78.
inline size_t scouts(const srch_slot* s)
{
    size_t n = 0;
    for (int k = 0; k < SRCH_SLOT_N; ++k)
        if (s[k].state != -1 && s[k].oad_num > 0) n += size_t(s[k].oad_num) * 26;
    return n;
}

// Reads the live counts, so the result fits only a save made from the same state; call it again
// after units, scouts, land transports or display counts change.
inline layout layout_of()
{
    layout l{};
    // Head, aircraft, ship classes, submarine classes, diplomacy and the base count: 528 + 18200 +
    // 5760 + 1320 + 2329 + 4 puts the first base at 28141.
    size_t o = 528 + 2 * 9100 + 2 * 2880 + 2 * 660 + 2329 + 4;
    l.bases = o;
    for (int b = 0; b < BS_N; ++b) {
        l.base_at.push_back(o);
        // The scouts follow their base's record directly, so a base with three of them takes 530 +
        // 78 = 608 bytes and moves everything behind it.
        o += 530 + scouts(gm->bs[b].srch);
    }
    l.trans = o;
    o += 14160 + 81600;
    l.gt_count = o;
    // A 4-byte count, then 80 bytes for each land transport: 240 for the three that play_on adds.
    o += 4 + size_t(gGroundTransList.Count()) * 80 + 14160 + 8 + 4;
    l.ships = o;
    o += 2 * 388800;
    for (int s = 0; s < 2; ++s) {
        if (s == 0) l.tf_jap = o;
        for (int i = 0; i < TF_N; ++i) {
            l.tf_at[s].push_back(o);
            o += 390 + scouts(tf_data[s][i].srch);
        }
        o += 660;
    }
    o += 2 * 1290 + 294 + 546 + 42 + 2812 + 10503 + 48;
    l.af = o;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < AF_N; ++i) {
            l.af_at.push_back(o);
            // Units are on file only for a group in use: one with two units takes 105 + 52 = 157
            // bytes, one not in use 105 whatever its oad_num says.
            o += 105 + (af_data[s][i].use ? size_t(af_data[s][i].oad_num) * 26 : 0);
        }
    o += 432;
    l.jlist_jap = o;
    o += 2 * 6000 + 2 + 4 + 4 + 16 + 26 + 4 + 192 + 45 + 45 + 25 + 608;
    l.scdd_num_jap = o;
    // Four 4-byte counts, with 207 bytes for each entry they count.
    o += 4 * 4 + size_t(scdd_num[0] + scdd_num[1] + sbcdd_num[0] + sbcdd_num[1]) * 207;
    o += 4 + 4 + 2452 + 3 * 2000;
    l.end = o;
    return l;
}

// Some play: an air group aloft, scouts out from a base and a task force, land transports
// under way, officers, fired events, a raid flag and diplomacy bits a load sets again.
inline void play_on()
{
    gm->h.turn = 12;
    af& a = af_data[0][3];
    a.use = 1;
    a.x = 14000;
    a.y = 6000;
    a.oad_num = 2;
    a.mission = 2;
    // Units already in the slot are released before the pointer is overwritten. The new block must
    // hold oad_num units, since world() reads that many from it.
    oad_free(&af_oad[0][3]);
    af_oad[0][3] = units(2, 20);
    af& b = af_data[1][60];
    b.use = 1;
    b.oad_num = 1;
    oad_free(&af_oad[1][60]);
    af_oad[1][60] = units(1, 40);
    srch_slot& bs = gm->bs[5].srch[2];
    bs.state = 1;
    bs.radius = 400;
    bs.oad_num = 3;
    oad_free(&bs_srch_oad[5][2]);
    bs_srch_oad[5][2] = units(3, 7);
    srch_slot& ts = tf_data[0][1].srch[0];
    ts.state = 1;
    ts.radius = 300;
    ts.oad_num = 2;
    oad_free(&tf_srch_oad[0][1][0]);
    tf_srch_oad[0][1][0] = units(2, 9);
    // Set here because a load clears it; left at 0, the round trip could not show the reset.
    tf_data[0][3].raid_flag = 1;
    // Emptied first, so that the list holds exactly the three transports added below, from bases
    // 10 to 12 to bases 20 to 22.
    gGroundTransList.ClearData();
    for (int i = 0; i < 3; ++i) {
        trans t{};
        t.state = 1;
        t.src_bs = uint8_t(10 + i);
        t.dst_bs = uint8_t(20 + i);
        t.cur_bs = uint8_t(10 + i);
        t.goods[4] = 1000 * (i + 1);
        gGroundTransList.AddData(&t);
    }
    officer.pool = 1234;
    officer.bs[7].num = 5;
    officer.bs[7].max = 9;
    gTurnEvent.cnt[3] = 2;
    gOccupyEvent.cnt[0] = 1;
    gDiploEvent.cnt[5] = 4;
    // Clears bits 1 and 2, the ones a load sets, so that their return can be seen.
    gm->diplo.flag = uint8_t(gm->diplo.flag & ~6u);
    loss_data.enemy_total.ship[2] = 7;
}


// Each test runs with the current folder moved to one of its own, because slot paths are relative.
// The process id keeps test programs running side by side apart, and an old folder of that name is
// removed first.
class SaveGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fs::current_path();
        dir_ = home_ / ("save_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::create_directory_symlink(home_ / "dat", dir_ / "dat");
        fs::current_path(dir_);
        wall_clock_set(fixed_clock);
        log_ = std::make_unique<LogCapture>();

        gm = new gmdata;
        gm->h.side = 0;
        gm->h.scn_no = 1;
        env_default(gm);
        gm->bd_n = base::load(gm->bs, 1);
        gm->bd_n = 198;
        // A failed scenario load ends SetUp here and skips the test body; TearDown still runs.
        ASSERT_EQ(scn_load(gm, 1), 1);
        // The event counts are globals, so they are cleared before play_on sets its own.
        scn_events_clear();
        play_on();
    }
    void TearDown() override
    {
        // Also covers a test that ended early with its write hook still in place.
        save_set_write(nullptr);
        wall_clock_set(nullptr);
        gGroundTransList.ClearData();
        // Units hang on global pointers, so deleting gm alone would leave them to the next test.
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < AF_N; ++i) af_reset_startup(&af_data[s][i], &af_oad[s][i]);
        for (auto& side : tf_srch_oad)
            for (auto& t : side)
                for (oad*& p : t) oad_free(&p);
        for (auto& b : bs_srch_oad)
            for (oad*& p : b) oad_free(&p);
        delete gm;
        gm = nullptr;
        log_.reset();
        // Go back before removing the folder, or the next SetUp would take a deleted folder as
        // home. The error code keeps a failed removal from throwing, and remove_all drops the dat
        // link without touching what it points to.
        fs::current_path(home_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path home_, dir_;
    std::unique_ptr<LogCapture> log_;
};

}  // namespace savetest
