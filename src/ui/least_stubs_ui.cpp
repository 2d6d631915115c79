#include "ui/least_stubs_ui.h"

#include "platform/win.h"

arms_view* arms_view_make() { return nullptr; }
void arms_view_draw(arms_view*, int, int, int, int, int, int) {}
void arms_view_release(arms_view*) {}

