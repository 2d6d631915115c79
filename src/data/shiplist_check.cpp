/*
 * Walks the ship chains of one side's task forces, submarine fleets and, when a game is loaded,
 * bases, and gathers one text line per fault. A checker carries the text and an owner table
 * through all the walks: each chain gets its own number, and a ship that already has an owner has
 * been met before. The last pass reads that table to find unlisted ships that still carry links,
 * so it has to come after every walk.
 */
#include "data/shiplist_check.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "data/accessors.h"
#include "data/shiplist.h"
#include "gmdata.h"

namespace {

struct checker {
    int side;
    shiplist_check_opt opt;
    std::string out;
    std::vector<int> owner;  // chain that holds each ship, -1 none

    // Text beyond the 256-byte buffer is cut. The attribute lets the compiler check the arguments
    // against fmt; it counts the hidden this as argument 1, hence 2 and 3.
    void fault(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        char buf[256];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        out += buf;
        out += '\n';
    }

    // Walks one chain; returns its length. belong < 0 skips the holder test of ships.
    int walk(const char* what, int no, int list, int head, int belong, int bel_val, int fldv, int chain_id,
             int want_list_kind = -2)
    {
        int len = 0, prev = -1, prev_val = 0;
        for (int s = head; s != -1; ++len) {
            if (len >= SHIP_N) {
                fault("%s %d list %d: chain does not end", what, no, list);
                break;
            }
            const ship* sh = get_ship(side, s);
            const j_list* j = get_j_list(side, s);
            // A null record ends the walk before s is used as an index into owner.
            if (!sh || !j) {
                fault("%s %d list %d: ship number %d out of range", what, no, list, s);
                break;
            }
            // A ship met twice ends the walk, whether another chain holds it or this one loops
            // back: in 3, 7, 3 the second 3 already has an owner, and the length returned is 2.
            if (owner[s] != -1) {
                fault("%s %d list %d: ship %d is in two chains", what, no, list, s);
                break;
            }
            owner[s] = chain_id;
            // From here on a fault is noted and the walk goes on, since next can still be
            // followed. The head must link back to -1.
            if (j->prev != prev) fault("%s %d list %d: ship %d links back to %d, not %d", what, no, list, s, j->prev, prev);
            if (sh->is_free()) fault("%s %d list %d: free slot %d listed", what, no, list, s);
            if (belong >= 0 && (sh->belong() != belong || sh->bel_val != bel_val || sh->fldv != fldv))
                fault("%s %d list %d: ship %d says belong %d bel_val %d fldv %d", what, no, list, s, sh->belong(),
                      sh->bel_val, sh->fldv);
            if (want_list_kind != -2 && bs_list_of_kind(sh->kind()) != want_list_kind)
                fault("%s %d list %d: ship %d of kind %d in the wrong list", what, no, list, s, sh->kind());
            const int v = ship_order_val(side, s);
            // Values may not rise along a chain, and equal values need rising ship numbers: after
            // ship 12 with value 40, ship 9 with 40 is a fault, while ship 15 with 40 or ship 9
            // with 30 passes.
            if (opt.order && prev != -1 && (v > prev_val || (v == prev_val && s < prev)))
                fault("%s %d list %d: ship %d (value %d) after ship %d (value %d)", what, no, list, s, v, prev,
                      prev_val);
            prev = s;
            prev_val = v;
            s = j->next;
        }
        return len;
    }
};

}  // namespace

std::string ship_lists_check(int side, shiplist_check_opt opt)
{
    if (side < 0 || side > 1) return "side out of range\n";
    checker c{side, opt, {}, std::vector<int>(SHIP_N, -1)};
    int chain = 0;
    for (int i = 0; i < TF_N; ++i) {
        const tf* t = get_tf(side, i);
        int total = 0;
        for (int d = 0; d < TF_DIV_N; ++d) {
            // The lists of an unused fleet are still walked, so their ships get an owner and the
            // last pass does not report them again.
            if (!t->use && t->div[d] != -1) c.fault("task force %d not in use holds list %d", i, d);
            total += c.walk("task force", i, d, t->div[d], i < TF_TRANS_0 ? SB_TF : SB_TR, i, d, chain++);
        }
        // A walk cut short returns just the ships it passed, so a broken chain can bring a count
        // fault as well.
        if (opt.counts && t->use && t->sh_num != total)
            c.fault("task force %d counts %d ships, its lists hold %d", i, t->sh_num, total);
    }
    for (int i = 0; i < SF_N; ++i) {
        const sf* f = get_sf(side, i);
        if (!f->use && f->head != -1) c.fault("submarine fleet %d not in use holds a list", i);
        const int len = c.walk("submarine fleet", i, 0, f->head, SB_SF, i, 0, chain++);
        if (opt.counts && f->use && f->sh_num != len)
            c.fault("submarine fleet %d counts %d ships, its list holds %d", i, f->sh_num, len);
    }
    if (gm) {
        for (int b = 0; b < BS_N; ++b) {
            // A base's lists hold ship numbers of the side that owns it.
            const base* r = get_bs(b);
            if (r->get_side() != side) continue;
            for (int l = 0; l < BS_SHLIST_N; ++l) c.walk("base", b, l, r->shlist[l], SB_BS, b, l, chain++, l);
        }
    }
    for (int s = 0; s < SHIP_N; ++s) {
        const j_list* j = get_j_list(side, s);
        // Ships behind a break in a chain were not reached by its walk, so they can show up here
        // too.
        if (c.owner[s] == -1 && (j->prev != -1 || j->next != -1))
            c.fault("ship %d is in no chain but links %d and %d", s, j->prev, j->next);
    }
    return c.out;
}
