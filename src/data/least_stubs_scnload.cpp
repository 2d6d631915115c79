#include "data/least_stubs_scnload.h"

#include "data/accessors.h"
#include "data/shiplist.h"

uint16_t bs_sight_w[BS_SIGHT_W_N];
uint16_t tf_sight_w[2];
uint16_t sf_sight_w[2];
uint32_t af_sight_w[2][2];
uint16_t sight_spare[2];

int diplo_prev_chance = 0;
int diplo_prev_flags = 0;

void diplo_renewal_reset(int flags)
{
    diplo_prev_chance = 0;
    diplo_prev_flags = flags;
}

// No list of land transports exists yet, so there is nothing to empty.
void ground_trans_list_clear() {}

namespace {

// Range that a ship's heavy oil gives at its class speed, limited to 65500; the ship's own range
// when its class burns nothing.
void ship_range_from_oil(int side, int n)
{
    ship* sh = get_ship(side, n);
    if (!sh) return;
    long long use = 0, speed = 0;
    if (sh->kind() == SK_SUB) {
        const submclas* c = get_submclas(side, sh->clas_no());
        if (c) use = c->hoil_use, speed = c->speed;
    } else {
        const shipclas* c = get_shipclas(side, sh->clas_no());
        if (c) use = c->hoil_use, speed = c->speed;
    }
    if (use <= 0) return;
    long long r = (sh->hoil / use) * speed * 1852 / 1000;
    if (r > 65500) r = 65500;
    if (r < 0) r = 0;
    sh->range = static_cast<int16_t>(static_cast<uint16_t>(r));
}

void chain_range_from_oil(int side, int head)
{
    for (int s = head, k = 0; s != -1 && k < SHIP_N; ++k) {
        const j_list* j = get_j_list(side, s);
        if (!j) break;
        ship_range_from_oil(side, s);
        s = j->next;
    }
}

int chain_entries(int side, int head, std::vector<bs_ship_ent>* out, int kind_list = -1)
{
    int n = 0;
    for (int s = head, k = 0; s != -1 && k < SHIP_N; ++k) {
        const ship* sh = get_ship(side, s);
        const j_list* j = get_j_list(side, s);
        if (!sh || !j) break;
        if (kind_list < 0 || bs_list_of_kind(sh->kind()) == kind_list) {
            ++n;
            if (out) out->push_back({static_cast<int16_t>(s), static_cast<int16_t>(sh->state())});
        }
        s = j->next;
    }
    return n;
}

}  // namespace

int fl_calc_range(int no, int kind, int side)
{
    if (kind == 0) {
        tf* t = get_tf(side, no);
        if (!t) return 0;
        for (int16_t h : t->div) chain_range_from_oil(side, h);
        tf_calc_range(no, side);
        return static_cast<uint16_t>(t->range);
    }
    sf* f = get_sf(side, no);
    if (!f) return 0;
    chain_range_from_oil(side, f->head);
    sf_calc_range(no, side);
    return static_cast<uint16_t>(f->range);
}

int bs_ship_list(int side, int bs_no, int list, std::vector<bs_ship_ent>* out)
{
    const base* b = get_bs(bs_no);
    if (!b || list < 0 || list >= BS_SHLIST_N || side < 0 || side > 1) return 0;
    int n = chain_entries(side, b->shlist[list], out);
    if (side != 0) return n;
    if (list == BL_SUB) {
        for (int i = 0; i < SF_N; ++i) {
            const sf* f = get_sf(side, i);
            if (f->use && f->port == bs_no) n += chain_entries(side, f->head, out);
        }
        return n;
    }
    for (int i = 0; i < TF_N; ++i) {
        const tf* t = get_tf(side, i);
        if (!t->use || t->port != bs_no) continue;
        for (int16_t h : t->div) n += chain_entries(side, h, out, list);
    }
    return n;
}
