// The effect-kind table, the instance table and the drawing entry points of the effects.
#include "view3d/effect.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/c3d.h"
#include "engine/cani.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"
#include "view3d/d3obj.h"

namespace {
constexpr uint32_t kFogOff = D3F_FOG_OFF;
constexpr uint32_t kFlash = D3F_NO_CULL | D3F_FOG_OFF;
constexpr uint32_t kFlat = D3F_NO_CULL | D3F_FULL_BRIGHT;
}  // namespace

// clang-format off
const effect_kind effect_kinds[EFFECT_KINDS] = {
    {nullptr, 0, 0, 0, 0, 0, 0, nullptr, 0, {1, 1, 1, 1}, 2, 0, 0},
    {"ef%02d.bmp", 16, 16, 1, 0, 0, 1, effect_cb_sprite, 25, {1, 1, 1, 1}, 2, 0, kFogOff},
    {"efa%03d.bmp", 16, 16, 1, 0, 0, 1, effect_cb_sprite, 1, {1, 0.7f, 0.5f, 1}, 2, 0, kFogOff},
    {"efs%03d.bmp", 16, 16, 1, 0, 0, 3, effect_cb_raised, 1, {1, 1, 1, 1}, 2, 21, kFogOff},
    {"efshoot%03d.bmp", 16, 16, 1, 0, 0, 1, effect_cb_trio, 1, {1, 1, 1, 1}, 2, 20, kFogOff},
    {"efw%03d.bmp", 16, 16, 1, 0, 0, 1, effect_cb_sprite, 1, {1, 1, 1, 1}, 2, 0, kFogOff},
    {"gun%03d.bmp", 2, 2, 8, 0, 2, 0, effect_cb_gun, 1, {1, 1, 1, 0.5f}, 2, 30, kFlash},
    {"strack%02d.bmp", 6, 6, 6, 2, 2, 0, effect_cb_wake, 1, {1, 1, 1, 1}, 2, 20, kFogOff},
    {"track%02d.bmp", 6, 6, 6, 2, 2, 0, effect_cb_wake, 1, {1, 1, 1, 0.4f}, 2, 20, kFogOff},
    {"smoke.tga", 1, 1, 1, 2, 2, 1, effect_cb_trail10, 1, {0.4f, 0.3f, 0.25f, 0.75f}, 1, 20, D3F_FOG_ON},
    {"efa%03d.bmp", 16, 16, 1, 0, 0, 1, effect_cb_star9, 30, {1, 0.7f, 0.5f, 1}, 2, 2, kFogOff},
    {"efshoot%03d.bmp", 16, 16, 1, 0, 0, 1, effect_cb_trio, 10, {1, 1, 1, 1}, 2, 20, kFogOff},
    {"smoke.tga", 1, 1, 0, 1, 2, 1, effect_cb_rising10, 75, {0.45f, 0.45f, 0.45f, 1}, 1, 20, 0},
    {"efw%03d.bmp", 16, 16, 1, 0, 0, 1, effect_cb_star9, 15, {1, 1, 1, 1}, 2, 5, kFogOff},
    {"bbl.tga", 1, 1, 1, 0, 2, 1, effect_cb_bubbles100, 1, {1, 1, 1, 1}, 1, 20, kFogOff},
    {"gun%03d.bmp", 2, 2, 16, 0, 2, 0, effect_cb_gun, 15, {1, 1, 1, 1}, 2, 0, kFlash},
    {"cloud0.tga", 1, 1, 1, 1, 1, 1, effect_cb_sprite, 1, {1, 1, 1, 1}, 1, 0, 0},
    {"cloud1.tga", 1, 1, 1, 1, 1, 1, effect_cb_sprite, 1, {1, 1, 1, 1}, 1, 0, 0},
    {"snow.tga", 1, 1, 1, 1, 1, 1, effect_cb_sprite, 0.005f, {1, 1, 1, 1}, 1, 0, kFlat},
    {"bbl.tga", 1, 1, 1, 1, 1, 1, effect_cb_sprite, 0.005f, {1, 1, 1, 1}, 1, 0, kFlat},
    {nullptr, 0, 24, 1, 0, 2, 0, nullptr, 1, {1, 1, 1, 1}, 2, 0, 0},
    {"efsu%03d.bmp", 16, 16, 1, 0, 0, 0, effect_cb_sprite, 1, {1, 1, 1, 1}, 2, 0, kFogOff},
    {"bbl.tga", 1, 1, 1, 0, 2, 1, effect_cb_bubbles25, 0.5f, {1, 1, 1, 1}, 1, 20, kFogOff},
    {"smoke.tga", 1, 1, 0, 1, 2, 1, effect_cb_rising20, 20, {0.45f, 0.45f, 0.45f, 0.5f}, 1, 20, 0},
    {"efa%03d.bmp", 16, 16, 1, 0, 0, 1, effect_cb_star13, 10, {1, 0.7f, 0.5f, 1}, 2, 2, kFogOff},
    {"smoke.tga", 1, 1, 0, 1, 1, 1, effect_cb_trio, 25, {0.45f, 0.45f, 0.45f, 1}, 1, 20, 0},
    {"gun%03d.bmp", 2, 2, 16, 0, 2, 0, effect_cb_gun, 3, {1, 1, 1, 0.5f}, 2, 30, kFlash},
    {"smoke.tga", 1, 1, 0, 1, 1, 1, effect_cb_trio_tall, 30, {0.45f, 0.45f, 0.45f, 1}, 1, 20, 0},
    {"smoke.tga", 1, 1, 1, 2, 2, 1, effect_cb_trail5, 1, {0.4f, 0.3f, 0.25f, 0.75f}, 1, 20, D3F_FOG_ON},
    {"efa%03d.bmp", 16, 16, 1, 0, 2, 1, effect_cb_star13, 10, {1, 0.7f, 0.5f, 0.5f}, 2, 2, kFogOff},
    {"guns%03d.bmp", 1, 2, 16, 0, 2, 0, effect_cb_cross, 1, {1, 1, 1, 1}, 2, 0, kFlash},
};
// clang-format on

float effect_jitter[3][100];

namespace {
// One pointer per kind, null until that kind is loaded. The table and its instances are owned
// here, from effect_init to effect_uninit.
effect_inst** g_slots = nullptr;
bool g_depth_saved = false;
uint32_t g_depth_write = 1;

// Kinds outside the table are refused with one line (the callers pass 1 to 30).
bool valid(int kind)
{
    // Kind 0, the empty first row, passes this test; effect_draw turns it away separately.
    if (kind >= 0 && kind < EFFECT_KINDS) return true;
    LogPrintf("!effect_load %d!\n", kind);
    return false;
}

// Spreads one key per grid cell plus a closing one evenly over time 0 to 1. A 4 by 2 grid gives 9
// keys 0.125 apart, with the stepped values 1 2 3 4 1 2 3 4 1 for a row with a pattern. Without a
// pattern the values climb linearly from 1 to 9. An empty grid leaves a single key of value 1.
CAni* make_curve(const effect_kind& row)
{
    const int n = row.grid_x * row.grid_y;
    const int count = n > 0 ? n + 1 : 1;
    std::vector<AniKey> keys(static_cast<size_t>(count));
    float t = 0.0f;
    const float step = n > 0 ? 1.0f / float(n) : 0.0f;
    for (int k = 0; k < count; ++k) {
        AniKey& key = keys[static_cast<size_t>(k)];
        key = AniKey{};
        key.time = t;
        t += step;
        if (row.pattern) {
            key.value = float(row.grid_x > 0 ? k % row.grid_x + 1 : 1);
            key.shape = ANI_STEP;
        } else {
            key.value = float(k + 1);
            key.shape = ANI_LINEAR;
        }
    }
    return CreateAnimation(get_main_device(), keys.data(), count, row.before, row.after);
}
}  // namespace

// The sprite is owned outright and deleted, while the curve is given back through Release.
effect_inst::~effect_inst()
{
    delete sprite;
    sprite = nullptr;
    if (curve) curve->Release();
    curve = nullptr;
}

void effect_init()
{
    if (!g_slots) g_slots = new effect_inst*[EFFECT_KINDS]();
    // Each value r from RandUnit is stored as (r - 0.5) * 2, so 0.25 becomes -0.5. Calling
    // effect_init again keeps the table of instances but draws new jitter.
    for (auto& table : effect_jitter)
        for (float& v : table) v = (RandUnit() - 0.5f) * 2.0f;
}

// Does nothing before effect_init, for a bad kind or for one already loaded, so repeated calls
// cost little. A row without a pattern gets a curve but neither sprite nor callback, and drawing
// it returns 0.
void effect_load(int kind)
{
    if (!g_slots || !valid(kind) || g_slots[kind]) return;
    const effect_kind& row = effect_kinds[kind];
    auto* inst = new effect_inst;
    g_slots[kind] = inst;  // stored at once: a chain cannot load it twice
    inst->curve = make_curve(row);
    if (row.pattern) {
        std::vector<std::string> names;
        std::vector<const char*> list;
        char name[64];
        for (int i = 0; i < row.frames; ++i) {
            // Frames count from 0, so "gun%03d.bmp" gives effects/gun000.bmp, then gun001.bmp. A
            // pattern without a number field gives the same name for every frame.
            std::snprintf(name, sizeof name, row.pattern, i);
            names.push_back(std::string("effects/") + name);
        }
        // The pointers are collected only once names is complete, because a growing vector moves
        // its strings and would leave earlier c_str() results dangling.
        for (const std::string& s : names) list.push_back(s.c_str());
        inst->sprite = new d3obj(0, D3OBJ_PRM_PLANE, nullptr, row.size, 3, nullptr, nullptr, list.data(), 0, 0,
                                 float(row.billboard), float(row.frames), 0, 0, 1, row.colour[0], row.colour[1],
                                 row.colour[2], row.colour[3], row.flags, 0);
        inst->sprite->set_blend_mode(row.blend);
        inst->callback = row.callback;
    }
    if (row.chain) {
        effect_load(row.chain);
        inst->chain = row.chain;
    }
}

// Gives the kind and each kind chained to it the same start and time scale, so that they run
// together, loading those not loaded yet. Chain 0 ends the walk, so kind 0 itself does nothing.
void effect_prepare(float start, float scale, int kind)
{
    if (!g_slots || !valid(kind)) return;
    // A chain is followed at most once round the table.
    for (int k = kind, steps = 0; k > 0 && steps < EFFECT_KINDS; k = effect_kinds[k].chain, ++steps) {
        effect_load(k);
        effect_inst* inst = g_slots[k];
        if (inst && inst->curve) {
            inst->curve->SetStartTime(start);
            inst->curve->SetTimeScale(scale);
        }
    }
}

// Returns -1 when the kind is 0, invalid or not loaded, since drawing never loads; otherwise the
// callback's result, or 0 without a callback. Depth writing stays off afterwards until
// effect_draw_end.
int effect_draw(float time, d3obj* host, int kind, const Vector4& extra)
{
    if (!valid(kind) || kind == 0 || !g_slots || !g_slots[kind]) return -1;
    effect_inst* inst = g_slots[kind];
    if (C3D* dev = get_main_device()) {
        // Only the first draw of a batch saves the state. A later one would read back the 0 set
        // below and lose the value to restore.
        if (!g_depth_saved) {
            g_depth_write = dev->GetRenderState(D3DRS_ZWRITEENABLE);
            g_depth_saved = true;
        }
        dev->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    }
    return inst->callback ? inst->callback(inst, time, host, &extra) : 0;
}

// Must follow a run of effect_draw calls, or whatever is drawn next writes no depth. Without a
// preceding draw it does nothing.
void effect_draw_end()
{
    if (!g_depth_saved) return;
    g_depth_saved = false;
    if (C3D* dev = get_main_device()) dev->SetRenderState(D3DRS_ZWRITEENABLE, g_depth_write);
}

effect_inst* effect_get(int kind)
{
    if (!valid(kind) || !g_slots) return nullptr;
    return g_slots[kind];
}

// Runs the callback alone: unlike effect_draw it leaves the depth-write state as it is, and a null
// instance gives 0.
int effect_call(effect_inst* inst, float time, d3obj* host, const Vector4* extra)
{
    return inst && inst->callback ? inst->callback(inst, time, host, extra) : 0;
}

// The list must end with EFFECT_LIST_END, as nothing else stops the loop.
void effect_preload(const int* list)
{
    if (!list) return;
    for (; *list != EFFECT_LIST_END; ++list) effect_load(*list);
}

// The table itself stays, with its entries set to null, so kinds can be loaded again without
// another effect_init.
void effect_free_all()
{
    if (!g_slots) return;
    for (int k = 0; k < EFFECT_KINDS; ++k) {
        delete g_slots[k];
        g_slots[k] = nullptr;
    }
}

void effect_uninit()
{
    // Instances go first, because delete[] on the table frees only the pointers. effect_init is
    // needed before any further loading.
    effect_free_all();
    delete[] g_slots;
    g_slots = nullptr;
}

// The sprite is shared by all draws of its kind, so its own scale is read first and put back at
// the end. With a sprite scale of 25 and a host scale of 2 it is drawn at 50 and returns to 25;
// otherwise the factors would pile up from draw to draw. Without a host nothing is drawn and the
// result is 0.
int effect_cb_sprite(effect_inst* inst, float time, d3obj* host, const Vector4*)
{
    d3obj* s = inst->sprite;
    if (!s) return 0;
    const float s0 = s->get_scale();
    int32_t side = 0;
    if (host) {
        s->set_scale(host->get_scale() * s0);
        s->set_matrix(host->world);
        const float v = inst->curve ? inst->curve->Evaluate(time, &side, nullptr) : 1.0f;
        // Curve values count frames from 1 and textures from 0: a value of 1 selects texture 0,
        // and 16 selects 15.
        s->set_tex_no(static_cast<int>(v) - 1);
        d3obj::draw(s, host->flags);
    }
    s->set_scale(s0);
    return side;
}
