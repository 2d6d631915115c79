#include "ui/least_stubs_ui.h"

#include "platform/win.h"

arms_view* arms_view_make() { return nullptr; }
void arms_view_draw(arms_view*, int, int, int, int, int, int) {}
void arms_view_release(arms_view*) {}

void map_spr_restore() {}
void map_spr_release() {}

void scn_end_check() {}

int pump_msg_once()
{
    MSG m;
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        return 0;
    }
    if (m.message == WM_QUIT) return 1;
    PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
    TranslateMessage(&m);
    DispatchMessageA(&m);
    return 0;
}
