// War-loss counters.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// One block of 38 counters.
struct __attribute__((packed)) loss_blk {
    int32_t ship[14];     // ships by class type
    int32_t ac[13];       // aircraft by kind
    int32_t fcrew[4];     // fighter crews by grade
    int32_t bcrew[4];     // bomber crews by grade
    int32_t combat;       // combat units
    int32_t maint;        // maintenance units
    int32_t constr;       // construction units
};

struct __attribute__((packed)) loss {
    loss_blk player_month;   // player side, this month
    loss_blk player_total;   // player side, in total
    loss_blk enemy_month;    // enemy side, this month
    loss_blk enemy_total;    // enemy side, in total
};
#pragma pack(pop)

static_assert(sizeof(loss_blk) == 38 * 4);
static_assert(offsetof(loss_blk, combat) == 35 * 4);
static_assert(sizeof(loss) == 608);
