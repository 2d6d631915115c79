/*
 * Reads binary data files made of fixed-size records and filters out unusable numbers before
 * callers see them. open_sized gives the file and its length, and the readers count down the bytes
 * left from that length, so a truncated file ends the walk instead of yielding half a record. The
 * placement readers share read_group, which carries on from the current file position and so must
 * be called group after group. berth_models reads no file: it hands out model numbers to berths
 * already loaded.
 */
#include "view3d/arms_dat.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/datapath.h"
#include "engine/dlog.h"

namespace {

// Opens a data file and finds its size; null (logged) when it cannot. The seek line names
// `label` (the file itself when null).
FILE* open_sized(const DataPath& path, const char* missing, long* size, const char* label = nullptr)
{
    FILE* f = path.get() ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        LogPrintf(missing, path.get() ? path.get() : "");
        return nullptr;
    }
    *size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) *size = std::ftell(f);
    // ftell reports failure as -1, which the first test catches together with a failed seek to the
    // end. The file is handed over rewound, so readers start at byte 0.
    if (*size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        LogPrintf("!!loaddatafile [%.99s] fseek error!\n", label ? label : path.get());
        std::fclose(f);
        return nullptr;
    }
    return f;
}

// One group at the file position; false at the end or when its count overruns the file.
bool read_group(FILE* f, long* left, placement_group* g, const char* path, bool berths)
{
    if (*left < static_cast<long>(sizeof g->head)) return false;
    if (std::fread(&g->head, sizeof g->head, 1, f) != 1) return false;
    *left -= sizeof g->head;
    const long n = g->head.count;
    // Dividing the bytes left, rather than multiplying the count, cannot overflow however large
    // the count is. With room for 3 records left, a count of 4 is refused before anything is
    // allocated.
    if (n < 0 || n > *left / static_cast<long>(sizeof(placement_rec))) {
        LogPrintf("placement [%s] : group %d count %d overruns the file\n", path, g->head.id, g->head.count);
        *left = 0;
        return false;
    }
    // A count of 0 is a valid empty group: nothing is read and the walk goes on.
    g->recs.resize(static_cast<size_t>(n));
    if (n && std::fread(g->recs.data(), sizeof(placement_rec), static_cast<size_t>(n), f) != static_cast<size_t>(n))
        return false;
    *left -= n * static_cast<long>(sizeof(placement_rec));
    // A placement out of any place, or a berth for no ship type, is left out.
    std::vector<placement_rec> kept;
    kept.reserve(g->recs.size());
    for (size_t i = 0; i < g->recs.size(); ++i) {
        const placement_rec& p = g->recs[i];
        const bool finite = std::isfinite(p.pos[0]) && std::isfinite(p.pos[1]) && std::isfinite(p.pos[2]) &&
                            std::isfinite(p.heading);
        if (!finite) {
            LogPrintf("placement [%s] : group %d placement %d is not finite, skipped\n", path, g->head.id, int(i));
            continue;
        }
        // Only berths have their kind checked, since it later indexes tables of BERTH_KINDS rows;
        // tree groups pass with whatever kind the file holds.
        if (berths && (p.kind < 0 || p.kind >= BERTH_KINDS)) {
            LogPrintf("placement [%s] : group %d placement %d class type %d outside 0-13, skipped\n", path, g->head.id,
                      int(i), p.kind);
            continue;
        }
        kept.push_back(p);
    }
    // head.count keeps the number from the file, so after a skip it is larger than recs.size().
    // Loop over recs by its own size.
    g->recs.swap(kept);
    return true;
}

}  // namespace

// Scans the records in file order and stops at the first match. out is written only when 1 is
// returned.
int arms_find(const char* name, int variant, arms_rec* out, const char* file)
{
    DataPath path("%s", file);
    long size = 0;
    FILE* f = open_sized(path, "!!Effect file not found!\n", &size, name);
    if (!f) return -1;
    int found = 0;
    arms_rec r;
    int index = 0;
    for (long left = size; left >= static_cast<long>(sizeof r); left -= sizeof r, ++index) {
        if (std::fread(&r, sizeof r, 1, f) != 1) break;
        char n[6];
        // The name field is five bytes and may have no terminator, so it is copied and closed
        // here. A searched name longer than five characters can never match.
        std::memcpy(n, r.name, 5);
        n[5] = 0;
        if (!strcasecmp(n, name) && r.variant == variant) {
            // A point that is not a number would throw the effects anywhere: it is left empty.
            for (int i = 0; i < ARMS_POINTS; ++i)
                if (!std::isfinite(r.pos[i][0]) || !std::isfinite(r.pos[i][1]) || !std::isfinite(r.pos[i][2])) {
                    LogPrintf("arms [%s] : record %d (%s) point %d is not finite, skipped\n", path.get(), index, n, i);
                    r.pos[i][0] = r.pos[i][1] = r.pos[i][2] = 0;
                }
            *out = r;
            found = 1;
            break;
        }
    }
    std::fclose(f);
    return found;
}

bool placement_berths(int id, placement_group* out, const char* file)
{
    DataPath path("%s", file);
    long left = 0;
    FILE* f = open_sized(path, "!![%s]:Positioning data file not found!\n", &left);
    if (!f) return false;
    bool ok = false;
    placement_group g;
    // read_group refills g completely on each pass, so nothing of a passed-over group remains. out
    // is left untouched when no group has the id.
    while (read_group(f, &left, &g, path.get(), true))
        if (g.head.id == id) {
            *out = g;
            ok = true;
            break;
        }
    std::fclose(f);
    return ok;
}

bool placement_trees(int file, std::vector<placement_group>* out, const char* given)
{
    // Cleared before the range check, so a refused file number or an unreadable file leaves an
    // empty list and not the previous one.
    out->clear();
    if (file < 1 || file > 3) return false;
    char name[32];
    std::snprintf(name, sizeof name, "structures/str%02d.dat", file);
    DataPath path("%s", given ? given : name);
    long left = 0;
    FILE* f = open_sized(path, "!![%s]:Positioning data file not found!\n", &left);
    if (!f) return false;
    placement_group g;
    // Groups are taken by their order in the file and their ids are not checked. A file with fewer
    // than three still gives true, so callers must look at out->size().
    for (int i = 0; i < 3 && read_group(f, &left, &g, path.get(), false); ++i) out->push_back(g);
    std::fclose(f);
    return true;
}

std::vector<int> berth_models(const std::vector<placement_rec>& berths, const int models[BERTH_KINDS][6],
                              const int counts[BERTH_KINDS])
{
    // Runs parallel to berths: out[i] belongs to berths[i]. With berths of kinds 2, 2, 5,
    // models[2] = {11, 12}, counts[2] = 1 and counts[5] = 0, the result is 11, 0, 0.
    std::vector<int> out(berths.size(), 0);
    int used[BERTH_KINDS] = {};
    for (size_t i = 0; i < berths.size(); ++i) {
        const int k = berths[i].kind;
        if (k < 0 || k >= BERTH_KINDS) continue;   // no ship type of that number: the berth stays empty
        // The 6 is the row length of models, so a larger count cannot read past the row.
        if (used[k] >= counts[k] || used[k] >= 6) continue;
        const int m = models[k][used[k]];
        if (m > 0) {
            out[i] = m;
            ++used[k];
        }
    }
    return out;
}
