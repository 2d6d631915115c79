// The sample data set in the runtime folder: exact sizes, the game's own loaders, the content
// the rules rely on, and the builder's row errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base.h"
#include "build.h"
#include "data/unit_arrays.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "scn_image.h"
#include "sf.h"
#include "ship.h"
#include "tf.h"
#include "unitclas.h"

namespace fs = std::filesystem;
using namespace databuild;

namespace {

// The tables are read from the source tree, while the tests below open the built files by relative
// names such as dat/ac_00.dat. The test program therefore has to run with the runtime folder as
// its current directory.
const std::string kSrc = std::string(KV_SOURCE_DIR) + "/tools/data";

// A file that cannot be opened gives an empty vector and no error, so callers must check the size
// before they index into the result.
std::vector<uint8_t> read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Log lines written while the tap lives.
class log_tap {
public:
    // The process number in the name keeps test programs running side by side from writing to one
    // log. A leftover file with the same name is removed before the log is opened, so old lines
    // cannot be counted.
    log_tap() : path_("test_tools_" + std::to_string(::getpid()) + ".log") {
        fs::remove(path_);
        log_open(path_.c_str());
    }
    ~log_tap() {
        // The log is closed before its file is removed. The tap must outlive every call whose
        // lines a test wants to read.
        log_close();
        fs::remove(path_);
    }
    // Reads the file through a stream of its own while the log is still open, and starts from the
    // top on each call, so a second call returns the earlier warnings again.
    std::vector<std::string> warnings() const {
        std::ifstream f(path_);
        std::vector<std::string> out;
        std::string line;
        while (std::getline(f, line)) {
            // A warning begins with "!" after the indent of its nesting level.
            size_t at = line.find_first_not_of(' ');
            // An empty or blank line gives npos, which must be ruled out before it is used as an
            // index.
            if (at != std::string::npos && line[at] == '!') out.push_back(line);
        }
        return out;
    }
    std::string text() const {
        std::ifstream f(path_);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

private:
    std::string path_;
};

// One build of the whole set from the source tables, shared by the content tests.
const dataset& built() {
    // The static is filled by the first call and reused afterwards, so the content tests pay for
    // one build per process. If build_all throws, the static stays unset and the next caller tries
    // the build again. Callers get a const reference because a change made by one test would reach
    // the others.
    static std::unique_ptr<dataset> ds = [] {
        auto d = std::make_unique<dataset>();
        d->src = kSrc;
        d->landmask = KV_RUNTIME_DIR "/dat/map/landmap.bmp";
        build_all(*d);
        return d;
    }();
    return *ds;
}


// Source tables are UTF-8; narrow literals here are Shift-JIS.
std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

}  // namespace

// The sizes are those of fixed record arrays. The event files have room for 1000 records: 282 x
// 1000 = 282000 for turn, occupation and diplomatic events, and 608 x 1000 = 608000 for dated
// events. The same strides are used to walk them in EventFilesEndWithTheirMarkers.
TEST(SampleData, FilesHaveTheirExactSizes) {
    struct {
        const char* path;
        uintmax_t size;
    } files[] = {
        {"dat/ac_00.dat", 18200},          {"dat/ship00.dat", 5760},
        {"dat/subm_00.dat", 1320},         {"dat/acd_00_t.dat", 46400},
        {"dat/shipd_00_t.dat", 37260},     {"dat/submd_00_t.dat", 12420},
        {"dat/scenario/base01_t.bin", 204 * 530},
        {"dat/scenario/sc01_t.bin", 821011},
        {"dat/event/turnEvent00_t.dat", 282000},
        {"dat/event/occupyEvent00_t.dat", 282000},
        {"dat/event/diploEvent00_t.dat", 282000},
        {"dat/event/dateEvent00.dat", 608000},
    };
    for (auto& f : files) {
        // This has to stop the test, because file_size throws on a missing file.
        ASSERT_TRUE(fs::exists(f.path)) << f.path;
        EXPECT_EQ(fs::file_size(f.path), f.size) << f.path;
    }
    // The diplomatic news file: whole 301-byte records.
    EXPECT_EQ(fs::file_size("dat/event/" + built().diplo_news_name) % 301, 0u);
}

// Compares the files with a fresh build in memory, so editing a source table without rebuilding
// the runtime folder fails here.
TEST(SampleData, FilesOnDiskAreTheCurrentBuild) {
    const dataset& ds = built();
    // The size is compared first, so memcmp cannot read past a short file. A missing file arrives
    // as an empty vector and fails on its size.
    auto same = [](const std::string& path, const void* p, size_t n) {
        auto f = read_all(path);
        return f.size() == n && std::memcmp(f.data(), p, n) == 0;
    };
    EXPECT_TRUE(same("dat/ac_00.dat", ds.ac, sizeof ds.ac));
    EXPECT_TRUE(same("dat/ship00.dat", ds.sc, sizeof ds.sc));
    EXPECT_TRUE(same("dat/subm_00.dat", ds.sb, sizeof ds.sb));
    EXPECT_TRUE(same("dat/acd_00_t.dat", ds.acd, sizeof ds.acd));
    EXPECT_TRUE(same("dat/shipd_00_t.dat", ds.scd, sizeof ds.scd));
    EXPECT_TRUE(same("dat/submd_00_t.dat", ds.sbd, sizeof ds.sbd));
    EXPECT_TRUE(same("dat/scenario/base01_t.bin", ds.bs, sizeof ds.bs));
    EXPECT_TRUE(same("dat/scenario/sc01_t.bin", ds.scn.data(), ds.scn.size()));
    EXPECT_TRUE(same("dat/event/turnEvent00_t.dat", ds.turn_ev.data(), ds.turn_ev.size()));
    EXPECT_TRUE(same("dat/event/dateEvent00.dat", ds.date_ev.data(), ds.date_ev.size()));
    // A second build gives the same bytes: nothing is left uninitialised.
    dataset again;
    again.src = kSrc;
    again.landmask = KV_RUNTIME_DIR "/dat/map/landmap.bmp";
    build_all(again);
    EXPECT_EQ(again.scn, ds.scn);
    // memcmp covers the whole records, padding included, so the builder must give even the padding
    // bytes a fixed value.
    EXPECT_EQ(std::memcmp(again.bs, ds.bs, sizeof ds.bs), 0);
    EXPECT_EQ(std::memcmp(again.ac, ds.ac, sizeof ds.ac), 0);
}

// The loaders fill the global tables that the second half of this test compares with the build, so
// the order matters: load first, then compare.
TEST(SampleData, LoadsThroughTheGameLoadersWithoutAWarning) {
    // Opened before the first loader so that its log lines are caught too.
    log_tap tap;
    EXPECT_EQ(loaddata_ac(AC_FILE_NAME), 1);
    EXPECT_EQ(loaddata_clas(SHIP_FILE_NAME), 1);
    EXPECT_EQ(loaddata_subm(SUBM_FILE_NAME), 1);
    EXPECT_EQ(load_ac_disp_data(ACD_FILE_NAME), 1);
    EXPECT_EQ(load_ship_disp_data(SHIPD_FILE_NAME), 1);
    EXPECT_EQ(load_subm_disp_data(SUBMD_FILE_NAME), 1);
    auto bs = std::make_unique<base[]>(BS_N);
    // This loader returns the number of bases it read, where the unit loaders above return 1.
    EXPECT_EQ(base::load(bs.get(), 1), BS_N);
    EXPECT_EQ(std::memcmp(bs.get(), built().bs, sizeof built().bs), 0) << "the loader changed a record";
    EXPECT_TRUE(tap.warnings().empty()) << tap.text();
    // The tables hold what the builder wrote; the used display entries run from class 0, so the
    // merchants are among them.
    const dataset& ds = built();
    EXPECT_EQ(std::memcmp(actype_data, ds.ac, sizeof ds.ac), 0);
    EXPECT_EQ(std::memcmp(shipclas_data, ds.sc, sizeof ds.sc), 0);
    EXPECT_EQ(std::memcmp(submclas_data, ds.sb, sizeof ds.sb), 0);
    EXPECT_EQ(std::memcmp(scdd_data, ds.scd, sizeof ds.scd), 0);
    // The counts follow from the merchant classes. Side 0 has its first merchant class at 85 and
    // four of them, 85 to 88, which makes 89 entries counted from class 0. Side 1 starts at 69,
    // and 69 + 4 = 73.
    EXPECT_EQ(scdd_num[0], 89);
    EXPECT_EQ(scdd_num[1], 73);
    EXPECT_EQ(sbcdd_num[0], 11);
    EXPECT_EQ(sbcdd_num[1], 13);
}

TEST(SampleData, FixedBaseNumbers) {
    const dataset& ds = built();
    struct {
        int no, kind, country;
    } homes[] = {
        {198, BK_AF_HOME, 8}, {199, BK_AF_HOME, 4}, {200, BK_AF_HOME, 5},
        {201, BK_AF_HOME, 6}, {202, BK_AF_HOME, 4}, {203, BK_JP_HOME, 0},
    };
    // Turns an army number into a country number. Armies 1, 2, 3 and 8 share country 8, so the
    // check on base 198 accepts more than one army, while the homes of countries 4, 5 and 6 each
    // fit a single one.
    static const int country[9] = {0, 8, 8, 8, 4, 5, 6, 7, 8};
    for (auto& h : homes) {
        EXPECT_EQ(ds.bs[h.no].kind, h.kind) << h.no;
        EXPECT_EQ(country[ds.bs[h.no].army], h.country) << h.no;
        // 7 has the three lowest bits of the mask set.
        EXPECT_EQ(ds.bs[h.no].scn_mask, 7) << h.no;
    }
    EXPECT_EQ(ds.bs[12].army, 5);  // the Soviet home base
    // The plants of the two Japanese makers, the synthetic-oil plant, the canal and the new bomb.
    EXPECT_EQ(ds.bs[82].plant, 5);
    EXPECT_EQ(ds.bs[129].plant, 5);
    EXPECT_EQ(ds.bs[38].plant, 4);
    EXPECT_EQ(ds.bs[92].plant, 8);
    EXPECT_EQ(ds.bs[158].plant, 9);
    // Fewer than 30 combat units at any of these brings the Soviet Union into the war.
    for (int b : {123, 77, 60, 89}) {
        EXPECT_EQ(ds.bs[b].army, 0) << b;
        // Exactly 30 passes, since the rule is triggered by fewer than 30. The owner is checked as
        // well because the count only matters for units of army 0.
        EXPECT_GE(ds.bs[b].combat, 30) << b;
    }
    EXPECT_STREQ(ds.bs[100].name, "真珠湾");
    EXPECT_STREQ(ds.bs[134].name, "ミッドウェー");
}

TEST(SampleData, BaseRecordsAreWhatTheLoadersExpect) {
    const dataset& ds = built();
    for (int i = 0; i < BS_N; i++) {
        const base& b = ds.bs[i];
        SCOPED_TRACE(i);
        // A base is found by using its number as an index, here and in the neighbour lists, so
        // each record must sit at the position it names.
        EXPECT_EQ(b.no, i);
        EXPECT_NE(b.name[0], 0);
        EXPECT_NE(b.name2[0], 0);
        // The map spans 32000 by 12000 units, upper bounds excluded. The Projection test shows how
        // degrees become these units.
        EXPECT_TRUE(b.x >= 0 && b.x < 32000 && b.y >= 0 && b.y < 12000);
        EXPECT_NE(b.army, 1);
        EXPECT_NE(b.army, 8);
        // -1 marks an empty slot. Zero would not do, because 0 is a valid ship number.
        for (int k = 0; k < BS_SHLIST_N; k++) EXPECT_EQ(b.shlist[k], -1);
        for (auto& s : b.srch) {
            EXPECT_EQ(s.state, -1);
            EXPECT_EQ(s.oad_num, 0);
            EXPECT_EQ(s.oad_p, 0u);
        }
        int used = 0;
        for (auto& a : b.ac) {
            // A negative type is an empty slot and has to be skipped before the type is used as an
            // index.
            if (a.type < 0) continue;
            used++;
            // Aircraft tables are kept by side: army 0 uses table 0 and the other armies table 1.
            // A named entry shows that the parked type exists for the owner's side.
            EXPECT_NE(ds.ac[b.army ? 1 : 0][a.type].name[0], 0) << "parked type " << int(a.type);
        }
        // Neighbours: a list that ends at the first 255 and links back.
        bool ended = false;
        // After the first 255 the remaining slots must be 255 too. The continue also keeps 255
        // from being used as a base number, since there are only 204 records.
        for (int k = 0; k < BS_NEIGH_N; k++) {
            if (b.neigh[k] == 255) {
                ended = true;
                continue;
            }
            EXPECT_FALSE(ended);
            const base& o = ds.bs[b.neigh[k]];
            bool back = false;
            // The far base must list this one with the same road value. If base 5 names base 9
            // with road 2, base 9 must name base 5 with road 2.
            for (int j = 0; j < BS_NEIGH_N; j++) back |= o.neigh[j] == i && o.road[j] == b.road[k];
            EXPECT_TRUE(back) << "road to " << int(b.neigh[k]);
        }
        EXPECT_EQ(b.plant_max, b.plant_cap);
        EXPECT_LE(b.airfield, b.flat);
        for (int k = 0; k < 10; k++) EXPECT_TRUE(b.goods[k] >= 0 && b.goods[k] <= 999999);
    }
}

TEST(SampleData, Projection) {
    // Plate carree from 30°E and 66°N: 120 units a degree east, 155 a degree south.
    struct {
        double lat, lon;
        int x, y;
    } cases[] = {
        {66.0, 30.0, 0, 0},
        {21.35, -157.97, 20644, 6921},  // Pearl Harbor
        {35.68, 139.77, 13172, 4700},   // Tokyo
        {1.29, 103.85, 8862, 10030},    // Singapore
    };
    for (auto& c : cases) {
        // Results are rounded to the nearest unit. For Tokyo, (139.77 - 30) x 120 = 13172.4 gives
        // 13172, and (66 - 35.68) x 155 = 4699.6 gives 4700. A western longitude first gains 360:
        // for Pearl Harbor, -157.97 becomes 202.03, and 172.03 x 120 = 20643.6 gives 20644.
        EXPECT_EQ(map_x(c.lon), c.x);
        EXPECT_EQ(map_y(c.lat), c.y);
    }
    // With a height of 12000 units, the edge lies near 11.4 degrees south. Latitude -12.46 would
    // fall at about 12161, outside, while -10.58 falls at about 11870, inside.
    EXPECT_FALSE(on_map(-12.46, 130.84)) << "Darwin lies south of the map";
    EXPECT_TRUE(on_map(-10.58, 142.22));
}

TEST(SampleData, UnitTablesKeepTheRulesNumbers) {
    const dataset& ds = built();
    // Merchant classes: two transports then two tankers from the side's first merchant class.
    const int first[2] = {85, 69};
    for (int s = 0; s < 2; s++) {
        // The scenario image carries the same two numbers in its header, and
        // ScenarioImageHoldsTogether checks them there.
        EXPECT_EQ(ds.merchant0[s], first[s]);
        for (int k = 0; k < 4; k++) {
            const shipclas& c = ds.sc[s][first[s] + k];
            EXPECT_EQ(c.kind(), SK_MC);
            EXPECT_EQ(c.type(), k < 2 ? 11 : 12);
        }
    }
    // Algorithm of the class-conversion option: 25 and 26 become 21, of the same kind family.
    EXPECT_EQ(ds.sc[0][21].type(), 5);
    EXPECT_EQ(ds.sc[0][25].type(), 4);
    EXPECT_EQ(ds.sc[0][26].type(), 4);
    // Every warship class type 0-12 is present (the Allies have no aviation battleship).
    bool type_seen[13] = {};
    // Bit 0 of the flags marks a class in use. Unused rows are skipped so that their contents
    // cannot make a type look present.
    for (int s = 0; s < 2; s++)
        for (auto& c : ds.sc[s])
            if (c.flags & 1) type_seen[c.type()] = true;
    for (int t = 0; t < 13; t++) EXPECT_TRUE(type_seen[t]) << "type " << t;
    // Aircraft types the rules name by number, and every kind 0-12 on each side.
    for (int t : {6, 12, 25, 26, 37, 40, 58, 64, 76}) EXPECT_NE(ds.ac[0][t].name[0], 0) << t;
    // Type numbers are separate for each side: the same number in table 0 and table 1 names two
    // different aircraft.
    for (int t : {32, 48, 49, 50}) EXPECT_NE(ds.ac[1][t].name[0], 0) << t;
    EXPECT_EQ(ds.ac[1][49].kind(), 4);
    EXPECT_EQ(ds.ac[1][50].kind(), 4);
    bool kind_seen[13] = {};
    for (int s = 0; s < 2; s++) {
        // A row without a name is an empty slot and is left out of the checks.
        for (auto& a : ds.ac[s])
            if (a.name[0]) {
                kind_seen[a.kind()] = true;
                EXPECT_NE(a.load[0].range, 0) << a.name;
                EXPECT_TRUE(a.flags & 1) << "listed";
                EXPECT_GT(a.work, 0);
                // Fighter crews for fighters, bomber crews for the rest.
                EXPECT_EQ(a.role() == 0, a.kind() <= 2) << a.name;
            }
    }
    for (int k = 0; k < 13; k++) EXPECT_TRUE(kind_seen[k]) << "kind " << k;
}

TEST(SampleData, ScenarioImageHoldsTogether) {
    const dataset& ds = built();
    const uint8_t* im = ds.scn.data();
    // Header: scenario name, start 1941-12-08 at turn 1 phase 0, winter, western map.
    EXPECT_STREQ(reinterpret_cast<const char*>(im), "南方作戦");
    int16_t turn;
    // Fields are copied out with memcpy because a 16-bit value in the image need not be aligned.
    // The limit read below starts at the odd byte 39.
    std::memcpy(&turn, im + 32, 2);
    EXPECT_EQ(turn, 1);
    EXPECT_EQ(im[34], 0);
    EXPECT_EQ(im[35], 16);
    EXPECT_EQ(im[36], 12);
    EXPECT_EQ(im[37], 8);
    int16_t limit;
    // Offsets in this block are written as differences from 486, which corresponds to byte 32 of
    // the image. So 493 gives 32 + 7 = 39, 503 gives 49 and 504 gives 50.
    std::memcpy(&limit, im + 32 + (493 - 486), 2);
    EXPECT_EQ(limit, 444);
    EXPECT_EQ(im[32 + 503 - 486], 0);
    EXPECT_EQ(im[32 + 504 - 486], 1);
    int16_t mc_off[2];
    // Two 16-bit values fill bytes 3092 to 3095, directly before the ships at 3096. The two ship
    // counters of each side, read further down, take the eight bytes before them, from 3084.
    std::memcpy(mc_off, im + 3092, 4);
    EXPECT_EQ(mc_off[0], 85);
    EXPECT_EQ(mc_off[1], 69);

    // The arrays are laid over the raw bytes at fixed offsets. A change to the size of ship, tf or
    // sf moves what follows, so these numbers must change with it. Each array holds side 0 first
    // and then side 1.
    const ship* ships = reinterpret_cast<const ship*>(im + 3096);
    const tf* tfs = reinterpret_cast<const tf*>(im + 780696);
    const sf* sfs = reinterpret_cast<const sf*>(im + 804096);
    // Counts over both sides, which is why it is compared only once side 1 is done.
    int damaged = 0;
    for (int s = 0; s < 2; s++) {
        int merchants = 0;
        for (int i = 0; i < SHIP_N; i++) {
            const ship& sh = ships[s * SHIP_N + i];
            if (sh.is_free()) continue;
            SCOPED_TRACE(std::to_string(s) + ":" + std::to_string(i));
            bool sub = sh.kind() == SK_SUB;
            // The slot number decides the kind: merchants take the slots from SHIP_MERCHANT_0 on,
            // and other ships stay below it. The test fails in either direction.
            EXPECT_EQ(sh.kind() == SK_MC, i >= SHIP_MERCHANT_0);
            if (sh.kind() == SK_MC) merchants++;
            // Submarines have their own class tables, so the kind must be known before clas_no can
            // be used as an index.
            if (sub) EXPECT_NE(ds.sbd[s][sh.clas_no()].model, -1);
            else EXPECT_EQ(ds.sc[s][sh.clas_no()].kind(), sh.kind());
            EXPECT_EQ(sh.cargo0_kind(), CARGO_EMPTY);
            // Hulls still being built are finished with here, so the checks after this block apply
            // only to ships in service.
            if (sh.build_mark()) {
                // A planned hull, or one in dock (holder code 5) at step 0.
                if (sh.state() == SS_DOCK) {
                    EXPECT_EQ(sh.loc_code(), 5);
                    EXPECT_EQ(sh.step, 0);
                } else {
                    EXPECT_EQ(sh.state(), SS_UNSET);
                }
                continue;
            }
            // Full durability, less for the damaged ships of ship_damage.txt.
            const int full = sub ? ds.sb[s][sh.clas_no()].size : ds.sc[s][sh.clas_no()].size;
            // A damaged ship must have lost durability and must lie at a base, not in a fleet.
            if (sh.state() >= SS_LIGHT && sh.state() <= SS_HEAVY) {
                EXPECT_LT(sh.step, full);
                EXPECT_EQ(sh.belong(), SB_BS);
                ++damaged;
            } else {
                EXPECT_EQ(sh.state(), SS_NORMAL);
                EXPECT_EQ(sh.step, full);
            }
            // The meaning of bel_val depends on belong: a task force number, a submarine fleet
            // number or a base number. Task forces and transport fleets share one array, with
            // transports from TF_TRANS_0 on.
            switch (sh.belong()) {
            case SB_TF:
            case SB_TR:
                EXPECT_TRUE(tfs[s * TF_N + sh.bel_val].use);
                EXPECT_EQ(sh.bel_val >= TF_TRANS_0, sh.belong() == SB_TR);
                EXPECT_LE(sh.fldv, 4);
                break;
            case SB_SF: EXPECT_TRUE(sfs[s * SF_N + sh.bel_val].use); break;
            case SB_BS: {
                const base& b = ds.bs[sh.bel_val];
                EXPECT_EQ(b.army == 0, s == 0);
                EXPECT_NE(b.army, 7);
                break;
            }
            }
            int aboard = 0;
            // Slots with a negative type are empty, and their counts must not be added.
            for (auto& a : sh.ac)
                if (a.type >= 0) aboard += a.num[0];
            EXPECT_LE(aboard, sub ? ds.sb[s][sh.clas_no()].ac_cap() : ds.sc[s][sh.clas_no()].ac_cap);
        }
        int16_t mc_no[2];
        // The four bytes of side s start at 3084 + 4 x s. The second value must equal the
        // merchants counted above, those under construction included.
        std::memcpy(mc_no, im + 3084 + 4 * s, 4);
        EXPECT_EQ(mc_no[1], merchants);
        // The dock screens have a ship to repair in a large dock and one a small dock refuses.
        if (s == 1) EXPECT_EQ(damaged, 2);
        // Fleets in use lie at their base or at sea on the map; unused ones are in their reset state.
        for (int n = 0; n < TF_N; n++) {
            const tf& t = tfs[s * TF_N + n];
            if (!t.use) {
                EXPECT_EQ(t.target_bs, 255);
                EXPECT_EQ(t.flagship, -1);
                continue;
            }
            EXPECT_GT(t.sh_num, 0);
            // A negative port means the fleet is at sea. In port, its position and its target must
            // both agree with the base.
            if (t.port >= 0) {
                EXPECT_EQ(t.x, ds.bs[t.port].x);
                EXPECT_EQ(t.target_bs, t.port);
            }
        }
    }
    // Docks: the dock base belongs to the side; a berth holds a hull in dock that names it.
    const ship_doc* docs = reinterpret_cast<const ship_doc*>(im + 806676);
    int in_dock = 0;
    for (int d = 0; d < DOC_JAP_N + DOC_AF_N; d++) {
        // 255 marks an unused dock record and would lie beyond the base array.
        if (docs[d].bs == 255) continue;
        EXPECT_EQ(ds.bs[docs[d].bs].army == 0, d < DOC_JAP_N) << d;
        // Side 0 owns the first DOC_JAP_N records. Taking that number off gives the position among
        // the docks of side 1.
        const int s = d < DOC_JAP_N ? 0 : 1, cat = s ? d - DOC_JAP_N : d;
        for (int k = 0; k < 8; k++) {
            const int no = docs[d].ship[k];
            if (no == -1) continue;
            ++in_dock;
            // Stops the test, because the number is used as an index on the next line. It counts
            // within the side's own ships.
            ASSERT_TRUE(no >= 0 && no < SHIP_N) << d;
            const ship& sh = ships[s * SHIP_N + no];
            EXPECT_EQ(sh.state(), SS_DOCK);
            // The hull points back at its berth with eight berths to a dock: dock 1, berth 3 gives
            // 1 x 8 + 3 = 11.
            EXPECT_EQ(sh.bel_val, cat * 8 + k);
            EXPECT_EQ(docs[d].val[k], 0);
        }
    }
    // Without this, the berth checks would also pass on an image with no hull in dock.
    EXPECT_GT(in_dock, 0);
    // Aircraft plants: lines within the plant capacity of the maker's base.
    const acplant* pnt = reinterpret_cast<const acplant*>(im + 810370);
    for (int m = 0; m < ACPLANT_N; m++) {
        int out = 0;
        // Only the first line_n lines are in use, and their combined output has to fit the
        // capacity of the base.
        for (int l = 0; l < pnt[m].line_n; l++) out += pnt[m].line[l].out;
        EXPECT_GT(pnt[m].line_n, 0);
        EXPECT_LE(out, ds.bs[pnt[m].bs].plant_cap) << m;
    }
}

// The computer's side: every fleet it may command has an order, the United States is at war and
// its homeland holds a strike force and a landing force by turn 20.
TEST(SampleData, TheComputerHasOrdersAndForces) {
    const dataset& ds = built();
    // Reads the same bytes through one structure instead of separate offsets, so scn_image must
    // match the layout of the file.
    const scn_image& im = *reinterpret_cast<const scn_image*>(ds.scn.data());
    EXPECT_EQ(im.diplo.flag, 6);
    struct Order {
        int side, tf, no, action, v1;
    } orders[] = {
        {1, 1, 0, TA_AIRATK, 100}, {1, 1, 1, TA_RETBS, 100},  {1, 1, 2, TA_WPACK, 42},  {1, 1, 10, TA_WPACK, 2},
        {1, 1, 12, TA_ESCAPE, 5},  {1, 1, 14, TA_WPACK, 12},  {1, 0, 0, TA_WPACK, 27},  {1, 0, 1, TA_WPACK, 69},
        {1, 0, 10, TA_ESCAPE, 0},  {0, 1, 3, TA_WPACK, 22},   {0, 1, 8, TA_WPACK, 99},  {0, 0, 2, TA_WARP_ATK, 2},
    };
    for (const Order& o : orders) {
        // Orders are looked up by fleet number alone, so a slot's order serves the fleets of both
        // sides with that number. The side in the table is used only in the failure message.
        const think_flg& f = o.tf ? im.tf_think_flg[o.no] : im.sf_think_flg[o.no];
        EXPECT_EQ(f.action, o.action) << o.side << (o.tf ? " tf " : " sf ") << o.no;
        EXPECT_EQ(f.val1, o.v1) << o.side << (o.tf ? " tf " : " sf ") << o.no;
    }
    // Every fleet in a computer army's slots carries an order.
    for (int s = 0; s < 2; s++)
        for (int n = 0; n < THINK_FLG_N; n++) {
            // Task forces 6 and 7 of side 0 may be in use without an order. Submarine fleets have
            // no such exception.
            const bool planned = s == 1 || n <= 5 || n >= 8;
            if (im.tfs[s][n].use && planned) {
                EXPECT_NE(im.tf_think_flg[n].action, TA_NONE) << s << " tf " << n;
            }
            if (im.sfs[s][n].use) {
                EXPECT_NE(im.sf_think_flg[n].action, TA_NONE) << s << " sf " << n;
            }
        }
    // Base 198: ready carriers (full air groups), warships, transports, tankers and submarines.
    int cv = 0, ws = 0, ap = 0, ao = 0, subs = 0;
    for (const ship& sh : im.ships[1]) {
        if (sh.is_free() || sh.build_mark() || sh.belong() != SB_BS || sh.bel_val != 198) continue;
        // Handled before the class lookup below, because a submarine's class number belongs to
        // another table.
        if (sh.kind() == SK_SUB) {
            ++subs;
            continue;
        }
        const shipclas& c = ds.sc[1][sh.clas_no()];
        int aboard = 0;
        for (const ac_load& a : sh.ac)
            if (a.type >= 0) aboard += a.num[0];
        // A carrier counts only if the aircraft aboard reach its full capacity. One with a partial
        // group counts neither as a carrier nor as a warship, since warships start at type 4.
        if (c.type() <= 3 && aboard >= c.ac_cap) ++cv;
        if (c.type() >= 4 && c.type() <= 10) ++ws;
        ap += c.type() == 11;
        ao += c.type() == 12;
    }
    EXPECT_GE(cv, 4);
    EXPECT_GE(ws, 4);
    EXPECT_GE(ap, 100);
    EXPECT_GE(ao, 23);
    EXPECT_GE(subs, 4);
}

TEST(SampleData, EventFilesEndWithTheirMarkers) {
    const dataset& ds = built();
    for (auto* f : {&ds.turn_ev, &ds.occupy_ev, &ds.diplo_ev}) {
        size_t n = 0;
        uint16_t w;
        // n counts the records before the 0xFFFF marker. The limit of 1000 stops the walk before
        // it leaves the file when the marker is absent.
        while (std::memcpy(&w, f->data() + n * 282, 2), w != 0xFFFF) {
            ASSERT_LT(++n, 1000u);
            std::memcpy(&w, f->data() + (n - 1) * 282, 2);
            EXPECT_TRUE(w == 1 || w > 21);
        }
        EXPECT_GT(n, 2u);
    }
    // Turn events: an interval of at least 1.
    for (size_t n = 0;; n++) {
        uint16_t w, every;
        std::memcpy(&w, ds.turn_ev.data() + n * 282, 2);
        if (w == 0xFFFF) break;
        // The interval is the last two bytes of the 282-byte record.
        std::memcpy(&every, ds.turn_ev.data() + n * 282 + 280, 2);
        EXPECT_GE(every, 1);
    }
    // Dated events use 608-byte records and end at the one whose third byte is 255.
    size_t n = 0;
    while (ds.date_ev[n * 608 + 2] != 255) ASSERT_LT(++n, 1000u);
    EXPECT_GT(n, 2u);
}

// Row errors: the file, the line and the reason.
TEST(SampleDataBuilder, RowErrorsNameFileLineAndReason) {
    // Each case swaps one piece of text in a copy of the tables and names the error it must cause.
    // The find text must match its table down to the spaces, so realigning a column there means
    // changing the case here. In the last case 128 characters of two Shift-JIS bytes each make 256
    // bytes, one more than fits.
    struct {
        const char* file;
        const char8_t* find;
        const char8_t* replace;
        const char* reason;
    } cases[] = {
        {"bases.txt", u8"100 真珠湾             しんじゅわん      21.35N", u8"100 真珠湾             しんじゅわん      91.35N",
         "lat: '91.35N' is not an angle"},
        {"bases.txt", u8"202 豪州               ごうしゅう        10.58S", u8"202 豪州               ごうしゅう        12.46S",
         "lies outside the map"},
        {"ship_classes.txt", u8"0    3  CV_SORYU       蒼龍型               1    0", u8"0    3  CV_SORYU       蒼龍型               1    2",
         "type 1 does not go with kind 2"},
        {"roads.txt", u8"東京            横浜            3", u8"東京            横浜            4", "value: 4 is outside 0 to 3"},
        {"ships.txt", u8"0    CV_KAGA         加賀", u8"0    CV_KAGAX        加賀", "class: no warship class 'CV_KAGAX'"},
        {"base_aircraft.txt", u8"ウェーク        F4F3     12", u8"ウェーク        F4F3", "2 fields, the header names 3"},
        {"scenario.txt", u8"ceasefire       8", u8"ceasefire       3", "holds 4 kind-2 bases at start"},
        {"fleets.txt", u8"AIRATK   真珠湾", u8"ATTACK   真珠湾", "order: an action name from AIRATK to OVLOAD_3"},
        {"fleets.txt", u8"RETBS    真珠湾   -", u8"WARP_ATK 2        -", "order: WARP_ATK is for submarine fleets"},
        {"fleets.txt", u8"RETBS    真珠湾   -", u8"FLYNG_3  2        -", "order: FLYNG_3 is for submarine fleets"},
        {"fleets.txt", u8"WPACK    マニラ   -", u8"WPACK    204      -", "v1: base 204 outside 0 to 203"},
        {"fleets.txt", u8"ESCAPE  5        -", u8"FLYNG   30       真珠湾", "v1: 30 is outside 0 to 29"},
        {"fleets.txt", u8"ESCAPE  5        -", u8"REDUCE  6        -", "v1: 6 is outside 0 to 5"},
        {"plants.txt", u8"0     東京         0", u8"0     東京         31", "pool: 31 is outside -1 to 30"},
        {"aircraft.txt", u8"A6M2    零戦二一型   2    0    11  0   12   2      0      0     73     4     7   19",
         u8"A6M2    零戦二一型   2    0    11  0   12   2      0      0     73     4     7   0", "work: 0 is outside 1 to 127"},
        {"ships.txt", u8"浜波                                                       dock   1/0",
         u8"浜波                                                       dock   1/8", "at: a category of the side and a berth 0-7"},
        {"ships.txt", u8"浜波                                                       dock   1/0",
         u8"浜波,早霜                                                  dock   1/0", "the berth holds a ship already"},
        {"turn_events.txt", u8"20   1   5     0,0,30", u8"20   1   0     0,0,30", "every: 0 is outside 1 to 999"},
        {"turn_events.txt", u8"\"魚雷の磁気信管の改良に成功した。\"",
         u8"\"魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷"
         u8"魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷魚雷\"",
         "takes 256 bytes, the field holds 255"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::path dir = fs::temp_directory_path() / ("kv_databuild_" + std::to_string(::getpid()));
        // Clears what an earlier case may have left, since a failed ASSERT leaves the test before
        // the removal at the end.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The whole set is copied because build_all reads the tables together. The source folder
        // itself is not changed.
        for (auto& e : fs::directory_iterator(kSrc))
            if (e.is_regular_file()) fs::copy_file(e.path(), dir / e.path().filename());
        std::string text;
        {
            std::ifstream f(dir / c.file, std::ios::binary);
            std::stringstream ss;
            ss << f.rdbuf();
            text = ss.str();
        }
        std::string find = u8s(c.find);
        size_t at = text.find(find);
        // Fails here when the table has been edited and no longer holds the text, so that the case
        // cannot run on unchanged data.
        ASSERT_NE(at, std::string::npos) << find;
        // The line number is one more than the newlines before the match. The replacements contain
        // no newline, so the number still holds after the edit. Only the first match is replaced.
        int line = 1 + int(std::count(text.begin(), text.begin() + long(at), '\n'));
        text.replace(at, find.size(), u8s(c.replace));
        // The temporary stream is destroyed at the end of the statement, which writes and closes
        // the file before the build reads it.
        std::ofstream(dir / c.file, std::ios::binary | std::ios::trunc) << text;
        dataset ds;
        ds.src = dir.string();
        try {
            build_all(ds);
            ADD_FAILURE() << "no error";
        } catch (const build_error& e) {
            EXPECT_EQ(e.file, c.file);
            EXPECT_EQ(e.line, line);
            // Only part of the reason is compared, so the wording around it may change.
            EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.reason;
        }
        fs::remove_all(dir);
    }
}

TEST(SampleDataBuilder, TableSyntax) {
    table t = table::parse("t.txt", "# comment\na  b\n1 \"two words\" # tail\n\n3 4\n");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0].str("b"), "two words");
    EXPECT_EQ(t.rows[1].line, 5);
    EXPECT_EQ(t.rows[1].num("a", 0, 9), 3);
    try {
        t.rows[1].num("b", 0, 3);
        ADD_FAILURE();
    } catch (const build_error& e) {
        EXPECT_EQ(e.line, 5);
        EXPECT_EQ(e.reason, "b: 4 is outside 0 to 3");
    }
    // Three inputs must be refused: a column named twice, a quote left open at the end of its
    // line, and a text without a header.
    EXPECT_THROW(table::parse("t.txt", "a a\n"), build_error);
    EXPECT_THROW(table::parse("t.txt", "a\n\"open\n"), build_error);
    EXPECT_THROW(table::parse("t.txt", "# only a comment\n"), build_error);
    // Text fields: Shift-JIS, the terminator within the field.
    char buf[5];
    // The buffer holds five bytes. Two characters take four bytes and leave one for the
    // terminator, while three take six and must throw instead of being cut.
    table u = table::parse("u.txt", u8s(u8"name\n日本\n日本海\n"));
    u.rows[0].text("name", buf, sizeof buf);
    EXPECT_STREQ(buf, "日本");
    EXPECT_THROW(u.rows[1].text("name", buf, sizeof buf), build_error);
}

TEST(SampleDataBuilder, DatesAndTurns) {
    bool ok;
    // A turn lasts three days and 1941-12-08 opens turn 1, so the 10th still belongs to it and the
    // 11th starts turn 2. 1942-06-05 is 179 days later: 179 / 3 = 59 whole turns, plus 1 gives 60.
    EXPECT_EQ(date_turn(parse_date("1941-12-08", &ok)), 1);
    EXPECT_EQ(date_turn(parse_date("1941-12-10", &ok)), 1);
    EXPECT_EQ(date_turn(parse_date("1941-12-11", &ok)), 2);
    EXPECT_EQ(date_turn(parse_date("1942-06-05", &ok)), 60);
    // Only the flag is checked, not the date returned. 1943 is not a leap year, so 29 February is
    // refused, while 1944 is one.
    parse_date("1943-02-29", &ok);
    EXPECT_FALSE(ok);
    parse_date("1944-02-29", &ok);
    EXPECT_TRUE(ok);
}
