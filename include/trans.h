// Transport record: one-off land transports, computer transports, regular routes and transports under way.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int TRANS_N = 177;       // one-off orders (and computer orders)
constexpr int ROUTE_DATA_N = 5;    // regular-route slots per base

#pragma pack(push, 1)
struct __attribute__((packed)) trans {
    uint8_t state;
    uint8_t use;          // in use
    uint8_t src_bs;       // source base, 255 none
    uint8_t dst_bs;       // destination base, 255 none
    uint8_t cur_bs;       // current base, 255 none
    uint8_t combat;       // combat troops (goods kind 10), 0-255
    uint8_t constr;       // construction troops (kind 11), 0-255
    uint8_t maint;        // maintenance troops (kind 12), 0-255
    int32_t goods[10];    // goods kinds 0-9, 0-999999 each
    int32_t crew0[4];     // crew group 0 (fighter) grades 0-3, 0-9999 each
    int32_t crew1[4];     // crew group 1 (bomber) grades 0-3, 0-9999 each
};
#pragma pack(pop)

static_assert(sizeof(trans) == 80);
static_assert(offsetof(trans, combat) == 5);
static_assert(offsetof(trans, goods) == 8);
static_assert(offsetof(trans, crew0) == 48);
static_assert(offsetof(trans, crew1) == 64);
