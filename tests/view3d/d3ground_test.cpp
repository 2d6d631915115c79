// The ground scene over the sample models and placement files on the recording device: scenery
// by climate, the base views and their models, berths filled from the base's ships by class
// type, hits, the move into place and the damage step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battle/btl.h"
#include "data/rnd.h"
#include "data/unit_arrays.h"
#include "engine/config.h"
#include "lwobject/clwo.h"
#include "tests/battle/battle_world.h"
#include "tests/support/ship_world.h"
#include "tests/view3d/d3obj_fixture.h"
#include "view3d/arms_dat.h"
#include "view3d/d3grp.h"
#include "view3d/d3ground.h"
#include "view3d/d3side.h"
#include "view3d/d3obj.h"

namespace {

// Gives the model path after "dat/", so ".../dat/arms/s104.omo" becomes "arms/s104.omo". A null
// object or one without a model gives "", which lets the berth checks compare an empty slot like a
// ship; a path without "dat/" comes back whole.
std::string path_of(const d3obj* o)
{
    if (!o || !o->model) return "";
    const char* p = static_cast<CLwo*>(o->model)->GetFullPath();
    std::string s = p ? p : "";
    const size_t at = s.find("dat/");
    return at == std::string::npos ? s : s.substr(at + 4);
}

// Reads the position from the translation row of the object's matrix. Unlike path_of it needs a
// real object, so callers must skip empty slots first.
Vector3 place_of(const d3obj* o)
{
    Matrix m;
    o->get_matrix(&m);
    return Vector3{m._41, m._42, m._43};
}

}  // namespace

// Fixture for scenes built directly as d3ground objects. The battle sides, the random script and
// the config are globals shared by the tests, so a test describes its battle in them before it
// constructs a scene.
class Ground : public D3objRec {
protected:
    void SetUp() override
    {
        D3objRec::SetUp();
        world_ = new ship_world(0);
        g_config[CFG_SHADOW] = 0;
        // Side records and scripted draws outlive a test, so they are cleared here and again in
        // TearDown; a leftover unit pointer would otherwise refer into a deleted world.
        for (int s = 0; s < 2; ++s) btl_get_side(s).clear();
        rnd_script_clear();
    }
    void TearDown() override
    {
        for (int s = 0; s < 2; ++s) btl_get_side(s).clear();
        rnd_script_clear();
        // Torn down in the reverse of SetUp: the world goes before the device fixture it was
        // created after.
        delete world_;
        D3objRec::TearDown();
    }
    // Battle side 1 is base `no` (its record made from base 0 of the world).
    base& base_side(int no, int army = 2)
    {
        base& b = gm->bs[no];
        // The copy from bs[3] replaces the whole record, so the number and the army must be
        // written after it.
        b = gm->bs[3];
        b.no = no;
        b.army = uint8_t(army);
        btl& s = btl_get_side(1);
        // Army 0 maps to side 0 and other armies to side 1, while the battle slot stays 1 in both
        // cases.
        s.side = army == 0 ? 0 : 1;
        s.unit_kind = BU_BASE;
        s.unit = &b;
        s.unit_no = no;
        // The opposing side is a formation by default. A test that needs a fleet must change this
        // after calling base_side, because the call sets it again.
        btl& e = btl_get_side(0);
        e.side = 0;
        e.unit_kind = BU_FORM;
        return b;
    }
    // A warship of class c (class type t, 3D model m) appended to the base's ship list l.
    static void anchor(base& b, int side, int n, int l, int c, int type, int model)
    {
        // The ship's class must exist before the ship is made from it. Callers pass side 1, the
        // battle slot whose unit is the base.
        ship_world::clas(side, c, 1, type, 100);
        scdd_data[side][c].model = int16_t(model);
        ship_world::make(side, n, l == 3 ? SK_SUB : 1, c);
        // A submarine's model is also entered in its own class table; the berth test expects list
        // 3 ships to load "arms/d" models and the others "arms/s".
        if (l == 3) sbcdd_data[side][c].model = int16_t(model);
        int* head = nullptr;
        int16_t h = b.shlist[l];
        // A negative head means an empty list, so the ship becomes the head and needs no links.
        if (h < 0) {
            b.shlist[l] = int16_t(n);
            return;
        }
        (void)head;
        while (j_list_data[side][h].next >= 0) h = j_list_data[side][h].next;
        // Appending at the tail keeps call order, which decides who gets a berth first. With 20 as
        // head, adding 21 sets next of 20 to 21 and prev of 21 to 20.
        j_list_data[side][h].next = int16_t(n);
        j_list_data[side][n].prev = h;
    }
    ship_world* world_ = nullptr;
};

TEST_F(Ground, SceneryByClimateWithItsTreeFile)
{
    const struct {
        int climate, kind;
        const char* model;
        int tree_file;   // 0 none
    } rows[] = {{0, 0, "structures/sforest.omo", 3}, {1, 0, "structures/forest.omo", 1},
                {2, 0, "structures/forest.omo", 1},  {3, 0, "structures/forest.omo", 2},
                {7, 0, "structures/forest.omo", 2},  {5, 1, "structures/gare.omo", 0},
                {5, 2, "structures/gare.omo", 0}};
    for (const auto& r : rows) {
        base& b = gm->bs[2];
        b.x = 4100;   // cell (2, 1)
        b.y = 2500;
        b.kind = uint8_t(r.kind);
        // The map has 16 cells to a row, so cell (2, 1) is index 18. The low three bits of 0x48
        // are zero, so a climate from 0 to 7 can be added without a clash: climate 5 gives 0x4D.
        gm->weat_map[1 * 16 + 2] = int16_t(0x48 | r.climate);
        btl& land = btl_get_side(0);
        land.unit_kind = BU_LAND;
        // The side holds a land unit, not a base. Its w1 must name base 2, the record prepared
        // above, for the base_no check to hold.
        cu_data[0][0].w1 = 2;
        land.unit = &cu_data[0][0];
        d3ground g(GROUND_SCENERY, 0);
        EXPECT_EQ(g.base_no, 2);
        EXPECT_EQ(path_of(g.main), r.model) << r.climate << " " << r.kind;
        EXPECT_EQ(g.main->layer, 6);
        EXPECT_EQ(g.main->scale, 10.0f);
        EXPECT_EQ(g.main->flags, 0x10080000u);
        std::vector<placement_group> trees;
        // With no tree file the list stays empty, and the loop below then demands three empty
        // arrays.
        if (r.tree_file) ASSERT_TRUE(placement_trees(r.tree_file, &trees));
        for (size_t k = 0; k < 3; ++k) {
            // A file may have fewer than three groups; the arrays beyond its last group must be
            // empty.
            const size_t n = k < trees.size() ? trees[k].recs.size() : 0;
            ASSERT_EQ(g.arrays[k].size(), n) << r.climate << " group " << k;
            for (size_t i = 0; i < n; ++i) {
                char tree[40];
                std::snprintf(tree, sizeof tree, "structures/tree%02d.omo", trees[k].head.id);
                EXPECT_EQ(path_of(g.arrays[k][i]), tree);
                EXPECT_EQ(g.arrays[k][i]->layer, 8);
                EXPECT_EQ(g.arrays[k][i]->flags, 0x10480010u);
                const placement_rec& p = trees[k].recs[i];
                const Vector3 at = place_of(g.arrays[k][i]);
                // File positions are multiplied by the same 10 as the main model's scale, so a
                // tree at 12 in the file stands at 120.
                EXPECT_FLOAT_EQ(at.x, p.pos[0] * 10.0f);
                EXPECT_FLOAT_EQ(at.z, p.pos[2] * 10.0f);
            }
        }
    }
}

TEST_F(Ground, NamedBasesKeepTheirModelAndPlaceTheirBerthsAgain)
{
    const struct {
        int no;
        const char* model;
    } rows[] = {{100, "structures/pearl.omo"}, {134, "structures/mid.omo"}};
    for (const auto& r : rows) {
        base& b = base_side(r.no);
        anchor(b, 1, 10, 1, 4, 4, 104);
        d3ground g(GROUND_AIR_RAID, 1);
        g.set_view(0);
        const d3obj* main = g.main;
        EXPECT_EQ(path_of(main), r.model);
        // A copy of the pointers, so the comparison in the loop shows that the same objects stay
        // in the same slots, not merely equal models.
        std::vector<d3obj*> berths = g.arrays[0];
        ASSERT_FALSE(berths.empty());
        // Ends on 0 so that the way back to the first view is covered too.
        for (int v : {1, 2, 3, 4, 0}) {
            g.set_view(v);
            EXPECT_EQ(g.main, main) << r.no << " view " << v;
            EXPECT_EQ(g.arrays[0], berths) << r.no << " view " << v;
        }
        // Two equal corners: that point is the centre, the extents are zero.
        if (r.no == 134) {
            g.set_view(2);
            EXPECT_FLOAT_EQ(g.area_centre.x, -3800);
            EXPECT_FLOAT_EQ(g.area_centre.z, 1800);
            EXPECT_EQ(g.area_extent.x, 0.0f);
            EXPECT_EQ(g.area_extent.z, 0.0f);
        }
    }
}

// Views 0, 2 and 3 use one airfield scene, while 1 and 4 replace the main model. The pointers
// saved under view 0 are therefore compared before view 1 is set.
TEST_F(Ground, AirfieldViewsShareTheSceneOthersRebuildIt)
{
    base& b = base_side(7, 2);
    // Must be set before view 1 is chosen, since the plant kind selects the area checked there: x
    // from -2400 to 1930 centres on -235.
    b.plant = 3;
    d3ground g(GROUND_AIR_RAID, 1);
    g.set_view(0);
    EXPECT_EQ(path_of(g.main), "structures/air_a.omo");
    EXPECT_EQ(g.main->layer, 5);
    EXPECT_EQ(g.main->shader, 2);
    ASSERT_EQ(g.arrays[2].size(), 7u);
    const d3obj* main = g.main;
    const d3obj* tree = g.arrays[2][0];
    g.set_view(2);
    g.set_view(3);
    EXPECT_EQ(g.main, main);
    EXPECT_EQ(g.arrays[2][0], tree);
    g.set_view(1);
    EXPECT_EQ(path_of(g.main), "structures/factory.omo");
    EXPECT_TRUE(g.arrays[2].empty());
    // The plant area of plant kind 3.
    EXPECT_FLOAT_EQ(g.area_centre.x, (-2400 + 1930) * 0.5f);
    EXPECT_FLOAT_EQ(g.area_extent.z, 2110);
    g.set_view(4);
    EXPECT_EQ(path_of(g.main), "structures/port_g.omo");
    EXPECT_TRUE(g.harbour);
    // A harbour area of zero corners centres on the berths' mean.
    EXPECT_EQ(g.area_extent.x, 5000.0f);
    EXPECT_EQ(g.area_centre.x, g.berth_mean.x);
    ObjLog log;
    g.set_view(5);
    EXPECT_TRUE(log.has("!d3ground::set_view: view 5 refused\n"));
    // A refused view leaves the current one in force, here the harbour.
    EXPECT_EQ(g.view, 4);
    // Owners and seaplane bases.
    const struct {
        int no, army;
        const char* model;
    } owners[] = {{7, 0, "structures/air_j.omo"}, {38, 0, "structures/sairport_j.omo"},
                  {195, 2, "structures/sairport_a.omo"}, {38, 2, "structures/air_a.omo"}};
    // Number and owner decide together: base 38 is a seaplane base for army 0 but an ordinary
    // airfield for army 2.
    for (const auto& o : owners) {
        base_side(o.no, o.army);
        d3ground h(GROUND_AIR_RAID, 1);
        h.set_view(0);
        EXPECT_EQ(path_of(h.main), o.model) << o.no << " " << o.army;
        // Seaplane bases have no trees; the airfields have seven.
        EXPECT_EQ(h.arrays[2].size(), std::string(o.model).find("sairport") != std::string::npos ? 0u : 7u);
    }
}

TEST_F(Ground, BerthsTakeTheBasesShipsByClassTypeAndHitsMarkThem)
{
    base& b = base_side(7, 2);
    // Three destroyers, two battleships, two submarines (only the first is shown).
    anchor(b, 1, 20, 1, 30, 9, 130);
    anchor(b, 1, 21, 1, 30, 9, 130);
    anchor(b, 1, 22, 1, 31, 9, 131);
    anchor(b, 1, 23, 1, 4, 4, 104);
    anchor(b, 1, 24, 1, 5, 4, 105);
    anchor(b, 1, 25, 3, 1, 13, 101);
    anchor(b, 1, 26, 3, 2, 13, 102);
    placement_group layout;
    // Reads the same berth layout as the scene, so the expected ships follow the data file and no
    // berth numbers are fixed here.
    ASSERT_TRUE(placement_berths(0, &layout));
    d3ground g(GROUND_AIR_RAID, 1);
    g.set_view(4);
    ASSERT_EQ(g.arrays[0].size(), layout.recs.size());
    std::vector<std::string> want;
    int battleships = 0, destroyers = 0;
    // Walks the berths in file order and hands out ships of the matching type in list order. The
    // third type 9 berth gets s131, since ships 20 and 21 share model 130; a berth with no ship
    // left expects "".
    for (const placement_rec& p : layout.recs) {
        if (p.kind == 4 && battleships < 2) want.push_back(battleships++ ? "arms/s105.omo" : "arms/s104.omo");
        else if (p.kind == 9 && destroyers < 3) want.push_back(destroyers++ < 2 ? "arms/s130.omo" : "arms/s131.omo");
        else if (p.kind == 13 && want.end() == std::find(want.begin(), want.end(), "arms/d101.omo"))
            want.push_back("arms/d101.omo");
        else want.push_back("");
    }
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(path_of(g.arrays[0][i]), want[i]) << "berth " << i;
        // Empty berths keep a null slot, so index i means the same berth in the array and in the
        // layout.
        if (!g.arrays[0][i]) continue;
        EXPECT_EQ(g.arrays[0][i]->user_words[0], layout.recs[i].kind);
        EXPECT_EQ(g.arrays[0][i]->user_words[1], 0);
        EXPECT_EQ(g.arrays[0][i]->model_class, layout.recs[i].kind == 13 ? 1 : 1);
        const Vector3 at = place_of(g.arrays[0][i]);
        // Before it is moved into place, the harbour lies 50000 away from the file's coordinates
        // on x and z.
        EXPECT_FLOAT_EQ(at.x, layout.recs[i].pos[0] + 50000);
        EXPECT_FLOAT_EQ(at.z, layout.recs[i].pos[2] + 50000);
    }
    // A hit marks the first undamaged ship of its type; two times in three it becomes the target.
    size_t first9 = 0;
    while (layout.recs[first9].kind != 9) ++first9;
    // Fixes the next random draw. 4 divided by 3 leaves 1, so this hit also moves the target.
    rnd_script({4});
    g.hit_structure(9, 2);
    EXPECT_EQ(g.arrays[0][first9]->user_words[1], 2);
    EXPECT_EQ(g.target, int(first9));
    rnd_script({3});
    // The first ship already carries mark 2, so this hit passes on to the next berth of type 9.
    g.hit_structure(9, 4);
    size_t second9 = first9 + 1;
    while (layout.recs[second9].kind != 9) ++second9;
    EXPECT_EQ(g.arrays[0][second9]->user_words[1], 4);
    EXPECT_EQ(g.target, int(first9));   // a multiple of 3 keeps the target
    Matrix tm, sm;
    g.get_target_matrix(&tm, true);
    g.arrays[0][first9]->get_matrix(&sm);
    EXPECT_EQ(std::memcmp(&tm, &sm, sizeof tm), 0);
    g.hit_structure(11, 1);   // no ship of that type: nothing
    // Outside the harbour view hits change nothing.
    g.set_view(0);
    g.set_view(4);
    g.hit_structure(4, 3);
    // The index of the first type 4 berth in the layout is also its index in arrays[0].
    const int marked = g.arrays[0][std::find_if(layout.recs.begin(), layout.recs.end(),
                                                [](const placement_rec& p) { return p.kind == 4; }) -
                                   layout.recs.begin()]
                           ->user_words[1];
    EXPECT_EQ(marked, 3);
    g.set_view(0);
    const int before = g.target;
    g.hit_structure(9, 1);
    EXPECT_EQ(g.target, before);
}

TEST_F(Ground, RaidSceneMovesIntoPlaceThenDamageStarts)
{
    base& b = base_side(7, 2);
    anchor(b, 1, 23, 1, 4, 4, 104);
    d3ground g(GROUND_AIR_RAID, 1);
    g.set_view(0);
    // The two updates bracket the moment of placing: not yet at 29, done by 31.
    g.update(29.0f);
    EXPECT_FALSE(g.placed);
    g.update(31.0f);
    ASSERT_TRUE(g.placed);
    const Vector3 at = place_of(g.main);
    EXPECT_FLOAT_EQ(at.x, g.area_centre.x);
    EXPECT_FLOAT_EQ(at.y, 3.0f);
    EXPECT_FLOAT_EQ(at.z, g.area_centre.z);
    // A tree keeps its place on the airfield, turned half round about the area centre.
    const Vector3 tree = place_of(g.arrays[2][0]);
    // The half turn flips both signs, so a tree at (-2010, 1916) ends at (+2010, -1916) from the
    // centre. The tolerance absorbs rounding in the rotation.
    EXPECT_NEAR(tree.x, g.area_centre.x + 2010, 0.1);
    EXPECT_NEAR(tree.z, g.area_centre.z - 1916, 0.1);
    for (d3obj* e : g.effects) EXPECT_EQ(e, nullptr);
    g.update(41.0f);
    EXPECT_TRUE(g.damaged);
    for (int i = 0; i < 14; ++i) {
        ASSERT_NE(g.effects[i], nullptr) << i;
        EXPECT_EQ(g.effects[i]->kind, D3OBJ_EFF);
        // Even slots hold effect 10 with sound 40, odd slots effect 12 with no sound (-1); slot 3,
        // for instance, is 12 and -1.
        EXPECT_EQ(g.effects[i]->ext->effect_kind, i % 2 ? 12 : 10);
        EXPECT_EQ(g.effects[i]->ext->sound, i % 2 ? -1 : 40);
        // Spots of the area, which now lies about the battle's origin.
        const Vector3 p = place_of(g.effects[i]);
        // The area is now centred on the origin, so a spot lies within half the extent either way,
        // plus 1 for rounding.
        EXPECT_LE(std::fabs(p.x), g.area_extent.x * 0.5f + 1) << i;
        EXPECT_LE(std::fabs(p.z), g.area_extent.z * 0.5f + 1) << i;
        EXPECT_FLOAT_EQ(p.y, 3.0f) << i;
    }
    EXPECT_EQ(g.effects[14], nullptr);

    // The harbour: damaged ships start their motions.
    d3ground h(GROUND_AIR_RAID, 1);
    h.set_view(4);
    // Only one ship was anchored, so the first filled slot is the battleship that the type 4 hit
    // will mark.
    size_t bb = 0;
    while (bb < h.arrays[0].size() && !h.arrays[0][bb]) ++bb;
    ASSERT_LT(bb, h.arrays[0].size());
    h.hit_structure(4, 4);
    h.update(41.0f);
    ASSERT_NE(d3obj::motion_name(h.arrays[0][bb]), nullptr);
    EXPECT_STREQ(d3obj::motion_name(h.arrays[0][bb]), "break1");
}

TEST_F(Ground, DamageWaitsForAFormationAndInFleetRaidsForBombardment)
{
    base_side(7, 2);
    btl& e = btl_get_side(0);
    e.unit_kind = BU_FLEET;
    e.unit = nullptr;
    d3ground g(GROUND_FLEET_RAID, 1);
    g.set_view(0);
    // The same time starts the damage in an air raid, so what holds it back here is the attacker
    // and not the clock.
    g.update(41.0f);
    EXPECT_FALSE(g.damaged);   // the fleet has no attack power for bombardment
}

TEST_F(Ground, WatchedBaseSideOwnsItsSceneUnseenHasNone)
{
    base_side(7, 2);
    const struct {
        int kind, active, mode;   // mode -1: no scene
    } rows[] = {{BTL_AB, 1, GROUND_AIR_RAID}, {BTL_SB, 1, GROUND_FLEET_RAID}, {BTL_BS, 1, GROUND_FLEET_RAID},
                {BTL_AB, 0, -1}};
    for (const auto& r : rows) {
        btl_w.kind = uint8_t(r.kind);
        // The battle kind and the watched flag must be set before the side is constructed, as its
        // constructor decides whether a scene exists and in which mode.
        d3btl_set_view_active(uint8_t(r.active));
        d3side s(BU_BASE, 1, BU_FORM);
        if (r.mode < 0) {
            EXPECT_EQ(s.ground(), nullptr);
            continue;
        }
        ASSERT_NE(s.ground(), nullptr) << r.kind;
        EXPECT_EQ(s.ground()->mode, r.mode);
        EXPECT_EQ(s.ground()->view, 0);
        EXPECT_EQ(path_of(s.ground()->main), "structures/air_a.omo");
    }
    // The flag is global; it is reset so that later tests start unwatched.
    d3btl_set_view_active(0);
}

// Has no ship_world of its own, because the test builds a battle_world instead.
class GroundSides : public D3objRec {};

TEST_F(GroundSides, AttackersOrdersTurnTheBaseSceneToTheFirstTargetsView)
{
    battle_world w;
    battle_world::wc(0, 0, 6, 3, 4, 2, 3, 100);
    battle_world::divs(0, 0, {2, 2}, 0, 0);
    battle_world::setup(BTL_SB, {0, 0, nullptr, BSRC_TF}, {2, 3, nullptr, BSRC_BS});
    EXPECT_EQ(d3btl_ground(), nullptr);   // unseen: no scene
    d3btl_setup(BTL_SB);
    d3ground* g = d3btl_ground();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->mode, GROUND_FLEET_RAID);
    EXPECT_EQ(g->view, 0);
    // Only the first target is set; value 3 must turn the scene from view 0 to the harbour, view
    // 4.
    int commands[5] = {0, 0, 0, 0, 0}, targets[5] = {3, 0, 0, 0, 0};
    d3side_apply_orders(0, commands, targets, 1);
    EXPECT_EQ(d3btl_ground()->view, 4);
    // 31 is late enough to place an air raid's scene, so staying unplaced comes from the fleet
    // raid mode.
    d3side_update(-1, 31.0f);
    EXPECT_FALSE(d3btl_ground()->placed);   // only an air raid's scene is brought to the battle
    // Frees the sides while the battle world still exists; w is destroyed at the end of the test.
    d3side_free_all();
    d3btl_set_view_active(0);
}
