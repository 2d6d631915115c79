/*
 * Reads base files into the base array and answers questions about a base: its owner, its ships,
 * crews, goods and roads. Loading repairs names, list heads and neighbour numbers first, and the
 * later walks rely on those limits. Ships are counted by following the next links in j_list_data,
 * from the base's own list heads and from the fleets whose port equals the base's number. Changes
 * to crews and goods go through clamping adders that return the new value.
 */
#include "base.h"

#include <cstdlib>
#include <cstring>

#include "platform/le.h"
#include "data/accessors.h"
#include "engine/datapath.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "gmdata.h"

namespace {
// Looks for the terminating zero inside the field only; without one, string functions would run on
// into the next fields.
bool ends_in_field(const char* s, size_t n) { return std::memchr(s, 0, n) != nullptr; }

// What a base file can get wrong, mended so that no later walk or read leaves the record.
void repair(base& b, int idx)
{
    if (!ends_in_field(b.name, sizeof b.name)) {
        LogPrintf("!base::load: base %d name without end!\n", idx);
        b.name[sizeof b.name - 1] = 0;
    }
    if (!ends_in_field(b.name2, sizeof b.name2)) {
        LogPrintf("!base::load: base %d name2 without end!\n", idx);
        b.name2[sizeof b.name2 - 1] = 0;
    }
    if (b.army >= ARMY_N) {
        LogPrintf("!base::load: base %d army %d!\n", idx, b.army);
        b.army = 0;
    }
    // -1 marks an empty list. A bad head is replaced by it, so the base loses that list instead of
    // starting a chain at a ship number that does not exist.
    for (int i = 0; i < BS_SHLIST_N; ++i) {
        if (b.shlist[i] < -1 || b.shlist[i] >= SHIP_N) {
            LogPrintf("!base::load: base %d shlist[%d] %d!\n", idx, i, b.shlist[i]);
            b.shlist[i] = -1;
        }
    }
    // The first 255 ends the neighbour list, and what lies behind it is neither checked nor used.
    // A bad number becomes 255 and so cuts the list there: with 250 out of range, 4,9,250,7 is
    // left as 4,9.
    bool ended = false;
    for (int i = 0; i < BS_NEIGH_N; ++i) {
        if (!ended && b.neigh[i] >= BS_N && b.neigh[i] != 255) {
            LogPrintf("!base::load: base %d neigh[%d] %d!\n", idx, i, b.neigh[i]);
            b.neigh[i] = 255;
        }
        if (b.neigh[i] >= BS_N) ended = true;
        if (!ended && b.road[i] > 3) {
            LogPrintf("!base::load: base %d road[%d] %d!\n", idx, i, b.road[i]);
            b.road[i] = 3;
        }
    }
    for (int i = 0; i < SRCH_SLOT_N; ++i) {
        srch_slot& s = b.srch[i];
        s.oad_p = 0;
        // A base file carries no aircraft-unit entries, so no slot may count any.
        if (s.oad_num != 0) {
            LogPrintf("!base::load: base %d scout[%d] state %d n %d!\n", idx, i, s.state, s.oad_num);
            s.state = -1;
            s.oad_num = 0;
        }
    }
}

// Seven armies per side: side 1 is armies 1-6, so the Netherlands (7) and the United States as a
// whole (8) answer for neither side.
bool is_own_side_army(int side, int army)
{
    return side == 0 ? army == 0 : (army >= 1 && army <= 6);
}
}  // namespace

// Clears all BS_N records before anything can fail, so the array must have that size and a return
// of 0 leaves it blank. Records past the returned count stay zero.
int base::load(base* bs, int file_no)
{
    std::memset(static_cast<void*>(bs), 0, sizeof(base) * BS_N);
    if (file_no < 0) return 0;
    DataPath path(BS_FILE_FMT, file_no);
    long size = 0;
    void* p = loaddatafile(path.get(), &size, 0, 0);
    if (!p) return 0;
    // A file that is not whole records is damaged: what it holds of whole records is still read.
    if (size % BS_SIZE != 0 || size == 0) LogPrintf("!base::load %.99s size %ld!\n", path.get(), size);
    int count = int(size / BS_SIZE);
    // The cap has to come before the copy, since the array has room for BS_N records only.
    if (count > BS_N) {
        LogPrintf("base::load %.99s base_data_n %d over %d!\n", path.get(), count, BS_N);
        count = BS_N;
    }
    std::memcpy(static_cast<void*>(bs), p, size_t(count) * BS_SIZE);
    std::free(p);
    for (int i = 0; i < count; ++i) {
        // A negative number is replaced by the record's index. Fleets find their port by this
        // number, so it has to be set before any ships are counted.
        if (bs[i].no < 0) bs[i].no = i;
        repair(bs[i], i);
    }
    return count;
}

// Tests the base's scenario mask. Modes 0 and 1 both need bit 0, mode 2 needs bit 1, and mode 3
// accepts any of the three lowest bits. Higher modes serve as the mask themselves: mode 4 tests
// bit 2.
bool base::in_scn(int mode) const
{
    if (mode == -1) mode = gm ? gm->h.scn_mode : 0;
    switch (mode) {
    case 0:
    case 1: return scn_mask & 1;
    case 2: return scn_mask & 2;
    case 3: return scn_mask & 7;
    default: return scn_mask & mode;
    }
}

// An empty name marks an unused record; a named base outside the current scenario is not valid
// either.
bool base::is_valid() const { return name[0] != 0 && in_scn(-1); }

// Differs from is_side for armies above 6: army 7 gives side 1 here, while is_side logs it and
// says no for both sides.
int base::get_side() const { return army != 0 ? 1 : 0; }

// With k at -1 any kind of base will do. Invalid bases are refused first, without a log line.
bool base::is_side(int side, int k) const
{
    if (!is_valid()) return false;
    if ((side != 0 && side != 1) || army > 6) {
        // The name is copied and ended by hand, so the log line cannot read past the field.
        char nm[sizeof name];
        std::memcpy(nm, name, sizeof nm);
        nm[sizeof nm - 1] = 0;
        LogPrintf("is_side: %d [%.99s] %02x!\n", side, nm, army);
        return false;
    }
    if (!is_own_side_army(side, army)) return false;
    return k == -1 || kind == k;
}

int base::get_army() const { return army; }
int base::get_country() const { return army2country(army); }
bool base::is_player() const { return is_player_army(army); }
bool base::is_com() const { return is_com_army(army); }
bool base::isfriend(int a) const { return ::isfriend(army, a); }
bool base::isenemy(int a) const { return ::isenemy(army, a); }

// A negative a stands for the player side's number, used as an army.
bool base::is_same_country(int a) const
{
    if (a < 0) a = gm ? gm->h.side : 0;
    return army2country(army) == army2country(a);
}

const char* base::get_pt_name() const { return plant == 0 ? "なし" : pt_str(plant); }
const char* base::get_mt_name() const { return resource == CARGO_EMPTY ? "なし" : mt_str(resource); }
const char* base::get_name() const { return gm && gm->h.name_mode == 2 ? name2 : name; }

namespace {
// Collects the indices of fleets in use whose port is this base. With out null it only counts.
// Otherwise the list is allocated and passes to the caller, who must free it; with no match it
// stays null.
template <typename T, int N>
int belong_list(const T (&fleets)[N], int no, int** out, const char* what, const char* file, int line)
{
    int n = 0;
    int* list = nullptr;
    if (out) *out = nullptr;
    for (int i = 0; i < N; ++i) {
        if (!fleets[i].use || fleets[i].port != no) continue;
        if (out) {
            int* grown = static_cast<int*>(std::realloc(list, sizeof(int) * size_t(n + 1)));
            if (!grown) {
                LogPrintf("%s(%d): %s realloc error!\n", file, line, what);
                // A failed realloc leaves the old block allocated, so it is freed here. The caller
                // gets 0 and a null list, never part of one.
                std::free(list);
                return 0;
            }
            list = grown;
            list[n] = i;
        }
        ++n;
    }
    if (out) *out = list;
    return n;
}
}  // namespace

int base::belong_tf(int side, int** out) const
{
    if (out) *out = nullptr;
    if (side != 0 && side != 1) return 0;
    return belong_list(tf_data[side], no, out, "belong_tf", __FILE__, __LINE__);
}

int base::belong_sf(int side, int** out) const
{
    if (out) *out = nullptr;
    if (side != 0 && side != 1) return 0;
    return belong_list(sf_data[side], no, out, "belong_sf", __FILE__, __LINE__);
}

// Counts the ships of a chain that are not submarines, following next until -1. Category -1 takes
// every class type, otherwise the type must match.
int cnt_ship(int head, int side, int category)
{
    int n = 0;
    for (int s = head, steps = 0; s != -1; ++steps) {
        const ship* sh = get_ship(side, s);
        if (!sh) {
            LogPrintf("!cnt_ship osd %d %d NULL!\n", side, s);
            break;
        }
        // A side has SHIP_N ships at most, so a walk of that many steps must have met a ship
        // twice; stopping here keeps a looped chain from hanging the game.
        if (steps >= SHIP_N) {
            LogPrintf("!cnt_ship: side %d chain from %d loops!\n", side, head);
            break;
        }
        if (sh->kind() != SK_SUB) {
            const shipclas* c = get_shipclas(side, sh->clas_no());
            if (!c) {
                char nm[sizeof sh->name];
                std::memcpy(nm, sh->name, sizeof nm);
                nm[sizeof nm - 1] = 0;
                LogPrintf("!cnt_ship scd %d %d [%s] NULL!\n", side, s, nm);
                // A ship without a valid class still counts in the total, but matches no
                // particular category.
                if (category == -1) ++n;
            } else if (category == -1 || c->type() == category) {
                ++n;
            }
        }
        // Indexing without a check is allowed here because get_ship has already accepted side and
        // s.
        s = j_list_data[side][s].next;
    }
    return n;
}

// Same walk as cnt_ship with the opposite test: other ships in the chain are stepped over and only
// submarines counted.
int cnt_sub(int head, int side)
{
    int n = 0;
    for (int s = head, steps = 0; s != -1; ++steps) {
        const ship* sh = get_ship(side, s);
        if (!sh) {
            LogPrintf("!cnt_sub osd %d %d NULL!\n", side, s);
            break;
        }
        if (steps >= SHIP_N) {
            LogPrintf("!cnt_sub: side %d chain from %d loops!\n", side, head);
            break;
        }
        if (sh->kind() == SK_SUB) ++n;
        s = j_list_data[side][s].next;
    }
    return n;
}

// Adds the base's lists 0-2 and the divisions of task forces in port here; list 3 and the
// submarine fleets belong to cnt_submarine. The list heads are looked up among the given side's
// ships, so side has to be the one that owns the base.
int base::cnt_surface_ship(int side, int category) const
{
    if (side != 0 && side != 1) return 0;
    int n = 0;
    for (int i = 0; i < 3; ++i) n += cnt_ship(shlist[i], side, category);
    for (const tf& t : tf_data[side]) {
        if (!t.use || t.port != no) continue;
        for (int16_t d : t.div) n += cnt_ship(d, side, category);
    }
    return n;
}

int base::cnt_submarine(int side) const
{
    if (side != 0 && side != 1) return 0;
    int n = cnt_sub(shlist[3], side);
    for (const sf& f : sf_data[side]) {
        if (f.use && f.port == no) n += cnt_sub(f.head, side);
    }
    return n;
}

// Refreshes the stored sh_num for the owner's side. It is not updated by itself when ships move,
// so it has to be called again after such a change.
int base::set_ship_num()
{
    const int side = get_side();
    sh_num = int16_t(cnt_surface_ship(side, -1) + cnt_submarine(side));
    return sh_num;
}

// Level 4 asks for the sum of the four grades; an unknown group or level gives 0.
int base::get_crew(int k, int level) const
{
    if (k != 0 && k != 1) return 0;
    const packed_i32* c = k == 0 ? fcrew : bcrew;
    if (level == 4) return c[0] + c[1] + c[2] + c[3];
    return level >= 0 && level < 4 ? c[level] : 0;
}

int base::add_crew(int k, int level, int delta)
{
    if ((k != 0 && k != 1) || level < 0 || level > 3) return -1;
    packed_i32* c = (k == 0 ? fcrew : bcrew) + level;
    // The sum is made in 64 bits so that a large delta cannot overflow before the clamp to 0-9999:
    // 9990 + 25 gives 9999, 5 - 8 gives 0. Bad arguments return -1, which no real count can be.
    const int64_t v = int64_t(*c) + delta;
    *c = int32_t(v < 0 ? 0 : (v > 9999 ? 9999 : v));
    return *c;
}

// Returns the road value toward a neighbouring base, or -1 when the two are not linked. The search
// ends at the first entry that is not a base number, the same end mark that loading enforces.
int base::get_road(int bs_no) const
{
    for (int i = 0; i < BS_NEIGH_N; ++i) {
        if (neigh[i] >= BS_N) break;
        if (neigh[i] == bs_no) return road[i];
    }
    return -1;
}

int base::get_mat(int k) const
{
    if (k >= 0 && k <= 9) return goods[k];
    switch (k) {
    case 10: return combat;
    case 11: return constr;
    case 12: return maint;
    default: return 0;
    }
}

// Goods stop at 999999, but kinds 10-12 are stored in single bytes and stop at 255: 250 + 10 gives
// 255. The result is the new stock, not the amount taken up, and an unknown kind returns 0 like an
// empty stock.
int base::add_mat(int k, int delta)
{
    if (k >= 0 && k <= 9) {
        const int64_t v = int64_t(goods[k]) + delta;
        goods[k] = int32_t(v < 0 ? 0 : (v > 999999 ? 999999 : v));
        return goods[k];
    }
    uint8_t* t = k == 10 ? &combat : (k == 11 ? &constr : (k == 12 ? &maint : nullptr));
    if (!t) return 0;
    const int64_t v = int64_t(*t) + delta;
    *t = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
    return *t;
}

// The result is a group number, not an index into shlist: types 7-10 get group 4, which get_shlist
// maps to the same list as group 1.
int bs_shlist_kind(int class_type)
{
    if (class_type >= 0 && class_type <= 3) return 0;
    if (class_type >= 4 && class_type <= 6) return 1;
    if (class_type >= 7 && class_type <= 10) return 4;
    if (class_type == 11 || class_type == 12) return 2;
    if (class_type == 13) return 3;
    return -1;
}

int base::get_shlist(int class_type) const
{
    switch (bs_shlist_kind(class_type)) {
    case 0: return shlist[0];
    case 1:
    case 4: return shlist[1];
    case 2: return shlist[2];
    case 3: return shlist[3];
    default: return -1;
    }
}
