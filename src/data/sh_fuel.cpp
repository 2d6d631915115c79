/*
 * Works out ranges from class figures and the heavy oil aboard. sh_fuel_of gathers the figures,
 * hoil_range turns oil into kilometres, sh_set_range stores the result, and fl_calc_range runs all
 * three over a fleet and keeps the smallest. The range fields are signed 16-bit but hold unsigned
 * values, so read them through sh_range.
 */
#include "data/sh_fuel.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/accessors.h"
#include "data/shiplist.h"
#include "sf.h"
#include "tf.h"
#include "unitclas.h"

sh_fuel sh_fuel_of(int side, const ship* sh)
{
    sh_fuel f;
    if (!sh || sh->is_free()) return f;
    if (sh->kind() == SK_SUB) {
        const submclas* c = get_submclas(side, sh->clas_no());
        if (!c) return f;
        uint16_t range;
        std::memcpy(&f.hoil_cap, c->b6, sizeof f.hoil_cap);   // i32 at 6
        std::memcpy(&range, c->b12, sizeof range);            // u16 at 12
        f.ok = true;
        f.gas_cap = c->gas_cap;
        f.use = c->hoil_use;
        f.speed = c->speed;
        f.full_range = range;
        return f;
    }
    const shipclas* c = get_shipclas(side, sh->clas_no());
    if (!c) return f;
    f.ok = true;
    f.hoil_cap = c->hoil_cap;
    f.gas_cap = c->gas_cap;
    f.use = c->hoil_use;
    f.speed = c->speed;
    f.full_range = c->full_range;
    f.type = c->type();
    return f;
}

void sh_set_range(ship* sh, long long range)
{
    range = std::clamp<long long>(range, 0, RANGE_MAX);
    // The bit pattern is kept: 40000 is stored as -25536 and sh_range reads 40000 again.
    sh->range = static_cast<int16_t>(static_cast<uint16_t>(range));
}

unsigned hoil_range(const sh_fuel& f, long long hoil)
{
    if (f.use == 0) return std::min<unsigned>(f.full_range, RANGE_MAX);
    if (hoil < 0) hoil = 0;
    // The first division drops oil short of a full hour: 1000 oil at use 30 and 18 knots gives 33
    // x 18 x 1852 / 1000 = 1100 km.
    const long long r = hoil / f.use * f.speed * 1852 / 1000;
    return static_cast<unsigned>(std::clamp<long long>(r, 0, RANGE_MAX));
}

int fl_calc_range(int no, int kind, int side)
{
    std::vector<int> ships;
    if (kind == 0) {
        const tf* t = get_tf(side, no);
        if (!t) return 0;
        ships = chain_ships(side, t->div, TF_DIV_N);
    } else {
        const sf* f = get_sf(side, no);
        if (!f) return 0;
        ships = chain_ships(side, &f->head, 1);
    }
    unsigned best = 0;
    bool any = false;
    for (int n : ships) {
        ship* sh = get_ship(side, n);
        const sh_fuel f = sh_fuel_of(side, sh);
        // A ship without a known class is skipped, so it does not pull the fleet's range down to
        // 0.
        if (!f.ok) continue;
        sh_set_range(sh, hoil_range(f, sh->hoil));
        if (!any || sh_range(sh) < best) best = sh_range(sh);
        any = true;
    }
    const int16_t r = static_cast<int16_t>(static_cast<uint16_t>(best));
    if (kind == 0) get_tf(side, no)->range = r;
    else get_sf(side, no)->range = r;
    return static_cast<int>(best);
}
