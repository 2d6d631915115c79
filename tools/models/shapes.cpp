/*
 * Shapes the sample models in code and returns each as a ModelSpec: the solids, and for some kinds
 * also mount points and motions. A maker opens a layer, names its surfaces and adds boxes,
 * cylinders and prisms sized as fractions of a few base lengths. Models stand with y up, and
 * ships, aircraft and guns point along +z. Layer order counts, because the motions address layers
 * by number: the body comes first as layer 0 and moving parts follow.
 */
#include "tools/models/shapes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

// The layer's bone, still: its points follow the item's own matrix.
ScnItemDesc still_bone()
{
    ScnItemDesc b;
    // Must be the name LwoBuild gives its weight map, or the points would find no bone.
    b.name = kBone;
    // The six channels are x, y, z, heading, pitch and bank; each goes from one value at 0 to
    // another at 1, here zero to zero.
    for (int c = 0; c < 6; ++c) b.channels.push_back(OmoLinearChannel(0, 0, 0, 1));
    return b;
}

// A motion of `frames` frames at 30 per second whose items turn (heading) each of the listed
// layers about its own pivot from 0 to `angle`; layer 0 and unlisted layers stay still.
ScnDesc turn_motion(const char* name, int frames, int layers, const std::vector<std::pair<int, Vector3>>& pivots,
                    float angle)
{
    ScnDesc s;
    s.name = name;
    s.end_frame = frames;
    // Every layer gets an item, even a still one: a ship with four turrets has five, l0 to l4.
    for (int l = 0; l < layers; ++l) {
        ScnItemDesc it;
        it.name = "l" + std::to_string(l);
        it.layer = uint8_t(l);
        Vector3 p{0, 0, 0};
        float a = 0;
        for (const auto& [layer, pv] : pivots)
            if (layer == l) p = pv, a = angle;
        // The base shifts the pivot to the origin and the position channels below put it back, so
        // the layer turns on the spot. A turret at z = 22.4 moves by -22.4, turns and returns;
        // without the shift it would swing round the ship's middle.
        Matrix::Translation(&it.base, -p.x, -p.y, -p.z);
        // Positions start and end at the same value and therefore hold still; only the heading
        // changes, and it stays 0 for a layer without a pivot.
        it.channels = {OmoLinearChannel(p.x, 0, p.x, 1), OmoLinearChannel(p.y, 0, p.y, 1),
                       OmoLinearChannel(p.z, 0, p.z, 1), OmoLinearChannel(0, 0, a, 1),
                       OmoLinearChannel(0, 0, 0, 1),     OmoLinearChannel(0, 0, 0, 1)};
        it.nested = {still_bone()};
        s.objects.push_back(it);
    }
    return s;
}

// A breaking motion: the whole model goes down by `sink`, pitching and banking.
ScnDesc break_motion(const char* name, int frames, float sink, float pitch, float bank)
{
    ScnDesc s;
    s.name = name;
    s.end_frame = frames;
    ScnItemDesc it;
    it.name = "all";
    // All changes are linear: y falls from 0 to -sink while pitch and bank grow from 0 to their
    // full angles.
    it.channels = {OmoLinearChannel(0, 0, 0, 1),     OmoLinearChannel(0, 0, -sink, 1),
                   OmoLinearChannel(0, 0, 0, 1),     OmoLinearChannel(0, 0, 0, 1),
                   OmoLinearChannel(0, 0, pitch, 1), OmoLinearChannel(0, 0, bank, 1)};
    it.nested = {still_bone()};
    s.objects.push_back(it);
    return s;
}

struct Paint {
    float hull[3], deck[3], dark[3];
};
const Paint kPaint[2] = {{{0.55f, 0.57f, 0.60f}, {0.62f, 0.50f, 0.34f}, {0.22f, 0.22f, 0.24f}},
                         {{0.42f, 0.48f, 0.58f}, {0.50f, 0.48f, 0.44f}, {0.18f, 0.20f, 0.26f}}};

void paint(LwoBuild& b, int side)
{
    // The lowest bit picks the paint, so any side number stays within the two entries.
    const Paint& p = kPaint[side & 1];
    b.surface("hull", p.hull[0], p.hull[1], p.hull[2]);
    b.surface("deck", p.deck[0], p.deck[1], p.deck[2]);
    b.surface("dark", p.dark[0], p.dark[1], p.dark[2]);
}

}  // namespace

void ModelSpec::mount(int variant, int group, int point, const Vector3& p)
{
    // A point outside the table is dropped without a word, so a maker that adds more than four to
    // a group loses the rest.
    if (variant < 0 || variant > 1 || group < 0 || group > 9 || point < 0 || point > 3) return;
    has[variant] = true;
    // Four points to a group: group 2, point 3 lands in slot 11. Mounting the same slot again
    // overwrites it.
    float* q = pts[variant][group * 4 + point];
    q[0] = p.x, q[1] = p.y, q[2] = p.z;
}

ModelSpec make_ship(int type, float L, int side)
{
    ModelSpec m(true);
    LwoBuild& b = *m.lwo;
    const bool carrier = type <= 3;
    // The hull reaches D below y = 0 and H above it. A carrier of length 80 is 10.4 wide, with H =
    // 3.6 and D = 2.8.
    const float B = L * (carrier ? 0.13f : 0.11f), H = L * 0.045f, D = L * 0.035f;
    b.layer("hull");
    paint(b, side);
    const float zs = -L / 2, zb = L / 2, zm = L * 0.22f;
    // Five corners to a ring, the fourth being the bow; both rings list them in the same order, as
    // prism pairs them by index.
    b.prism({{-B * 0.38f, -D, zs * 0.92f}, {B * 0.38f, -D, zs * 0.92f}, {B * 0.38f, -D, zm}, {0, -D, zb * 0.9f},
             {-B * 0.38f, -D, zm}},
            {{-B / 2, H, zs}, {B / 2, H, zs}, {B / 2, H, zm}, {0, H, zb}, {-B / 2, H, zm}}, "hull");
    std::vector<float> turrets;   // z of each turret; aft ones (z < 0) face the stern
    if (carrier) {
        const float top = H + L * 0.015f;
        b.box({-B * 0.65f, H, -L * 0.48f}, {B * 0.65f, top, L * 0.46f}, "deck");
        b.box({B * 0.42f, top, 0}, {B * 0.62f, top + L * 0.06f, L * 0.12f}, "hull");
        b.cylinder({B * 0.52f, top + L * 0.06f, L * 0.05f}, 1, B * 0.07f, L * 0.03f, 8, "dark");
        // Gun tubs along both deck edges: both tables (the deck guns fire either way).
        for (int g = 0; g < 4; ++g) {
            const float z = -L * 0.3f + float(g) * L * 0.2f;
            for (int s = 0; s < 2; ++s) {
                const float x = (s ? 1 : -1) * B * 0.6f;
                b.box({x - B * 0.05f, H - L * 0.01f, z - B * 0.05f}, {x + B * 0.05f, H, z + B * 0.05f}, "dark");
                // The group is the place along the hull and the point is the beam, 0 for -x and 1
                // for +x.
                m.mount(0, g, s, {x, H, z});
                m.mount(1, g, s, {x, H, z});
            }
        }
    } else {
        b.box({-B * 0.25f, H, L * 0.06f}, {B * 0.25f, H + L * 0.07f, L * 0.16f}, "hull");
        const int funnels = type == 4 || type == 6 ? 2 : 1;
        for (int f = 0; f < funnels; ++f)
            b.cylinder({0, H, -L * 0.02f - float(f) * L * 0.08f}, 1, B * 0.14f, L * 0.09f, 8, "dark");
        // Places are fractions of the length from amidships, positive towards the bow. For length
        // 70, 0.32 puts a turret at z = 22.4. Carriers skip this and keep an empty list, so they
        // stay a single layer.
        switch (type) {
        case 4: turrets = {0.32f, 0.20f, -0.26f, -0.36f}; break;
        case 5:
        case 8: turrets = {0.32f, 0.20f}; break;
        case 6: turrets = {0.32f, 0.22f, -0.30f}; break;
        case 7: turrets = {0.30f, 0.20f, -0.30f}; break;
        case 9: turrets = {0.30f, -0.32f}; break;
        case 10: turrets = {0.30f}; break;
        default: turrets = {-0.40f}; break;
        }
        if (type == 5 || type == 8) b.box({-B * 0.45f, H, -L * 0.46f}, {B * 0.45f, H + L * 0.02f, -L * 0.15f}, "deck");
        // Secondary guns amidships, gun points of both beams.
        for (int g = 0; g < 2; ++g)
            for (int s = 0; s < 2; ++s) {
                const float x = (s ? 1 : -1) * B * 0.35f, z = L * (0.04f - 0.12f * float(g));
                b.box({x - B * 0.06f, H, z - B * 0.06f}, {x + B * 0.06f, H + L * 0.012f, z + B * 0.06f}, "dark");
                m.mount(1, g, s, {x, H + L * 0.012f, z});
            }
    }
    const bool big = type == 4 || type == 5;
    const float tw = B * (big ? 0.6f : 0.5f), tl = B * (big ? 0.65f : 0.55f), th = H * 0.7f;
    const int barrels = big ? 3 : type >= 10 ? 1 : 2;
    std::vector<std::pair<int, Vector3>> pivots;
    for (size_t i = 0; i < turrets.size(); ++i) {
        const std::string name = "turret" + std::to_string(i + 1);
        // A turret needs its own layer because motions turn whole layers. The hull is layer 0, so
        // turret i becomes layer i + 1, which is the number stored with its pivot.
        b.layer(name.c_str());
        paint(b, side);
        const float z = turrets[i] * L, dir = turrets[i] < 0 ? -1.0f : 1.0f;
        b.box({-tw / 2, H, z - tl / 2}, {tw / 2, H + th, z + tl / 2}, "hull");
        const float len = B * 0.6f, y = H + th * 0.5f;
        for (int k = 0; k < barrels; ++k) {
            // Spreads the barrels evenly about the centre: three stand at -0.3, 0 and 0.3 of the
            // turret's width, a single one at 0.
            const float x = (float(k) - float(barrels - 1) / 2) * tw * 0.3f;
            // A cylinder always grows towards +z, so an aft barrel starts at its muzzle and ends
            // at the turret.
            const float z0 = dir > 0 ? z + tl / 2 : z - tl / 2 - len;
            b.cylinder({x, y, z0}, 2, B * 0.035f, len, 6, "dark");
            // The mount point is the muzzle, and the limits match the ranges that mount() accepts.
            if (i < 10 && k < 4) m.mount(0, int(i), k, {x, y, z + dir * (tl / 2 + len)});
        }
        pivots.push_back({int(i + 1), Vector3{0, H, z}});
    }
    const int layers = b.layers();
    // 0.8 radians is about 46 degrees, reached in 45 frames or 1.5 seconds. The two motions differ
    // only in direction.
    m.motions.push_back(turn_motion("lbomb", 45, layers, pivots, -0.8f));
    m.motions.push_back(turn_motion("rbomb", 45, layers, pivots, 0.8f));
    // Twelve seconds to sink three times the hull's full height: 6.4 * 3 = 19.2 for a carrier of
    // length 80.
    m.motions.push_back(break_motion("break1", 360, (H + D) * 3, 0.08f, 0.35f));
    m.motions.push_back(break_motion("break2", 360, (H + D) * 3, -0.12f, -0.2f));
    return m;
}

ModelSpec make_aircraft(int kind, int side)
{
    static const float kSpan[13] = {10, 14, 10, 16, 28, 11, 13, 11, 12, 9, 30, 24, 12};
    static const int kEngines[13] = {1, 2, 1, 2, 4, 1, 1, 1, 1, 1, 4, 2, 1};
    // Keeps the index within both tables; build_units already refuses other kinds.
    kind = std::clamp(kind, 0, 12);
    const float S = kSpan[kind], Lf = S * (kind == 4 || kind == 10 || kind == 11 ? 0.75f : 0.8f);
    const float r = S * (kEngines[kind] > 1 ? 0.055f : 0.05f);
    ModelSpec m(true);
    LwoBuild& b = *m.lwo;
    b.layer("wing");
    if (side == 0) b.surface("body", 0.30f, 0.40f, 0.26f);
    else b.surface("body", 0.40f, 0.44f, 0.48f);
    b.surface("dark", 0.15f, 0.15f, 0.16f);
    b.surface("glass", 0.55f, 0.70f, 0.80f);
    b.cylinder({0, 0, -Lf / 2}, 2, r, Lf, 8, "body");
    const float wz0 = -Lf * 0.05f, wz1 = Lf * 0.12f;
    b.box({-S / 2, -r * 0.2f, wz0}, {S / 2, r * 0.2f, wz1}, "body");
    b.box({-r * 0.6f, r * 0.6f, Lf * 0.05f}, {r * 0.6f, r * 1.3f, Lf * 0.2f}, "glass");
    if (kind == 8 || kind == 9)
        for (float x : {-S * 0.15f, S * 0.15f}) b.box({x - r * 0.4f, -r * 3.0f, -Lf * 0.1f}, {x + r * 0.4f, -r * 2.2f, Lf * 0.3f}, "body");
    std::vector<float> engines;
    if (kEngines[kind] == 1) engines = {0};
    else if (kEngines[kind] == 2) engines = {-S * 0.18f, S * 0.18f};
    else engines = {-S * 0.32f, -S * 0.15f, S * 0.15f, S * 0.32f};
    for (float x : engines)
        if (x != 0) b.cylinder({x, 0, wz0 - Lf * 0.02f}, 2, r * 0.6f, Lf * 0.25f, 6, "dark");
    // The tail belongs to the airframe: every later layer is drawn again as a propeller disc.
    b.box({-S * 0.18f, -r * 0.15f, -Lf / 2}, {S * 0.18f, r * 0.15f, -Lf / 2 + S * 0.09f}, "body");
    b.box({-r * 0.12f, 0, -Lf / 2}, {r * 0.12f, S * 0.12f, -Lf / 2 + S * 0.1f}, "body");
    const float pr = S * (kEngines[kind] > 1 ? 0.06f : 0.08f);
    for (size_t e = 0; e < engines.size(); ++e) {
        const float x = engines[e];
        const std::string name = "propeller" + std::to_string(e + 1);
        // Each propeller has its own layer after the airframe, which is layer 0.
        b.layer(name.c_str());
        b.surface("dark", 0.15f, 0.15f, 0.16f);
        // A single propeller sits at the nose. The others sit at the front of their nacelle, which
        // starts 0.02 Lf behind wz0 and is 0.25 Lf long, so it ends at wz0 + 0.23 Lf.
        const float z = x == 0 ? Lf / 2 : wz0 + Lf * 0.23f;
        b.box({x - pr, -pr * 0.08f, z}, {x + pr, pr * 0.08f, z + 0.1f}, "dark");
        b.box({x - pr * 0.08f, -pr, z}, {x + pr * 0.08f, pr, z + 0.1f}, "dark");
    }
    // Bombs and torpedoes below the fuselage, guns in the wings' leading edge.
    const int bombs = kind == 4 ? 4 : 1;
    // Kind 4 has four points along the belly, at 0.1, 0, -0.1 and -0.2 of the length; other kinds
    // have only the first.
    for (int i = 0; i < bombs; ++i) m.mount(0, 0, i, {0, -r, Lf * (0.1f - 0.1f * float(i))});
    m.mount(1, 0, 0, {-S * 0.2f, 0, wz1});
    m.mount(1, 0, 1, {S * 0.2f, 0, wz1});
    if (kind == 3 || kind == 4 || kind == 10 || kind == 11) m.mount(1, 1, 0, {0, 0, -Lf / 2});
    const int layers = b.layers();
    // With no pivots listed, every layer stays still for the whole motion, propellers included.
    m.motions.push_back(turn_motion("lbomb", 30, layers, {}, 0));
    m.motions.push_back(turn_motion("rbomb", 30, layers, {}, 0));
    // Falls 60 in six seconds while banking 3 radians, close to half a turn.
    m.motions.push_back(break_motion("break1", 180, 60, -0.6f, 3.0f));
    return m;
}

ModelSpec make_submarine(float L, int side)
{
    ModelSpec m(true);
    LwoBuild& b = *m.lwo;
    const float r = L * 0.045f;
    b.layer("hull");
    paint(b, side);
    b.cylinder({0, -r * 0.4f, -L / 2}, 2, r, L, 10, "dark");
    b.box({-r * 0.4f, r * 0.5f, 0}, {r * 0.4f, r * 1.8f, L * 0.1f}, "hull");
    b.cylinder({0, r * 0.6f, L * 0.2f}, 2, r * 0.1f, L * 0.06f, 6, "hull");
    for (int i = 0; i < 4; ++i)
        m.mount(0, 0, i, {(i % 2 ? 0.4f : -0.4f) * r, -r * 0.4f + (i / 2 ? 0.3f : -0.3f) * r, L / 2});
    // The front end of the deck gun, which starts at 0.2 L and is 0.06 L long.
    m.mount(1, 0, 0, {0, r * 0.6f, L * 0.26f});
    // The count is 1 because the hull is the only layer.
    m.motions.push_back(turn_motion("lbomb", 30, 1, {}, 0));
    m.motions.push_back(turn_motion("rbomb", 30, 1, {}, 0));
    m.motions.push_back(break_motion("breakA", 360, r * 8, -0.4f, 0.1f));
    return m;
}

ModelSpec make_land(int number)
{
    static const float kNation[7][3] = {{0.50f, 0.45f, 0.28f}, {0.36f, 0.42f, 0.30f}, {0.36f, 0.42f, 0.30f},
                                        {0.40f, 0.40f, 0.30f}, {0.45f, 0.42f, 0.35f}, {0.34f, 0.38f, 0.26f},
                                        {0.42f, 0.40f, 0.36f}};
    // Numbers start at 1 and run in fours, one of each kind for a colour row: 6 gives row 1 and
    // kind 1, a truck. Numbers past 28 keep the last row's colour.
    const int n = std::clamp((number - 1) / 4, 0, 6), kind = (number - 1) % 4;
    ModelSpec m(true);
    LwoBuild& b = *m.lwo;
    b.layer("body");
    b.surface("body", kNation[n][0], kNation[n][1], kNation[n][2]);
    b.surface("dark", 0.15f, 0.15f, 0.15f);
    switch (kind) {
    case 0:   // tank
        b.box({-1.6f, 0, -2.4f}, {1.6f, 1.2f, 2.4f}, "body");
        b.box({-1.0f, 1.2f, -1.0f}, {1.0f, 2.0f, 1.0f}, "body");
        b.cylinder({0, 1.6f, 1.0f}, 2, 0.15f, 2.0f, 6, "dark");
        // The barrel starts at z = 1.0 and is 2.0 long, so the muzzle is at 3.0.
        m.mount(1, 0, 0, {0, 1.6f, 3.0f});
        break;
    case 1:   // truck
        b.box({-1.1f, 0.4f, -2.6f}, {1.1f, 2.0f, 1.0f}, "body");
        b.box({-1.0f, 0.4f, 1.0f}, {1.0f, 1.6f, 2.4f}, "dark");
        m.mount(1, 0, 0, {0, 2.0f, 0});
        break;
    case 2:   // field gun
        b.box({-1.2f, 0, -1.5f}, {1.2f, 0.8f, 0.5f}, "body");
        b.cylinder({0, 0.8f, 0.0f}, 2, 0.18f, 3.0f, 6, "dark");
        m.mount(1, 0, 0, {0, 0.8f, 3.0f});
        break;
    default:   // a squad
        for (int i = 0; i < 5; ++i) {
            // Five figures stand from x = -2.2 to 2.2, alternately at z = -0.6 and 0.6.
            const float x = float(i - 2) * 1.1f, z = (i % 2) * 1.2f - 0.6f;
            b.box({x - 0.25f, 0, z - 0.2f}, {x + 0.25f, 1.7f, z + 0.2f}, "body");
            // A group holds four points, so the fifth figure gets none.
            if (i < 4) m.mount(1, 0, i, {x, 1.4f, z + 0.2f});
        }
        break;
    }
    m.motions.push_back(break_motion("break1", 90, 0.8f, 0.3f, 0.4f));
    return m;
}

ModelSpec make_bomb(int type)
{
    // Not rigged: the points carry no bone weight and the model has no motions, unlike the units
    // above.
    ModelSpec m;
    LwoBuild& b = *m.lwo;
    b.layer("bomb");
    b.surface("dark", 0.2f, 0.2f, 0.18f);
    if (type == 4) {   // depth charge: a drum
        // Lies along x from -0.5 to 0.5, so it is centred on the origin.
        b.cylinder({-0.5f, 0, 0}, 0, 0.45f, 1.0f, 8, "dark");
        return m;
    }
    const float r = type == 3 ? 0.3f : type == 1 ? 0.4f : 0.3f, len = type == 3 ? 5.0f : type == 1 ? 2.4f : 1.8f;
    b.cylinder({0, 0, -len / 2}, 2, r, len, 8, "dark");
    // Two thin plates cross at the tail, each reaching 1.6 radii from the axis and so standing
    // clear of the body.
    b.box({-r * 1.6f, -0.03f, -len / 2}, {r * 1.6f, 0.03f, -len / 2 + r * 1.5f}, "dark");
    b.box({-0.03f, -r * 1.6f, -len / 2}, {0.03f, r * 1.6f, -len / 2 + r * 1.5f}, "dark");
    return m;
}

ModelSpec make_tree(int number)
{
    ModelSpec m;
    LwoBuild& b = *m.lwo;
    b.layer("tree");
    b.surface("trunk", 0.35f, 0.25f, 0.15f);
    // Three shades of green in turn: 0.30, 0.35 and 0.40.
    const float g = 0.30f + 0.05f * float(number % 3);
    b.surface("leaf", 0.15f, g, 0.12f);
    const float h = 14.0f + 2.0f * float(number);
    // The trunk ends at 0.4 h and the crown starts at 0.3 h, so they overlap. Tree 3 is 20 high,
    // with its trunk up to 8 and its crown from 6.
    b.cylinder({0, 0, 0}, 1, 0.8f, h * 0.4f, 6, "trunk");
    std::vector<Vector3> bottom, top;
    const int sides = 6;
    const bool cone = number % 2 == 0;
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * kPi * float(i) / float(sides), c = std::cos(a), s = std::sin(a);
        bottom.push_back({5.0f * c, h * 0.3f, 5.0f * s});
        // Even numbers taper nearly to a point. The top is still a ring of six, since prism needs
        // as many points above as below.
        const float tr = cone ? 0.3f : 4.0f;
        top.push_back({tr * c, h, tr * s});
    }
    b.prism(bottom, top, "leaf");
    return m;
}

namespace {

// Fixes the heights that the scenes share: land is a slab from y = -2 to 2, and runways, buildings
// and tanks stand on its top. A building's x and z are its centre. The builder is only referred to
// and must outlive the scene.
struct Scene {
    LwoBuild& b;
    void land(float x0, float z0, float x1, float z1, const char* surf = "grass") { b.box({x0, -2, z0}, {x1, 2, z1}, surf); }
    void runway(float x0, float z0, float x1, float z1) { b.box({x0, 2, z0}, {x1, 3, z1}, "runway"); }
    void building(float x, float z, float w, float d, float h, const char* surf = "roof")
    {
        b.box({x - w / 2, 2, z - d / 2}, {x + w / 2, 2 + h, z + d / 2}, surf);
    }
    void tank(float x, float z, float r, float h) { b.cylinder({x, 2, z}, 1, r, h, 10, "tank"); }
};

void scene_surfaces(LwoBuild& b, bool japan)
{
    // All are named for every scene, used or not, because the helpers above refer to them by these
    // names and a missing one would leave points uncoloured.
    b.surface("grass", 0.28f, 0.42f, 0.22f);
    b.surface("runway", 0.62f, 0.62f, 0.60f);
    b.surface("roof", japan ? 0.50f : 0.40f, japan ? 0.36f : 0.44f, japan ? 0.24f : 0.52f);
    b.surface("concrete", 0.70f, 0.68f, 0.64f);
    b.surface("tank", 0.75f, 0.75f, 0.72f);
    b.surface("sand", 0.72f, 0.66f, 0.48f);
}

void airfield(Scene& s, bool seaplane)
{
    if (seaplane) {
        // The two slabs leave z = -3500 to 800 open as water; the slipway reaches from 300 to 900
        // and so overlaps the shore by 100.
        s.land(-7000, 800, 7000, 7000);
        s.land(-7000, -7000, 7000, -3500, "sand");
        s.b.box({-600, -1, 300}, {600, 2, 900}, "concrete");   // slipway into the water
        s.building(-1950, 1800, 500, 400, 120);
        s.building(4900, 1200, 500, 400, 120);
    } else {
        s.land(-7000, -7000, 7000, 7000);
        s.runway(-500, 100, 2100, 500);
        s.runway(-400, 800, 2000, 1200);
        s.building(-1950, 1800, 400, 300, 90);
        s.building(4900, 1200, 400, 300, 90);
    }
    s.building(-2400, -1200, 300, 300, 40, "concrete");
    s.building(800, -3100, 300, 300, 40, "concrete");
}

}  // namespace

const std::vector<std::string>& structure_stems()
{
    // A stem added here needs its own branch in make_structure, which otherwise returns a spec
    // without the scene. The list is static because the builder takes addresses of its strings.
    static const std::vector<std::string> stems = {"sforest", "forest", "gare",   "pearl",      "mid",
                                                   "port_g",  "air_j",  "air_a",  "sairport_j", "sairport_a",
                                                   "factory", "oil"};
    return stems;
}

ModelSpec make_structure(const std::string& stem)
{
    ModelSpec m;
    LwoBuild& b = *m.lwo;
    b.layer(stem.c_str());
    // The length is tested first so that the start position cannot wrap below zero on a short
    // stem.
    const bool japan = stem.size() > 2 && stem.compare(stem.size() - 2, 2, "_j") == 0;
    scene_surfaces(b, japan);
    b.surface("dark", 0.22f, 0.30f, 0.18f);
    Scene s{b};
    if (stem == "sforest" || stem == "forest" || stem == "gare") {
        // Scenery, scaled 10 by the scene: ground, hills and (base scenery) bunkers.
        s.land(-1000, -1000, 1000, 1000, stem == "sforest" ? "sand" : "grass");
        for (int i = 0; i < 6; ++i) {
            // Six hills from x = -700 to 700, alternately at z = -450 and 500.
            const float x = -700.0f + 280.0f * float(i), z = (i % 2 ? 500.0f : -450.0f);
            b.prism({{x - 120, 2, z - 90}, {x + 120, 2, z - 90}, {x + 120, 2, z + 90}, {x - 120, 2, z + 90}},
                    {{x - 40, 60, z - 30}, {x + 40, 60, z - 30}, {x + 40, 60, z + 30}, {x - 40, 60, z + 30}}, "dark");
        }
        if (stem == "gare")
            for (int i = 0; i < 4; ++i) s.building(-300.0f + 200.0f * float(i), 100, 40, 30, 12, "concrete");
    } else if (stem == "air_j" || stem == "air_a" || stem == "sairport_j" || stem == "sairport_a") {
        // Among these four stems, a leading s marks the two seaplane bases.
        airfield(s, stem[0] == 's');
    } else if (stem == "factory") {
        s.land(-7000, -7000, 7000, 7000);
        for (int i = 0; i < 4; ++i) s.building(-1800.0f + 1100.0f * float(i), -400, 700, 500, 150);
        for (int i = 0; i < 3; ++i) b.cylinder({-1500.0f + 1200.0f * float(i), 2, 300}, 1, 60, 450, 8, "concrete");
    } else if (stem == "oil") {
        s.land(-7000, -7000, 7000, 7000);
        for (int i = 0; i < 5; ++i) s.tank(-1300.0f + 800.0f * float(i), 900, 250, 180);
        s.building(0, 300, 600, 200, 60);
    } else if (stem == "port_g") {
        // The harbour: quays north and south of the berths, piers between them.
        s.land(-7000, 1000, 7000, 7000);
        s.land(-7000, -7000, 7000, -900);
        s.b.box({-1400, 2, 650}, {1300, 10, 1000}, "concrete");
        // Six piers, each 100 wide with gaps of 200, from x = -950 to 650. They start at z = 450
        // in the water and run on into the quay, which begins at 650.
        for (int i = 0; i < 6; ++i) s.b.box({-950.0f + 300.0f * float(i), 2, 450}, {-850.0f + 300.0f * float(i), 8, 1000}, "concrete");
        for (int i = 0; i < 3; ++i) s.building(-1000.0f + 900.0f * float(i), 1500, 500, 250, 80);
    } else if (stem == "pearl") {
        s.land(-6500, 1200, 1500, 9000);
        s.land(-2600, 1500, -200, 4900, "sand");
        s.runway(-4000, 5000, -1000, 8000);
        s.runway(-2000, 400, 500, 1000);
        // Reaches 100 past the runway just added on each side, so that strip stands on ground. The
        // calls may come in either order, as each adds its own solid.
        s.land(-2100, 300, 600, 1100, "sand");
        s.building(-2000, 2600, 500, 400, 80);
        s.building(-3400, 1400, 500, 400, 80);
        s.building(-4300, 2300, 500, 400, 80);
        s.tank(-2300, 4000, 200, 150);
    } else if (stem == "mid") {
        // Three separate islands; the runways and buildings below use coordinates that fall within
        // one of them.
        s.land(-7200, -1200, -4500, 1500, "sand");
        s.land(7000, -1000, 9700, 2200, "sand");
        s.land(-5000, 400, -2600, 3300, "sand");
        s.runway(-6600, -600, -5200, 900);
        s.runway(7600, -400, 9100, 1600);
        s.building(-3450, 2780, 400, 300, 60);
        s.building(-3800, 1800, 300, 300, 60);
        s.building(-4350, 950, 400, 400, 60);
    } else {
        // An unknown stem gets a fresh spec, without the layer and surfaces set up above.
        return ModelSpec{};
    }
    return m;
}
