/*
 * Checks that loading a scenario rebuilds a consistent game from an image, even over a game in
 * progress. The synthetic cases fill an image in memory, write it where the loader looks, call the
 * loader and then compare the global ship, fleet and base tables and the log. Stale values planted
 * beforehand show what the loader has to rebuild instead of keeping. Options, side and base data
 * sit in the shared gm object and must be set before the load, which reads them there. A second
 * fixture works on a sample data set on disk and loads its bases before the scenario.
 */
#include "data/scn_load.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/accessors.h"
#include "data/sighting.h"
#include "turn/diplo.h"
#include "turn/turn.h"
#include "data/shiplist.h"
#include "data/shiplist_check.h"
#include "data/unit_arrays.h"
#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;

// Collects ship numbers from a list head along the next links until -1. The size limit ends the
// walk on a list that loops back on itself, so a broken link fails a comparison instead of hanging
// the test.
std::vector<int> chain(int side, int16_t head)
{
    std::vector<int> v;
    for (int s = head; s != -1 && v.size() < SHIP_N; s = j_list_data[side][s].next) v.push_back(s);
    return v;
}

// A scenario image built in memory from the records, written where the loader looks for it.
struct scn_builder {
    std::unique_ptr<scn_image> img = std::make_unique<scn_image>();

    scn_builder()
    {
        std::memset(static_cast<void*>(img.get()), 0, sizeof *img);
        std::snprintf(img->name, sizeof img->name, "%s", "真珠湾攻撃");
        const int16_t turn = 1;
        std::memcpy(img->head, &turn, 2);
        img->head[2] = 0;    // phase
        img->head[3] = 16;   // 1941
        img->head[4] = 12;
        img->head[5] = 8;
        for (int i = 0; i < SCN_NAME_N; ++i) std::snprintf(img->names[i], SCN_NAME_SIZE, "name%d", i);
        std::snprintf(img->base_file, sizeof img->base_file, "base01_t.bin");
        // Free slots carry leftovers, fleets stale heads and counts: the loader must not trust them.
        std::memset(static_cast<void*>(img->ships), 0xFF, sizeof img->ships);
        for (auto& side : img->tfs) {
            for (tf& t : side) {
                std::memset(&t, 0, sizeof t);
                // Ship 7 exists in the first test, so a head kept from here would look like a real
                // link.
                for (size_t ix = 0; ix < sizeof t.div / sizeof t.div[0]; ++ix) t.div[ix] = 7;
                t.sh_num = 9;
                t.x = 100;
                t.y = 200;
                t.port = -1;
                t.tgt_side = 1;
                t.tgt_no = 4;
                for (srch_slot& e : t.srch) e = {1, 50, 3, 0xDEADBEEF};
            }
        }
        for (auto& side : img->sfs) {
            for (sf& f : side) {
                std::memset(&f, 0, sizeof f);
                f.head = 3;
                f.sh_num = 2;
                f.port = -1;
                f.tgt_side = 0;
            }
        }
    }

    // A ship whose location code (bits 13-15) says where it is held.
    ship& add(int side, int n, int kind, int clas, int loc, int bel_val, int fldv = 0)
    {
        ship& sh = img->ships[side][n];
        std::memset(&sh, 0, sizeof sh);
        // Packs the kind into bits 0 to 3, the first cargo kind from bit 4 and the location into
        // bits 13 to 15; bits 10 to 12 are left for the state, which tests add with a shift by 10.
        // Location 3, for example, adds 0x6000. bel_val then tells which holder of that sort is
        // meant, and fldv which of its lists.
        sh.bits = static_cast<uint16_t>((kind & 0xF) | (CARGO_EMPTY << 4) | ((loc & 7) << 13));
        sh.set_clas_no(clas);
        sh.bel_val = static_cast<uint8_t>(bel_val);
        sh.fldv = static_cast<uint8_t>(fldv);
        std::snprintf(sh.name, sizeof sh.name, "s%d-%d", side, n);
        sh.cargo1_kind = CARGO_EMPTY;
        sh.cargo2_kind = CARGO_EMPTY;
        for (ac_load& a : sh.ac) a.type = -1;
        return sh;
    }

    // Writes the first size bytes of the image and pads with 0x5A beyond its end: SCN_FILE_SIZE -
    // 1 drops the last byte, SCN_FILE_SIZE + 1 adds one pad byte, and 0 leaves an empty file. The
    // path is relative, so the caller must already stand in the right folder.
    void write(int file_no, long size = SCN_FILE_SIZE) const
    {
        char path[64];
        std::snprintf(path, sizeof path, "dat/" SCN_FILE_FMT, file_no);
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        const long n = size < SCN_FILE_SIZE ? size : SCN_FILE_SIZE;
        f.write(reinterpret_cast<const char*>(img.get()), n);
        for (long i = n; i < size; ++i) f.put('\x5A');
    }
};

// Each case runs in a folder of its own, so no unit-table file is found (the tables set here stay)
// and no other test's data is seen.
class ScnLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fs::current_path();
        dir_ = home_ / ("scn_load_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        fs::current_path(dir_);
        log_ = std::make_unique<LogCapture>();

        gm = new gmdata;
        gm->h.scn_no = 1;
        std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
        gm->bd_n = 198;
        for (int b = 0; b < 198; ++b) {
            base& r = gm->bs[b];
            std::snprintf(r.name, sizeof r.name, "bs%d", b);
            r.scn_mask = 1;
            r.army = b < 100 ? 0 : 2;
            r.no = b;
            // 0 is a valid ship number, so these heads would all claim ship 0 unless the loader
            // resets them to -1 before it builds the lists.
            for (size_t ix = 0; ix < sizeof r.shlist / sizeof r.shlist[0]; ++ix) r.shlist[ix] = 0;   // as a base file leaves them
        }
        std::memset(static_cast<void*>(shipclas_data), 0, sizeof shipclas_data);
        std::memset(static_cast<void*>(submclas_data), 0, sizeof submclas_data);
        for (int s = 0; s < 2; ++s) {
            clas(s, 1, SK_WS, 4, 100, 30, 10);
            clas(s, 2, SK_WS, 6, 200, 25, 20);
            clas(s, 3, SK_CV, 1, 150, 28, 15);
            clas(s, 10, SK_MC, 11, 50, 12, 4);
            clas(s, 21, SK_CV, 2, 500, 26, 15);
            clas(s, 25, SK_WS, 4, 300, 24, 15);
            clas(s, 26, SK_AUX, 10, 400, 20, 15);
            submclas& k = submclas_data[s][1];
            k.flags = 1;
            k.size = 40;
            k.speed = 18;
            k.hoil_use = 5;
        }
    }
    void TearDown() override
    {
        delete gm;
        gm = nullptr;
        log_.reset();
        // Leaves the folder before removing it; the process would otherwise stand in a deleted
        // working directory, and the next SetUp could not ask for the current path.
        fs::current_path(home_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The flags byte has bit 0 set for each class entered here, the kind from bit 1 and the type
    // from bit 4, so a kind must stay below 8 and a type below 16. Type 4 gives 0x40 and type 11
    // gives 0xB0.
    static void clas(int side, int c, int kind, int type, int size, int speed, int use)
    {
        shipclas& k = shipclas_data[side][c];
        k.flags = static_cast<uint8_t>(1 | (kind << 1) | (type << 4));
        k.size = static_cast<int16_t>(size);
        k.speed = static_cast<int8_t>(speed);
        k.hoil_use = static_cast<uint16_t>(use);
    }

    // Writes the image as scenario scn and loads it.
    int load(const scn_builder& b, int scn = 1)
    {
        // Replaces a file of the same number, so each call loads exactly what the builder holds
        // now.
        b.write(scn);
        return scn_load(gm, scn);
    }

    std::string log() const { return log_->text(); }

    fs::path home_, dir_;
    std::unique_ptr<LogCapture> log_;
};

// Places ships under each location code from 0 to 6 and checks that the lists follow from those
// codes: 0 and 1 go to task force divisions, 2 to submarine fleets and 3 to base lists, while 4 to
// 6 join no list.
TEST_F(ScnLoadTest, CopiesTheImageAndRebuildsEveryShipList)
{
    scn_builder b;
    b.img->diplo.flag = 0x81;
    b.img->mc_no[0][0] = 12;
    b.img->mc_no[0][1] = 34;
    b.img->mc_off[0] = 10;
    b.img->mc_no[1][0] = 56;
    b.img->mc_no[1][1] = 78;
    b.img->mc_off[1] = 11;
    b.img->tec.level[1][2] = 250;
    b.img->doc_jap[2].val[5] = 77;
    b.img->pilot[0] = {10, 20, 0, 0, 5, 6};
    b.img->pilot[1] = {30, 40, 1, 2, 3, 4};
    b.img->tf_think_flg[3] = {TA_RETBS, 7, 8};
    b.img->sf_think_flg[14] = {TA_ESCAPE, 1, 2};
    b.img->tfs[0][5].use = 1;   // in use, but no ship says so

    // Side 0: task force 0 (warships by class order, a carrier placed by kind), transport fleet 16,
    // submarine fleet 2, base 1, and ships on no list.
    b.add(0, 5, SK_WS, 1, 0, 0, 0).hoil = 1000;
    b.add(0, 3, SK_WS, 2, 0, 0, 0).hoil = 4000;
    // An fldv of 0xFF names no division, so the loader has to choose one from the kind: the
    // carrier goes to division 2. The cargo ship below asks for division 0 and ends up in division
    // 3 of its transport fleet.
    b.add(0, 7, SK_CV, 3, 0, 0, 0xFF);
    b.add(0, 960, SK_MC, 10, 1, 16, 0);
    b.add(0, 10, SK_SUB, 1, 2, 2);
    b.add(0, 961, SK_MC, 10, 3, 1);
    b.add(0, 20, SK_WS, 1, 3, 1);
    b.add(0, 962, SK_MC, 10, 5, 0);     // hull in a dock berth
    b.add(0, 21, SK_WS, 1, 4, 0);       // marked for building
    ship& odd = b.add(0, 22, SK_WS, 1, 6, 0);
    odd.set_cargo0_kind(20);
    odd.cargo0 = 500;
    odd.cargo1_kind = 5;
    odd.cargo1 = 9;
    // Side 1: a task force and a submarine at an American base.
    b.add(1, 0, SK_WS, 2, 0, 3, 0);
    b.add(1, 1, SK_SUB, 1, 3, 150);

    // What a running game leaves behind.
    af_data[1][7].use = 1;
    loss_data.enemy_total.ship[3] = 4;
    gm->trans_ord[4].use = 1;
    gm->route_data[10][2].use = 1;
    cu_data[0][1].w0 = 1;
    turn_stop_req = 0;
    gm->h.option[16] = 3;
    gm->h.option[17] = 4;

    ASSERT_EQ(load(b), 1);

    EXPECT_EQ(ship_lists_check(0), "");
    EXPECT_EQ(ship_lists_check(1), "");
    EXPECT_EQ(chain(0, tf_data[0][0].div[0]), (std::vector<int>{3, 5}));
    EXPECT_EQ(chain(0, tf_data[0][0].div[2]), (std::vector<int>{7}));
    EXPECT_EQ(ship_data[0][7].fldv, 2);
    EXPECT_EQ(tf_data[0][0].use, 1);
    EXPECT_EQ(tf_data[0][0].sh_num, 3);
    EXPECT_EQ(chain(0, tf_data[0][16].div[3]), (std::vector<int>{960}));
    EXPECT_EQ(ship_data[0][960].fldv, 3);
    EXPECT_EQ(chain(0, sf_data[0][2].head), (std::vector<int>{10}));
    EXPECT_EQ(sf_data[0][2].use, 1);
    EXPECT_EQ(chain(0, gm->bs[1].shlist[BL_MC]), (std::vector<int>{961}));
    EXPECT_EQ(chain(0, gm->bs[1].shlist[BL_WS]), (std::vector<int>{20}));
    EXPECT_EQ(gm->bs[1].sh_num, 2);
    EXPECT_EQ(gm->bs[2].sh_num, 0);
    // Ships outside the lists still get a link node, tied to nothing in either direction but
    // carrying their kind.
    for (int n : {962, 21, 22}) {
        EXPECT_EQ(j_list_data[0][n].prev, -1) << n;
        EXPECT_EQ(j_list_data[0][n].next, -1) << n;
        EXPECT_EQ(j_list_data[0][n].kind, ship_data[0][n].kind()) << n;
    }
    // The in-use flag comes from the image and stays without any ships, while the count is rebuilt
    // to 0.
    EXPECT_EQ(tf_data[0][5].use, 1);
    EXPECT_EQ(tf_data[0][5].sh_num, 0);
    EXPECT_EQ(tf_data[0][6].div[0], -1);
    EXPECT_EQ(chain(1, tf_data[1][3].div[0]), (std::vector<int>{0}));
    EXPECT_EQ(chain(1, gm->bs[150].shlist[BL_SUB]), (std::vector<int>{1}));
    EXPECT_EQ(gm->bs[150].sh_num, 1);

    // Free slots are clean but for the empty cargo kinds, with five 0xFF bytes in their link node.
    ship clean{};
    clean.set_kind(SK_FREE);
    clean.cargo1_kind = CARGO_EMPTY;
    clean.cargo2_kind = CARGO_EMPTY;
    // The image filled this slot with 0xFF and the comparison is byte by byte, so a member the
    // loader did not clear would show.
    EXPECT_EQ(std::memcmp(&ship_data[0][100], &clean, sizeof clean), 0);
    EXPECT_EQ(std::memcmp(&ship_data[1][1199], &clean, sizeof clean), 0);
    const uint8_t ff[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(&j_list_data[0][100], ff, 5), 0);

    // Header, names and the blocks.
    EXPECT_STREQ(gm->h.scn_name, "真珠湾攻撃");
    EXPECT_STREQ(gm->h.scn_name3, "name3");
    EXPECT_STREQ(gm->h.scn_name5, "name5");
    EXPECT_EQ(gm->h.turn, 1);
    EXPECT_EQ(gm->h.year, 16);
    EXPECT_EQ(gm->h.st_turn, 1);
    EXPECT_EQ(gm->h.st_phase, 0);
    EXPECT_EQ(gm->h.st_year, 16);
    EXPECT_EQ(gm->h.st_month, 12);
    EXPECT_EQ(gm->h.st_day, 8);
    EXPECT_EQ(gm->mc_no[1][1], 78);
    EXPECT_EQ(gm->mc_off[1], 11);
    EXPECT_EQ(gm->tec.level[1][2], 250);
    EXPECT_EQ(gm->doc_jap[2].val[5], 77);
    EXPECT_EQ(gm->tf_think_flg[3].action, TA_RETBS);
    EXPECT_EQ(gm->sf_think_flg[14].val2, 2);
    // The image has zeros in the third and fourth fields of this record, and the load ends with
    // f_edu equal to f_in and b_edu equal to b_in. The second record, with 1 and 2 in those
    // fields, keeps its f_edu of 1.
    EXPECT_EQ(gm->pilot[0].f_in, 13);
    EXPECT_EQ(gm->pilot[0].b_in, 24);
    EXPECT_EQ(gm->pilot[0].f_edu, 13);
    EXPECT_EQ(gm->pilot[0].b_edu, 24);
    EXPECT_EQ(gm->pilot[1].f_edu, 1);

    // Fleets: search slots empty, no pursuit, ranges from heavy oil at class speed.
    EXPECT_EQ(tf_data[0][0].srch[4].state, -1);
    EXPECT_EQ(tf_data[0][0].srch[4].oad_num, 0);
    EXPECT_EQ(tf_data[0][0].srch[4].oad_p, 0u);
    EXPECT_EQ(tf_data[0][0].tgt_side, -1);
    EXPECT_EQ(sf_data[1][9].tgt_side, -1);
    // Range is hours of oil times speed, turned from nautical miles into kilometres: 1000 / 10
    // gives 100 hours, times 30 is 3000 miles, times 1.852 is 5556 km. Ship 3 has 200 hours at
    // speed 25, which makes 9260 km.
    EXPECT_EQ(ship_data[0][5].range, 1000 / 10 * 30 * 1852 / 1000);
    EXPECT_EQ(ship_data[0][3].range, 4000 / 20 * 25 * 1852 / 1000);
    // The fleet takes the lowest range among its ships, so one with empty tanks brings 5556 and
    // 9260 down to 0.
    EXPECT_EQ(tf_data[0][0].range, 0);   // the carrier has no oil

    // What the game left behind is gone.
    EXPECT_EQ(af_data[1][7].use, 0);
    EXPECT_EQ(af_data[1][7].landing_val, 255);
    EXPECT_EQ(loss_data.enemy_total.ship[3], 0);
    EXPECT_EQ(gm->trans_ord[4].use, 0);
    // Base 0 exists, so an empty order is marked with 255 and not with 0.
    EXPECT_EQ(gm->trans_ord[4].src_bs, 255);
    EXPECT_EQ(gm->trans_af[0].dst_bs, 255);
    EXPECT_EQ(gm->route_data[10][2].use, 0);
    EXPECT_EQ(cu_data[0][1].w0, 0);

    // Cargo slots checked.
    EXPECT_EQ(ship_data[0][22].cargo0_kind(), CARGO_EMPTY);
    EXPECT_EQ(ship_data[0][22].cargo0, 0);
    EXPECT_EQ(ship_data[0][22].cargo1_kind, CARGO_EMPTY);
    EXPECT_EQ(ship_data[0][22].cargo1, 0);

    // Turn engine, sighting (search option off by default), weather map, diplomacy.
    EXPECT_EQ(turn_stop_req, 1);
    EXPECT_EQ(gm->h.srch_disp, 0);
    EXPECT_EQ(gm->h.weat_disp, 0);
    EXPECT_EQ(bs_sight_w[12], 0xFFFF);
    EXPECT_EQ(tf_sight_w[1], 0xFFFF);
    EXPECT_EQ(sf_sight_w[0], 0);
    gmdata fresh;
    set_weat_map_default(&fresh);
    EXPECT_EQ(std::memcmp(gm->weat_map, fresh.weat_map, sizeof fresh.weat_map), 0);
    for (size_t ix = 0; ix < sizeof gm->weat_map / sizeof gm->weat_map[0]; ++ix) EXPECT_EQ((gm->weat_map[ix] >> 3) & 0xFF, 0);
    EXPECT_EQ(diplo_prev_chance, 0);
    // 0x81 read as a signed byte is -127. The previous flags are those of the image, before bits 1
    // and 2 are added; with them 0x81 becomes 0x87.
    EXPECT_EQ(diplo_prev_flags, -127);
    EXPECT_EQ(gm->diplo.flag, 0x87);

    const std::string text = log();
    EXPECT_NE(text.find("scn_load: ./dat/scenario/sc01_t.bin open --------\n"), std::string::npos);
    EXPECT_NE(text.find("read ./dat/scenario/sc01_t.bin 821011 bytes\n"), std::string::npos);
    EXPECT_NE(text.find("scenario name: " + std::string("真珠湾攻撃") + "\n"), std::string::npos);
    EXPECT_NE(text.find("basefile: base01_t.bin\n"), std::string::npos);
    EXPECT_NE(text.find("mc_no: 12 34 10  56 78 11\n"), std::string::npos);
    // Fleets in use are logged as the image has them, stale heads and all.
    EXPECT_NE(text.find("  5:" + std::string(24, ' ') + "   100,  200    7   7   7   7   7\n"), std::string::npos);
}

// A snapshot of everything a scenario load may touch.
struct world_snapshot {
    std::vector<uint8_t> bytes;
    static void add(std::vector<uint8_t>& v, const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        v.insert(v.end(), b, b + n);
    }
    // Copies the tables as raw bytes, padding included, in a fixed order. The sizes do not change
    // while the program runs, so two snapshots can be compared directly. A table the loader starts
    // to touch has to be added here to be covered.
    static std::vector<uint8_t> take()
    {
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
        add(v, shipclas_data, sizeof shipclas_data);
        add(v, submclas_data, sizeof submclas_data);
        add(v, actype_data, sizeof actype_data);
        add(v, scdd_data, sizeof scdd_data);
        add(v, acdd_data, sizeof acdd_data);
        add(v, bs_sight_w, sizeof bs_sight_w);
        add(v, tf_sight_w, sizeof tf_sight_w);
        add(v, &turn_stop_req, sizeof turn_stop_req);
        add(v, &diplo_prev_flags, sizeof diplo_prev_flags);
        return v;
    }
};

TEST_F(ScnLoadTest, RefusedFilesLeaveEveryShipSlotFreeAndTheHeadAsItWas)
{
    // A game under way: a loaded scenario, then play moves things on.
    scn_builder b;
    b.add(0, 5, SK_WS, 1, 0, 0, 0);
    b.add(1, 1, SK_SUB, 1, 3, 150);

    struct refusal {
        const char* what;
        int scn;
        long size;   // < 0: no file
        const char* line;
    };
    const refusal cases[] = {
        {"one byte short", 2, SCN_FILE_SIZE - 1, "scn_load: ./dat/scenario/sc02_t.bin read 821010 != 821011!\n"},
        {"empty", 2, 0, "scn_load: ./dat/scenario/sc02_t.bin read 0 != 821011!\n"},
        {"missing", 3, -1, "!scn_load: ./dat/scenario/sc03_t.bin open error!\n"},
        {"number above the table", 22, SCN_FILE_SIZE, "!scn_load no 22!\n"},
        {"negative number", -1, SCN_FILE_SIZE, "!scn_load no -1!\n"},
    };
    for (const refusal& c : cases) {
        // Each refusal frees the ships and fleets, so a game is loaded anew before every case;
        // otherwise the later cases would find the tables already empty and prove nothing.
        ASSERT_EQ(load(b), 1);
        gm->h.turn = 40;
        ship_data[0][5].step = 17;
        // Writes a file only where the case wants one: the missing file has a negative size, and
        // 22 and -1 are turned down for their number.
        if (c.size >= 0 && c.scn >= 0 && c.scn < SCN_TBL_N) b.write(c.scn, c.size);
        const gmdata_head head = gm->h;
        // Cleared after the good load, whose own scenario name line would break the last check of
        // this loop.
        log_->clear();
        EXPECT_EQ(scn_load(gm, c.scn), 0) << c.what;
        EXPECT_EQ(std::memcmp(&gm->h, &head, sizeof head), 0) << c.what;
        for (int s = 0; s < 2; ++s)
            for (int n = 0; n < SHIP_N; ++n) ASSERT_TRUE(ship_data[s][n].is_free()) << c.what << " " << s << " " << n;
        for (int s = 0; s < 2; ++s)
            for (int i = 0; i < TF_N; ++i) EXPECT_EQ(tf_data[s][i].use, 0) << c.what;
        EXPECT_NE(log().find(c.line), std::string::npos) << c.what << "\n" << log();
        EXPECT_EQ(log().find("scenario name:"), std::string::npos) << c.what;
    }
    EXPECT_EQ(scn_load(nullptr, 1), 0);
}

TEST_F(ScnLoadTest, ALongerImageLoadsItsFirstBytes)
{
    scn_builder b;
    b.add(0, 5, SK_WS, 1, 0, 0, 0);
    // Written directly, since load() would replace the file with one of the exact size. The extra
    // 0x5A byte is not read, as the 821011 in the log shows.
    b.write(2, SCN_FILE_SIZE + 1);
    log_->clear();
    ASSERT_EQ(scn_load(gm, 2), 1);
    EXPECT_FALSE(ship_data[0][5].is_free());
    EXPECT_EQ(tf_data[0][0].use, 1);
    EXPECT_NE(log().find("read ./dat/scenario/sc02_t.bin 821011 bytes\n"), std::string::npos) << log();
}

// With option 12 on, side 0's ships of classes 25 and 26 become class 21. The points lost are
// kept, not the points left: class 25 has size 300, so a step of 250 means 50 lost, and the size
// of 500 in class 21 leaves 450.
TEST_F(ScnLoadTest, OptionTwelveTurnsClassesTwentyFiveAndSixIntoTwentyOne)
{
    scn_builder b;
    ship& a = b.add(0, 30, SK_WS, 25, 3, 1);
    a.step = 250;                 // 50 damage
    a.bits = static_cast<uint16_t>(a.bits | (SS_LIGHT << 10));
    a.ac[0] = {5, {3, 0, 0, 0, 0, 0, 0}};
    ship& d = b.add(0, 31, SK_AUX, 26, 5, 1 * 8 + 2);   // in dock, category 1 berth 2
    d.bits = static_cast<uint16_t>(d.bits | (SS_DOCK << 10));
    // For a ship in dock the strength is kept in the berth, doc_jap[1].val[2], found from bel_val
    // 10 as 10 / 8 = 1 and 10 % 8 = 2. There 400 - 100 makes 300 lost, so 500 - 300 gives 200,
    // while this step of 11 stays as it is.
    d.step = 11;
    b.img->doc_jap[1].val[2] = 100;                    // 300 damage
    ship& sunk = b.add(0, 32, SK_WS, 25, 6, 0);
    sunk.bits = static_cast<uint16_t>(sunk.bits | (SS_SUNK << 10));
    ship& wreck = b.add(0, 33, SK_WS, 25, 3, 1);
    // 300 + 900 makes 1200 points lost against a size of 500, and the result is held at 0 instead
    // of going negative.
    wreck.step = -900;            // more damage than class 21 holds
    b.add(1, 30, SK_WS, 25, 3, 150).step = 250;
    gm->h.option[12] = 1;

    ASSERT_EQ(load(b), 1);
    EXPECT_EQ(ship_data[0][30].clas_no(), 21);
    EXPECT_EQ(ship_data[0][30].kind(), SK_CV);
    EXPECT_EQ(ship_data[0][30].state(), SS_LIGHT);
    EXPECT_EQ(ship_data[0][30].step, 450);
    EXPECT_EQ(ship_data[0][30].ac[0].type, -1);
    EXPECT_EQ(ship_data[0][30].ac[0].num[0], 0);
    EXPECT_EQ(chain(0, gm->bs[1].shlist[BL_CV]), (std::vector<int>{30, 33}));   // listed by their new kind
    EXPECT_EQ(ship_data[0][31].clas_no(), 21);
    EXPECT_EQ(gm->doc_jap[1].val[2], 200);
    EXPECT_EQ(ship_data[0][31].step, 11);
    EXPECT_EQ(ship_data[0][32].clas_no(), 25);
    EXPECT_EQ(ship_data[0][33].step, 0);
    EXPECT_EQ(ship_data[1][30].clas_no(), 25);
    EXPECT_EQ(ship_lists_check(0), "");

    // The same image keeps its classes with the option off, because the change is made in the
    // loaded tables and not in the file.
    gm->h.option[12] = 0;
    ASSERT_EQ(load(b), 1);
    EXPECT_EQ(ship_data[0][30].clas_no(), 25);
    EXPECT_EQ(ship_data[0][30].step, 250);
}

TEST_F(ScnLoadTest, TechnologiesGrantedUpToOptionFour)
{
    struct grant {
        int side, option;
        std::vector<int> preset, want;
    };
    const grant cases[] = {
        {0, 7, {}, {1, 1, 1, 1, 1, 1, 0}},           // all but 核
        {0, 7, {6}, {1, 1, 1, 1, 1, 1, 1}},          // 核 already held counts, the rest are granted
        {1, 7, {}, {1, 1, 1, 0, 1, 1, 1}},           // all but 人造石油
        {1, 3, {1}, {1, 1, 1, 0, 0, 0, 0}},          // two more, in order
        {0, 1, {2, 4}, {0, 0, 1, 0, 1, 0, 0}},       // already more than asked
    };
    // Option 4 is the number of technologies the player's side should hold. Those already flagged
    // count toward it, and the rest are granted from index 0 up: with 1 held and 3 asked, 0 and 2
    // are added. An index the side cannot be granted, 6 for side 0 and 3 for side 1, is passed
    // over, which is why 7 can end with only six.
    for (const grant& c : cases) {
        scn_builder b;
        for (int t : c.preset) b.img->tec.flag[c.side][t] = 1;
        gm->h.side = c.side;
        gm->h.option[4] = c.option;
        ASSERT_EQ(load(b), 1);
        std::vector<int> got(gm->tec.flag[c.side], gm->tec.flag[c.side] + TEC_N);
        EXPECT_EQ(got, c.want) << "side " << c.side << " option " << c.option;
        std::vector<int> other(gm->tec.flag[1 - c.side], gm->tec.flag[1 - c.side] + TEC_N);
        EXPECT_EQ(other, std::vector<int>(TEC_N, 0));
    }
}

TEST_F(ScnLoadTest, DevelopmentLevelsAndPlantCapacityFollowThePlayerSide)
{
    for (int side : {0, 1}) {
        scn_builder b;
        // A level of 9 marks what the load leaves alone, so the pairs of checks below find the
        // last entry changed in a table, such as 17 changed and 18 not.
        for (ac_dev& d : b.img->acdev) d.level = 9;
        b.img->ac_pnt[2].bs = 110;
        b.img->ac_pnt[3].bs = 111;
        b.img->ac_pnt[4].bs = 112;
        b.img->ac_pnt[5].bs = 250;   // no such base: skipped
        // Set again on each pass, as gm is kept and the first load has raised some of the
        // capacities.
        for (int bs : {82, 129, 110, 111, 112}) {
            gm->bs[bs].plant = 5;
            gm->bs[bs].plant_cap = 100;
            gm->bs[bs].plant_max = 1;
        }
        gm->bs[113].plant = 0;
        gm->bs[113].plant_cap = 70;
        gm->h.side = side;
        gm->h.option[13] = 5;
        gm->h.option[14] = 10;   // army
        gm->h.option[15] = 20;   // navy
        ASSERT_EQ(load(b), 1);

        // The player's side takes option 13, here 5, and the other side gets 3. The British and
        // Soviet entries checked below are 3 on both passes.
        const int jp = side == 0 ? 5 : 3, us = side == 1 ? 5 : 3;
        EXPECT_EQ(gm->acdev_jnavy[17].level, jp);
        EXPECT_EQ(gm->acdev_jnavy[18].level, 9);
        EXPECT_EQ(gm->acdev_jarmy[10].level, jp);
        EXPECT_EQ(gm->acdev_jarmy[11].level, 9);
        EXPECT_EQ(gm->acdev_usnavy[14].level, us);
        EXPECT_EQ(gm->acdev_usnavy[15].level, 9);
        EXPECT_EQ(gm->acdev_usarmy[11].level, us);
        EXPECT_EQ(gm->acdev_usarmy[12].level, 9);
        EXPECT_EQ(gm->acdev_uk[10].level, 3);
        EXPECT_EQ(gm->acdev_ussr[4].level, 3);

        // Options 14 and 15 add to plants of the player's side only: 100 + 10 for the army and 100
        // + 20 for the navy. Side 0's are bases 129 and 82, which no ac_pnt entry here names. Side
        // 1's come from entries 2 to 4, with 110 and 111 for the navy and 112 for the army.
        if (side == 0) {
            EXPECT_EQ(gm->bs[129].plant_cap, 110);
            EXPECT_EQ(gm->bs[82].plant_cap, 120);
            EXPECT_EQ(gm->bs[110].plant_cap, 100);
        } else {
            EXPECT_EQ(gm->bs[129].plant_cap, 100);
            EXPECT_EQ(gm->bs[110].plant_cap, 120);
            EXPECT_EQ(gm->bs[111].plant_cap, 120);
            EXPECT_EQ(gm->bs[112].plant_cap, 110);
        }
        for (int bs : {82, 129, 110, 111, 112}) EXPECT_EQ(gm->bs[bs].plant_max, gm->bs[bs].plant_cap) << bs;
        // A base without a plant gets a maximum of 0, whatever capacity it still shows.
        EXPECT_EQ(gm->bs[113].plant_max, 0);
    }
}

TEST_F(ScnLoadTest, BaseCountsByAllianceOfTheScenario)
{
    // Bases 0-99 Japanese, 100-197 American navy; a few changed below.
    for (base& r : gm->bs) r.kind = BK_NORMAL;
    gm->bs[0].kind = BK_APPEAR;
    gm->bs[1].kind = BK_APPEAR;
    gm->bs[2].kind = BK_JP_HOME;      // left out of every count
    gm->bs[3].scn_mask = 2;           // not in this variant
    gm->bs[100].kind = BK_KEY;
    gm->bs[101].kind = BK_KEY;
    gm->bs[102].kind = BK_AF_HOME;
    gm->bs[103].army = 5;             // Soviet
    gm->bs[103].kind = BK_KEY;
    gm->bs[104].army = 5;
    gm->bs[104].kind = BK_APPEAR;

    struct counts {
        int scn, side, friends, friends_k2, enemies_k1;
    };
    const counts cases[] = {
        {1, 0, 98, 2, 3},    // 0-99 without 2 and 3; enemy key bases 100, 101, 103
        {18, 0, 98, 2, 3},   // the Soviet Union is an enemy of Japan either way
        {1, 1, 97, 1, 0},    // 100-197 without 102; the Soviet bases are friends
        {18, 1, 95, 0, 1},   // the Soviet bases are left out; Soviet key base 103 is an enemy
    };
    // Friends of side 0 are 100 bases less 2 and 3, so 98. For side 1 there are 98 bases from 100
    // to 197, less 102, so 97; in scenario 18 the Soviet bases 103 and 104 also drop out, leaving
    // 95. Base 104 is the only BK_APPEAR base among side 1's friends, so that count falls from 1
    // to 0.
    for (const counts& c : cases) {
        scn_builder b;
        gm->h.side = c.side;
        ASSERT_EQ(load(b, c.scn), 1);
        EXPECT_EQ(gm->h.scn_no, c.scn);
        EXPECT_EQ(gm->h.friend_bs, c.friends) << c.scn << "/" << c.side;
        EXPECT_EQ(gm->h.friend_k2_bs, c.friends_k2) << c.scn << "/" << c.side;
        EXPECT_EQ(gm->h.enemy_k1_bs, c.enemies_k1) << c.scn << "/" << c.side;
    }
}

TEST_F(ScnLoadTest, DiplomacyFlagsByScenario)
{
    struct flags {
        int scn;
        uint8_t in, out;
    };
    const flags cases[] = {{1, 0x01, 0x07}, {10, 0x07, 0x05}, {15, 0x07, 0x03}, {10, 0x00, 0x04}};
    // Scenario 1 sets bits 1 and 2, so 0x01 becomes 0x07. Scenario 10 clears bit 1 and sets bit 2,
    // and 15 does the reverse, so 0x07 gives 0x05 and 0x03. The previous flags hold the value from
    // before this change.
    for (const flags& c : cases) {
        scn_builder b;
        b.img->diplo.flag = c.in;
        ASSERT_EQ(load(b, c.scn), 1);
        EXPECT_EQ(gm->diplo.flag, c.out) << c.scn;
        EXPECT_EQ(diplo_prev_flags, c.in) << c.scn;
    }
}

TEST_F(ScnLoadTest, SearchAndWeatherOptionsSetTheMapLayersAndSighting)
{
    scn_builder b;
    gm->h.option[9] = 1;
    gm->h.option[10] = 1;
    tf_sight_w[0] = 5;
    af_sight_w[1][1] = 9;
    sight_spare[1] = 3;
    ASSERT_EQ(load(b), 1);
    EXPECT_EQ(gm->h.weat_disp, 1);
    EXPECT_EQ(gm->h.srch_disp, 1);
    for (uint16_t w : bs_sight_w) EXPECT_EQ(w, 0xFFFF);
    // With search on, the task force words start at 0 and not at 0xFFFF; the base words are full
    // under either setting.
    EXPECT_EQ(tf_sight_w[0], 0);
    EXPECT_EQ(sf_sight_w[1], 0);
    EXPECT_EQ(af_sight_w[1][1], 0u);
    EXPECT_EQ(sight_spare[1], 0);

    gm->h.option[9] = 2;   // only 1 turns the weather layer on
    ASSERT_EQ(load(b), 1);
    EXPECT_EQ(gm->h.weat_disp, 0);
}

TEST_F(ScnLoadTest, FirstScenarioStocksTheJapaneseBases)
{
    scn_builder b;
    b.img->tec.level[0][5] = 1200;
    gm->bs[10].goods[8] = 300000;
    gm->bs[10].flat = 40;
    gm->bs[10].combat = 50;
    gm->bs[10].ac[8] = {3, {7, 0, 0, 0, 0, 0, 0}};
    ASSERT_EQ(load(b, 0), 1);

    for (int t = 0; t < 5; ++t) EXPECT_EQ(gm->tec.level[0][t], 999) << t;
    EXPECT_EQ(gm->tec.level[0][5], 1200);
    EXPECT_EQ(gm->tec.level[0][6], 0);
    EXPECT_EQ(gm->tec.level[1][0], 0);
    const base& j = gm->bs[10];
    const int8_t types[8] = {26, 25, 37, 76, 64, 6, 58, 12};
    // The load overwrites the first eight aircraft slots; the ninth keeps the type 3 given above.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(j.ac[k].type, types[k]);
        EXPECT_EQ(j.ac[k].num[0], 4000);
    }
    EXPECT_EQ(j.ac[8].type, 3);
    EXPECT_EQ(j.fcrew[3], 1000);
    EXPECT_EQ(j.bcrew[0], 1000);
    EXPECT_EQ(j.goods[4], 20000);
    EXPECT_EQ(j.goods[9], 20000);
    EXPECT_EQ(j.goods[7], 10000);
    EXPECT_EQ(j.goods[8], 300000);
    EXPECT_EQ(j.airfield, 40);
    EXPECT_EQ(j.fort, 255);
    EXPECT_EQ(j.combat, 50);
    EXPECT_EQ(j.constr, 10);
    EXPECT_EQ(j.maint, 10);
    EXPECT_EQ(j.af_flag, 0);
    EXPECT_EQ(gm->bs[150].af_flag, 1);
    EXPECT_EQ(gm->bs[150].ac[0].type, 0);
    EXPECT_EQ(gm->bs[100].raid_flag, 1);
    EXPECT_EQ(gm->bs[150].raid_flag, 0);

    // Other scenarios, or a later start, leave the bases as the base file has them.
    scn_builder later;
    const int16_t turn = 2;
    std::memcpy(later.img->head, &turn, 2);
    // Cleared by hand because the first load set them; if the stocking ran again for a start on
    // turn 2, they would come back and be seen.
    gm->bs[150].af_flag = 0;
    gm->bs[100].raid_flag = 0;
    ASSERT_EQ(load(later, 0), 1);
    EXPECT_EQ(gm->bs[150].af_flag, 0);
    EXPECT_EQ(gm->bs[100].raid_flag, 0);
    gm->bs[20].fort = 3;
    ASSERT_EQ(load(b, 1), 1);
    EXPECT_EQ(gm->bs[20].fort, 3);
}

}  // namespace

namespace {

// The sample data set under the runtime folder: a new game's order of loading, then scenario 1.
class ScnLoadSampleTest : public ::testing::Test {
protected:
    // A failed ASSERT here returns at once and the test body is skipped, but TearDown still runs.
    // The raw file is kept in img so that the loaded game can be checked against it.
    void SetUp() override
    {
        std::ifstream f("dat/scenario/sc01_t.bin", std::ios::binary);
        ASSERT_TRUE(f) << "no sample data set under " << fs::current_path();
        f.read(reinterpret_cast<char*>(img.get()), sizeof *img);
        ASSERT_EQ(f.gcount(), SCN_FILE_SIZE);
        gm = new gmdata;
        gm->h.side = 0;
        gm->h.scn_no = 1;
        std::memcpy(gm->h.option, gm_option_default, sizeof gm->h.option);
        // The bases have to be in place first, because the scenario load hangs ships on their
        // lists and counts them.
        const int n = base::load(gm->bs, 1);
        ASSERT_GT(n, 0);
        gm->bd_n = n;
        gm->bd_n = 198;
    }
    void TearDown() override
    {
        delete gm;
        gm = nullptr;
    }

    std::unique_ptr<scn_image> img = std::make_unique<scn_image>();
};

// Whether a ship stands in the chain its holder fields name.
bool held_by_its_holder(int side, int n)
{
    const ship& sh = ship_data[side][n];
    // Codes 0 and 1 share the task force branch. The holder is looked up by bel_val, and a null
    // holder or a list index out of range gives false before the list is read. A submarine fleet
    // has one list, so fldv plays no part there.
    switch (sh.loc_code()) {
    case 0:
    case 1: {
        const tf* t = get_tf(side, sh.bel_val);
        return t && sh.fldv < TF_DIV_N && ship_in_list(t->div[sh.fldv], n, side);
    }
    case 2: {
        const sf* f = get_sf(side, sh.bel_val);
        return f && ship_in_list(f->head, n, side);
    }
    case 3: {
        const base* b = get_bs(sh.bel_val);
        return b && sh.fldv < BS_SHLIST_N && ship_in_list(b->shlist[sh.fldv], n, side);
    }
    default: return false;
    }
}

}  // namespace

TEST_F(ScnLoadSampleTest, ScenarioOneLoadsWithSoundListsAndItsHeader)
{
    LogCapture log;
    ASSERT_EQ(scn_load(gm, 1), 1);
    // Every ship found its holder: no refusal and no warning while loading.
    const std::string text = log.text();
    EXPECT_EQ(text.find("\n!"), std::string::npos) << text;
    EXPECT_EQ(text.find("bs_ins:"), std::string::npos) << text;
    EXPECT_EQ(ship_lists_check(0), "");
    EXPECT_EQ(ship_lists_check(1), "");

    for (int s = 0; s < 2; ++s) {
        // Ships are counted in the image and again in the loaded tables. image_ships must equal
        // loaded, and to_list must equal listed, so a ship dropped or added by the load shows even
        // where the remaining links are sound.
        int image_ships = 0, loaded = 0, listed = 0, to_list = 0;
        for (int n = 0; n < SHIP_N; ++n) {
            const ship& is = img->ships[s][n];
            if (is.kind() != SK_FREE) ++image_ships;
            if (is.kind() != SK_FREE && is.loc_code() <= SB_BS) ++to_list;
            if (!ship_data[s][n].is_free()) ++loaded;
            if (!ship_data[s][n].is_free() && ship_data[s][n].loc_code() <= SB_BS) {
                EXPECT_TRUE(held_by_its_holder(s, n)) << "side " << s << " ship " << n << " " << ship_data[s][n].name;
                ++listed;
            }
        }
        // An image without ships would pass the two comparisons below without testing anything.
        EXPECT_GT(image_ships, 0) << s;
        EXPECT_EQ(loaded, image_ships) << s;
        EXPECT_EQ(listed, to_list) << s;
        // Every fleet in use counts the ships of its lists.
        for (int i = 0; i < TF_N; ++i) {
            const tf& t = tf_data[s][i];
            int sum = 0;
            for (int16_t h : t.div) sum += ship_list_num(h, s);
            // A fleet with ships has to be in use, but the reverse does not hold: one in use may
            // be empty, and then it counts 0.
            if (sum) {
                EXPECT_EQ(t.use, 1) << s << "/" << i;
            }
            EXPECT_EQ(t.sh_num, t.use ? sum : 0) << s << "/" << i;
        }
    }

    int16_t turn;
    std::memcpy(&turn, img->head, 2);
    EXPECT_EQ(gm->h.turn, turn);
    EXPECT_EQ(gm->h.st_turn, turn);
    EXPECT_EQ(gm->h.st_phase, static_cast<int8_t>(img->head[2]));
    EXPECT_EQ(gm->h.st_year, static_cast<int8_t>(img->head[3]));
    EXPECT_EQ(gm->h.st_month, static_cast<int8_t>(img->head[4]));
    EXPECT_EQ(gm->h.st_day, static_cast<int8_t>(img->head[5]));
    EXPECT_GE(gm->h.st_month, 1);
    EXPECT_LE(gm->h.st_month, 12);
    // The header as the image has it, but for the three base counts recounted at load.
    EXPECT_EQ(std::memcmp(&gm->h.turn, img->head, 11), 0);
    // Resumes at byte 17, past the three counts of two bytes each in bytes 11 to 16.
    EXPECT_EQ(std::memcmp(&gm->h.scn_mode, img->head + 17, SCN_HEAD_SIZE - 17), 0);
    // strnlen keeps the read inside the field when the name fills it without a terminator.
    EXPECT_EQ(std::string(gm->h.scn_name), std::string(img->name, strnlen(img->name, sizeof img->name)));
    EXPECT_GT(gm->h.friend_bs, 0);
    // The default options: weather and search off.
    EXPECT_EQ(gm->h.weat_disp, 0);
    EXPECT_EQ(gm->h.srch_disp, 0);
    EXPECT_EQ(std::memcmp(gm->h.option, gm_option_default, sizeof gm->h.option), 0);
    // Unit and display tables came from the data set.
    EXPECT_GT(scdd_num[0], 0);

    // A second load over the running game leaves nothing of the first behind.
    const std::vector<uint8_t> first = world_snapshot::take();
    // Changes made after the snapshot, one to a ship and one to a fleet; the second load has to
    // undo them byte for byte.
    ship_data[0][0].step = 1;
    tf_data[1][2].use = 1;
    ASSERT_EQ(scn_load(gm, 1), 1);
    EXPECT_TRUE(world_snapshot::take() == first);
}
