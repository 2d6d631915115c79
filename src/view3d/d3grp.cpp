#include "view3d/d3grp.h"

#include <cstring>

#include "battle/btl.h"
#include "view3d/cmn.h"

namespace {

uint8_t g_view_active = 0;

void identity(float m[16])
{
    for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

}  // namespace

uint8_t d3btl_view_active() { return g_view_active; }
void d3btl_set_view_active(uint8_t v) { g_view_active = v; }

d3grp::d3grp(int side, int slot, int own, int opp, int8_t* lane, int8_t* alt, const btl_line* line)
    : side_(side), slot_(slot), own_(own), opp_(opp)
{
    if (line) {
        type_ = line->desc[1];
        val1_ = line->desc[0];
        val3_ = line->desc[2];
    }
    rec_ = cmn_parse_line(own, opp, slot, side, line, lane, alt);
    count_ = rec_ ? rec_->units : 0;
    if (count_ < 0) count_ = 0;
    if (count_ > BTL_LINE_MAX) count_ = BTL_LINE_MAX;
    ids_.assign(count_, 0);
    models_.assign(count_, 0);
    hits_.assign(count_, -1);
    states_.assign(count_, -1);
    names_.assign(count_, std::string());
    for (int i = 0; i < count_ && line; ++i) {
        models_[i] = line->model[i];
        ids_[i] = line->id[i];
        names_[i] = line->name[i];
    }
    if (own == BU_LAND) scale_ = 10.0f;
    // Models, labels and effects come only with the 3D view.
}

d3grp::~d3grp() { delete rec_; }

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
    // The first command's scene replaces a loaded one; unseen groups load none.
    return rec_;
}

void d3grp::set_command(int command, d3grp* target, d3ground* ground)
{
    ground_ = ground;
    if (!rec_) return;
    fired_ = 0;
    shown_ = 0;
    cur_ = command;
    target_ = target;
    // The command's scene is loaded only while the 3D view shows the group: unseen matrices are
    // identities whatever the scene says.
}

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
    for (int s : states_)
        if (s == 4) return true;
    return false;
}

float* d3grp::world_matrix(float out[16], int) const
{
    identity(out);
    return out;
}

float* d3grp::scene_matrix(float out[16], int, float) const
{
    identity(out);
    return out;
}
