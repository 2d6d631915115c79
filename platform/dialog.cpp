// Dialog resources shown as message boxes: the dialog procedure sees WM_INITDIALOG and then the
// command of the button pressed.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/msgbox.h"
#include "platform/sjis.h"
#include "platform/win.h"
#include "platform/win_sdl.h"
#include "platform/win_window.h"

namespace {
struct DialogRes {
    int id;
    const char* caption;
    const char* text;
};
const DialogRes kDialogs[] = {
    {103, "バージョン情報", "korvel5 Version 1.0\n太平洋戦争シミュレーション"},
};

struct DialogState {
    bool ended = false;
    intptr_t result = 0;
};
// The dialog running on this thread, null when there is none. EndDialog finds the state to fill in
// through this pointer.
thread_local DialogState* g_current = nullptr;
}  // namespace

BOOL EndDialog(HWND, intptr_t result)
{
    if (!g_current) return FALSE;
    g_current->ended = true;
    g_current->result = result;
    return TRUE;
}

intptr_t DialogBoxParamA(HINSTANCE, int resource, HWND owner, DLGPROC proc, LPARAM param)
{
    const DialogRes* res = nullptr;
    for (const DialogRes& d : kDialogs)
        if (d.id == resource) res = &d;
    if (!res || !proc) return -1;
    DialogState state;
    // Saved here and put back at the end, so a procedure may open another dialog from inside its
    // own.
    DialogState* outer = g_current;
    g_current = &state;
    WinWindow dlg;  // the dialog's own handle, for the procedure
    proc(&dlg, WM_INITDIALOG, 0, param);
    // If the procedure ended the dialog during WM_INITDIALOG, no box is shown and no command is
    // sent.
    if (!state.ended) {
        // Preset because a headless run prints the text and shows no box, yet must still send
        // IDOK.
        int button = IDOK;
        std::string t = win_sjis_to_utf8(res->text), c = win_sjis_to_utf8(res->caption);
        if (win_headless()) {
            std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
        } else {
            SDL_MessageBoxButtonData buttons[] = {
                {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"}};
            SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, win_sdl_window(owner), c.c_str(), t.c_str(), 1,
                                    buttons, nullptr};
            SDL_ShowMessageBox(&data, &button);
        }
        proc(&dlg, WM_COMMAND, static_cast<WPARAM>(button), 0);
    }
    g_current = outer;
    // The command is sent once; a procedure that has not called EndDialog by then gives -1, the
    // same value as an unknown resource or a null procedure.
    return state.ended ? state.result : -1;
}
