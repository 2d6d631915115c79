// Land phases of the sample scenario in which both sides give landing orders from their bases
// and task forces and fleet runs against random enemy bases: after every land phase no order is
// left, base stocks stay in range, the base counters follow the owners, the ship lists agree and
// every troop committed is landed, kept by its source or booked lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/rnd.h"
#include "data/shiplist_check.h"
#include "map/warstat.h"
#include "tests/turn/sample_sea.h"
#include "turn/attack_orders.h"
#include "turn/op_query.h"

namespace {

constexpr int k_phases = 40;

struct counters {
    int friend_bs, friend_k2, enemy_k1;
};
counters recount() { return {gm->count_bs(1, -1, -1), gm->count_bs(1, BK_APPEAR, -1), gm->count_bs(2, BK_KEY, -1)}; }
counters kept() { return {gm->h.friend_bs, gm->h.friend_k2_bs, gm->h.enemy_k1_bs}; }

// What an order's source held when the order was given.
struct given {
    int side, no;
    int stock;     // the source's combat troops (base) or troops aboard (task force)
    int army;
    int target_army;
};
std::vector<given> g_given;
std::string g_fault;
int g_landings = 0, g_taken = 0;

int source_troops(const cu& c, int side)
{
    if (c.ovf()) return get_tf_cargo(c.atk_bs(), 10, side);
    return gm->bs[c.atk_bs()].combat;
}

// The loss block an army's losses go to: 0 the player's, 1 the enemy's, -1 none.
int block(int army) { return isfriend(army) ? 0 : isenemy(army) ? 1 : -1; }

// Combat units booked lost so far, by block; between two battles nothing books any.
int g_booked[2];
void mark_booked()
{
    for (int w = 0; w < 2; ++w) g_booked[w] = loss_get_combat_unit(w, 1);
}

// After every battle: a landing's troops are landed, kept or booked.
void after_battle()
{
    int booked[2];
    for (int w = 0; w < 2; ++w) booked[w] = loss_get_combat_unit(w, 1) - g_booked[w];
    mark_booked();
    const fought& f = battles_fought().back();
    const btl_party& l = f.side0.kind == UK_CU ? f.side0 : f.side1;
    if (f.kind != BTL_MM || l.kind != UK_CU) return;
    ++g_landings;
    const cu& c = cu_data[l.side][l.no];
    for (const given& g : g_given) {
        if (g.side != l.side || g.no != l.no) continue;
        const std::string tag = "order " + std::to_string(g.side) + ":" + std::to_string(g.no) + " ";
        const base& t = gm->bs[c.tgt_bs()];
        const bool taken = isfriend(t.army, g.army);
        const int charged = g.stock - source_troops(c, g.side);
        g_taken += taken;
        if (taken && charged != c.troops0) g_fault += tag + "took the base but was charged " + std::to_string(charged) + "\n";
        if (taken && t.combat != c.troops) g_fault += tag + "landed " + std::to_string(t.combat) + " of " + std::to_string(c.troops) + "\n";
        if (!taken && charged != c.troops0 - c.troops)
            g_fault += tag + "charged " + std::to_string(charged) + " for " + std::to_string(c.troops0 - c.troops) + " lost\n";
        if (c.troops > c.troops0 || c.troops0 > g.stock) g_fault += tag + "committed more than its source held\n";
        const int a = block(g.army), d = block(g.target_army);
        if (a >= 0 && d >= 0 && a != d && booked[a] != c.troops0 - c.troops)
            g_fault += tag + "booked " + std::to_string(booked[a]) + " of " + std::to_string(c.troops0 - c.troops) + " lost\n";
    }
}

void give_orders()
{
    g_given.clear();
    std::vector<bool> busy(BS_N, false);   // a base is a source or a target once a phase
    for (int side = 0; side < 2; ++side) {
        std::vector<int> own, enemy;
        for (int b = 0; b < gm->bd_n; ++b) {
            const base& r = gm->bs[b];
            if (!r.is_valid() || !r.in_scn(gm->h.scn_mode)) continue;
            if (r.get_side() == side && r.combat > 0) own.push_back(b);
            else if (r.get_side() != side) enemy.push_back(b);
        }
        if (enemy.empty()) continue;
        int no = 0;
        for (int k = 0; k < 8 && no < CU_N && !own.empty(); ++k) {
            const int s = own[rnd(static_cast<int>(own.size()))];
            const int t = enemy[rnd(static_cast<int>(enemy.size()))];
            if (busy[s] || busy[t] || !gm->bs[t].isenemy(gm->bs[s].army)) continue;
            busy[s] = busy[t] = true;
            cu& c = cu_data[side][no];
            c = cu{};
            c.set_use(true);
            c.set_atk_bs(s);
            c.set_tgt_bs(t);
            c.troops = static_cast<uint8_t>(1 + rnd(gm->bs[s].combat + 20));
            c.ammo = rnd(3000);
            c.food = rnd(3000);
            g_given.push_back({side, no, gm->bs[s].combat, gm->bs[s].army, gm->bs[t].army});
            ++no;
        }
        // task forces: a landing from the troops aboard, or a run
        for (int f = 0; f < TF_TRANS_0 && no < CU_N; ++f) {
            const tf& tr = tf_data[side][f];
            if (!tr.use || rnd(3) != 0) continue;
            const int t = enemy[rnd(static_cast<int>(enemy.size()))];
            if (busy[t] || !gm->bs[t].isenemy(aytf(side, f))) continue;
            busy[t] = true;
            cu& c = cu_data[side][no];
            c = cu{};
            c.set_use(true);
            c.set_ovf(true);
            c.set_atk_bs(f);
            c.set_tgt_bs(t);
            if (rnd(2)) {
                c.set_cbf(true);
            } else {
                for (int n : sample_sea::chain_ships(side, tr.div, TF_DIV_N)) {
                    ship& sh = ship_data[side][n];
                    if (sh.kind() != SK_MC) continue;
                    sh.set_cargo0_kind(10);
                    sh.cargo0 = 10 + rnd(60);
                    break;
                }
                c.troops = static_cast<uint8_t>(1 + rnd(80));
                g_given.push_back({side, no, get_tf_cargo(f, 10, side), aytf(side, f), gm->bs[t].army});
            }
            ++no;
        }
    }
}

std::string phase_faults(const counters& k0, const counters& r0)
{
    std::string out;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < CU_N; ++i)
            if (cu_data[s][i].use()) out += "order " + std::to_string(s) + ":" + std::to_string(i) + " left\n";
    for (int b = 0; b < BS_N; ++b)
        for (int k = 0; k < 10; ++k)
            if (gm->bs[b].goods[k] < 0 || gm->bs[b].goods[k] > 999999)
                out += "base " + std::to_string(b) + " goods " + std::to_string(k) + " out of range\n";
    const counters k1 = kept(), r1 = recount();
    if (k1.friend_bs - k0.friend_bs != r1.friend_bs - r0.friend_bs) out += "friendly bases drift\n";
    if (k1.friend_k2 - k0.friend_k2 != r1.friend_k2 - r0.friend_k2) out += "friendly kind-2 bases drift\n";
    if (k1.enemy_k1 - k0.enemy_k1 != r1.enemy_k1 - r0.enemy_k1) out += "enemy kind-1 bases drift\n";
    out += ship_lists_check(0) + ship_lists_check(1);
    return out;
}

TEST(LandSoak, EveryOrderSettlesAndTheBooksAgree)
{
    int landings = 0, taken = 0;
    for (int seed : {2, 7, 19}) {
        SCOPED_TRACE(seed);
        ASSERT_TRUE(sample_sea::new_game(1, seed % 2));
        gm->h.option[sample_sea::k_supply_option] = seed % 3 == 0 ? 1 : 0;
        seed_random(seed);
        g_fault.clear();
        g_landings = g_taken = 0;
        battle_record_reset(after_battle);
        std::string fault;
        for (int p = 0; p < k_phases && fault.empty() && g_fault.empty(); ++p) {
            const counters k0 = kept(), r0 = recount();
            give_orders();
            mark_booked();
            cu_exec_all(0, 0);
            fault = phase_faults(k0, r0);
        }
        EXPECT_EQ(fault, "");
        EXPECT_EQ(g_fault, "");
        EXPECT_GT(g_landings, 10);
        landings += g_landings;
        taken += g_taken;
        battle_exec_done = nullptr;
        sample_sea::end_game();
    }
    EXPECT_GT(taken, 0);
    std::printf("land soak: %d landings, %d bases taken\n", landings, taken);
}

}  // namespace
