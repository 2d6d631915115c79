// Least forms of the battle view and of land combat and base attacks; their own modules replace them.
#include "battle/least_stubs_battle.h"

#include <algorithm>

#include "battle/btl.h"
#include "battle/btl_judge.h"
#include "battle/btl_round.h"

bool d3side_group(int side, int line)
{
    if (side < 0 || side > 1 || line < 0) return false;
    btl& b = btl_get_side(side);
    if (line >= btl_lines(b.unit_kind)) return false;
    switch (b.unit_kind) {
    case BU_FLEET:
    case BU_SUB: {
        const packed_i16* h = b.div_head(line);
        return h && *h >= 0;
    }
    case BU_FORM: {
        const oad* o = b.entry(line);
        return o && o->type >= 0 && o->num > 0;
    }
    case BU_LAND: return b.share[line] > 0;
    case BU_BASE: return true;
    default: return false;
    }
}

btl_cmd_list& least_cmd_list()
{
    static btl_cmd_list one{1, {{1, 0, 0, 0}}};
    return one;
}

const btl_cmd_list* d3side_group_cmd(int side, int line)
{
    return d3side_group(side, line) ? &least_cmd_list() : nullptr;
}

int d3side_lead_group(int side)
{
    const int n = side >= 0 && side < 2 ? btl_lines(btl_get_side(side).unit_kind) : 0;
    for (int i = 0; i < n; ++i)
        if (d3side_group(side, i)) return i;
    return -1;
}

int d3btl_line_state(int, int, int* target)
{
    if (target) *target = -1;
    return 0;
}

void d3side_group_matrix(float out[16], int, int)
{
    for (int i = 0; i < 16; ++i) out[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

int d3side_in_area(int side, int line, int) { return d3side_group(side, line) ? 1 : 0; }

int d3btl_kind_info(int kind, int* units, float* area)
{
    if (kind < 0 || kind >= BTL_KIND_N) return 0;
    if (units) units[0] = btl_kind_tab[kind].unit[0], units[1] = btl_kind_tab[kind].unit[1];
    if (area) *area = btl_kind_tab[kind].area;
    return btl_kind_tab[kind].rounds;
}

void d3btl_start(int) {}

void d3btl_auto(int kind)
{
    const int rounds = std::max(1, d3btl_kind_info(kind, nullptr, nullptr));
    for (int i = 0; i < 2; ++i) {
        std::fill(btl_w.range_band[i].begin(), btl_w.range_band[i].end(), 0);
        std::fill(btl_w.form_band[i].begin(), btl_w.form_band[i].end(), 0);
    }
    for (int r = 0; r < rounds; ++r) {
        int cmd[2][BTL_LINE_MAX] = {};
        int tgt[2][BTL_LINE_MAX];
        std::fill(&tgt[0][0], &tgt[0][0] + 2 * BTL_LINE_MAX, -1);
        btl_round(kind, cmd[0], tgt[0], cmd[1], tgt[1]);
        btl_judge(kind, -1, -1, 0);
    }
}

void btl_cu_round(int) {}
void btl_af_bomb(int, int, int) {}
void btl_sh_bombard(int, int, int) {}
void cu_lose_goods(int, int) {}
