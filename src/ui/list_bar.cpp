/*
 * Scrolls a list by way of a slider that writes straight to the caller's first-row variable;
 * changes from outside are met by building the slider anew.
 */
#include "ui/list_bar.h"

#include <algorithm>

#include "ui/slider.h"
#include "ui/spr.h"

SLIDER* list_bar::make(panel* pnl, spr* owner, int total)
{
    return SLIDER::SLIDER_int(pnl, first, rows, total, rows * row_h, owner, -width, width, 0);
}

bool list_bar::cell_event(panel* pnl, spr* cell, int event, bool carrier, int total)
{
    if (event == SPR_WHEEL) {
        if (bar) bar->move_by(bar->wheel_px(g_spr_input.wheel));
        return true;
    }
    if (!carrier) return false;
    if (event == SPR_CREATE) {
        slider_delete(&bar);
        bar = make(pnl, cell, total);
    }
    if (event == SPR_DESTROY) {
        slider_delete(&bar);
        return false;
    }
    if (bar && (event == SPR_CREATE || event == SPR_REFRESH)) bar->ctrl_proc(cell, event);
    return false;
}

void list_bar::sync(panel* pnl, int total)
{
    // With 10 rows in all and 4 visible the first row stays within 0 to 6; a list shorter than the
    // view gives 0.
    if (first) *first = std::clamp(*first, 0, std::max(0, total - rows));
    if (!bar || (bar->total == std::max(total, rows) && (!first || bar->value == *first))) return;
    // The owner is read before the old bar is deleted.
    spr* owner = bar->owner;
    slider_delete(&bar);
    bar = make(pnl, owner, total);
    bar->ctrl_proc(owner, SPR_CREATE);
}
