// Attack order.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int CU_N = 12;   // per side

#pragma pack(push, 1)
struct __attribute__((packed)) cu {
    // Word 0: bit 0 `use`, bit 1 `ovf`, bit 2 `cbf` (either: the source is a task force, else a base),
    // bit 3 finished, bits 4-12 `atk_bs` (source base or task force, 255 none).
    uint16_t w0;
    uint16_t w1;          // bits 0-8 target base (255 none)
    uint8_t troops;       // combat troops still with the order
    int32_t ammo;         // ammunition still with it
    int32_t food;
    uint8_t troops0;      // combat troops at the start of the order
    int32_t ammo0;        // ammunition at the start

    bool use() const { return w0 & 1; }
    bool ovf() const { return w0 & 2; }
    bool cbf() const { return w0 & 4; }
    bool done() const { return w0 & 8; }
    int atk_bs() const { return (w0 >> 4) & 0x1FF; }
    int tgt_bs() const { return w1 & 0x1FF; }
    void set_use(bool v) { w0 = uint16_t(v ? (w0 | 1u) : (w0 & ~1u)); }
    void set_ovf(bool v) { w0 = uint16_t(v ? (w0 | 2u) : (w0 & ~2u)); }
    void set_cbf(bool v) { w0 = uint16_t(v ? (w0 | 4u) : (w0 & ~4u)); }
    void set_done(bool v) { w0 = uint16_t(v ? (w0 | 8u) : (w0 & ~8u)); }
    void set_atk_bs(int b) { w0 = uint16_t((w0 & ~(0x1FFu << 4)) | ((unsigned(b) & 0x1FF) << 4)); }
    void set_tgt_bs(int b) { w1 = uint16_t((w1 & ~0x1FFu) | (unsigned(b) & 0x1FF)); }
};
#pragma pack(pop)

static_assert(sizeof(cu) == 18);
static_assert(offsetof(cu, w1) == 2);
static_assert(offsetof(cu, troops) == 4);
static_assert(offsetof(cu, ammo) == 5);
static_assert(offsetof(cu, food) == 9);
static_assert(offsetof(cu, troops0) == 13);
static_assert(offsetof(cu, ammo0) == 14);
