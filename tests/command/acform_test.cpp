// The air formation window and its count window driven by clicks and keys in the real window: the
// landing table, the equipment rows, the count bounds, the mission refusals, automatic filling,
// execute and Cancel leaving every record as it was (the taken group free again), and lists longer
// than their rows scrolled by SDL mouse events.
#include <functional>

#include "command/acform.h"
#include "command/com03e1.h"
#include "command_fixture.h"
#include "data/ac_loads.h"
#include "data/unit_arrays.h"
#include "sdl_mouse.h"
#include "tests/support/air_world.h"
#include "srch_slot.h"

namespace {

// A want of -1 means the landing is allowed; otherwise it is the number that also appears in the
// log line. Null text and log mean that no popup is expected.
struct LandCase {
    int cat, dest, caps, anch;
    int want;
    const char* text;
    const char* log;
};

TEST(AcformLanding, TableOfCategoriesAndDestinations)
{
    // Several rows differ in one argument to pin down what decides. Category 8 at destination 1 is
    // refused with caps 1 and accepted with caps 2, so a nonzero value isn't enough. Category 9 at
    // destination 0 turns from refused to accepted when anch goes from 0 to 40.
    const LandCase cases[] = {
        {2, 1, 0, 0, 1, "移動先に着陸（着艦）できません。", "!Landerr1: 1 0 [T]2\n"},
        {12, 1, 1, 0, -1, nullptr, nullptr},
        {5, 0, 255, 0, -1, nullptr, nullptr},
        {8, 1, 1, 0, 3, "移動先に着陸（着艦）できません。", "!Landerr3: 1 1 [T]8\n"},
        {8, 1, 2, 0, -1, nullptr, nullptr},
        {8, 0, 255, 0, 2, "移動先根拠地に泊地能力が有りません。", "!Landerr2: 0 0 [T]8\n"},
        {9, 0, 255, 0, 4, "移動先根拠地に泊地能力が有りません。", "!Landerr4: 0 0 [T]9\n"},
        {9, 0, 255, 40, -1, nullptr, nullptr},  // a base destination carries 255
        {9, 1, 3, 0, 5, "移動先に着陸（着艦）できません。", "!Landerr5: 1 3 [T]9\n"},
        {10, 1, 7, 0, 7, "移動先が根拠地ではありません。", "!Landerr7: 1 7 [T]10\n"},
        {10, 0, 255, 0, 6, "移動先根拠地に泊地能力が有りません。", "!Landerr6: 0 0 [T]10\n"},
        {10, 0, 255, 9, -1, nullptr, nullptr},
        {0, 1, 7, 0, 0, "移動先に着艦できません。", "!Landerr0: 1 [T]0\n"},
        {4, 0, 255, 0, -1, nullptr, nullptr},
        {13, 1, 0, 0, -1, nullptr, nullptr},
    };
    for (const LandCase& c : cases) {
        // Category 12 with destination 1 is traced as 1210. Rows that differ only in caps or anch
        // share a number.
        SCOPED_TRACE(c.cat * 100 + c.dest * 10);
        // Popups pile up across calls, and the check below wants exactly one from this row.
        least_popups().clear();
        LogCapture log;
        EXPECT_EQ(af_land_check(c.cat, c.dest, c.caps, c.anch, "T", 1), c.want);
        if (c.text) {
            ASSERT_EQ(least_popups().size(), 1u);
            EXPECT_EQ(least_popups()[0].text, c.text);
            EXPECT_EQ(log.text(), c.log);
        } else {
            EXPECT_TRUE(least_popups().empty());
        }
        // The last argument must not influence the verdict, only how it is reported.
        EXPECT_EQ(af_land_check(c.cat, c.dest, c.caps, c.anch, "T", 0), c.want);
    }
}

TEST(AcformEquipment, RowsByMissionRangesAndDistance)
{
    air_world w;
    actype& t = air_world::actp(0, 1, 3, 1);
    // The index is the load: 0 serves moving, 1 reconnaissance, 2 and 3 bombing, 4 searching. All
    // five ranges differ, so a row picked from the wrong load shows up in the result.
    const int r[5] = {1000, 400, 800, 600, 300};
    for (int q = 0; q < 5; ++q) t.load[q].range = int16_t(r[q]);
    // row0 and row1 are the loads offered, -1 for none. Bombing at 700 is within load 2's 800 but
    // not load 3's 600; at 500 both reach. A distance equal to the range still counts, as 1000 and
    // 1001 show. Search and interception get their load even at 9999, so distance plays no part
    // there.
    struct Case {
        int mission, distance, row0, row1;
    } cases[] = {
        {AM_BOMB, 700, 2, -1}, {AM_BOMB, 500, 2, 3}, {AM_BOMB, 900, -1, -1}, {AM_MOVE, 1000, 0, -1},
        {AM_MOVE, 1001, -1, -1}, {AM_RECON, 400, 1, -1}, {AM_RECON, 401, -1, -1}, {AM_SEARCH, 9999, 4, -1},
        {AM_INTERCEPT, 9999, 2, -1}, {7, 0, -1, -1},
    };
    for (const Case& c : cases) {
        const com03e1_eq e = com03e1_equip(0, 1, c.mission, c.distance);
        EXPECT_EQ(e.row0, c.row0) << c.mission << " " << c.distance;
        EXPECT_EQ(e.row1, c.row1) << c.mission << " " << c.distance;
    }
    // Load 2 out of reach, load 3 within: load 3 alone.
    t.load[2].range = 100;
    // The first row is filled before the second: a lone usable bomb load moves up into row0
    // instead of leaving it at -1.
    EXPECT_EQ(com03e1_equip(0, 1, AM_BOMB, 500).row0, 3);
    EXPECT_EQ(com03e1_equip(0, 1, AM_BOMB, 500).row1, -1);
}

TEST(AcformCount, LimitIsTheSmallestBoundAndNeverBelowZero)
{
    com03e1_bounds all;
    all.ready = all.crews = all.capacity = all.sorties = 50;
    EXPECT_EQ(com03e1_limit(all), 50);
    // Going through member pointers lowers one bound at a time while the other three stay at 50,
    // so a bound missing from the minimum would return 50 instead of 7.
    long long com03e1_bounds::*fields[4] = {&com03e1_bounds::ready, &com03e1_bounds::crews,
                                            &com03e1_bounds::capacity, &com03e1_bounds::sorties};
    for (auto f : fields) {
        com03e1_bounds b = all;
        b.*f = 7;
        EXPECT_EQ(com03e1_limit(b), 7);
        // A bound can go negative, for example when more is in use than there is room for, and the
        // limit must then be 0 and not a negative count.
        b.*f = -4;
        EXPECT_EQ(com03e1_limit(b), 0);
    }
    com03e1_bounds g = all;
    g.gas = 9;  // without use_gas the gasoline sets no bound
    EXPECT_EQ(com03e1_limit(g), 50);
    g.use_gas = true;
    EXPECT_EQ(com03e1_limit(g), 9);
    g.gas = -3;
    EXPECT_EQ(com03e1_limit(g), 0);
    com03e1_bounds t = all;
    // Like gasoline, the bound in three only takes part when its flag is set.
    t.use_three = true;
    t.three = 3;
    EXPECT_EQ(com03e1_limit(t), 3);
    t.three = -1;
    EXPECT_EQ(com03e1_limit(t), 0);
}

TEST(AcformTypes, SixteenTypeLimit)
{
    // Seventeen entries leave one free even with sixteen types present, so the refusal below comes
    // from the number of types and not from a full array.
    oad u[17]{};
    // The zeroed entries would all read as type 0, so they are marked empty first.
    for (int i = 0; i < 17; ++i) u[i].type = -1;
    for (int i = 0; i < 15; ++i) u[i].type = int16_t(i);
    EXPECT_EQ(can_add_ac_type(40, u, 17), 1);
    u[15].type = 15;
    EXPECT_EQ(can_add_ac_type(40, u, 17), 0);
    // Type 3 is already in the formation and adds no new type, so it is accepted even at the
    // limit.
    EXPECT_EQ(can_add_ac_type(3, u, 17), 1);
}

// acform_open doesn't return until its window is closed. The tests therefore queue their clicks
// and keys first, ending with a button that closes the window, and then call it; 1 means executed,
// 2 cancelled and -1 refused. Base 1 is the source and parks 30, 10 and 4 aircraft in its first
// three slots.
class Acform : public CommandWindow {
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        air_world::reset_air();
        // Crews, gasoline and weather set no bound by default, which leaves the airfield and the
        // parked aircraft to decide the counts. Tests that need one of the rules switch it on
        // themselves.
        air_world::crew_rule(false);
        gm->h.option[5] = 0;  // supply rule off
        gm->h.option[9] = 0;  // weather off
        air_world::actp(0, 1, 0, 0, 0, 1000, 2);  // fighter
        air_world::actp(0, 2, 3, 1, 0, 1000, 3);  // light bomber
        air_world::actp(0, 3, 6, 2, 0, 1000, 1);  // reconnaissance
        base& b = gm->bs[1];
        // Smaller than the 30 fighters parked, so the airfield and not the stock is the bound for
        // the first type.
        b.airfield = 20;
        air_world::set(b.ac[0], 1, {30});
        air_world::set(b.ac[1], 2, {10});
        air_world::set(b.ac[2], 3, {4});
        b.goods[9] = 500;
    }
    void TearDown() override
    {
        air_world::free_air();
        CommandWindow::TearDown();
    }
    // A group from base 1 bound for base 2, and its order.
    int group(rute_set_st& rec, int mission, int distance = 300)
    {
        // The group is taken before the window opens, as an order would do it, so each test has to
        // see it either launched or freed again.
        const int slot = af_new(0);
        af& a = af_data[0][slot];
        a.ldp = AFP_BS;
        a.landing_val = 2;
        a.land_caps = 255;
        a.mission = int16_t(mission);
        // Mode 0 is an order for an air group: src_no names the group's slot, while organize_kind
        // 0 with issuer_no 1 names base 1 as the source of aircraft. The mission is stored both in
        // the group and in the order's tag.
        rec.mode = 0;
        rec.src_kind = 0;
        rec.src_no = slot;
        rec.organize_kind = 0;
        rec.issuer_no = 1;
        rec.tag = mission;
        rec.length = distance;
        return slot;
    }
    // The base window is 896 by 376 and centred in the inner area. The offsets in the click
    // helpers are relative to this corner.
    static int x0() { return screen_layout().inner_left + (screen_layout().inner_width - 896) / 2; }
    static int y0() { return screen_layout().inner_top + (screen_layout().inner_height - 376) / 2; }
    void count_cell(int row) { click(x0() + 186, y0() + 48 + 20 * row + 10); }
    void button(int i) { click(x0() + 768 + 56, y0() + 40 + 32 * i + 14); }
    // The count window is centred by its own size, 432 by 360, so its cells can't be reached from
    // x0 and y0.
    static int cx() { return screen_layout().inner_left + (screen_layout().inner_width - 432) / 2; }
    static int cy() { return screen_layout().inner_top + (screen_layout().inner_height - 360) / 2; }
    // lv is the column from 0 to 3 and ends up as the index into a unit's grade array.
    void level_cell(int r, int lv) { click(cx() + 96 + 46 * lv + 22, cy() + 232 + 22 * r + 10); }
    void count_close() { click(cx() + 24 + 272 + 48, cy() + 316 + 12); }
    void type(const char* digits)
    {
        for (const char* p = digits; *p; ++p) post(WM_CHAR, WPARAM(*p), 1);
        // The carriage return confirms the keypad; without it the digits would not be taken over.
        post(WM_CHAR, 13, 1);
    }
    // The records with the group's record taken from `like`.
    static records with_group(int slot, const af& like)
    {
        // Closing the window without a launch clears the group's record, so a plain comparison
        // with the earlier snapshot would differ there. The old record is put in only while the
        // snapshot is taken, and all other records are compared as they really are.
        const af keep = af_data[0][slot];
        af_data[0][slot] = like;
        records r = records::take();
        af_data[0][slot] = keep;
        return r;
    }
    // Base buttons in their order.
    enum { B_CLEAR, B_REMOVE, B_AUTO, B_FTR, B_BMR, B_EXEC, B_CANCEL };
};

TEST_F(Acform, CancelAfterCountsLeavesEveryRecordAndFreesTheGroup)
{
    rute_set_st rec;
    const int slot = group(rec, AM_MOVE);
    const af before_af = af_data[0][slot];
    // Taken after group(), since taking the slot already changes the group's record.
    const records before = records::take();
    count_cell(0);
    level_cell(0, 3);
    type("5");
    count_close();
    button(B_CANCEL);
    EXPECT_EQ(acform_open(200, &rec, 0, -1, 100), 2);
    const af& a = af_data[0][slot];
    EXPECT_EQ(a.use, 0);
    EXPECT_EQ(a.oad_num, 0);
    // The unit array has to go together with the count, or the next user of the slot would find
    // old units.
    EXPECT_EQ(af_oad[0][slot], nullptr);
    EXPECT_TRUE(with_group(slot, before_af) == before);
    // Both the formation window and the count window must have removed their sprites.
    EXPECT_EQ(uitest::sprite_count(), base_sprites_);
}

TEST_F(Acform, ExecuteLaunchesExactlyTheCountedAircraft)
{
    gm->h.option[5] = 1;  // supply rule: gasoline is charged
    rute_set_st rec;
    const int slot = group(rec, AM_MOVE);
    count_cell(0);
    level_cell(0, 3);
    type("5");
    count_close();
    button(B_EXEC);
    EXPECT_EQ(acform_open(200, &rec, 0, -1, 100), 1);
    const af& a = af_data[0][slot];
    EXPECT_EQ(a.use, 1);
    ASSERT_EQ(a.oad_num, 1);
    // The fighters come from slot 0 in load 0, the one for moving. A ship of -1 marks aircraft
    // taken from a base.
    const oad& u = af_oad[0][slot][0];
    EXPECT_EQ(u.type, 1);
    EXPECT_EQ(u.equip_val, 0);
    EXPECT_EQ(u.grade[3], 5);
    EXPECT_EQ(u.num, 5);
    EXPECT_EQ(u.ship, -1);
    // Five of the 30 leave the slot, and 5 aircraft at 2 gasoline each take 10 from the 500. The
    // bombers in the next slot are not touched.
    EXPECT_EQ(gm->bs[1].ac[0].num[0], 25);
    EXPECT_EQ(gm->bs[1].ac[1].num[0], 10);
    EXPECT_EQ(gm->bs[1].goods[9], 500 - 5 * 2);
}

TEST_F(Acform, CountEntryIsBoundedByTheAirfield)
{
    rute_set_st rec;
    const int slot = group(rec, AM_MOVE);
    count_cell(0);
    level_cell(0, 3);
    // The result is 9 and not a value cut down to 20, because the keypad tests each digit as it is
    // typed.
    type("99");  // beyond the airfield of 20: the keypad keeps 9, then refuses the second digit
    count_close();
    button(B_EXEC);
    EXPECT_EQ(acform_open(200, &rec, 0, -1, 100), 1);
    ASSERT_EQ(af_data[0][slot].oad_num, 1);
    EXPECT_EQ(af_oad[0][slot][0].num, 9);
}

TEST_F(Acform, MissionRefusalsShowTheirTextsAndChangeNothing)
{
    struct Case {
        int mission, row;
        const char* text;
    } cases[] = {
        {AM_RECON, 0, "戦闘機は偵察できません。"},
        {AM_INTERCEPT, 1, "爆撃機は迎撃できません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The texts are compared as a whole list, so those of the previous case must be gone.
        least_popups().clear();
        rute_set_st rec;
        const int slot = group(rec, c.mission);
        // The refused click opens no count window, so the next queued click lands on the formation
        // window's own Cancel.
        count_cell(c.row);
        button(B_CANCEL);
        EXPECT_EQ(acform_open(200, &rec, 0, -1, 100), 2);
        EXPECT_EQ(popup_texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(af_data[0][slot].use, 0);
    }
    // A bombing with a type without bomb loads.
    least_popups().clear();
    // Both bomb loads lose their range, so no load reaches the target and the type can't be added.
    actype_data[0][1].load[2].range = actype_data[0][1].load[3].range = 0;
    rute_set_st rec;
    group(rec, AM_BOMB);
    count_cell(0);
    // Executing an empty formation only shows a text and leaves the window open. The Cancel after
    // it is needed to let acform_open return.
    button(B_EXEC);
    button(B_CANCEL);
    EXPECT_EQ(acform_open(200, &rec, 0, -1, 100), 2);
    EXPECT_EQ(popup_texts(), (std::vector<std::string>{"爆撃の装備がありません。", "編隊が編成されていません。"}));
}

TEST_F(Acform, InterceptionWithoutFightersEndsAtOnce)
{
    // Only the bombers stay parked. No click is queued, so the call has to return by itself and
    // still free the group.
    gm->bs[1].ac[0].type = -1;
    gm->bs[1].ac[2].type = -1;
    rute_set_st rec;
    const int slot = group(rec, AM_INTERCEPT);
    EXPECT_EQ(acform_open(200, &rec, 0, -1, 100), 2);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"迎撃可能な航空機がありません。"});
    EXPECT_EQ(af_data[0][slot].use, 0);
}

TEST_F(Acform, AutoFillsToTheAirfieldAndTheSortieRate)
{
    gm->bs[1].ac[1].type = -1;
    gm->bs[1].ac[2].type = -1;
    // At rate 100 the airfield's 20 is reached. At 50 the result is half of that, 10, and not half
    // of the 30 parked.
    for (int rate : {100, 50}) {
        rute_set_st rec;
        const int slot = group(rec, AM_MOVE);
        button(B_AUTO);
        button(B_EXEC);
        EXPECT_EQ(acform_open(200, &rec, 0, -1, rate), 1);
        EXPECT_EQ(oad_ac_num(af_data[0][slot].oad_num, af_oad[0][slot]), rate == 100 ? 20 : 10);
        // The launch took aircraft from the slot and kept the group in use, so both are put back
        // for the next rate.
        air_world::set(gm->bs[1].ac[0], 1, {30});
        af_clear(slot, 0);
    }
}

TEST_F(Acform, AutoUsesTheBestCrewsFirstAndFightersOnly)
{
    air_world::crew_rule(true);
    base& b = gm->bs[1];
    // Three fighter crews in each of the four grades make 12 in all. That is below the airfield's
    // 20 and the 30 parked, so the crews are the bound here and every grade is used up.
    for (int g = 0; g < 4; ++g) b.fcrew[g] = 3, b.bcrew[g] = 4;
    rute_set_st rec;
    const int slot = group(rec, AM_MOVE);
    button(B_FTR);
    button(B_EXEC);
    EXPECT_EQ(acform_open(200, &rec, 0, -1, 100), 1);
    ASSERT_EQ(af_data[0][slot].oad_num, 1);
    const oad& u = af_oad[0][slot][0];
    EXPECT_EQ(u.type, 1);
    EXPECT_EQ(u.grade[3], 3);
    EXPECT_EQ(u.grade[2], 3);
    EXPECT_EQ(u.num, 12);
}

TEST_F(Acform, ReconnaissanceAutoFormsOneTypeOfThree)
{
    rute_set_st rec;
    const int slot = group(rec, AM_RECON);
    // Ten bombers are parked, but a reconnaissance formation stops at three. They carry load 1,
    // the reconnaissance load.
    button(B_BMR);
    button(B_EXEC);
    EXPECT_EQ(acform_open(200, &rec, 0, -1, 100), 1);
    ASSERT_EQ(af_data[0][slot].oad_num, 1);
    EXPECT_EQ(af_oad[0][slot][0].type, 2);
    EXPECT_EQ(af_oad[0][slot][0].equip_val, 1);
    EXPECT_EQ(af_oad[0][slot][0].num, 3);
}

TEST_F(Acform, BadOrdersLogAndOpenNothing)
{
    LogCapture log;
    rute_set_st rec;
    group(rec, AM_MOVE);
    // One field is spoilt at a time and restored before the next call, so each refusal has a
    // single cause. No closing click is queued: a window that opened by mistake would not get one.
    rec.tag = 9;
    EXPECT_EQ(acform_open(200, &rec, 0, -1, 100), -1);
    rec.tag = AM_MOVE;
    rec.organize_kind = 5;
    EXPECT_EQ(acform_open(200, &rec, 0, -1, 100), -1);
    rec.organize_kind = 0;
    rec.src_no = 64;
    EXPECT_EQ(acform_open(200, &rec, 0, -1, 100), -1);
    EXPECT_TRUE(log.has("!acform_open: tag 9!\n")) << log.text();
    EXPECT_TRUE(log.has("!acform_open: organize_kind 5 no 1!\n"));
    EXPECT_TRUE(log.has("!acform_open: af 64!\n"));
    // The refusals come before anything is drawn.
    EXPECT_EQ(uitest::sprite_count(), base_sprites_);
}

// Search formations of base 1's sectors: the sector's own units, no air group.
class AcformSearch : public Acform {
protected:
    void SetUp() override
    {
        Acform::SetUp();
        gm->h.option[5] = 1;  // supply rule: gasoline counts
        air_world::crew_rule(true);
        // Six crews per grade are enough for three aircraft, yet few enough that a wrong charge is
        // visible.
        for (int g = 0; g < 4; ++g) gm->bs[1].fcrew[g] = 6, gm->bs[1].bcrew[g] = 6;
        // The search load decides the figures of the tests below: a range of 900 gives a radius of
        // 300, and three aircraft at 4 gasoline each cost 12.
        actype_data[0][2].load[4].range = 900;
        actype_data[0][2].load[4].fuel = 4;
        air_world::actp(0, 4, 11, 2, 0, 1000, 1);  // transport
        air_world::set(gm->bs[1].ac[3], 4, {6});
    }
    static void order(rute_set_st& rec)
    {
        // Mode 1 is an order for a search sector. The sector itself isn't in the order but is the
        // fourth argument of acform_open, which is -1 for air groups.
        rec.mode = 1;
        rec.src_kind = 0;
        rec.organize_kind = 0;
        rec.issuer_no = 1;
        rec.tag = AM_SEARCH;
    }
    static srch_slot& sector(int k) { return gm->bs[1].srch[k]; }
    // Sector k flying three light bombers (level 4 crews, search load), charged to the base.
    static void flying(int k)
    {
        srch_slot& s = sector(k);
        // The array is handed over to bs_srch_oad and is not freed by the test.
        oad* u = static_cast<oad*>(std::malloc(sizeof(oad)));
        oad_clear(u);
        u->type = 2, u->equip_val = 4, u->grade[3] = 3, u->num = 3, u->ship = -1;
        bs_srch_oad[1][k] = u;
        s.state = 1, s.radius = 300, s.oad_num = 1;
        // The base must look as it does after an execution: 10 aircraft become 7, 500 gasoline 488
        // and the 6 crews of the top grade 3. Otherwise giving the formation back would leave the
        // base with more than it had.
        gm->bs[1].ac[1].num[0] -= 3;
        gm->bs[1].goods[9] -= 12;
        gm->bs[1].bcrew[3] -= 3;
    }
    // Three aircraft of the second type at level 0, through its count window.
    void three_of_type_1()
    {
        count_cell(1);
        level_cell(0, 3);
        type("3");
        count_close();
    }
    // There are no separate buttons for fighters and bombers here, so Execute is the fourth button
    // and not the sixth.
    enum { S_CLEAR, S_REMOVE, S_AUTO, S_EXEC, S_CANCEL };
};

TEST_F(AcformSearch, CancelOfANewSectorLeavesEveryRecord)
{
    // No group is taken for a sector, so the snapshots can be compared directly, without
    // with_group().
    const records before = records::take();
    rute_set_st rec;
    order(rec);
    three_of_type_1();
    button(S_CANCEL);
    EXPECT_EQ(acform_open(200, &rec, 0, 5, 100), 2);
    EXPECT_TRUE(records::take() == before);
    EXPECT_EQ(bs_srch_oad[1][5], nullptr);
    EXPECT_EQ(uitest::sprite_count(), base_sprites_);
}

TEST_F(AcformSearch, ExecuteChargesExactlyTheThreeAircraftTheirCrewsAndGasoline)
{
    const records before = records::take();
    srch_slot was;
    // Copied as raw bytes so that the sector can later be put back exactly, including bytes that
    // are not checked by name.
    std::memcpy(&was, &sector(5), sizeof was);
    rute_set_st rec;
    order(rec);
    three_of_type_1();
    button(S_EXEC);
    EXPECT_EQ(acform_open(200, &rec, 0, 5, 100), 1);
    // Copied, because the sector is overwritten further down before the last comparison.
    const srch_slot s = sector(5);
    EXPECT_EQ(s.state, 1);
    EXPECT_EQ(s.radius, 300);  // a third of the search load's 900
    ASSERT_EQ(s.oad_num, 1);
    const oad u = bs_srch_oad[1][5][0];
    EXPECT_EQ(u.type, 2);
    EXPECT_EQ(u.equip_val, 4);
    EXPECT_EQ(u.grade[3], 3);
    EXPECT_EQ(u.num, 3);
    // Undo the expected charges: every other byte is as before.
    base& b = gm->bs[1];
    EXPECT_EQ(b.ac[1].num[0], 7);
    EXPECT_EQ(b.goods[9], 500 - 12);
    EXPECT_EQ(b.bcrew[3], 3);
    b.ac[1].num[0] += 3, b.goods[9] += 12, b.bcrew[3] += 3;
    std::memcpy(&b.srch[5], &was, sizeof was);
    EXPECT_TRUE(records::take() == before);
}

TEST_F(AcformSearch, ReopenedSectorShowsItsFormationAndCancelGivesEverythingBack)
{
    air_world::set(gm->bs[1].ac[1], 2, {10});
    // Taken before the sector flies: this is the state the cancel has to lead back to, not the
    // state at opening.
    const records untouched = records::take();
    flying(2);
    std::vector<acform_row> shown;
    // The posted WM_USER is handled while the window is open, ahead of the Cancel click. The rows
    // have to be copied at that moment, since the call returns only after closing.
    uitest::g_on_user = [&](WPARAM) { shown = acform_rows(); };
    post(WM_USER, 0, 0);
    button(S_CANCEL);
    rute_set_st rec;
    order(rec);
    EXPECT_EQ(acform_open(200, &rec, 0, 2, 100), 2);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].type, 2);
    EXPECT_EQ(shown[0].num, 3);
    // The sector is empty and the base holds its aircraft, crews and gasoline again.
    EXPECT_EQ(sector(2).state, -1);
    EXPECT_EQ(sector(2).oad_num, 0);
    EXPECT_EQ(bs_srch_oad[1][2], nullptr);
    // The radius is set by hand, so the comparison covers everything but this field.
    gm->bs[1].srch[2].radius = -1;
    EXPECT_TRUE(records::take() == untouched);
}

TEST_F(AcformSearch, ReopenedSectorExecutedUnchangedChargesItsAircraftOnce)
{
    flying(2);
    const records before = records::take();
    // Opening gives the old formation back to the base and executing charges it again, so 7
    // aircraft and 488 gasoline remain. Without the first step the second charge would leave 4 and
    // 476.
    button(S_EXEC);
    rute_set_st rec;
    order(rec);
    EXPECT_EQ(acform_open(200, &rec, 0, 2, 100), 1);
    gm->bs[1].srch[2].radius = 300;
    EXPECT_TRUE(records::take() == before);
    ASSERT_EQ(sector(2).oad_num, 1);
    EXPECT_EQ(bs_srch_oad[1][2][0].num, 3);
}

TEST_F(AcformSearch, RefusalsShowTheirTextsAndChangeNothing)
{
    flying(2);  // another sector flies: untouched by this one
    // The last case needs a valid formation first: three bombers are entered through the count
    // window, and only then does a click on a second type break the rule of a single type.
    struct Case {
        int first, second;  // rows clicked (-1 none)
        const char* text;
    } cases[] = {
        {0, -1, "戦闘機は索敵できません。"},
        {3, -1, "輸送機は索敵できません。"},
        {1, 2, "索敵は単一機種３機編成です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        least_popups().clear();
        // Taken in each round with sector 2 already flying, so a change to that sector would be
        // noticed too.
        const records before = records::take();
        count_cell(c.first);
        if (c.first == 1) level_cell(0, 3), type("3"), count_close();
        if (c.second >= 0) count_cell(c.second);
        button(S_CANCEL);
        rute_set_st rec;
        order(rec);
        EXPECT_EQ(acform_open(200, &rec, 0, 6, 100), 2);
        EXPECT_EQ(popup_texts(), std::vector<std::string>{c.text});
        EXPECT_TRUE(records::take() == before);
    }
    // Execute without a unit.
    least_popups().clear();
    button(S_EXEC);
    button(S_CANCEL);
    rute_set_st rec;
    order(rec);
    EXPECT_EQ(acform_open(200, &rec, 0, 6, 100), 2);
    EXPECT_EQ(popup_texts(), std::vector<std::string>{"編隊が編成されていません。"});
}

TEST_F(AcformSearch, AutoFormsOneTypeOfThreeWithTheSearchLoadAndALongRangeSearchesAt1500)
{
    // A third of 6000 would be 2000, which is above the cap of 1500.
    actype_data[0][2].load[4].range = 6000;
    button(S_AUTO);
    button(S_EXEC);
    rute_set_st rec;
    order(rec);
    EXPECT_EQ(acform_open(200, &rec, 0, 0, 100), 1);
    ASSERT_EQ(sector(0).oad_num, 1);
    const oad u = bs_srch_oad[1][0][0];
    // Fighters and transports are parked in larger or similar numbers, but only a type allowed to
    // search may be picked.
    EXPECT_EQ(u.type, 2);
    EXPECT_EQ(u.equip_val, 4);
    EXPECT_EQ(u.num, 3);
    EXPECT_EQ(u.grade[3], 3);
    EXPECT_EQ(sector(0).radius, 1500);
    EXPECT_EQ(gm->bs[1].ac[1].num[0], 7);
}

TEST_F(AcformSearch, BadSectorsAndIssuersRefuse)
{
    LogCapture log;
    rute_set_st rec;
    order(rec);
    EXPECT_EQ(acform_open(200, &rec, 0, 12, 100), -1);
    EXPECT_EQ(acform_open(200, &rec, 0, -1, 100), -1);
    EXPECT_TRUE(log.has("!acform_open: sector 12!\n"));
    rec.organize_kind = 2;
    rec.issuer_no = 0;
    // The record is marked as in use, so the refusal is about the kind of issuer and not about an
    // empty record.
    sf_data[0][0].use = 1;
    EXPECT_EQ(acform_open(200, &rec, 0, 0, 100), -1);
    EXPECT_TRUE(log.has("!WindowCOM46S error!\n")) << log.text();
    // A flying sector without its unit array.
    rec.organize_kind = 0;
    rec.issuer_no = 1;
    // The sector claims two units while its array pointer is null; opening it must log this and
    // stop before reading a unit.
    sector(4).state = 1, sector(4).oad_num = 2;
    EXPECT_EQ(acform_open(200, &rec, 0, 4, 100), -1);
    EXPECT_TRUE(log.has("!base_scout_init(4) : scout_ptr->oad == NULL!! \n")) << log.text();
    EXPECT_TRUE(log.has("!base_scout_init error!\n"));
    EXPECT_EQ(uitest::sprite_count(), base_sprites_);
}

TEST_F(Acform, MissionChoiceOffersFiveOrThree)
{
    gm->h.option[10] = 0;
    key_down(VK_DOWN);  // the first press selects the first row
    key_down(VK_DOWN);
    key_down(VK_DOWN);
    key_down(VK_RETURN);
    // Three presses reach the third row, which stands for mission 4 in the list of five and for 2
    // in the list of three. The result is thus a mission number and not the row.
    EXPECT_EQ(bsair_sel_mission(1), 4);
    gm->h.option[10] = 1;
    key_down(VK_DOWN);
    key_down(VK_DOWN);
    key_down(VK_DOWN);
    key_down(VK_RETURN);
    EXPECT_EQ(bsair_sel_mission(1), 2);
}

// Base 1 parks sixteen types (slot k: type k + 1, k + 1 aircraft): the aircraft list is longer
// than its twelve rows.
class AcformScroll : public Acform {
protected:
    void SetUp() override
    {
        Acform::SetUp();
        for (int t = 4; t <= 16; ++t) air_world::actp(0, t, 0, 0);
        park();
    }
    static void park()
    {
        // Type and count both follow from the slot, so a single name or number on screen tells
        // which slot a row shows.
        for (int k = 0; k < AC_LOAD_N; ++k) air_world::set(gm->bs[1].ac[k], k + 1, {k + 1});
    }
    // The text of the cell drawn at an offset of the panel at (px, py).
    static std::string cell(int px, int py, int x, int y)
    {
        // The first text sprite whose whole-pixel position matches is taken. If none does, the
        // question mark ends up in the compared string and the test fails readably.
        for (spr* s = spr::head(); s; s = s->next)
            if (s->kind == STR && int(s->x) == px + x && int(s->y) == py + y) return text_of(s);
        return "?";
    }
    static std::string base_cell(int x, int row) { return cell(x0(), y0(), x, 48 + 20 * row); }
};

TEST_F(AcformScroll, WheelOrBarShowsTheLastSlotsAndACountThereTakesThatType)
{
    struct Case {
        const char* what;
        std::function<void()> scroll;
    };
    // The bar starts at the list's right edge and is 16 wide; 8 is its middle.
    const int bar = x0() + 216 + 8;
    // Sixteen slots in twelve rows allow a first row of at most 4. The arrow gets there in exactly
    // four clicks, while the wheel asks for five rows and must stop at 4.
    const std::vector<Case> cases = {
        {"wheel over the list", [&] { sdl_mouse::wheel(wnd, x0() + 100, y0() + 100, -5); }},
        {"down arrow", [&] {
             for (int i = 0; i < 4; ++i) sdl_mouse::click(wnd, bar, y0() + 48 + 240 - 8);
         }},
        {"thumb dragged", [&] { sdl_mouse::drag(wnd, bar, y0() + 48 + 16 + 20, 200); }},
    };
    for (const Case& c : cases)
        for (int b : {B_EXEC, B_CANCEL}) {
            SCOPED_TRACE(std::string(c.what) + (b == B_EXEC ? " execute" : " cancel"));
            // Steps queued in the round before must not run in this one.
            steps.clear();
            // Refills the slot that an executed round has taken two aircraft from.
            park();
            rute_set_st rec;
            const int slot = group(rec, AM_MOVE);
            const af before_af = af_data[0][slot];
            const records before = records::take();
            std::string seen;
            c.scroll();
            // Queued after the scrolling and before the count click, so it reads the list as the
            // click will find it.
            inside([&] { seen = base_cell(16, 0) + "/" + base_cell(16, 11) + "/" + base_cell(156, 11); });
            // With the list moved by 4, row 11 is slot 15, which holds type 16. If the click
            // ignored the scrolling it would take type 12.
            count_cell(11);
            level_cell(0, 3);
            type("2");
            count_close();
            button(b);
            EXPECT_EQ(acform_open(200, &rec, 0, -1, 100), b == B_EXEC ? 1 : 2);
            EXPECT_EQ(seen, "AC5/AC16/16");
            if (b == B_CANCEL) {
                EXPECT_EQ(af_oad[0][slot], nullptr);
                EXPECT_TRUE(with_group(slot, before_af) == before);
                continue;
            }
            ASSERT_EQ(af_data[0][slot].oad_num, 1);
            EXPECT_EQ(af_oad[0][slot][0].type, 16);
            EXPECT_EQ(af_oad[0][slot][0].num, 2);
            EXPECT_EQ(gm->bs[1].ac[15].num[0], 14);
            af_clear(slot, 0);
        }
    EXPECT_EQ(uitest::sprite_count(), base_sprites_);
}

TEST_F(AcformScroll, LongFormationScrollsAndARemovedLastRowKeepsTheListInRange)
{
    rute_set_st rec;
    const int slot = group(rec, AM_MOVE);
    // A group in use that already has units opens with them in its list, so fourteen rows exist
    // without any clicks.
    af_data[0][slot].use = 1;
    for (int t = 1; t <= 14; ++t) air_world::unit(0, slot, t, 0, {0, 0, 0, 1});
    std::vector<std::string> seen;
    std::vector<int> types;
    int first = -1;
    // Fourteen units in twelve rows allow a first row of at most 2, so the list shows types 3 to
    // 14 although the wheel asks for five.
    sdl_mouse::wheel(wnd, x0() + 450, y0() + 100, -5);
    inside([&] { seen.push_back(base_cell(400, 0) + "/" + base_cell(400, 11)); });
    click(x0() + 450, y0() + 48 + 20 * 11 + 10);  // the fourteenth row
    button(B_REMOVE);
    inside([&] {
        // Thirteen rows allow a first row of at most 1. The old offset of 2 would leave an empty
        // row at the bottom, so it has to drop with the removal.
        first = acform().first[2];
        for (const acform_row& r : acform_rows()) types.push_back(r.type);
        seen.push_back(base_cell(400, 0) + "/" + base_cell(400, 11));
    });
    sdl_mouse::click(wnd, x0() + 700 + 8, y0() + 48 + 8);  // the bar's up arrow
    inside([&] { seen.push_back(base_cell(400, 0)); });
    button(B_CANCEL);
    EXPECT_EQ(acform_open(200, &rec, 0, -1, 100), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"AC3/AC14", "AC2/AC13", "AC1"}));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

// Task force 0 of fifteen carriers S10-S24; S10 and S24 carry carrier fighters.
TEST_F(AcformScroll, FleetShipListScrollsAndTheShipClickedThereIsTheSource)
{
    air_world::actp(0, 1, 2, 0);  // carrier fighter
    add_tf(0, 0, 1300, 2300);
    // The ship numbers start at 10, so a list row can't be mistaken for a ship number.
    for (int n = 10; n <= 24; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "S%d", n);
        to_div(0, 0, 0, add_ship(0, n, 0, 100, name));
    }
    get_shipclas(0, ship_data[0][10].clas_no())->ac_cap = 60;
    const int fx = screen_layout().inner_left + (screen_layout().inner_width - 1024) / 2;
    const int fy = screen_layout().inner_top + (screen_layout().inner_height - 448) / 2;
    // The fleet list shows thirteen rows, 0 to 12. With fifteen ships it can move by 2, which puts
    // S12 at the top and S24 at the bottom.
    auto ship_cell = [&](int col, int row) { return cell(fx, fy, col ? 56 : 16, 48 + 20 * row); };
    for (int b : {8, 9}) {  // the fleet window's execute and cancel
        SCOPED_TRACE(b);
        steps.clear();
        tf_data[0][0].af_flag = 0;  // the launch of the first round marked the fleet
        // Both ships carry the same aircraft, so only the ship recorded in the unit and the
        // remaining counts tell which one was used.
        air_world::set(ship_data[0][10].ac[0], 1, {5});
        air_world::set(ship_data[0][24].ac[0], 1, {5});
        rute_set_st rec;
        const int slot = group(rec, AM_MOVE);
        // Overrides the base set by group(): the source is now task force 0.
        rec.organize_kind = 1;
        rec.issuer_no = 0;
        const af before_af = af_data[0][slot];
        const records before = records::take();
        std::string seen;
        int ship = -1;
        sdl_mouse::drag(wnd, fx + 176 + 8, fy + 48 + 16 + 20, 240);  // the thumb to the bottom
        inside([&] { seen = ship_cell(1, 0) + "/" + ship_cell(1, 12); });
        click(fx + 56 + 60, fy + 48 + 20 * 12 + 10);
        // Read before the aircraft cell is clicked, so a wrong selection is told apart from a
        // wrong charge.
        inside([&] { ship = acform_ship(); });
        // The ship list and its bar shift the aircraft columns to the right. The count window is
        // the same as for a base, so its helpers still fit.
        click(fx + 176 + 186, fy + 48 + 10);
        level_cell(0, 3);
        type("2");
        count_close();
        click(fx + 896 + 56, fy + 40 + 32 * b + 14);
        EXPECT_EQ(acform_open(200, &rec, 0, -1, 100), b == 8 ? 1 : 2);
        EXPECT_EQ(seen, "S12/S24");
        EXPECT_EQ(ship, 24);
        if (b == 9) {
            EXPECT_TRUE(with_group(slot, before_af) == before);
            continue;
        }
        ASSERT_EQ(af_data[0][slot].oad_num, 1);
        EXPECT_EQ(af_oad[0][slot][0].ship, 24);
        EXPECT_EQ(af_oad[0][slot][0].num, 2);
        // Two of the five leave S24. S10 has to keep its five, which it would not if the first
        // ship were used as the source.
        EXPECT_EQ(ship_data[0][24].ac[0].num[0], 3);
        EXPECT_EQ(ship_data[0][10].ac[0].num[0], 5);
        af_clear(slot, 0);
    }
}

}  // namespace
