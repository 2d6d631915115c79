// The scene command parser: formation offsets and places, the lane, altitude and air filters,
// the record's limits, and the reader's errors.
#include <gtest/gtest.h>

#include <string>

#include "battle/btl.h"
#include "engine/main_wnd.h"
#include "tests/battle/battle_world.h"
#include "tests/support/log_capture.h"
#include "view3d/cmn.h"

namespace {

// Upper and lower case keywords, both line endings, blank numbers and a semicolon line holding a
// whole cmnd are mixed here on purpose. After the label a cmnd gives the camera start and end,
// formation, mod_a, mod_b, lane, altitude and code; its last number packs bmp and row, so 305
// reads as bmp 3, row 5. Moving a line changes the expected values, since a dst counts only for
// the pos lines below it.
const char* const kSea =
    "; a comment,cmnd,9,1,X,0,0,0,0,0,0,0,0,0,0\n"
    "dst,10,0,5,1\n"
    "pos,1,2,3,0\n"
    "DST,100,0,50,0\n"
    "Pos,4,5,6,1\r\n"
    "pos,x,,7\n"
    "cmnd,1,1,A,5.5,10,0,1,-1,0,0,0,0,305\n"
    "cmnd,2,1,B,6,11,0,0,0,2,0,0,0,101\n"
    "cmnd,3,0,C,7,12,0,0,0,-2,0,0,0,102\n"
    "cmnd,4,1,D,8,13,0,0,0,0,0,30,0,103\n"
    "cmnd,5,1,E,9,14,0,0,0,0,0,20,0,104\r\n"
    "CMND,6,2,F,1,2,1,0,0,0,0,0,0,105\n"
    "cmnd,7,1,G,0,0,0,0,0,10,0,0,0,0\n"
    "cmnd,8,1,0123456789012345678901234567890123456789,0,0,2,0,0,0,0,0,0,0\n"
    "brk,first\n"
    "BRK,breakLongName\n";

// Joins the kept labels in record order with no separator, so one string comparison checks both
// which commands passed the filters and their order.
std::string labels(const cmn_rec* r)
{
    std::string s;
    for (int i = 0; i < r->count; ++i) s += r->cmd[i].label;
    return s;
}

// The parse calls take no battle argument, so each test builds a world first and keeps it alive
// for its whole body, even though the variable is not used again.
struct parse_world : battle_world {
    parse_world()
    {
        battle_world::wc(0, 0, 1, 1, 1, 1, 1);
        battle_world::wc(1, 0, 1, 1, 1, 1, 1);
        battle_world::divs(0, 0, {1});
        battle_world::divs(1, 0, {1});
        battle_world::setup(BTL_SS, {0, 0, nullptr, BSRC_TF}, {2, 0, nullptr, BSRC_TF});
    }
};

}  // namespace

TEST(CommandFile, LaneFiltersFormationsAndSpecialCodes)
{
    parse_world w;
    // Slot 3 has no pos line in kSea, so the lane passed in is the one the filter sees. A lane
    // field of 0 fits lanes -1, 0 and 1, 2 fits only lane 1, -2 only lane -1, and 10 either side
    // lane but not 0. Code 20 (E) also passes at lane 10, while code 30 (D) passes only there.
    // Formation 1 leaves just F.
    const struct {
        int lane, formation;
        const char* want;
    } rows[] = {{0, 0, "AE"},   {1, 0, "ABEG"}, {-1, 0, "ACEG"}, {10, 0, "DE"},
                {127, 0, ""},   {2, 0, ""},     {0, 1, "F"},     {0, 3, ""}};
    for (const auto& r : rows) {
        int8_t lane = static_cast<int8_t>(r.lane);
        if (r.lane == 127) lane = 127;
        cmn_rec* rec = cmn_parse_text(kSea, BU_FLEET, BU_FLEET, 3, 0, 5, 0, &lane, nullptr, r.formation);
        EXPECT_EQ(labels(rec), r.want) << r.lane << " " << r.formation;
        delete rec;
    }
}

TEST(CommandFile, PlacesOffsetsFieldsAndNames)
{
    parse_world w;
    // Slot n takes the n-th pos line, counted from 0, plus the offsets of earlier dst lines of the
    // same formation. Slot 0 in formation 1 gives 1+10, 2+0, 3+5, while in formation 0 it stays 1,
    // 2, 3 because the matching DST comes later. Slot 2 reads "x" and the blank as 0, giving 100,
    // 0, 57.
    const struct {
        int slot, formation;
        float x, y, z;
        int lane;
    } rows[] = {{0, 0, 1, 2, 3, 0}, {0, 1, 11, 2, 8, 0}, {1, 0, 104, 5, 56, 1}, {2, 0, 100, 0, 57, 0},
                {3, 0, 0, 0, 0, 127}};
    for (const auto& r : rows) {
        // 127 means unset: the parser writes the lane of the slot's pos line back through the
        // pointer, and a slot without such a line leaves it at 127.
        int8_t lane = 127;
        cmn_rec* rec = cmn_parse_text(kSea, BU_FLEET, BU_FLEET, r.slot, 0, 4, 0, &lane, nullptr, r.formation);
        EXPECT_EQ(rec->pos[0], r.x) << r.slot << " " << r.formation;
        EXPECT_EQ(rec->pos[1], r.y) << r.slot;
        EXPECT_EQ(rec->pos[2], r.z) << r.slot;
        EXPECT_EQ(lane, r.lane) << r.slot;
        EXPECT_EQ(rec->units, 4);
        if (r.slot == 3) {
            EXPECT_EQ(rec->count, 0);  // unset lane: no command at all
        }
        delete rec;
    }
    int8_t lane = 0;
    cmn_rec* rec = cmn_parse_text(kSea, BU_FLEET, BU_FLEET, 0, 0, 4, 0, &lane, nullptr, 0);
    ASSERT_EQ(rec->count, 2);
    const cmn_cmd& a = rec->cmd[0];
    EXPECT_EQ(a.scene, 1);
    EXPECT_EQ(a.fire, 1);
    EXPECT_FLOAT_EQ(a.cam_start, 5.5f);
    EXPECT_FLOAT_EQ(a.cam_end, 10.0f);
    EXPECT_EQ(a.mod_a, 1);
    EXPECT_EQ(a.mod_b, -1);
    EXPECT_EQ(a.bmp, 3);
    EXPECT_EQ(a.row, 5);
    EXPECT_EQ(rec->cmd[1].code, 20);
    EXPECT_STREQ(rec->cmd[1].label, "E");   // "\r" dropped
    EXPECT_STREQ(rec->scene, "sea");
    EXPECT_STREQ(rec->brk, "breakLo");      // the last one, cut to 7
    delete rec;
    // Formation 2 selects only the command with the 40-digit label, which is cut to 31 characters.
    rec = cmn_parse_text(kSea, BU_FLEET, BU_FLEET, 0, 0, 4, 0, &lane, nullptr, 2);
    ASSERT_EQ(rec->count, 1);
    EXPECT_STREQ(rec->cmd[0].label, "0123456789012345678901234567890");
    delete rec;
}

TEST(CommandFile, SevenCommandsAtMostWithALogLine)
{
    parse_world w;
    std::string text = "pos,0,0,0,0\n";
    // These lines stop after the formation field; the missing lane and code read as 0, so all nine
    // pass the filters and only the record's limit can drop any.
    for (int i = 0; i < 9; ++i) text += "cmnd," + std::to_string(i) + ",1,c" + std::to_string(i) + ",0,0,0\n";
    LogCapture log;
    int8_t lane = 0;
    cmn_rec* rec = cmn_parse_text(text.c_str(), BU_FLEET, BU_FLEET, 0, 0, 1, 0, &lane, nullptr, 0);
    EXPECT_EQ(rec->count, 7);
    // The first seven are kept, scenes 0 to 6, and later ones do not overwrite them.
    EXPECT_EQ(rec->cmd[6].scene, 6);
    EXPECT_TRUE(log.has("cmn_parse : command past the seventh ignored (sea)\n"));
    delete rec;
}

TEST(CommandFile, AirAltitudesLineTypesAndTheFreeTypes)
{
    battle_world w;
    battle_world::ac(0, 7, 0, 0, 0, 1, 1);
    battle_world::ac(0, 37, 3, 1, 0, 1, 1);
    battle_world::ac(0, 1, 0, 0, 0, 1, 1);
    battle_world::air(0, 0, {{1, 0, 5, 0, 0, 0}, {7, 0, 5, 0, 0, 0}, {37, 0, 5, 0, 0, 0}});
    battle_world::air(1, 0, {{1, 0, 5, 0, 0, 0}});
    battle_world::setup(BTL_AA, {0, 0, nullptr, BSRC_AF}, {2, 0, nullptr, BSRC_AF});
    const char* text =
        "pos,0,0,0,0\n"
        "cmnd,1,1,lv,0,0,0,0,0,0,0,0,8191,0\n"
        "cmnd,2,0,up,0,0,0,0,0,0,1,0,8191,0\n"
        "cmnd,3,1,hi,0,0,0,0,0,0,3,0,8191,0\n"
        "cmnd,4,1,hi2,0,0,0,0,0,0,2,0,8191,0\n"
        "cmnd,5,1,lo,0,0,0,0,0,0,-3,0,8191,0\n"
        "cmnd,6,1,fb,0,0,0,0,0,0,0,0,1,0\n";
    // The entries sort by kind: slot 0 type 1, slot 1 type 7 (free of the altitude rule).
    const struct {
        // With the altitude at 0 the fields 0 and 1 match, at 1 field 3 and for some rows 2, at -1
        // field -3. Type 6 loses both "up" and "hi2". "fb" has 1 where the others have 8191, and
        // is kept for type 0 but not for 3 or 6.
        int slot, alt, type;
        const char* want;
    } rows[] = {{0, 0, 0, "lvupfb"}, {0, 0, 3, "lvup"}, {0, 0, 6, "lv"},      {0, 1, 0, "hi"},
                {0, 1, 3, "hihi2"},  {0, 1, 6, "hi"},   {0, -1, 0, "lo"},     {1, 1, 0, "hihi2"},
                {0, 10, 0, ""},      {0, 5, 0, ""}};
    for (const auto& r : rows) {
        int8_t lane = 0, alt = static_cast<int8_t>(r.alt);
        cmn_rec* rec = cmn_parse_text(text, BU_FORM, BU_FORM, r.slot, 0, 5, r.type, &lane, &alt, 0);
        EXPECT_EQ(labels(rec), r.want) << r.slot << " " << r.alt << " " << r.type;
        delete rec;
    }
    // Unset altitudes start by the opposing kind; a bomber of type 37 starts high.
    const struct {
        int slot, opp, type, want;
    } start[] = {{0, BU_FORM, 0, 0}, {2, BU_FORM, 3, 1}, {0, BU_FORM, 3, 0},
                 {0, BU_FLEET, 0, -1}, {0, BU_BASE, 5, 0}, {0, BU_SUB, 3, -1}};
    for (const auto& s : start) {
        // 127 marks the altitude as unset, so the parser picks a start value and writes it back.
        int8_t lane = 0, alt = 127;
        cmn_rec* rec = cmn_parse_text(text, BU_FORM, s.opp, s.slot, 0, 5, s.type, &lane, &alt, 0);
        EXPECT_EQ(alt, s.want) << s.slot << " " << s.opp << " " << s.type;
        EXPECT_STREQ(rec->scene, s.type == 3 || s.type == 4 ? "airb" : "air");
        delete rec;
    }
}

TEST(CommandFile, LandFrontFlagDropsTheAdvance)
{
    parse_world w;
    // The world was set up as BTL_SS, so the kind is overwritten before the land text is parsed.
    btl_w.kind = BTL_MM;
    const char* text = "pos,0,0,0,0\ncmnd,1,1,hold,0,0,0\ncmnd,2,1,go,0,0,0,0,0,0,1\n";
    for (int front = 0; front < 2; ++front) {
        // For land units the pointer that carries the altitude in air battles carries the front
        // flag. "go" has 1 in the altitude field and is dropped when the flag is 1; "hold" leaves
        // the field out and stays.
        int8_t lane = 0, flag = static_cast<int8_t>(front);
        cmn_rec* rec = cmn_parse_text(text, BU_LAND, BU_LAND, 0, 0, 8, 0, &lane, &flag, 0);
        EXPECT_EQ(labels(rec), front ? "hold" : "holdgo");
        EXPECT_STREQ(rec->scene, "geo");
        delete rec;
    }
}

TEST(CommandFile, ReaderAndMissingFile)
{
    parse_world w;
    char* text = nullptr;
    const long n = cmn_read(&text, "sea");
    ASSERT_NE(text, nullptr);
    EXPECT_GT(n, 0);
    EXPECT_EQ(text[n], 0);
    // The buffer belongs to the caller and was allocated as an array, with a terminating zero just
    // past the returned length.
    delete[] text;
    LogCapture log;
    app_reset_fatal();
    EXPECT_EQ(cmn_read(&text, "nokind"), 0);
    // The pointer still held the freed buffer's address before this call, so a null here shows
    // that a failed read overwrites it.
    EXPECT_EQ(text, nullptr);
    EXPECT_TRUE(log.has("!!Command file not found!\n"));
    EXPECT_EQ(GetFatalLatch(), 1);
    // The failed read latched the fatal state, which would otherwise carry over into the checks
    // below and later tests.
    app_reset_fatal();
    int8_t lane = 0;
    cmn_rec* rec = cmn_parse(5, BU_FLEET, 0, 0, 1, 0, &lane, nullptr, 0);   // kind text ""
    // A parse that finds no commands still returns a record, which the caller must delete; only
    // the null text below yields no record.
    EXPECT_EQ(rec->count, 0);
    delete rec;
    app_reset_fatal();
    EXPECT_EQ(cmn_parse_line(BU_FLEET, BU_FLEET, 0, 0, nullptr, &lane, nullptr), nullptr);
}
