/*
 * Turns the comma-separated command files into a record for one group: its place in the formation
 * and up to seven commands open to it in its present lane and altitude. cmn_parse_line and
 * cmn_parse gather the inputs and the file text, and cmn_parse_text does the work in two passes,
 * first the place and lane, then the commands filtered by them. lane and alt are read and written:
 * 127 asks for a starting value. In BTL_MM the altitude of slot 0 is remembered between calls, so
 * that slot has to be parsed before the others. The caller owns the returned record.
 */
#include "view3d/cmn.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "battle/btl.h"
#include "engine/datapath.h"
#include "engine/dlog.h"

namespace {

const char* const kKind[8] = {"", "sea", "air", "geo", "sub", "", "airb", "scene/"};

// Aircraft types that ignore the altitude rule, by side.
const int kFree0[] = {7, 13, 18, 55, 57, 58, 62, 63};
const int kFree1[] = {6, 30, 31, 32, 33, 35, 36, 37, 38, 39};

template <size_t N>
bool in(const int (&a)[N], int v)
{
    for (int x : a)
        if (x == v) return true;
    return false;
}

// The fields of one line, cut at ","; the line itself is cut at "\n" (a "\r" before it dropped).
struct fields {
    // These point into the line that was split and are valid only until that buffer is deleted.
    char* f[16];
    int n = 0;
    // A field the line lacks reads as empty text, and so as 0 in i() and r().
    const char* at(int i) const { return i < n ? f[i] : ""; }
    int i(int k) const { return std::atoi(at(k)); }
    float r(int k) const { return static_cast<float>(std::atof(at(k))); }
};

// Cuts the text in place: "a,,b" gives "a", "" and "b". Past 16 fields the commas are still cut
// but the fields are not kept.
fields split(char* line)
{
    fields out;
    char* p = line;
    out.f[out.n++] = p;
    for (; *p; ++p)
        if (*p == ',') {
            *p = 0;
            if (out.n < 16) out.f[out.n++] = p + 1;
        }
    return out;
}

int formation_of(int kind)
{
    switch (kind) {
    case BTL_AS:
    case BTL_SA: return 1;
    case BTL_AD:
    case BTL_DA: return 4;
    case BTL_AB:
    case BTL_SB:
    case BTL_BA:
    case BTL_BS: return 2;
    default: return 0;
    }
}

// w is the command's lane move and s its code. From lane 1 a move of 2 passes but -1 does not;
// lane 10 looks at the code alone. Any other lane, such as a 127 that was never filled in, lets
// nothing through.
bool lane_pass(int lane, int w, int s)
{
    switch (lane) {
    case 0: return w != 2 && w != -2 && w != 10 && s != 30;
    case 1: return (w == 0 || w == 1 || w == 2 || w == 10) && s != 30;
    case -1: return (w == 0 || w == -1 || w == -2 || w == 10) && s != 30;
    case 10: return s == 20 || s == 30;
    default: return false;
    }
}

// The same test for altitude: from 0 only moves of -1 to 1 pass, from 1 only 2 and 3, from -1 only
// -2 and -3.
bool alt_pass(int h, int a, int s)
{
    switch (h) {
    case 0: return (a == 0 || a == 1 || a == -1) && s != 30;
    case 1: return (a == 2 || a == 3) && s != 30;
    case -1: return (a == -2 || a == -3) && s != 30;
    case 10: return s == 20 || s == 30;
    default: return false;
    }
}

void put_name(char* dst, size_t n, const char* src)
{
    std::snprintf(dst, n, "%s", src);   // longer names are cut
}

}  // namespace

const char* cmn_kind_text(int kind) { return kind >= 0 && kind < 8 ? kKind[kind] : ""; }

// An empty file also returns 0 but still gives a buffer, so test *out, not the size, to tell it
// from a failure.
long cmn_read(char** out, const char* kind)
{
    *out = nullptr;
    DataPath path("%s%s.cmn", kKind[7], kind);
    FILE* f = path.get() ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        LogPrintf("!!Command file not found!\n");
        return 0;
    }
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        LogPrintf("!!loaddatafile [%.99s] fseek error!\n", path.get());
        std::fclose(f);
        return 0;
    }
    char* buf = new char[size + 1]();
    const size_t got = std::fread(buf, 1, static_cast<size_t>(size), f);
    std::fclose(f);
    // The end mark goes after the bytes really read, which may be fewer than the size returned.
    buf[got] = 0;
    *out = buf;
    return size;
}

cmn_rec* cmn_parse_text(const char* file, int own, int opp, int slot, int side, int units, int type, int8_t* lane,
                        int8_t* alt, int formation)
{
    btl& b = btl_get_side(side);
    const int sidx = b.side;
    const int kind = btl_w.kind;
    // Kept between calls: the altitude of slot 0, which bars commands with altitude move 1 for
    // BU_LAND groups when it is not 0.
    static int8_t land_front = 0;
    if (kind == BTL_MM && slot == 0 && alt) land_front = *alt;
    const bool bomber = type == 3 || type == 4;
    const oad* entry = own == BU_FORM ? b.entry(slot) : nullptr;
    const int ac_type = entry ? entry->type : -1;
    // Fills in the starting altitude. Against ships and bases it is -1, or 0 for type 5; against
    // aircraft it is 1 for bombers of the listed types, otherwise 0.
    if (alt && *alt == 127) {
        switch (opp) {
        case BU_FORM: {
            const bool high = sidx == 0 ? (ac_type == 37 || ac_type == 75 || ac_type == 76)
                                        : (ac_type == 49 || ac_type == 50);
            *alt = bomber && high ? 1 : 0;
            break;
        }
        case BU_FLEET:
        case BU_SUB:
        case BU_BASE: *alt = type == 5 ? 0 : -1; break;
        default: break;
        }
    }
    cmn_rec* rec = new cmn_rec();
    rec->units = units;
    put_name(rec->scene, sizeof rec->scene, own == BU_FORM && bomber ? kKind[6] : cmn_kind_text(own));
    rec->count = 0;
    if (!file || !*file) return rec;
    const size_t flen = std::strlen(file);
    char* text = new char[flen + 1];
    std::memcpy(text, file, flen + 1);
    const int form = formation >= 0 ? formation : formation_of(kind);
    // The first pass may set *lane, which the second tests, so a cmnd line may stand before the
    // pos lines in the file.
    for (int pass = 0; pass < 2; ++pass) {
        float off[3] = {0, 0, 0};
        int pos_no = 0;
        char* p = text;
        while (*p) {
            char* end = std::strchr(p, '\n');
            const size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
            char* line = new char[len + 1];
            std::memcpy(line, p, len);
            line[len] = 0;
            if (len && line[len - 1] == '\r') line[len - 1] = 0;
            p = end ? end + 1 : p + len;
            const fields f = split(line);
            const char* key = f.at(0);
            if (key[0] == ';') {
                delete[] line;
                continue;
            }
            if (pass == 0 && !strcasecmp(key, "dst")) {
                // The offset applies to pos lines further down only. With "dst,0,0,500,1" in
                // formation 1, a later "pos,100,0,20" puts the group at 100, 0, 520.
                if (f.i(4) == form) off[0] = f.r(1), off[1] = f.r(2), off[2] = f.r(3);
            } else if (pass == 0 && !strcasecmp(key, "pos")) {
                if (pos_no == slot) {
                    for (int k = 0; k < 3; ++k) rec->pos[k] = f.r(k + 1) + off[k];
                    if (lane && *lane == 127) *lane = static_cast<int8_t>(f.i(4));
                }
                // Every pos line counts, so slot 2 takes the third one.
                ++pos_no;
            } else if (pass == 1 && !strcasecmp(key, "cmnd") && f.i(6) == form) {
                const int w = f.i(9), a = f.i(10), s = f.i(11);
                bool ok = !lane || lane_pass(*lane, w, s);
                if (ok && alt) {
                    if (own == BU_LAND) ok = !(land_front && a == 1);
                    else ok = alt_pass(*alt, a, s);
                }
                if (ok && own == BU_FORM) {
                    // Field 12 holds one bit per line type: 24 is 8 + 16 and admits types 3 and 4.
                    // The range test keeps the shift valid.
                    if (type < 0 || type > 31 || !(f.i(12) & (1 << type))) ok = false;
                    else if (type >= 0 && type <= 2) {
                        const bool free = sidx == 0 ? in(kFree0, ac_type) : in(kFree1, ac_type);
                        // At altitude 1, types 0-2 may use only move 3, unless their aircraft is
                        // in the free list.
                        if (alt && *alt == 1 && a != 3 && !free) ok = false;
                    } else if (type != 3 && type != 4 && (a == 1 || a == 2)) {
                        ok = false;
                    }
                }
                if (ok && rec->count >= CMN_CMD_MAX) {
                    LogPrintf("cmn_parse : command past the seventh ignored (%s)\n", rec->scene);
                    ok = false;
                }
                if (ok) {
                    cmn_cmd& c = rec->cmd[rec->count++];
                    c.scene = f.i(1);
                    c.fire = f.i(2);
                    put_name(c.label, sizeof c.label, f.at(3));
                    c.cam_start = f.r(4);
                    c.cam_end = f.r(5);
                    c.mod_a = f.i(7);
                    c.mod_b = f.i(8);
                    c.lane = w;
                    c.alt = a;
                    c.code = s;
                    // One number holds both values: 305 is bitmap 3, row 5.
                    c.bmp = f.i(13) / 100;
                    c.row = f.i(13) % 100;
                }
            } else if (pass == 1 && !strcasecmp(key, "brk")) {
                put_name(rec->brk, sizeof rec->brk, f.at(1));
            }
            delete[] line;
        }
    }
    delete[] text;
    return rec;
}

cmn_rec* cmn_parse(int own, int opp, int slot, int side, int units, int type, int8_t* lane, int8_t* alt,
                   int formation)
{
    char* text = nullptr;
    cmn_read(&text, cmn_kind_text(own));
    // After a failed read text is null, and the record comes back without commands.
    cmn_rec* rec = cmn_parse_text(text, own, opp, slot, side, units, type, lane, alt, formation);
    delete[] text;
    return rec;
}

cmn_rec* cmn_parse_line(int own, int opp, int slot, int side, const btl_line* line, int8_t* lane, int8_t* alt)
{
    if (!line) return nullptr;
    return cmn_parse(own, opp, slot, side, line->shown, line->desc[1], lane, alt, -1);
}
