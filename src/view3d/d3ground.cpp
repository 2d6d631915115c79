/*
 * Builds and animates the ground scene of a battle: either the terrain and trees of a land combat,
 * or a raided base with its buildings and moored ships. The constructor finds the base and, for a
 * land combat, builds the whole scene; the raid modes wait for set_view, which chooses the models
 * and the area the camera looks over. update then brings a distant scene into place and starts the
 * damage once, using the states that hit_structure has stored on the ships. The main model, the
 * three arrays and the effects are owned here and deleted by clear.
 */
#include "view3d/d3ground.h"

#include <cmath>
#include <cstdio>

#include "base.h"
#include "battle/btl.h"
#include "data/accessors.h"
#include "data/rnd.h"
#include "engine/config.h"
#include "engine/dlog.h"
#include "gmdata.h"
#include "ship.h"
#include "unitclas.h"
#include "view3d/arms_dat.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"

namespace {

constexpr float kPi = 3.14159265f;

Matrix translation(float x, float y, float z)
{
    Matrix m;
    Matrix::Translation(&m, x, y, z);
    return m;
}

Matrix rot_y(float a)
{
    Matrix m;
    Matrix::RotationY(&m, a);
    return m;
}

// The left factor acts first on a point, so mul(rotation, translation) turns an object in place
// and then moves it.
Matrix mul(const Matrix& a, const Matrix& b)
{
    Matrix m;
    a.Multiply(&m, b);
    return m;
}

Matrix identity()
{
    Matrix m;
    m.SetIdentity();
    return m;
}

// Climate class of the weather-grid cell at a map point (0 without a game).
int climate_at(int x, int y)
{
    if (!gm) return 0;
    // Cells are 2000 units wide and stored row by row, 16 to a row: the point (5000, 3000) is cell
    // (2, 1), index 18. The mask leaves 0 to 7, and a point beyond the grid counts as 0.
    const int cx = x / 2000, cy = y / 2000;
    if (cx < 0 || cx >= 16 || cy < 0 || cy >= 6) return 0;
    return gm->weat_map[cy * 16 + cx] & 7;
}

// The caller owns the new object and still has to give it a matrix.
d3obj* model_object(int layer, const char* path, float scale, int shader, uint32_t flags)
{
    auto* o = new d3obj(layer, D3OBJ_OMO, path, scale, 0, nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, shader, 1, 1, 1,
                        1, flags, 0);
    o->set_blend_mode(1);
    return o;
}

// Local placement: turned about Y by minus the heading, then moved to the scaled position.
Matrix local_of(const placement_rec& p, float scale)
{
    // Only the position is scaled here, as the mesh gets its scale when it is loaded: at scale 10
    // a position of 12 becomes 120, and a heading of 90 turns by -pi/2.
    return mul(rot_y(-p.heading * kPi / 180.0f), translation(p.pos[0] * scale, p.pos[1] * scale, p.pos[2] * scale));
}

const int kSeaplaneJp[] = {38, 135, 57, 85, 78, 129, 141, 82, 128, 16, 28, 140, 81};
const int kSeaplaneAl[] = {195, 196, 152, 151, 150, 153, 162, 157, 161, 154, 156, 155, 41, 31,
                           160, 158, 108, 159, 18,  143, 117, 15,  66,  121, 37,  44,  149, 43};

template <size_t N>
bool listed(const int (&list)[N], int no)
{
    for (int v : list)
        if (v == no) return true;
    return false;
}

const Vector3 kTrees[7] = {{-2010, 0, 1916}, {5050, 0, -284}, {-2500, 0, -2234}, {821, 0, -3040},
                           {850, 0, -3034},  {931, 0, -3034}, {957, 0, -3044}};

// These three views show the same airfield model, so set_view can change among them without
// rebuilding.
bool airfield_view(int v) { return v == 0 || v == 2 || v == 3; }

}  // namespace

d3ground::d3ground(int mode_, int side_index_) : mode(mode_), side_index(side_index_)
{
    btl& b = btl_get_side(side_index);
    side = b.side;
    if (mode == GROUND_AIR_RAID || mode == GROUND_FLEET_RAID) {
        // In both raid modes the side's unit is a base, which is what makes this cast valid.
        bs = static_cast<base*>(b.unit);
        base_no = b.unit_no;
        return;
    }
    // The land combat's base: the target of side 0's order, else the source of side 1's.
    int no = -1;
    // The base number is the low nine bits of w1, or bits 4 to 12 of w0: a w0 of 0x1230 gives
    // 0x123, that is 291.
    if (const cu* c = btl_get_side(0).get_cu()) no = c->w1 & 0x1FF;
    else if (const cu* c1 = btl_get_side(1).get_cu()) no = (c1->w0 >> 4) & 0x1FF;
    base_no = no;
    bs = no >= 0 ? get_bs(no) : nullptr;
    int c = bs ? climate_at(bs->x, bs->y) : 0;
    // 8 lies outside the 0 to 7 that climate_at can return, so it marks these bases without
    // clashing. It selects its own model and, failing every test below, loads no trees.
    if (bs && (bs->kind == BK_KEY || bs->kind == BK_APPEAR)) c = 8;
    shader_ = g_config[CFG_SHADOW] == 1 ? 6 : 1;
    // Any weather other than 0 overrides the shadow setting.
    if (btl_weather() != 0) shader_ = 1;
    const char* model = c == 8 ? "structures/gare.omo" : c == 0 ? "structures/sforest.omo" : "structures/forest.omo";
    main = model_object(6, model, 10.0f, shader_, 0x10080000u);
    main->set_matrix(identity());
    if (c == 0) load_placements(3, identity(), 10.0f, 0);
    else if (c <= 2) load_placements(1, identity(), 10.0f, 0);
    else if (c <= 7) load_placements(2, identity(), 10.0f, 0);
}

d3ground::~d3ground() { clear(); }

void d3ground::clear()
{
    delete main;
    main = nullptr;
    for (auto& a : arrays) {
        // Emptied arrays and null pointers tell set_view to load again; left as they were, they
        // would be taken for live objects.
        for (d3obj* o : a) delete o;
        a.clear();
    }
    for (d3obj*& e : effects) {
        delete e;
        e = nullptr;
    }
}

void d3ground::load_placements(int file, const Matrix& m, float scale, int group)
{
    if (file >= 1 && file <= 3) {
        std::vector<placement_group> groups;
        // On failure the arrays keep what they held.
        if (!placement_trees(file, &groups)) return;
        // Each tree group fills one array, so groups after the third are ignored.
        for (size_t g = 0; g < groups.size() && g < 3; ++g) {
            std::vector<d3obj*>& a = arrays[g];
            // The old trees go before assign overwrites their pointers, which are the only ones
            // kept here.
            for (d3obj* o : a) delete o;
            a.assign(groups[g].recs.size(), nullptr);
            char path[40];
            std::snprintf(path, sizeof path, "structures/tree%02d.omo", groups[g].head.id);
            for (size_t i = 0; i < a.size(); ++i) {
                a[i] = model_object(8, path, scale, 1, 0x10480010u);
                a[i]->set_matrix(mul(local_of(groups[g].recs[i], scale), m));
            }
        }
        return;
    }
    if (file != 0) {
        LogPrintf("!d3ground::load_placements: file %d refused\n", file);
        return;
    }
    placement_group g;
    if (!placement_berths(group, &g)) return;
    std::vector<d3obj*>& a = arrays[0];
    // Objects past the new berth count are deleted before resize drops them. The rest are kept and
    // used again below, so a repeated load moves them instead of creating new ones.
    if (a.size() > g.recs.size()) {
        for (size_t i = g.recs.size(); i < a.size(); ++i) delete a[i];
    }
    a.resize(g.recs.size(), nullptr);
    // Up to six model numbers per class type from the base's ship lists, in list order.
    int models[BERTH_KINDS][6] = {};
    int counts[BERTH_KINDS] = {};
    if (bs) {
        for (int l = 0; l < 3; ++l) {
            int s = bs->shlist[l];
            // The ships form a list linked by next and ended by a negative number; the guard stops
            // the walk after SHIP_N steps even if the links form a ring.
            for (int guard = 0; s >= 0 && guard < SHIP_N; ++guard) {
                const ship* sh = get_ship(side, s);
                const j_list* j = get_j_list(side, s);
                if (!sh || !j) break;
                const shipclas* c = get_shipclas(side, sh->clas_no());
                const scdd* d = get_scdd(side, sh->clas_no());
                if (c && d) {
                    // The class type is in bits 4 to 7: flags of 0x35 give type 3. Once six models
                    // of a type are stored, later ships of it add nothing.
                    const int k = (c->flags >> 4) & 0xF;
                    if (k < BERTH_KINDS && counts[k] < 6) models[k][counts[k]++] = d->model;
                }
                s = j->next;
            }
        }
        // The fourth list is not walked: only its first ship counts, with its model taken from
        // get_sbcdd and stored as type 13.
        const int s = bs->shlist[3];
        if (const ship* sh = s >= 0 ? get_ship(side, s) : nullptr)
            if (const scdd* d = get_sbcdd(side, sh->clas_no()); d && counts[13] < 6) models[13][counts[13]++] = d->model;
    }
    const std::vector<int> numbers = berth_models(g.recs, models, counts);
    Vector3 sum{0, 0, 0};
    for (size_t i = 0; i < g.recs.size(); ++i) {
        const placement_rec& p = g.recs[i];
        // Berths without a ship are summed too, so the mean depends on the layout and not on who
        // is in port.
        sum.x += p.pos[0], sum.y += p.pos[1], sum.z += p.pos[2];
        if (numbers[i] <= 0) continue;
        if (!a[i]) a[i] = arms_load(p.kind == 13 ? WEAPON_SUB_MOORED : WEAPON_SHIP, numbers[i], scale, 0x10400010u);
        if (!a[i]) continue;
        a[i]->set_matrix(mul(local_of(p, scale), m));
        a[i]->set_blend_mode(1);
        // The two words carry the berth kind and the damage state; hit_structure searches by the
        // first and changes the second from 0.
        a[i]->user_words[0] = p.kind;
        a[i]->user_words[1] = 0;
    }
    if (!g.recs.empty()) {
        const float n = float(g.recs.size());
        berth_mean.Set(sum.x / n, sum.y / n, sum.z / n);
    }
}

void d3ground::set_view(int v)
{
    // Asking for the current view again changes nothing, not even the random choice of area.
    if (mode == GROUND_SCENERY || v == view) return;
    if (v < 0 || v > 4) {
        LogPrintf("!d3ground::set_view: view %d refused\n", v);
        return;
    }
    shader_ = g_config[CFG_SHADOW] == 1 ? 7 : 2;
    if (btl_weather() != 0) shader_ = 1;
    btl& b = btl_get_side(side_index);
    base_no = b.unit_no;
    bs = static_cast<base*>(b.unit);
    // The default scene is built 50000 away on both axes and stays unplaced; update brings it in
    // for an air raid. The two bases with their own models replace this matrix and count as placed
    // at once.
    Matrix m = translation(50000, 0, 50000);
    placed = false;
    const bool named = base_no == 100 || base_no == 134;
    // Going from view 0 to 2 keeps the airfield and its trees, while 0 to 1 deletes them. Bases
    // 100 and 134 use one model for every view, so theirs is never cleared here.
    if (!named && !(airfield_view(v) && airfield_view(view))) clear();
    harbour = false;
    berth_mean.Set(0, 0, 0);
    view = v;
    const char* model = nullptr;
    if (base_no == 100) {
        model = "structures/pearl.omo";
        // A quarter turn comes first and the shift second, so the 12000 is measured along the
        // world's x axis.
        if (mode == GROUND_FLEET_RAID) m = mul(rot_y(-kPi / 2), translation(12000, 0, 0));
        placed = true;
        load_placements(0, m, 1.0f, 1);
    } else if (base_no == 134) {
        model = "structures/mid.omo";
        m = mode == GROUND_FLEET_RAID ? mul(rot_y(-kPi / 2), translation(-5000, 0, 0)) : identity();
        placed = true;
        load_placements(0, m, 1.0f, 2);
    } else if (airfield_view(v)) {
        const int army = bs ? bs->army : 0;
        // The lists are per army: the same base number is looked up only in the one for the army
        // that holds it.
        const bool seaplane = army == 0 ? listed(kSeaplaneJp, base_no) : listed(kSeaplaneAl, base_no);
        model = army == 0 ? (seaplane ? "structures/sairport_j.omo" : "structures/air_j.omo")
                          : (seaplane ? "structures/sairport_a.omo" : "structures/air_a.omo");
        // The array is empty only after a clear, so trees kept from another airfield view are not
        // added twice.
        if (!seaplane && arrays[2].empty()) {
            const int tree = (bs ? climate_at(bs->x, bs->y) : 0) <= 2 ? 0 : 2;
            char path[40];
            std::snprintf(path, sizeof path, "structures/tree%02d.omo", tree);
            for (const Vector3& p : kTrees) {
                d3obj* o = model_object(8, path, 2.5f, 1, 0x80010u);
                o->set_matrix(mul(mul(translation(0, 3, 0), m), translation(p.x, p.y, p.z)));
                arrays[2].push_back(o);
            }
        }
    } else if (v == 1) {
        // Without a base the oil model is used, as for any plant other than 3.
        model = bs && bs->plant == 3 ? "structures/factory.omo" : "structures/oil.omo";
    } else {
        model = "structures/port_g.omo";
        load_placements(0, m, 1.0f, 0);
        harbour = true;
    }
    // The area the camera looks over; of two, an odd draw picks the first.
    struct pair_t {
        Vector3 a, b;
    };
    auto pick = [](const pair_t& p, const pair_t& q) { return (rnd_raw() & 1) ? p : q; };
    // An area left at zero, as in view 4, makes set_area fall back to the mean berth position.
    pair_t area{{0, 0, 0}, {0, 0, 0}};
    if (base_no == 100) {
        switch (v) {
        case 0: area = pick({{-4200, 0, 8200}, {-850, 0, 4850}}, {{-2000, 0, 2010}, {500, 0, 390}}); break;
        case 1: area = {{-2950, 0, 4850}, {-90, 0, 3170}}; break;
        case 2: area = pick({{-2780, 0, 3200}, {-1200, 0, 2060}}, {{-4040, 0, 1965}, {-2700, 0, 865}}); break;
        case 3: area = {{-5210, 0, 3100}, {-3510, 0, 1450}}; break;
        default: break;
        }
    } else if (base_no == 134) {
        switch (v) {
        case 0: area = pick({{-6750, 0, 1000}, {-5000, 0, -700}}, {{7500, 0, 1700}, {9250, 0, -500}}); break;
        case 1: area = {{-4100, 0, 3020}, {-2800, 0, 2540}}; break;
        // Two equal corners give an extent of 0, so all the effects of this view start at one
        // point.
        case 2: area = {{-3800, 0, 1800}, {-3800, 0, 1800}}; break;
        case 3: area = {{-4710, 0, 1400}, {-4000, 0, 510}}; break;
        default: break;
        }
    } else {
        switch (v) {
        case 0: area = {{-600, 0, 1440}, {2200, 0, -850}}; break;
        case 1:
            area = bs && bs->plant == 3 ? pair_t{{-2400, 0, 700}, {1930, 0, -1410}}
                                        : pair_t{{-1560, 0, 1650}, {2060, 0, 200}};
            break;
        case 2: area = pick({{-2150, 0, 2060}, {-1750, 0, 1590}}, {{4700, 0, 1410}, {5110, 0, 940}}); break;
        case 3: area = pick({{-2800, 0, -180}, {-2000, 0, -2150}}, {{400, 0, -2900}, {1170, 0, -3260}}); break;
        default: break;
        }
    }
    set_area(area.a, area.b);
    // A fleet raid on an ordinary base needs a harbour in front of it. In the other views it is
    // added as an extra object with its own berths; in the harbour view the main model itself
    // moves there.
    if (mode == GROUND_FLEET_RAID && !placed) {
        const Matrix p = mul(rot_y(-kPi / 2), translation(5000, 0, 500));
        if (!harbour) {
            if (arrays[1].empty()) {
                d3obj* o = model_object(5, "structures/port_g.omo", 1.0f, shader_, 0x10080010u);
                o->set_matrix(p);
                arrays[1].push_back(o);
            }
            load_placements(0, p, 1.0f, 0);
        } else {
            m = p;
        }
    }
    // A main model kept from the last view is moved, not loaded again.
    if (!main) main = model_object(5, model, 1.0f, shader_, 0x10080010u);
    main->set_matrix(mul(translation(0, 3, 0), m));
}

// The centre and the extent are in the main model's own frame, before its matrix is applied.
void d3ground::set_area(const Vector3& a, const Vector3& b)
{
    if (a.Length() == 0.0f && b.Length() == 0.0f) {
        area_centre = berth_mean;
        area_extent.Set(5000, 0, 5000);
        return;
    }
    area_centre.Set((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
    // Absolute values let the corners come in any order: (-600, 0, 1440) and (2200, 0, -850) give
    // centre (800, 0, 295) and extent (2800, 0, 2290).
    area_extent.Set(std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z));
}

void d3ground::update(float t)
{
    if (!placed && t > 30.0f && mode == GROUND_AIR_RAID && main) {
        // Built far off, the scene is turned about and brought to the battle.
        const Matrix tc = translation(area_centre.x, area_centre.y, area_centre.z);
        Matrix mm, inv;
        main->get_matrix(&mm);
        mm.Inverse(&inv);
        // Each object is taken into the main model's frame, turned half round and shifted by the
        // area centre. The turn negates x and z, so the centre itself lands at 0 in both: 800
        // becomes -800 and then 0. The looked-at area thus ends up at the world's origin.
        const Matrix to = mul(mul(inv, rot_y(kPi)), tc);
        for (auto& a : arrays)
            for (d3obj* o : a) {
                if (!o) continue;
                Matrix w;
                o->get_matrix(&w);
                o->set_matrix(mul(w, to));
            }
        main->set_matrix(mul(mul(rot_y(kPi), translation(0, 3, 0)), tc));
        placed = true;
    }
    // Damage is started once, after 40. The two tests below return without setting the flag, so
    // they are tried again on later ticks.
    if (damaged || t <= 40.0f) return;
    btl& enemy = btl_get_enemy(side_index);
    if (enemy.unit_kind == BU_FORM && enemy.af_flag()) return;
    if (mode == GROUND_FLEET_RAID && enemy.div_attack(-1, 5, nullptr) == 0.0f) return;
    if (harbour || (view == 4 && !arrays[0].empty())) {
        std::vector<d3obj*>& a = arrays[0];
        for (size_t i = 0; i < a.size(); ++i) {
            d3obj* o = a[i];
            if (!o) continue;
            const int state = o->user_words[1];
            // Later ships start later, about 0.1 apart: a draw of 0.5 gives -0.2 for the first and
            // 0.8 for the eleventh.
            const float delay = (RandUnit() + float(i)) * 0.1f - 0.25f;
            // State 4 plays a breaking motion, with its own name for kind 13, and 1 to 3 play
            // plain damage; 0 leaves the ship as it is.
            if (state == 4) o->set_motion(o->user_words[0] == 13 ? "breakA" : "break1", 0, delay, -1);
            else if (state >= 1 && state <= 3) o->set_motion("damage", 0, delay, -1);
        }
    } else if (main) {
        Matrix mw;
        main->get_matrix(&mw);
        for (int u = 0; u < 7; ++u) {
            // Seven points are scattered around the area centre, up to half the extent each way,
            // and carried into the world by the main model's matrix.
            const Vector3 p{(RandUnit() - 0.5f) * area_extent.x + area_centre.x, area_centre.y,
                            (RandUnit() - 0.5f) * area_extent.z + area_centre.z};
            const float start = (RandUnit() + float(u)) * 0.1f - 0.25f;
            // Every point has a pair of effects, the odd index living on alongside the even one.
            // Existing ones are only moved.
            if (!effects[2 * u + 1])
                effects[2 * u + 1] = new d3obj(8, D3OBJ_EFF, nullptr, 2.0f, 0, nullptr, nullptr, nullptr, 0, 12, 10.0f,
                                               start, -1, 0, 1, 1, 1, 1, 0.75f, 0, 0);
            if (!effects[2 * u])
                effects[2 * u] = new d3obj(8, D3OBJ_EFF, nullptr, 5.0f, 0, nullptr, nullptr, nullptr, 0, 10, 1.5f, start,
                                           40, 0, 1, 1, 1, 1, 1, 0, 0);
            for (d3obj* e : {effects[2 * u + 1], effects[2 * u]}) {
                e->set_blend_mode(1);
                e->set_matrix(mul(translation(p.x, p.y, p.z), mw));
            }
        }
    }
    damaged = true;
}

void d3ground::hit_structure(int kind, int state)
{
    if (mode == GROUND_SCENERY || view != 4) return;
    std::vector<d3obj*>& a = arrays[0];
    for (size_t i = 0; i < a.size(); ++i) {
        d3obj* o = a[i];
        // One call marks one object: the first of that kind still in state 0. Repeated hits
        // therefore spread over the ships instead of piling up on one.
        if (!o || o->user_words[0] != kind || o->user_words[1] != 0) continue;
        // Only the state is stored; the motion comes from update, so a hit has to be recorded
        // before update has started the damage.
        o->user_words[1] = state;
        // The camera target moves to this ship unless the draw is 0, in which case the earlier
        // target stays.
        if (rnd(3) != 0) target = int(i);
        return;
    }
}

Matrix* d3ground::get_target_matrix(Matrix* out, bool exact) const
{
    // The index is checked again because the array may have been emptied or shortened since the
    // target was chosen.
    if (mode != GROUND_SCENERY && view == 4 && target >= 0 && size_t(target) < arrays[0].size() && arrays[0][target])
        return arrays[0][size_t(target)]->get_matrix(out);
    if (main) {
        // Without a ship to look at, the area centre is carried through the main model's matrix;
        // exact asks for that matrix alone. With no model the result is the identity.
        Matrix mw;
        main->get_matrix(&mw);
        *out = exact ? mw : mul(translation(area_centre.x, area_centre.y, area_centre.z), mw);
        return out;
    }
    out->SetIdentity();
    return out;
}
