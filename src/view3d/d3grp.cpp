/*
 * Runs one unit group of a battle, from building its units to animating them. The constructor
 * takes the command record and the unit data, set_command then picks a command and loads its
 * scene, and update reads that scene on each call to place the unit objects and start their
 * firing, damage and effects. Without a loaded scene update does nothing, so set_command has to
 * come first. The view flag decides in the constructor whether objects exist at all, so it must be
 * set before a group is built.
 */
#include "view3d/d3grp.h"

#include <cmath>
#include <cstring>

#include "battle/btl.h"
#include "data/rnd.h"
#include "engine/ccam.h"
#include "engine/datapath.h"
#include "engine/emath.h"
#include "engine/main_wnd.h"
#include "gmdata.h"
#include "lwobject/lws_scene.h"
#include "ui/spr.h"
#include "view3d/arms_view.h"
#include "view3d/cmn.h"
#include "view3d/d3btl.h"
#include "view3d/d3ground.h"
#include "view3d/d3obj.h"

namespace {

uint8_t g_view_active = 0;

void identity(float m[16])
{
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix stored as a flat array.
    for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

// A matrix of zeros marks a unit without a 3D object; average relies on this to leave such units
// out.
bool all_zero(const float m[16])
{
    for (int i = 0; i < 16; ++i)
        if (m[i] != 0.0f) return false;
    return true;
}

Matrix to_matrix(const float m[16])
{
    Matrix r;
    // The copy takes sizeof r bytes from a 16-float array, so Matrix must hold exactly 16 floats
    // and nothing else.
    std::memcpy(static_cast<void*>(&r), m, sizeof r);
    return r;
}

// Units a scene animates by unit kind; further units repeat its items in rows.
int items_of(int kind)
{
    // The result is used as a divisor and must stay above zero, hence the default of 1.
    switch (kind) {
    case BU_FLEET: return 5;
    case BU_FORM: return 4;
    case BU_LAND: return 17;
    case BU_SUB: return 5;
    default: return 1;
    }
}

// Offsets by row, where row 0 leaves the item's own place. With 5 items, unit 7 uses item 7 % 5 =
// 2 and row 7 / 5 = 1, so it stands at 50, 30, -80 from item 2.
constexpr float kRow[9][3] = {{0, 0, 0},     {50, 30, -80},  {-50, 30, -60},  {50, 60, -110}, {-50, 60, -90},
                              {50, 100, -50}, {-50, 100, -50}, {50, -100, -50}, {-50, -100, -50}};

// The bearing in degrees from a point toward another, as the firing motions read it.
float bearing(const Matrix& from, float tx, float ty, float tz)
{
    Vector3 rot;
    vec_to_rot(&rot, Vector3{tx - from._41, ty - from._42, tz - from._43});
    // Shifts the angle by half a turn before the conversion: a rot.x of 0 gives 180 degrees, and
    // minus half pi gives 90.
    return (rot.x + 3.14159265f) * 180.0f / 3.14159265f;
}

// Where a point is seen in the battle band; a depth outside 0..1 is behind the camera or too far.
Vector3 band_point(const Vector3& p)
{
    CCam* cam = d3obj::get_camera();
    // Without a camera the depth of -1 makes update hide the label.
    if (!cam) return {0, 0, -1};
    Matrix v, pr, vp;
    cam->GetViewMatrix(&v);
    cam->GetProjMatrix(&pr);
    v.Multiply(&vp, pr);
    Vector3 c;
    p.TransformCoord(&c, vp);
    const RECT b = d3btl_band();
    // Maps -1..1 onto the band, with y turned over because screen rows grow downward. In a band
    // from 0 to 800, an x of 0.5 lands at 1.5 * 800 * 0.5 = 600.
    return {float(b.left) + (1.0f + c.x) * float(b.right - b.left) * 0.5f,
            float(b.top) + (1.0f - c.y) * float(b.bottom - b.top) * 0.5f, c.z};
}

}  // namespace

uint8_t d3btl_view_active() { return g_view_active; }
void d3btl_set_view_active(uint8_t v) { g_view_active = v; }

d3grp::d3grp(int side, int slot, int own, int opp, int8_t* lane, int8_t* alt, const btl_line* line)
    : side_(side), slot_(slot), own_(own), opp_(opp)
{
    // Without a line the type, the values and the models stay 0, so no unit object is loaded
    // later.
    if (line) {
        type_ = line->desc[1];
        val1_ = line->desc[0];
        val3_ = line->desc[2];
    }
    rec_ = cmn_parse_line(own, opp, slot, side, line, lane, alt);
    count_ = rec_ ? rec_->units : 0;
    // The count is limited before it sizes the vectors and indexes the line's arrays; a negative
    // one would turn into a huge size.
    if (count_ < 0) count_ = 0;
    if (count_ > BTL_LINE_MAX) count_ = BTL_LINE_MAX;
    ids_.assign(count_, 0);
    models_.assign(count_, 0);
    hits_.assign(count_, -1);
    // A state of -1 means the unit has not been marked; update then plays no damage motion for it.
    states_.assign(count_, -1);
    names_.assign(count_, std::string());
    for (int i = 0; i < count_ && line; ++i) {
        models_[i] = line->model[i];
        ids_[i] = line->id[i];
        names_[i] = line->name[i];
    }
    if (own == BU_LAND) scale_ = 10.0f;
    mats_.assign(size_t(count_) * 16, 0.0f);
    for (int i = 0; i < count_; ++i) identity(&mats_[size_t(i) * 16]);
    objs_.assign(count_, nullptr);
    labels_.assign(count_, nullptr);
    // Models and effects come only with the 3D view.
    if (g_view_active != 1) return;
    // The developer display names every unit over its model.
    if (gm && gm->h.dev_panel)
        for (int i = 0; i < count_; ++i) {
            labels_[i] = spr::spr_text(50, names_[i].c_str(), 3, 0, 0, 1000, 1000, 0);
            if (!labels_[i]) continue;
            labels_[i]->set_flags(labels_[i]->flags | SPR_F_NOHIT | SPR_F_NOHOVER);
            labels_[i]->alpha_off();   // shown once its unit stands somewhere
        }
    // Indexed by the number of the unit kind, so the order here must follow that numbering. A kind
    // outside 1 to 4 gives type 0 and loads nothing.
    static const int kType[5] = {0, WEAPON_SHIP, WEAPON_AIRCRAFT, WEAPON_LAND, WEAPON_SUB};
    const int type = own >= 1 && own <= 4 ? kType[own] : 0;
    const uint32_t flags = own == BU_FORM || (own == BU_SUB && opp == BU_SUB) ? 0x10u : 0x40010u;
    for (int i = 0; i < count_ && type; ++i)
        if (models_[i] > 0) objs_[i] = arms_load(type, models_[i], own == BU_LAND ? 10.0f : 1.0f, flags);
}

// Frees what the group owns. The target group and the ground scene are only pointed to and are
// left alone.
d3grp::~d3grp()
{
    for (d3obj*& o : objs_) delete o, o = nullptr;
    for (spr*& l : labels_) spr_delete(&l);
    for (d3obj*& e : fx_) delete e, e = nullptr;
    release_scene();
    delete rec_;
}

void d3grp::release_scene()
{
    if (scene_) scene_->Release();
    scene_ = nullptr;
}

// Releases the old scene first, so each early return leaves the group without one and update idle.
void d3grp::load_scene(int command)
{
    release_scene();
    if (g_view_active != 1 || !rec_ || command < 0 || command >= rec_->count) return;
    // The precision reads at most eight characters of the scene field, which therefore needs no
    // terminator. A field of "abc" with number 3 gives scene/abc03.scn.
    DataPath path("scene/%.8s%02d.scn", rec_->scene, rec_->cmd[command].scene);
    C3D* dev = get_main_device();
    if (!dev || !path.get()) return;
    scene_ = LoadScnModel(dev, path.get(), 0);
    if (scene_) scene_->SetPlay(0, 0);
}

// Takes ownership of the record passed in and deletes the one it replaces, unless both are the
// same. The unit count and the vectors per unit keep the size the constructor gave them.
cmn_rec* d3grp::refresh_command(int8_t* lane, int8_t* alt, int formation, cmn_rec* rec)
{
    if (!rec) {
        const int units = rec_ ? rec_->units : count_;
        rec = cmn_parse(own_, opp_, slot_, side_, units, type_, lane, alt, formation);
    }
    if (rec != rec_) {
        delete rec_;
        rec_ = rec;
    }
    // The first command's scene replaces a loaded one.
    if (scene_) load_scene(0);
    return rec_;
}

void d3grp::set_command(int command, d3grp* target, d3ground* ground)
{
    ground_ = ground;
    if (!rec_) return;
    // Clearing both marks lets the units fire and show damage again under the new command. Hit
    // values and states are kept, and so is the mark that effects were spawned.
    fired_ = 0;
    shown_ = 0;
    cur_ = command;
    target_ = target;
    release_scene();
    if (command >= 0) load_scene(command);
    if (!target && !ground)
        for (d3obj* o : objs_)
            if (o) o->set_motion(nullptr, 0, 0.0f, 0);
}

// Only stores the values; update turns the state into a motion once its clock passes 40. If an id
// occurs twice, the first unit with it is marked.
int d3grp::mark_unit(int id, int hit, int state)
{
    if (!rec_) return 0;
    for (int i = 0; i < count_; ++i)
        if (ids_[i] == id) {
            hits_[i] = hit;
            states_[i] = state;
            return i;
        }
    return count_;
}

bool d3grp::has_destroyed() const
{
    // State 4 is the one for which update plays the record's break motion instead of "damage".
    for (int s : states_)
        if (s == 4) return true;
    return false;
}

// The pointer leads into the group's own vector, so the objects stay the group's to delete. Single
// entries are null for units without a model.
d3obj* const* d3grp::units(int* count) const
{
    if (count) *count = rec_ ? count_ : 0;
    return rec_ && count_ > 0 ? objs_.data() : nullptr;
}

namespace {

// The mean translation of the non-zero matrices and the rotation of the last of them.
float* average(float out[16], const std::vector<float>& mats, int n)
{
    std::memset(out, 0, 16 * sizeof(float));
    float t[3] = {0, 0, 0};
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const float* m = &mats[size_t(i) * 16];
        // Empty entries must not count in the divisor: x values of 10 and 30 beside one zero
        // matrix average to 20, not 13.3. If all are zero, the result stays zero.
        if (all_zero(m)) continue;
        std::memcpy(out, m, 16 * sizeof(float));
        for (int c = 0; c < 3; ++c) t[c] += m[12 + c];
        ++k;
    }
    if (k)
        for (int c = 0; c < 3; ++c) out[12 + c] = t[c] / float(k);
    return out;
}

}  // namespace

float* d3grp::world_matrix(float out[16], int unit) const
{
    if (g_view_active != 1) {
        identity(out);
        return out;
    }
    if (unit < 0) {
        // Starts at zero so that units without an object are skipped by average.
        std::vector<float> w(size_t(count_) * 16, 0.0f);
        for (int i = 0; i < count_; ++i)
            if (objs_[i]) std::memcpy(&w[size_t(i) * 16], &objs_[i]->world, 16 * sizeof(float));
        return average(out, w, count_);
    }
    // A unit index past the end, or a unit without an object, answers a zero matrix rather than an
    // identity.
    std::memset(out, 0, 16 * sizeof(float));
    if (unit < count_ && objs_[unit]) std::memcpy(out, &objs_[unit]->world, 16 * sizeof(float));
    return out;
}

// Reads the same scene item as update but applies neither row offset nor group matrix, so units
// that share an item get the same result.
float* d3grp::scene_matrix(float out[16], int unit, float time) const
{
    if (g_view_active != 1) {
        identity(out);
        return out;
    }
    std::memset(out, 0, 16 * sizeof(float));
    if (!scene_ || unit >= count_) return out;
    const int per = items_of(own_);
    std::vector<float> w(size_t(count_) * 16, 0.0f);
    for (int i = 0; i < count_; ++i) {
        if (unit >= 0 && i != unit) continue;
        Matrix m;
        scene_->GetItemMatrix(&m, time, i % per, nullptr);
        // Only the translation is scaled, not the rotation part. For a land unit with scale 10, an
        // item at x 5 moves to 50.
        m._41 *= scale_, m._42 *= scale_, m._43 *= scale_;
        std::memcpy(&w[size_t(i) * 16], &m, 16 * sizeof(float));
    }
    if (unit >= 0) {
        std::memcpy(out, &w[size_t(unit) * 16], 16 * sizeof(float));
        return out;
    }
    return average(out, w, count_);
}

void d3grp::update(float t, float dt, const float group[16])
{
    if (g_view_active != 1 || !scene_ || !rec_ || count_ == 0) return;
    btl& b = btl_get_side(side_);
    float p = 0;
    if (own_ == BU_FLEET || own_ == BU_SUB) p = b.line_attack(slot_, nullptr, 1.0f);
    else if (own_ == BU_FORM) p = b.af_attack(slot_, opp_, 1.0f);
    const int fire = cur_ >= 0 && cur_ < rec_->count ? rec_->cmd[cur_].fire : 0;
    const bool mm = btl_w.kind == BTL_MM;
    // Land units keep p at 0, so they shoot only in a BTL_MM battle, where any fire value other
    // than 0 is enough.
    const bool shooting = (fire == 1 && p > 0) || (mm && fire != 0);
    const bool dropping = !mm && fire == 2 && p > 0;
    const Matrix M = to_matrix(group);
    const int per = items_of(own_);
    float target_pos[3] = {0, 0, 0};
    if (target_) {
        float avg[16];
        target_->world_matrix(avg, -1);
        target_pos[0] = avg[12], target_pos[1] = avg[13], target_pos[2] = avg[14];
    }
    bool fired = false, damage_started = false;
    for (int i = 0; i < count_; ++i) {
        const int r = count_ > 0 ? rnd(count_) : 0;
        Matrix item;
        // The pose is taken at t + dt, while the time windows below test t alone.
        scene_->GetItemMatrix(&item, t + dt, i % per, nullptr);
        item._41 *= scale_, item._42 *= scale_, item._43 *= scale_;
        d3obj* o = objs_[i];
        if (!o) continue;
        // Units beyond the ninth row share the last row's offset.
        const float* row = kRow[std::min(i / per, 8)];
        Matrix off, a, w;
        Matrix::Translation(&off, row[0], row[1], row[2]);
        // The order matters: the row offset comes before the item's matrix, so it turns with the
        // item, and the group's matrix comes last. The offset itself is not multiplied by the
        // scale.
        off.Multiply(&a, item);
        a.Multiply(&w, M);
        o->set_matrix(w);
        std::memcpy(&mats_[size_t(i) * 16], &w, 16 * sizeof(float));
        if (spr* l = labels_[i]) {
            const Vector3 at = band_point(Vector3{w._41, w._42, w._43});
            l->set_rect(at.x, at.y, 1000, 1000);
            l->set_alpha(at.z >= 0.0f && at.z <= 1.0f ? 255 : 0);   // not behind the camera
        }
        // Open only between 30 and 40, both ends excluded, and only until a tick has started a
        // firing motion.
        if (t <= 40.0f && t > 30.0f && t < 40.0f && !fired_) {
            const char* motion = nullptr;
            int dir = 0;
            if (shooting && target_) {
                if (o->get_model_class() != 1) motion = "bomb";
                else if (target_->own_kind() == BU_SUB) motion = "bomb2";
                else {
                    const float deg = bearing(w, target_pos[0], target_pos[1], target_pos[2]);
                    // The bearing picks the side: 5 gives "bomb", 90 gives "lbomb" and 200 gives
                    // "rbomb".
                    motion = deg < 10.0f ? "bomb" : deg < 150.0f ? "lbomb" : "rbomb";
                }
            } else if (shooting) {
                const int k = btl_w.kind;
                if (k == BTL_BA || k == BTL_AB || k == BTL_SB || k == BTL_BS) {
                    // Without a ground scene no motion is chosen, and the group does not count as
                    // having fired.
                    if (ground_) {
                        Matrix g;
                        ground_->get_target_matrix(&g, false);
                        const float deg = bearing(w, g._41, g._42, g._43);
                        // Here only a bearing of exactly 0 plays "bomb"; 90 gives "lbomb" and 270
                        // gives "rbomb".
                        motion = (deg > 0 && deg < 180) || deg < -180 ? "lbomb"
                                 : (deg >= -180 && deg < 0) || deg >= 180 ? "rbomb"
                                                                         : "bomb";
                    }
                } else {
                    motion = own_ == BU_LAND ? "bomb" : "shot";
                }
            } else if (dropping && !target_) {
                motion = own_ == BU_FORM ? (type_ == 3 || type_ == 4 ? "bomb3" : "bomb2") : "shot";
                dir = -1;
            } else if (dropping && own_ == BU_FORM && (btl_w.kind == BTL_AS || btl_w.kind == BTL_SA)) {
                // Reached only with a target, since the branch before takes each drop without one.
                // It stands ahead of the submarine test, so a formation in these two battle kinds
                // does not play "bomb4".
                motion = type_ == 3 || type_ == 4 ? "bomb3" : type_ == 12 ? "bomb" : "bomb2";
                dir = 1;
            } else if (dropping && target_ && target_->own_kind() == BU_SUB) {
                motion = "bomb4";
                dir = -1;
            }
            if (motion) {
                o->set_motion(motion, 0, RandUnit() * 0.1f, dir);
                fired = true;
            }
        }
        // One bit per unit keeps a damage motion from restarting each tick; unit 3 uses the value
        // 8. The mask holds the shift below 32, so units 32 apart share a bit.
        if (t > 40.0f && !(shown_ & (1u << (i & 31)))) {
            const int st = states_[i];
            if (st >= 0 && st <= 3) {
                o->set_motion("damage", 0, float(r) * 0.25f, 0);
                shown_ |= 1u << (i & 31);
                damage_started = true;
            } else if (st == 4) {
                // The zeroed ninth byte ends the name even when the record's field is full. The
                // field must not be longer than eight bytes.
                char brk[9] = {};
                std::memcpy(brk, rec_->brk, sizeof rec_->brk);
                o->set_motion(brk, 0, float(r) * 0.25f, 0);
                shown_ |= 1u << (i & 31);
                damage_started = true;
            } else {
                // Sets no bit, so an unmarked unit is reset on each tick after 40 and can still
                // start a damage motion if it is marked later.
                d3obj::reset_pose(o);
            }
        }
    }
    // Set after the loop, not inside it, so that all units can start firing in the same tick.
    if (fired) fired_ = 1;
    // With a target the attack itself brings the effects; without one they wait for a tick in
    // which a damage motion starts. Repeated calls do nothing after the first that spawns.
    if (t > 40.0f && ((target_ && (shooting || dropping)) || (!target_ && damage_started))) spawn_effects(-1);
}

void d3grp::spawn_effects(int count)
{
    if (fx_spawned_ || g_view_active != 1 || !rec_ || count_ == 0) return;
    // Set before the loop, so effects skipped below are not tried again.
    fx_spawned_ = true;
    if (count < 0 || count > 15) count = 15;
    for (int i = 0; i < count; ++i) {
        // Deals the effects out in turn: 15 over 4 units give the first three units 4 each and the
        // last one 3.
        d3obj* u = objs_[size_t(i % count_)];
        if (fx_[i] || !u) continue;
        const float o[3] = {RandUnit() - 0.5f, RandUnit() - 0.5f, RandUnit() - 0.5f};
        // Each effect starts about 0.1 after the one before: number 10 with a random part of 0.5
        // gets 1.05.
        const float delay = (RandUnit() + float(i)) * 0.1f;
        float scale, kind, value, sound, spread, lift = 0;
        int blend;
        if (own_ == BU_FLEET) {
            const bool large = type_ == 3 || type_ == 4;
            scale = 40.0f, kind = 3.0f, value = large ? 3.0f : 1.5f, sound = 41.0f, spread = large ? 750.0f : 500.0f;
            blend = 1;
        } else if (own_ == BU_FORM) {
            scale = 3.0f, kind = 2.0f, value = 1.5f, sound = 40.0f, spread = 15.0f, lift = 40.0f;
            blend = 2;
        } else if (own_ == BU_SUB) {
            // Keeps only offsets that put the effect at least 5 lower in y than the unit, so a
            // submarine group usually shows fewer than the count asked for.
            if (o[1] * 100.0f > -5.0f) continue;
            scale = 25.0f, kind = 5.0f, value = 1.5f, sound = 42.0f, spread = 100.0f;
            blend = 2;
        } else {
            continue;
        }
        d3obj* e = new d3obj(8, D3OBJ_EFF, nullptr, scale, 0, nullptr, nullptr, nullptr, 0, kind, value, delay, sound, 0,
                             1, 1, 1, 1, 1, 0, 0);
        e->set_blend_mode(blend);
        Matrix m;
        // Uses the unit's place at this moment; the effect does not follow the unit afterwards. An
        // offset of 0.5 with a spread of 750 moves it by 375.
        Matrix::Translation(&m, u->world._41 + o[0] * spread, u->world._42 + o[1] * spread + lift,
                            u->world._43 + o[2] * spread);
        e->set_matrix(m);
        fx_[i] = e;
    }
}
