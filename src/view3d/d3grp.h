// A unit group of a battle side: a fleet division, a formation entry, a land unit or a submarine
// division, with its command record. Unseen, a group has no 3D object and answers identities.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct btl_line;
struct cmn_rec;
class d3ground;
class d3obj;
class CLws;
struct spr;

class d3grp {
public:
    d3grp(int side, int slot, int own, int opp, int8_t* lane, int8_t* alt, const btl_line* line);
    virtual ~d3grp();
    d3grp(const d3grp&) = delete;
    d3grp& operator=(const d3grp&) = delete;

    // Rebuilds the command record (none given: through the command file parser); answers it.
    cmn_rec* refresh_command(int8_t* lane, int8_t* alt, int formation, cmn_rec* rec);
    // Stores the command (-1 none), the target group and the base scene it attacks.
    void set_command(int command, d3grp* target, d3ground* ground);
    // Stores the hit value and damage state of the unit with the id; its index, the unit count
    // when no unit has it, 0 without a record.
    int mark_unit(int id, int hit, int state);
    bool has_destroyed() const;
    // A unit's world matrix (-1 the average) and its scene matrix at a time.
    float* world_matrix(float out[16], int unit) const;
    float* scene_matrix(float out[16], int unit, float time) const;
    // Places the units along the command's scene at the phase clock, starts their firing and,
    // after 40 seconds, their damage motions; the group matrix is where the group stands.
    void update(float time, float dt, const float group[16]);
    // The unit objects (null without a record or units) and their count.
    d3obj* const* units(int* count) const;
    // Effect objects at the units, once in the group's life (-1: all 15).
    void spawn_effects(int count);

    int side() const { return side_; }
    int slot() const { return slot_; }
    int line_type() const { return type_; }
    int value1() const { return val1_; }
    int value3() const { return val3_; }
    int own_kind() const { return own_; }
    int opp_kind() const { return opp_; }
    int unit_count() const { return count_; }
    int command() const { return cur_; }
    d3grp* target() const { return target_; }
    d3ground* ground() const { return ground_; }
    float scale() const { return scale_; }
    cmn_rec* record() const { return rec_; }
    const std::vector<int>& ids() const { return ids_; }
    const std::vector<int>& models() const { return models_; }
    const std::vector<std::string>& names() const { return names_; }
    const std::vector<int>& hits() const { return hits_; }
    const std::vector<int>& states() const { return states_; }
    // The name labels of the units (the developer display); null where there is none.
    const std::vector<spr*>& labels() const { return labels_; }

private:
    int side_, slot_;
    int type_ = 0, val1_ = 0, val3_ = 0;
    int own_, opp_;
    cmn_rec* rec_ = nullptr;
    int cur_ = -1;
    int count_ = 0;
    std::vector<int> ids_, models_, hits_, states_;
    std::vector<std::string> names_;
    d3grp* target_ = nullptr;
    d3ground* ground_ = nullptr;
    float scale_ = 1.0f;
    uint8_t fired_ = 0;
    uint32_t shown_ = 0;
    std::vector<d3obj*> objs_;
    std::vector<spr*> labels_;
    std::vector<float> mats_;   // 16 floats a unit
    CLws* scene_ = nullptr;
    d3obj* fx_[15] = {};
    bool fx_spawned_ = false;

    void load_scene(int command);
    void release_scene();
};

// 1 while a watched battle shows its groups in 3D, 0 for an unseen battle.
uint8_t d3btl_view_active();
void d3btl_set_view_active(uint8_t v);
