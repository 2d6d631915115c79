/*
 * Turns a ship's state, kind, type and class into display text. Lookups by side and number return
 * null when there is no ship, and an empty string when the kind text or class record is missing;
 * submarines use their own class tables.
 */
#include "command/sh_names.h"

#include <cstdio>

#include "data/accessors.h"
#include "data/unit_tables.h"

const char* sh_state_name(int state)
{
    static const char* const kNames[8] = {"通常", "小破", "中破", "大破", "沈没", "入渠", "計画", "未定"};
    if (state >= 0 && state < 8) return kNames[state];
    // Shared buffer: the next unknown state overwrites it. Only the low byte shows, so 300 gives
    // 0x2c.
    static char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02x", unsigned(state) & 0xFFu);
    return buf;
}

const char* sh_kind_name(int side, int no)
{
    const ship* sh = get_ship(side, no);
    if (!sh) return nullptr;
    const char* k = shkind_str(sh->kind());
    return k ? k : "";
}

const char* sh_type_name(int side, int no)
{
    const ship* sh = get_ship(side, no);
    if (!sh) return nullptr;
    if (sh->kind() == SK_SUB) {
        const submclas* c = get_submclas(side, sh->clas_no());
        return c ? submtype_str(c->type()) : "";
    }
    const shipclas* c = get_shipclas(side, sh->clas_no());
    return c ? shtype_str(c->type()) : "";
}

const char* sh_class_name(int side, int no)
{
    const ship* sh = get_ship(side, no);
    if (!sh) return nullptr;
    const scdd* d = sh->kind() == SK_SUB ? get_sbcdd(side, sh->clas_no()) : get_scdd(side, sh->clas_no());
    return d ? d->name : "";
}
