/*
 * Measures and fills the heavy oil and gasoline of both kinds of fleet from a base's stocks, and
 * works out how far a ship can steam. The exported pairs pass on to shared routines for oil and
 * gas, with a flag for the kind of fleet, and fleet_ships turns either kind into a list of ships.
 * A ship's range is recomputed as soon as its oil is filled, and the fleet's after its ships.
 */
#include "turn/fl_supply.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "data/accessors.h"
#include "data/d_alloc.h"
#include "ui/msgbox.h"
#include "ui/na_msg.h"
#include "data/shiplist.h"
#include "gmdata.h"

namespace {

constexpr int k_goods_hoil = 8;
constexpr int k_goods_gas = 9;
constexpr int k_hoil_unit = 1000;   // a base keeps heavy oil in thousands of the ships' unit

// An unknown fleet gives an empty list, so its needs come to 0.
std::vector<int> fleet_ships(int no, bool sub, int side)
{
    if (sub) {
        const sf* f = get_sf(side, no);
        return f ? chain_ships(side, &f->head, 1) : std::vector<int>{};
    }
    const tf* t = get_tf(side, no);
    return t ? chain_ships(side, t->div, TF_DIV_N) : std::vector<int>{};
}

int need_hoil(int no, bool sub, int side)
{
    if (!gm_supply_rule()) return 0;
    int sum = 0;
    for (int n : fleet_ships(no, sub, side)) {
        const ship* sh = get_ship(side, n);
        const sh_fuel f = sh_fuel_of(side, sh);
        // Rounded up for each ship, as supply_hoil charges it: two ships that lack 500 each need 2
        // units, not 1.
        if (sh->hoil < f.hoil_cap) sum += (f.hoil_cap - sh->hoil + k_hoil_unit - 1) / k_hoil_unit;
    }
    return sum;
}

int need_gas(int no, bool sub, int side)
{
    if (!gm_supply_rule()) return 0;
    int sum = 0;
    for (int n : fleet_ships(no, sub, side)) {
        const ship* sh = get_ship(side, n);
        const sh_fuel f = sh_fuel_of(side, sh);
        if (sh->gas < f.gas_cap) sum += f.gas_cap - sh->gas;
    }
    return sum;
}

int supply_hoil(int no, bool sub, int side, int bs_no)
{
    // With no base or the supply rule off, nothing is taken and the result stays 1; the fleet's
    // range is still recomputed.
    int result = 1;
    base* b = get_bs(bs_no);
    if (gm_supply_rule() && b) {
        for (int n : fleet_ships(no, sub, side)) {
            ship* sh = get_ship(side, n);
            const sh_fuel f = sh_fuel_of(side, sh);
            if (sh->hoil >= f.hoil_cap) continue;
            const int need = (f.hoil_cap - sh->hoil + k_hoil_unit - 1) / k_hoil_unit;
            // A ship is filled completely or not at all, and a later one with a smaller need may
            // still be served.
            if (b->goods[k_goods_hoil] < need) {
                result = 0;
                continue;
            }
            sh->hoil = f.hoil_cap;
            b->goods[k_goods_hoil] -= need;
            sh_calc_range(side, n);
        }
        if (!result) na_msg(39, "根拠地の重油が足りません。");
    }
    if (sub) sf_calc_range(no, side);
    else tf_calc_range(no, side);
    return result;
}

int supply_gas(int no, bool sub, int side, int bs_no)
{
    if (!gm_supply_rule()) return 1;
    base* b = get_bs(bs_no);
    if (!b) return 0;
    int result = 1;
    for (int n : fleet_ships(no, sub, side)) {
        ship* sh = get_ship(side, n);
        const sh_fuel f = sh_fuel_of(side, sh);
        if (sh->gas >= f.gas_cap) continue;
        const int need = f.gas_cap - sh->gas;
        if (b->goods[k_goods_gas] < need) {
            result = 0;
            continue;
        }
        sh->gas = static_cast<int16_t>(f.gas_cap);
        b->goods[k_goods_gas] -= need;
    }
    if (!result) msg_ok("根拠地のガソリンが足りません。");
    return result;
}

}  // namespace

int tf_need_hoil(int tf, int side) { return need_hoil(tf, false, side); }
int sf_need_hoil(int sf, int side) { return need_hoil(sf, true, side); }
int tf_need_gas(int tf, int side) { return need_gas(tf, false, side); }
int sf_need_gas(int sf, int side) { return need_gas(sf, true, side); }
int tf_supply_hoil(int tf, int side, int bs) { return supply_hoil(tf, false, side, bs); }
int sf_supply_hoil(int sf, int side, int bs) { return supply_hoil(sf, true, side, bs); }
int tf_supply_gas(int tf, int side, int bs) { return supply_gas(tf, false, side, bs); }
int sf_supply_gas(int sf, int side, int bs) { return supply_gas(sf, true, side, bs); }

void sh_calc_range(int side, int n)
{
    ship* sh = get_ship(side, n);
    const sh_fuel f = sh_fuel_of(side, sh);
    // Without usable fuel data the old range stays.
    if (!f.ok) return;
    const long long fuel = gm_supply_rule() ? sh->hoil : f.hoil_cap;
    // A ship that uses no oil gets its full range, which also avoids dividing by zero.
    if (f.use == 0) {
        sh_set_range(sh, f.full_range);
        return;
    }
    // Hours of steaming, kept within 16 bits without wrapping.
    const long long hours = std::clamp<long long>(fuel / f.use, 0, 65535);
    // With 10000 oil, a use of 50 and a speed of 15, hours is 200 and the range 5556.
    sh_set_range(sh, hours * f.speed * 1852 / 1000);
}
