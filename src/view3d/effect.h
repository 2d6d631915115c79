// Effect kinds and their shared instances: one sprite object and one frame curve per kind,
// placed again for every piece of every effect of that kind.
#pragma once

#include <cstdint>

#include "engine/emath.h"

class CAni;
class d3obj;
struct effect_inst;

constexpr int EFFECT_KINDS = 31;
// Kinds run from 0 to 30, so 31, the count itself, can close a list without standing for a kind.
constexpr int EFFECT_LIST_END = 31;

using effect_cb = int (*)(effect_inst* inst, float time, d3obj* host, const Vector4* extra);

struct effect_kind {
    const char* pattern;
    int32_t frames;
    int32_t grid_x, grid_y;
    int32_t before, after;
    int32_t billboard;
    effect_cb callback;
    float size;
    float colour[4];
    int32_t blend;
    int32_t chain;
    uint32_t flags;
};

// Scale, colour and frame set on the sprite stay there after a draw, so they carry over to the
// next piece unless a callback puts them back.
struct effect_inst {
    d3obj* sprite = nullptr;
    // May be null; the callbacks then read the curve as 0.
    CAni* curve = nullptr;
    effect_cb callback = nullptr;
    // Kind whose curve or drawing the callbacks also use. 0 means no chain, so kind 0 cannot be
    // chained to.
    int chain = 0;
    effect_inst() = default;
    virtual ~effect_inst();
    effect_inst(const effect_inst&) = delete;
    effect_inst& operator=(const effect_inst&) = delete;
};

extern const effect_kind effect_kinds[EFFECT_KINDS];
// Filled by effect_init with values from -1 to 0.998; read by the bubble callbacks.
extern float effect_jitter[3][100];

void effect_init();
void effect_uninit();
void effect_load(int kind);
void effect_prepare(float start, float scale, int kind);
int effect_draw(float time, d3obj* host, int kind, const Vector4& extra);
void effect_draw_end();
effect_inst* effect_get(int kind);
int effect_call(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
// Loads each kind of the list up to EFFECT_LIST_END; null does nothing.
void effect_preload(const int* list);
void effect_free_all();

// A callback may move or rescale the host for a nested draw and puts it back before it returns, so
// the host must be writable and must not be read elsewhere meanwhile.
int effect_cb_sprite(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
int effect_cb_gun(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
int effect_cb_cross(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
int effect_cb_raised(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
int effect_cb_wake(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
int effect_cb_star13(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
int effect_cb_star9(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
int effect_cb_trio(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
int effect_cb_trio_tall(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
int effect_cb_rising20(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
int effect_cb_rising10(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
// Draws 10 groups of 10 bubbles, which takes all 100 columns of effect_jitter.
int effect_cb_bubbles100(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
int effect_cb_bubbles25(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
int effect_cb_trail10(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
// Returns 0 without drawing while d3obj::pause(-1) is nonzero.
int effect_cb_trail5(effect_inst* inst, float time, d3obj* host, const Vector4* extra);
