/*
 * Writes the running game to a slot file and reads it back. Saving builds the whole image in
 * memory (afsave), stamps length and checksum into its header (setsum) and swaps it in by rename
 * (write_atomic). Loading reads the sections into a stage (read_sections), checks the header,
 * adjusts the staged copies (after_load) and moves them into the live arrays (commit), so a file
 * that fails a check leaves the running game as it was. afsave and read_sections must keep the
 * same order and sizes, since nothing in the file marks where a section starts.
 */
#include "data/gmsave.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/diplo_state.h"
#include "data/ground_trans_list.h"
#include "data/sighting.h"
#include "data/rnd.h"
#include "data/scn_load.h"
#include "data/scn_event.h"
#include "data/unit_arrays.h"
#include "data/unit_tables.h"
#include "engine/dlog.h"
#include "map/env.h"
#include "officer.h"
#include "platform/wall_clock.h"

namespace {

constexpr size_t k_file_max = 64u << 20;   // no slot written by the game comes near this
// The checksum covers the header bytes ahead of the sum field, so the field does not count itself.
constexpr size_t k_sum_end = offsetof(gmdata_head, sum);

// Null stands for std::fwrite; save_set_write puts another writer in its place.
save_write_fn g_write = nullptr;

// ---- writing

struct wr {
    std::vector<uint8_t>& out;
    void put(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void put_i32(int32_t v) { put(&v, sizeof v); }
};

// Cargo kinds outside 0-13 become empty slots.
void cargo_normalise()
{
    // Works on the live ships, both before a save and after a load. The amount goes with the kind,
    // so an emptied slot holds nothing.
    for (auto& side : ship_data)
        for (ship& s : side) {
            if (s.cargo0_kind() > CARGO_EMPTY) {
                s.set_cargo0_kind(CARGO_EMPTY);
                s.cargo0 = 0;
            }
            if (s.cargo1_kind < 0 || s.cargo1_kind > CARGO_EMPTY) {
                s.cargo1_kind = CARGO_EMPTY;
                s.cargo1 = 0;
            }
            if (s.cargo2_kind < 0 || s.cargo2_kind > CARGO_EMPTY) {
                s.cargo2_kind = CARGO_EMPTY;
                s.cargo2 = 0;
            }
        }
}

// The aircraft units of the search slots in use; a slot without its array gives empty units.
void put_scouts(wr& w, const srch_slot* slots, oad* const* live)
{
    // The loader reads oad_num units for a slot in use, so a slot without its array must still put
    // out that many bytes, here 0xFF. With oad_num 3, three units follow the record either way.
    for (int k = 0; k < SRCH_SLOT_N; ++k) {
        if (slots[k].state == -1 || slots[k].oad_num <= 0) continue;
        if (live[k]) {
            w.put(live[k], size_t(slots[k].oad_num) * sizeof(oad));
        } else {
            w.out.insert(w.out.end(), size_t(slots[k].oad_num) * sizeof(oad), 0xFF);
        }
    }
}

// A record with its pointer fields as they stand on disk: zero.
template <class T>
T disk_copy(const T& r)
{
    // A copy is changed because the live record stays in use. The requires tests pick out the
    // pointer fields a record type has, so one template serves base, tf and af.
    T c = r;
    if constexpr (requires { c.srch; })
        for (srch_slot& s : c.srch) s.oad_p = 0;
    if constexpr (requires { c.oad_p; }) c.oad_p = 0;
    return c;
}

void put_events(wr& w, const ClsEventCount& e)
{
    // The section has a fixed length: a missing counter table is written as zeros, so the sections
    // after it keep their place.
    if (e.cnt) {
        w.put(e.cnt, EVENT_N * sizeof(uint16_t));
    } else {
        w.out.insert(w.out.end(), EVENT_N * sizeof(uint16_t), 0);
    }
}

bool put_display(wr& w, const void* recs, int32_t n, int max, size_t rec_size)
{
    // A count out of range fails the save before anything reaches the disk; get_display applies
    // the same limits on loading.
    if (n < 0 || n > max) return false;
    w.put_i32(n);
    w.put(recs, size_t(n) * rec_size);
    return true;
}

// ---- reading

// The image of a slot, read section by section; a failed section names itself.
struct rd {
    const uint8_t* p;
    size_t n;
    size_t pos = 0;
    char label[64] = "";

    bool get(void* d, size_t len)
    {
        // Compares with what is left and leaves pos alone on failure. The subtraction is unsigned,
        // so it relies on pos being at most n.
        if (n - pos < len) return false;
        if (len) std::memcpy(d, p + pos, len);   // an empty section may come with no buffer
        pos += len;
        return true;
    }
    bool get_i32(int32_t* v) { return get(v, sizeof *v); }
    // Dividing what is left avoids the overflow that count times size could bring: with 1000 bytes
    // left and units of 96, a count of 10 fits and 11 does not.
    bool fits(size_t count, size_t size) const { return size == 0 || count <= (n - pos) / size; }
    template <class... A>
    void name(const char* fmt, A... a)
    {
        // A longer text is cut to 63 bytes. fail prints the label set last, so this must be called
        // before the read it describes.
        std::snprintf(label, sizeof label, fmt, a...);
    }
    bool fail()
    {
        LogPrintf("!data_load: error!\n <<%s>>\n", label);
        return false;
    }
};

// An owned aircraft-unit array of the staged game.
struct oad_buf {
    oad* p = nullptr;
    oad_buf() = default;
    oad_buf(const oad_buf&) = delete;
    oad_buf& operator=(const oad_buf&) = delete;
    // Frees what take has not moved out, so a load that stops halfway leaks no units.
    ~oad_buf() { std::free(p); }
    oad* take()
    {
        oad* t = p;
        p = nullptr;
        return t;
    }
};

// Everything a load replaces, read before anything of the running game changes.
struct stage {
    std::unique_ptr<gmdata> g;
    actype ac[2][ACTYPE_N];
    shipclas sc[2][SHIPCLAS_N];
    submclas sb[2][SUBMCLAS_N];
    oad_buf bs_oad[BS_N][SRCH_SLOT_N];
    std::vector<trans> gt;
    ship sh[2][SHIP_N];
    tf tfs[2][TF_N];
    oad_buf tf_oad[2][TF_N][SRCH_SLOT_N];
    sl sls[2][SL_N];
    sf sfs[2][SF_N];
    af afs[2][AF_N];
    oad_buf af_units[2][AF_N];
    cu cus[2][CU_N];
    j_list jl[2][SHIP_N];
    uint16_t tf_w[2];
    uint16_t spare[2];
    uint32_t af_w[2][2];
    uint16_t bs_w[BS_SIGHT_W_N];
    uint16_t sf_w[2];
    loss ls;
    int32_t scdd_n[2];
    int32_t sbcdd_n[2];
    scdd scd[2][SHIPCLAS_N];
    sbcdd sbd[2][SUBMCLAS_N];
    int32_t pow_add[2];
    officer_blk off;
    uint16_t ev[3][EVENT_N];
    uint8_t loaded_flag;   // the diplomacy flag byte as read
};

// The search slots' units after record `no`: an unused slot has none; a count below 0 or past the
// end of the file fails before anything is allocated. The labels take the record and the slot.
bool get_scouts(rd& r, srch_slot* slots, oad_buf* bufs, const char* label_fmt, const char* malloc_fmt, int no)
{
    for (int k = 0; k < SRCH_SLOT_N; ++k) {
        srch_slot& s = slots[k];
        // A pointer from the file means nothing in this process; the units travel in bufs, and
        // commit moves them to the live pointer arrays.
        s.oad_p = 0;
        if (s.state == -1) {
            s.oad_num = 0;
            continue;
        }
        r.name(label_fmt, no, k);
        if (s.oad_num < 0 || !r.fits(size_t(s.oad_num), sizeof(oad))) return r.fail();
        if (s.oad_num == 0) continue;
        bufs[k].p = static_cast<oad*>(std::malloc(size_t(s.oad_num) * sizeof(oad)));
        if (!bufs[k].p) {
            r.name(malloc_fmt, no, k);
            return r.fail();
        }
        if (!r.get(bufs[k].p, size_t(s.oad_num) * sizeof(oad))) return r.fail();
    }
    return true;
}

bool get_display(rd& r, int32_t* n, void* recs, int max, size_t rec_size, const char* num_label,
                 const char* rec_label)
{
    r.name("%s", num_label);
    if (!r.get_i32(n) || *n < 0 || *n > max) return r.fail();
    r.name("%s", rec_label);
    if (!r.get(recs, size_t(*n) * rec_size)) return r.fail();
    return true;
}

bool head_ok(const gmdata_head& h, const uint8_t* raw, size_t real)
{
    if (h.magic != GM_MAGIC) {
        LogPrintf("gmdata: magic %d != %d\n", int(h.magic), int(GM_MAGIC));
        return false;
    }
    if (h.size != GM_SIZE) {
        LogPrintf("gmdata: size %d != %d\n", h.size, GM_SIZE);
        return false;
    }
    // A newer version passes this test; an older one is refused.
    if (h.version < GM_VERSION) {
        LogPrintf("gmdata: version %d != %d\n", h.version, GM_VERSION);
        return false;
    }
    // As an unsigned number a negative length becomes huge, so it gets past the first test and
    // fails the comparison with the real size.
    const uint32_t fsize = static_cast<uint32_t>(h.file_size);
    if (fsize < uint32_t(GM_SIZE)) {
        LogPrintf("gmdata: filesize %d < %d\n", h.file_size, GM_SIZE);
        return false;
    }
    // The writer stamps its end position: any other length is a damaged file.
    if (fsize != real) {
        LogPrintf("gmdata: filesize %d != %d\n", h.file_size, int(real));
        return false;
    }
    uint32_t sum = 0;
    // Adds up the raw bytes of the file over the same range that setsum uses.
    for (size_t i = 0; i < k_sum_end; ++i) sum += raw[i];
    if (sum != h.sum) {
        LogPrintf("gmdata: sum %d != %d\n", int(sum), int(h.sum));
        return false;
    }
    return true;
}

const char* const k_acdev_label[6] = {"ac_dev.jap_navy", "ac_dev.jap_army", "ac_dev.us_navy",
                                      "ac_dev.us_army",  "ac_dev.uk",       "ac_dev.ussr"};
const char* const k_acpnt_label[7] = {"ac_pnt.jap_navy", "ac_pnt.jap_army", "ac_pnt.us_navy", "ac_pnt.us_army",
                                      "ac_pnt.uk",       "ac_pnt.ussr",     "ac_pnt.china"};
// Records behind each label. The seven runs lie one after another in ac_pnt, 1 + 1 + 2 + 2 + 1 + 1
// + 1 = 9 records, and afsave writes that array in one piece, so the sum has to match its length.
const int k_acpnt_recs[7] = {1, 1, 2, 2, 1, 1, 1};

struct acdev_blk {
    ac_dev* p;
    int n;
};
// Saving and loading both walk this list, so order and record counts agree between them; a change
// here changes the file layout.
std::vector<acdev_blk> acdev_blocks(gmdata* g)
{
    return {{g->acdev_jnavy, 19}, {g->acdev_jarmy, 12}, {g->acdev_usnavy, 16},
            {g->acdev_usarmy, 13}, {g->acdev_uk, 11},    {g->acdev_ussr, 5}};
}

// Sections 2 to 53 into the stage.
bool read_sections(rd& r, stage& st)
{
    // Fields of gmdata are read straight into the staged game, while the arrays that live outside
    // it go into st and wait for commit. A label is set ahead of each read so that a failure names
    // the right section.
    gmdata* g = st.g.get();
    r.name("Aircraft");
    if (!r.get(st.ac, sizeof st.ac)) return r.fail();
    r.name("shipclas");
    if (!r.get(st.sc, sizeof st.sc)) return r.fail();
    r.name("Subm clas");
    if (!r.get(st.sb, sizeof st.sb)) return r.fail();
    r.name("diplo");
    if (!r.get(&g->diplo, sizeof g->diplo)) return r.fail();
    r.name("bd_n");
    if (!r.get(&g->bd_n, sizeof g->bd_n)) return r.fail();
    for (int b = 0; b < BS_N; ++b) {
        r.name("base [%d]", b);
        if (!r.get(&g->bs[b], sizeof(base))) return r.fail();
        // The scout units follow their base record directly, and its slots say how many there are,
        // so the record has to be read first.
        if (!get_scouts(r, g->bs[b].srch, st.bs_oad[b], "base[%d] scout[%d]", "base[%d] scout[%d] malloc", b))
            return false;
    }
    r.name("trans");
    if (!r.get(g->trans_ord, sizeof g->trans_ord)) return r.fail();
    r.name("route_data");
    if (!r.get(g->route_data, sizeof g->route_data)) return r.fail();
    r.name("trans_list");
    int32_t gt_n = 0;
    // The cap and the bytes left are both tested before resize, so a damaged count cannot ask for
    // a huge list.
    if (!r.get_i32(&gt_n) || gt_n < 0 || gt_n > SAVE_GT_MAX || !r.fits(size_t(gt_n), sizeof(trans))) return r.fail();
    st.gt.resize(size_t(gt_n));
    if (!r.get(st.gt.data(), size_t(gt_n) * sizeof(trans))) return r.fail();
    r.name("trans_af");
    if (!r.get(g->trans_af, sizeof g->trans_af)) return r.fail();
    r.name("mc_no");
    if (!r.get(g->mc_no, sizeof g->mc_no)) return r.fail();
    r.name("mc_off");
    if (!r.get(g->mc_off, sizeof g->mc_off)) return r.fail();
    r.name("j_ship[JAP]");
    if (!r.get(st.sh[0], sizeof st.sh[0])) return r.fail();
    r.name("j_ship[AF]");
    if (!r.get(st.sh[1], sizeof st.sh[1])) return r.fail();
    for (int s = 0; s < 2; ++s) {
        const char* side = s == 0 ? "JAP" : "AF";
        for (int i = 0; i < TF_N; ++i) {
            r.name("tf[%s][%d]", side, i);
            if (!r.get(&st.tfs[s][i], sizeof(tf))) return r.fail();
            if (!get_scouts(r, st.tfs[s][i].srch, st.tf_oad[s][i], s == 0 ? "tf[JAP][%d] scout[%d]" : "tf[AF][%d] scout[%d]",
                            s == 0 ? "tf[JAP][%d] scout[%d] malloc!" : "tf[AF][%d] scout[%d] malloc!", i))
                return false;
        }
        // Each side's sl block comes right after that side's task forces, inside the loop, as
        // afsave writes it.
        r.name("sl[%s]", side);
        if (!r.get(st.sls[s], sizeof st.sls[s])) return r.fail();
    }
    r.name("sf[JAP]");
    if (!r.get(st.sfs[0], sizeof st.sfs[0])) return r.fail();
    r.name("sf[AF]");
    if (!r.get(st.sfs[1], sizeof st.sfs[1])) return r.fail();
    r.name("ship_doc.jap");
    if (!r.get(g->doc_jap, sizeof g->doc_jap)) return r.fail();
    r.name("ship_doc.af");
    if (!r.get(g->doc_af, sizeof g->doc_af)) return r.fail();
    r.name("tec_data");
    if (!r.get(&g->tec, sizeof g->tec)) return r.fail();
    const std::vector<acdev_blk> dev = acdev_blocks(g);
    for (int i = 0; i < 6; ++i) {
        r.name("%s", k_acdev_label[i]);
        if (!r.get(dev[size_t(i)].p, size_t(dev[size_t(i)].n) * sizeof(ac_dev))) return r.fail();
    }
    acplant* pnt = g->ac_pnt;
    for (int i = 0; i < 7; ++i) {
        r.name("%s", k_acpnt_label[i]);
        if (!r.get(pnt, size_t(k_acpnt_recs[i]) * sizeof(acplant))) return r.fail();
        pnt += k_acpnt_recs[i];
    }
    r.name("pilot_edu");
    if (!r.get(g->pilot, sizeof g->pilot)) return r.fail();
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < AF_N; ++i) {
            af& a = st.afs[s][i];
            r.name("af[%d][%d]", s, i);
            if (!r.get(&a, sizeof a)) return r.fail();
            a.oad_p = 0;
            // A record in use with a count of 0 is turned into an unused one. No units follow it
            // in the file, since afsave writes none for a count of 0.
            if (a.use && a.oad_num == 0) {
                LogPrintf("!data_load: tf[%d][%d] oad_num %d!\n", s, i, 0);
                a.use = 0;
            }
            // The count is dropped as well, so an unused record does not claim units that were
            // never read.
            if (!a.use) {
                a.oad_num = 0;
                continue;
            }
            r.name("af[%d][%d] oad[%d]", s, i, int(a.oad_num));
            if (!r.fits(a.oad_num, sizeof(oad))) return r.fail();
            oad_buf& u = st.af_units[s][i];
            u.p = static_cast<oad*>(std::malloc(size_t(a.oad_num) * sizeof(oad)));
            if (!u.p) {
                r.name("af[%d][%d] oad[%d] malloc!", s, i, int(a.oad_num));
                return r.fail();
            }
            if (!r.get(u.p, size_t(a.oad_num) * sizeof(oad))) return r.fail();
        }
    }
    r.name("cu[0][0]");
    if (!r.get(st.cus, sizeof st.cus)) return r.fail();
    r.name("j_list[JAP]");
    if (!r.get(st.jl[0], sizeof st.jl[0])) return r.fail();
    r.name("j_list[AF]");
    if (!r.get(st.jl[1], sizeof st.jl[1])) return r.fail();
    // Two bytes are read and dropped; afsave writes both as 0. Leaving out the reads would shift
    // all sections behind them.
    uint8_t flag = 0;
    r.name("p_flag");
    if (!r.get(&flag, 1)) return r.fail();
    r.name("p1_flag");
    if (!r.get(&flag, 1)) return r.fail();
    r.name("tf_sight");
    if (!r.get(st.tf_w, sizeof st.tf_w)) return r.fail();
    r.name("spare");
    if (!r.get(st.spare, sizeof st.spare)) return r.fail();
    r.name("af_sight");
    if (!r.get(st.af_w, sizeof st.af_w)) return r.fail();
    r.name("bs_sight");
    if (!r.get(st.bs_w, sizeof st.bs_w)) return r.fail();
    r.name("sf_sight");
    if (!r.get(st.sf_w, sizeof st.sf_w)) return r.fail();
    r.name("weat_map");
    if (!r.get(g->weat_map, sizeof g->weat_map)) return r.fail();
    r.name("tf_think_flg");
    if (!r.get(g->tf_think_flg, sizeof g->tf_think_flg)) return r.fail();
    r.name("sf_think_flg");
    if (!r.get(g->sf_think_flg, sizeof g->sf_think_flg)) return r.fail();
    r.name("scn_end_fname");
    if (!r.get(g->scn_end_fname, sizeof g->scn_end_fname)) return r.fail();
    r.name("loss");
    if (!r.get(&st.ls, sizeof st.ls)) return r.fail();
    // get_display fills just the counted records, so the rest must be zeroed beforehand or commit
    // would copy leftover memory into the game.
    std::memset(static_cast<void*>(st.scd), 0, sizeof st.scd);
    std::memset(static_cast<void*>(st.sbd), 0, sizeof st.sbd);
    if (!get_display(r, &st.scdd_n[0], st.scd[0], SHIPCLAS_N, sizeof(scdd), "scdd_num[JAP]", "scdd[JAP]")) return false;
    if (!get_display(r, &st.scdd_n[1], st.scd[1], SHIPCLAS_N, sizeof(scdd), "scdd_num[AF]", "scdd[AF]")) return false;
    if (!get_display(r, &st.sbcdd_n[0], st.sbd[0], SUBMCLAS_N, sizeof(sbcdd), "sbcdd_num[JAP]", "sbcdd[JAP]"))
        return false;
    if (!get_display(r, &st.sbcdd_n[1], st.sbd[1], SUBMCLAS_N, sizeof(sbcdd), "sbcdd_num[AF]", "sbcdd[AF]"))
        return false;
    r.name("maebashi_plant_pow_add");
    // Read to keep the position; commit makes no use of the two values.
    if (!r.get_i32(&st.pow_add[0])) return r.fail();
    r.name("nagoya_plant_pow_add");
    if (!r.get_i32(&st.pow_add[1])) return r.fail();
    r.name("ReadOfficer");
    // ReadOfficer gets the bytes from the current position on and does not move it, so pos is
    // advanced by hand afterwards.
    if (!ReadOfficer(r.p + r.pos, r.n - r.pos, &st.off)) return r.fail();
    r.pos += sizeof st.off;
    const char* const ev_label[3] = {"gTurnEvent", "gOccupyEvent", "gDiploEvent"};
    for (int i = 0; i < 3; ++i) {
        r.name("%s", ev_label[i]);
        if (!r.get(st.ev[i], sizeof st.ev[i])) return r.fail();
    }
    // Nothing follows the last section.
    r.name("end");
    // Leftover bytes mean that the layout did not match, so they fail the load like a missing
    // section.
    if (r.pos != r.n) return r.fail();
    return true;
}

// What a load resets, on the staged copies.
void after_load(stage& st)
{
    gmdata* g = st.g.get();
    // Kept before the bits below are set: the game gets the changed flag, while
    // diplo_renewal_reset gets the one from the file.
    st.loaded_flag = g->diplo.flag;
    // Bit value 2 is forced on except in scenario 10, and 4 except in scenario 15: a stored 0
    // becomes 6 in scenario 3 and 4 in scenario 10.
    if (g->h.scn_no != 10) g->diplo.flag |= 2u;
    if (g->h.scn_no != 15) g->diplo.flag |= 4u;
    for (auto& side : st.tfs)
        for (tf& t : side) t.raid_flag = 0;
}

template <class T, size_t N>
void put_back(T (&live)[N], const T (&staged)[N])
{
    // Both parameters share N and T, so a staged array of another size does not compile. For the
    // two-sided tables T is a whole row.
    std::memcpy(static_cast<void*>(live), staged, sizeof live);
}

void commit(stage& st)
{
    // The old unit arrays are freed first, because their pointers are overwritten further down and
    // the arrays could no longer be reached.
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < AF_N; ++i) oad_free(&af_oad[s][i]);
    for (auto& side : tf_srch_oad)
        for (auto& t : side)
            for (oad*& p : t) oad_free(&p);
    for (auto& b : bs_srch_oad)
        for (oad*& p : b) oad_free(&p);

    put_back(actype_data, st.ac);
    put_back(shipclas_data, st.sc);
    put_back(submclas_data, st.sb);
    // take empties the staged buffer, so the stage's destructor does not free units that the game
    // now holds.
    for (int b = 0; b < BS_N; ++b)
        for (int k = 0; k < SRCH_SLOT_N; ++k) bs_srch_oad[b][k] = st.bs_oad[b][k].take();
    // Emptied before the staged entries are added; otherwise the old transports would mix with the
    // loaded ones.
    gGroundTransList.ClearData();
    for (const trans& t : st.gt) gGroundTransList.AddData(&t);
    put_back(ship_data, st.sh);
    put_back(tf_data, st.tfs);
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < TF_N; ++i)
            for (int k = 0; k < SRCH_SLOT_N; ++k) tf_srch_oad[s][i][k] = st.tf_oad[s][i][k].take();
    put_back(sl_data, st.sls);
    put_back(sf_data, st.sfs);
    put_back(af_data, st.afs);
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < AF_N; ++i) af_oad[s][i] = st.af_units[s][i].take();
    put_back(cu_data, st.cus);
    put_back(j_list_data, st.jl);
    put_back(tf_sight_w, st.tf_w);
    put_back(sight_spare, st.spare);
    std::memcpy(af_sight_w, st.af_w, sizeof af_sight_w);
    put_back(bs_sight_w, st.bs_w);
    put_back(sf_sight_w, st.sf_w);
    loss_data = st.ls;
    put_back(scdd_data, st.scd);
    put_back(sbcdd_data, st.sbd);
    std::memcpy(scdd_num, st.scdd_n, sizeof scdd_num);
    std::memcpy(sbcdd_num, st.sbcdd_n, sizeof sbcdd_num);
    officer = st.off;
    ClsEventCount* ev[3] = {&gTurnEvent, &gOccupyEvent, &gDiploEvent};
    for (int i = 0; i < 3; ++i) {
        // An event without a counter table has its staged counts dropped.
        if (ev[i]->cnt) std::memcpy(ev[i]->cnt, st.ev[i], sizeof st.ev[i]);
        ev[i]->loaded = false;
    }
    gDateEvent.loaded = false;
    // Has to follow the copy into ship_data, so that it corrects the loaded cargo slots and not
    // the replaced ones.
    cargo_normalise();
    // The cast makes the byte signed before it widens: 0x80 arrives as -128.
    diplo_renewal_reset(static_cast<int8_t>(st.loaded_flag));
}

// The slot's folder: made when absent; a file, a link or anything but a folder is refused.
bool save_dir_ready()
{
    struct stat st{};
    // lstat looks at the entry itself, so a link to a folder fails the S_ISDIR test further down.
    if (::lstat(SAVE_DIR, &st) != 0) {
        // mkdir is tried when nothing is there; another lstat error, such as a lack of permission,
        // counts as a failure.
        if (errno != ENOENT || ::mkdir(SAVE_DIR, 0777) != 0) {
            LogPrintf("!gmdata::save: %s cannot be made!\n", SAVE_DIR);
            return false;
        }
        return true;
    }
    if (!S_ISDIR(st.st_mode)) {
        LogPrintf("!gmdata::save: %s is no folder!\n", SAVE_DIR);
        return false;
    }
    return true;
}

// The image goes to "saveNN.bin.tmp", is flushed and synced, then renamed over the slot; on any
// failure the temporary file goes and the slot stays as it was.
bool write_atomic(const char* path, const std::vector<uint8_t>& img)
{
    // Room for a slot path of up to 63 characters, as gmdata::save builds it, plus the four of
    // ".tmp".
    char tmp[96];
    std::snprintf(tmp, sizeof tmp, "%s.tmp", path);
    // O_TRUNC clears what an interrupted save left behind, and O_NOFOLLOW refuses a link at that
    // name.
    const int fd = ::open(tmp, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!f) {
        // fdopen takes the descriptor over when it succeeds; after its failure the descriptor
        // still has to be closed here.
        if (fd >= 0) ::close(fd);
        ::unlink(tmp);
        LogPrintf("!セーブに失敗しました。\n");
        return false;
    }
    save_write_fn w = g_write ? g_write : std::fwrite;
    bool ok = w(img.data(), 1, img.size(), f) == img.size();
    // The calls stand to the left of "&& ok" so that they run even after an earlier failure;
    // fclose must run in any case to release the stream and its descriptor.
    ok = std::fflush(f) == 0 && ok;
    // Synced before the rename, so that the slot's name does not come to stand for a file whose
    // contents have not reached the disk.
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // rename puts the new file in the old one's place in one step; up to here the slot has not
    // been touched.
    if (ok) ok = std::rename(tmp, path) == 0;
    if (!ok) {
        ::unlink(tmp);
        LogPrintf("!セーブに失敗しました。\n");
    }
    return ok;
}

}  // namespace

bool save_slot_path(int slot, char* out, size_t size)
{
    if (slot < 0 || slot >= SAVE_SLOT_N) return false;
    std::snprintf(out, size, SAVE_FILE_FMT, SAVE_DIR, slot);
    return true;
}

void save_set_write(save_write_fn fn) { g_write = fn; }

bool setsum(std::vector<uint8_t>& out)
{
    // The lower bound makes sure there is a header to stamp, the upper one keeps the length within
    // the signed 32-bit file_size field.
    if (out.size() < size_t(GM_HEAD_SIZE) || out.size() > 0x7FFFFFFFu) {
        LogPrintf("!setsum: ftell %ld!\n", long(out.size()));
        return false;
    }
    // The length goes in before the bytes are added up, so the sum is taken over the header as it
    // will stand on disk.
    const int32_t fsize = static_cast<int32_t>(out.size());
    std::memcpy(out.data() + offsetof(gmdata_head, file_size), &fsize, sizeof fsize);
    uint32_t sum = 0;
    for (size_t i = 0; i < k_sum_end; ++i) sum += out[i];
    std::memcpy(out.data() + k_sum_end, &sum, sizeof sum);
    return true;
}

bool afsave(gmdata* g, std::vector<uint8_t>& out)
{
    if (!g) return false;
    // These first steps change the running game and not just the image: cargo of unknown kinds is
    // emptied, and af records not in use give up their unit arrays and their count.
    cargo_normalise();
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < AF_N; ++i) {
            af& a = af_data[s][i];
            if (a.use) continue;
            if (af_oad[s][i]) oad_free(&af_oad[s][i]);
            a.oad_num = 0;
        }
    const int gt_n = gGroundTransList.Count();
    if (gt_n < 0 || gt_n > SAVE_GT_MAX) {
        LogPrintf("!gmdata::save: land transports %d!\n", gt_n);
        return false;
    }

    out.clear();
    // An estimate that spares reallocations; the vector still grows when the image is longer.
    out.reserve(size_t(GM_HEAD_SIZE) + 1100000u + size_t(gt_n) * sizeof(trans));
    wr w{out};
    // Goes out with the length and sum of an earlier save or load; setsum overwrites both in the
    // image at the end.
    w.put(&g->h, sizeof g->h);
    w.put(actype_data, sizeof actype_data);
    w.put(shipclas_data, sizeof shipclas_data);
    w.put(submclas_data, sizeof submclas_data);
    w.put(&g->diplo, sizeof g->diplo);
    w.put(&g->bd_n, sizeof g->bd_n);
    for (int b = 0; b < BS_N; ++b) {
        const base rec = disk_copy(g->bs[b]);
        w.put(&rec, sizeof rec);
        put_scouts(w, g->bs[b].srch, bs_srch_oad[b]);
    }
    w.put(g->trans_ord, sizeof g->trans_ord);
    w.put(g->route_data, sizeof g->route_data);
    w.put_i32(gt_n);
    for (int i = 0; i < gt_n; ++i) {
        trans t{};
        // The count is already in the image, so an entry that cannot be fetched has to fail the
        // save; skipping it would shift the rest.
        if (!gGroundTransList.GetDataAt(i, &t)) {
            LogPrintf("!gmdata::save: land transport %d!\n", i);
            return false;
        }
        w.put(&t, sizeof t);
    }
    w.put(g->trans_af, sizeof g->trans_af);
    w.put(g->mc_no, sizeof g->mc_no);
    w.put(g->mc_off, sizeof g->mc_off);
    w.put(ship_data[0], sizeof ship_data[0]);
    w.put(ship_data[1], sizeof ship_data[1]);
    for (int s = 0; s < 2; ++s) {
        for (int i = 0; i < TF_N; ++i) {
            const tf rec = disk_copy(tf_data[s][i]);
            w.put(&rec, sizeof rec);
            put_scouts(w, tf_data[s][i].srch, tf_srch_oad[s][i]);
        }
        w.put(sl_data[s], sizeof sl_data[s]);
    }
    w.put(sf_data[0], sizeof sf_data[0]);
    w.put(sf_data[1], sizeof sf_data[1]);
    w.put(g->doc_jap, sizeof g->doc_jap);
    w.put(g->doc_af, sizeof g->doc_af);
    w.put(&g->tec, sizeof g->tec);
    for (const acdev_blk& d : acdev_blocks(g)) w.put(d.p, size_t(d.n) * sizeof(ac_dev));
    w.put(g->ac_pnt, sizeof g->ac_pnt);
    w.put(g->pilot, sizeof g->pilot);
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < AF_N; ++i) {
            const af rec = disk_copy(af_data[s][i]);
            w.put(&rec, sizeof rec);
            // Matches the loader, which expects no units after a record that is unused or has a
            // count of 0.
            if (!rec.use || rec.oad_num == 0) continue;
            if (af_oad[s][i]) {
                w.put(af_oad[s][i], size_t(rec.oad_num) * sizeof(oad));
            } else {
                w.out.insert(w.out.end(), size_t(rec.oad_num) * sizeof(oad), 0xFF);
            }
        }
    w.put(cu_data, sizeof cu_data);
    w.put(j_list_data[0], sizeof j_list_data[0]);
    w.put(j_list_data[1], sizeof j_list_data[1]);
    const uint8_t zero = 0;
    w.put(&zero, 1);
    w.put(&zero, 1);
    w.put(tf_sight_w, sizeof tf_sight_w);
    w.put(sight_spare, sizeof sight_spare);
    w.put(af_sight_w, sizeof af_sight_w);
    w.put(bs_sight_w, sizeof bs_sight_w);
    w.put(sf_sight_w, sizeof sf_sight_w);
    w.put(g->weat_map, sizeof g->weat_map);
    w.put(g->tf_think_flg, sizeof g->tf_think_flg);
    w.put(g->sf_think_flg, sizeof g->sf_think_flg);
    w.put(g->scn_end_fname, sizeof g->scn_end_fname);
    w.put(&loss_data, sizeof loss_data);
    if (!put_display(w, scdd_data[0], scdd_num[0], SHIPCLAS_N, sizeof(scdd)) ||
        !put_display(w, scdd_data[1], scdd_num[1], SHIPCLAS_N, sizeof(scdd)) ||
        !put_display(w, sbcdd_data[0], sbcdd_num[0], SUBMCLAS_N, sizeof(sbcdd)) ||
        !put_display(w, sbcdd_data[1], sbcdd_num[1], SUBMCLAS_N, sizeof(sbcdd))) {
        LogPrintf("!gmdata::save: display counts!\n");
        return false;
    }
    w.put_i32(0);   // plant-power additions: kept in the file, used by nothing
    w.put_i32(0);
    WriteOfficer(w.out, officer);
    put_events(w, gTurnEvent);
    put_events(w, gOccupyEvent);
    put_events(w, gDiploEvent);
    if (!setsum(out)) return false;
    // The stamped length and sum go back into the running header, so it agrees with the head of
    // the image.
    std::memcpy(&g->h.file_size, out.data() + offsetof(gmdata_head, file_size), sizeof g->h.file_size);
    std::memcpy(&g->h.sum, out.data() + k_sum_end, sizeof g->h.sum);
    return true;
}

gmdata* data_load(const uint8_t* bytes, size_t n, int whole, size_t file_len)
{
    // The nothrow new turns a lack of memory into a null result, with nothing of the running game
    // changed yet.
    std::unique_ptr<stage> st(new (std::nothrow) stage);
    if (!st) {
        LogPrintf("!data_load: error!\n <<%s>>\n", "stage");
        return nullptr;
    }
    st->g.reset(new (std::nothrow) gmdata);
    if (!st->g) return nullptr;
    gmdata* g = st->g.get();
    // A load of the head alone keeps this count; a full load overwrites it from the file.
    g->bd_n = 198;
    set_weat_map_default(g);
    rd r{bytes, n};
    r.name("Head");
    if (!r.get(&g->h, sizeof g->h)) {
        r.fail();
        return nullptr;
    }
    if (!whole) {
        // bytes may hold just the head here, so the stamped length is compared with file_len, the
        // size of the file on disk, and not with n.
        return head_ok(g->h, bytes, file_len) ? st->g.release() : nullptr;
    }
    if (!read_sections(r, *st)) return nullptr;
    // Runs after the sections, so a file that was cut short is logged with the section where it
    // ends.
    if (!head_ok(g->h, bytes, file_len)) return nullptr;

    // The aircraft texts come from their file again; a failure keeps the old ones.
    std::unique_ptr<acdd[]> old_acdd(new (std::nothrow) acdd[2 * ACTYPE_N]);
    if (!old_acdd) return nullptr;
    // load_ac_disp_data works on the live table, so the old contents are set aside for a failure.
    // This is the last step that can refuse the load: after_load and commit return nothing, and
    // the game is replaced from there on.
    std::memcpy(static_cast<void*>(old_acdd.get()), acdd_data, sizeof acdd_data);
    if (!load_ac_disp_data(ACD_FILE_NAME)) {
        std::memcpy(static_cast<void*>(acdd_data), old_acdd.get(), sizeof acdd_data);
        LogPrintf("!data_load: error!\n <<%s>>\n", ACD_FILE_NAME);
        return nullptr;
    }
    after_load(*st);
    commit(*st);
    // Ownership passes to the caller; gm is not set here.
    return st->g.release();
}

int gmdata::save(int slot)
{
    char path[64];
    if (!save_slot_path(slot, path, sizeof path)) {
        LogPrintf("!gmdata::save slot %d error!\n", slot);
        return -1;
    }
    if (!save_dir_ready()) return -1;
    // Seed and time are set before afsave copies the header, so that they land in the file and
    // under its checksum.
    h.seed = seed_random(-1);
    h.save_time = static_cast<int32_t>(wall_clock_now());
    std::vector<uint8_t> img;
    if (!afsave(this, img)) {
        LogPrintf("!セーブに失敗しました。\n");
        return -1;
    }
    return write_atomic(path, img) ? 0 : -1;
}

gmdata* gmdata::load(int slot, int whole)
{
    char path[64];
    if (!save_slot_path(slot, path, sizeof path)) {
        LogPrintf("gmdata::load slot %d error!\n", slot);
        return nullptr;
    }
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat fs{};
    // Asked of the open descriptor, so the answer holds for the very file that is read below; a
    // folder or a device is refused.
    if (::fstat(fd, &fs) != 0 || !S_ISREG(fs.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    const size_t real = size_t(fs.st_size);
    // Tested before the buffer is sized from the file's length.
    if (real > k_file_max) {
        ::close(fd);
        LogPrintf("gmdata: filesize %ld too large\n", long(fs.st_size));
        return nullptr;
    }
    // The head alone for a listing, else the whole file.
    const size_t want = whole ? real : (real < size_t(GM_HEAD_SIZE) ? real : size_t(GM_HEAD_SIZE));
    std::vector<uint8_t> buf(want);
    size_t got = 0;
    // read may return fewer bytes than asked, hence the loop. An end of file or an error leaves
    // got short, and the load gives null.
    while (got < want) {
        const ssize_t k = ::read(fd, buf.data() + got, want - got);
        if (k <= 0) break;
        got += size_t(k);
    }
    ::close(fd);
    if (got != want) return nullptr;
    if (!whole) {
        return data_load(buf.data(), want, 0, real);
    }
    return data_load(buf.data(), buf.size(), 1, real);
}
