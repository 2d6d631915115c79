// Two hundred seeded turn ends of the sample scenario: land transports, renewal and the new-turn
// steps with the weather on and transports ordered every turn; stocks, pools and counters stay
// within their bounds.
#include <gtest/gtest.h>

#include <string>

#include "data/rnd.h"
#include "data/scn_event.h"
#include "tests/turn/sample_sea.h"
#include "turn/ground_trans.h"
#include "turn/new_turn.h"
#include "turn/turn_renewal.h"

namespace {

std::string bounds_faults()
{
    std::string out;
    auto fault = [&](const std::string& what, int b, long v) {
        out += what + " of base " + std::to_string(b) + ": " + std::to_string(v) + "\n";
    };
    for (int b = 0; b < BS_N; ++b) {
        const base& r = gm->bs[b];
        for (int k = 0; k < 10; ++k)
            if (r.goods[k] < 0 || r.goods[k] > 999999) fault("goods " + std::to_string(k), b, r.goods[k]);
        for (int g = 0; g < 4; ++g) {
            if (r.fcrew[g] < 0 || r.fcrew[g] > 9999) fault("fighter crews", b, r.fcrew[g]);
            if (r.bcrew[g] < 0 || r.bcrew[g] > 9999) fault("bomber crews", b, r.bcrew[g]);
        }
        if (r.airfield > r.flat && r.constr) fault("airfield", b, r.airfield);
        if (officer.bs[b].num < 0 || officer.bs[b].num > std::max(0, officer.bs[b].max)) fault("officers", b, officer.bs[b].num);
    }
    for (int s = 0; s < 2; ++s)
        for (int t = 0; t < TEC_N; ++t)
            if (gm->tec.level[s][t] < 0 || gm->tec.level[s][t] > 999) fault("technology", t, gm->tec.level[s][t]);
    for (int c = 0; c < WEAT_MAP_N; ++c) {
        const int w = (gm->weat_map[c] >> 3) & 0xFF;
        if (w > 9) fault("weather of cell", c, w);
    }
    if (officer.pool < 0 || officer.pool > OFFICER_POOL_MAX) fault("officer pool", -1, officer.pool);
    for (int i = 0; i < EVENT_N; ++i) {
        const event_rec* r = event_rec_at(0, i);
        if (r && r->scn != EVENT_END && r->max && gTurnEvent.cnt[i] > r->max) fault("turn event count", i, gTurnEvent.cnt[i]);
        const uint16_t o = gOccupyEvent.cnt[i];
        if (o > 3 && o != OCCUPY_CANCELLED) fault("request state", i, o);
    }
    return out;
}

// Two bases along the first road from a base, or the first when the road ends there.
int two_on(int b)
{
    const int one = gm->bs[b].neigh[0];
    if (one >= BS_N) return one;
    const int two = gm->bs[one].neigh[0];
    return two < BS_N && two != b && gm->bs[two].is_valid() ? two : one;
}

// Orders of the player and of the computer, two bases on where the roads allow.
void order_transports()
{
    int n = 0;
    for (int b = 0; b < BS_N && n < 20; ++b) {
        const base& r = gm->bs[b];
        const int to = r.neigh[0] < BS_N ? two_on(b) : BS_N;
        if (!r.is_valid() || to >= BS_N || !gm->bs[to].is_valid()) continue;
        trans t;
        ClsGroundTransProgram::SetData(&t);
        t.state = 1;
        t.src_bs = uint8_t(b);
        t.dst_bs = uint8_t(to);
        t.goods[rnd(10)] = rnd(200000);
        t.combat = uint8_t(rnd(40));
        t.crew0[rnd(4)] = rnd(3000);
        if (r.army == 0) gm->trans_ord[n] = t;
        else gm->trans_af[n] = t;
        ++n;
    }
}

}  // namespace

TEST(TurnEndSoak, TwoHundredTurnsKeepStocksPoolsAndCountersInBounds)
{
    ASSERT_TRUE(sample_sea::new_game(1, 0));
    event_set_dir(nullptr);
    scn_events_clear();
    seed_random(7);
    gm->h.option[9] = 1;   // weather
    gm->h.option[5] = 1;   // supply rule
    gm->h.option[7] = 1;   // crew rule
    for (int b = 0; b < BS_N; ++b) officer.bs[b] = {0, 0, 3};
    // A regular route from every Japanese base that has a neighbour of its own.
    for (int b = 0; b < BS_N; ++b) {
        const base& r = gm->bs[b];
        if (!r.is_valid() || r.army != 0 || r.neigh[0] >= BS_N) continue;
        trans t;
        ClsGroundTransProgram::SetData(&t);
        t.state = t.use = 1;
        t.src_bs = uint8_t(b);
        t.dst_bs = r.neigh[0];
        t.goods[4] = 5000;
        gm->route_data[b][0] = t;
    }
    int weather_changes = 0, started = 0;
    std::string fault;
    for (int turn = 0; turn < 200 && fault.empty(); ++turn) {
        order_transports();
        const int16_t before = gm->weat_map[20];
        transe_main();
        started += gGroundTransList.Count();
        ASSERT_EQ(turn_renewal(), 0) << "turn " << gm->h.turn;
        new_turn_proc();
        weather_changes += gm->weat_map[20] != before;
        fault = bounds_faults();
        if (!fault.empty()) fault = "turn " + std::to_string(gm->h.turn) + "\n" + fault;
    }
    EXPECT_EQ(fault, "");
    EXPECT_GT(weather_changes, 10);
    EXPECT_GT(started, 0);
    EXPECT_GT(least_popups().size(), 0u);
    ground_trans_list_clear();
    sample_sea::end_game();
}
