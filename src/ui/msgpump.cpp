#include "ui/msgpump.h"

#include "platform/win.h"

int pump_msg_once()
{
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        return 0;
    }
    if (msg.message == WM_QUIT) return 1;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return 0;
    // A quit posted between the two looks is left for the next call, as the first look would.
    if (msg.message == WM_QUIT) {
        PostQuitMessage(int(msg.wParam));
        return 1;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return 0;
}
