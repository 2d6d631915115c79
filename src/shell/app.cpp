/*
 * Starts the program, creates and releases its one main window, switches the display mode and runs
 * the message loop. WinMain calls app_init first, which loads the strings, the screen size and the
 * window style into the file-level variables; the window record is then filled from these.
 * CreateWin turns the record into a reference-counted CWin, and the loop runs until a quit message
 * or the fatal latch. Teardown releases the window before graphics, log and COM.
 */
#include "shell/app.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "shell/config_dlg.h"
#include "shell/devloss.h"
#include "engine/dlog.h"
#include "engine/config.h"
#include "engine/d3d_init.h"
#include "turn/game.h"
#include "map/map_view.h"
#include "shell/wndproc.h"

namespace {
HINSTANCE g_instance = nullptr;
// Stays null until CreateWin has returned, so code reached from app_init or from messages sent
// during window creation must cope without it.
CWin* g_win = nullptr;
char g_title[100] = "";
char g_class[100] = "";
unsigned char g_mode_change = 0;
int g_style_index = 0;
int64_t g_icon = 0;
int64_t g_small_icon = 0;
int64_t g_cursor = 0;

// Creation styles and the styles SetWindowMode sets, by style index.
const DWORD kCreateStyle[4] = {0x02CF0000u, 0x82000000u, 0x44C00000u, 0x44000000u};
// Differs from kCreateStyle at indexes 0 and 1, so a window created with either gets new style
// bits from SetWindowMode; 2 and 3 are the same in both tables.
const DWORD kModeStyle[4] = {0x02CA0000u, 0x82080000u, 0x44C00000u, 0x44000000u};

const char* const kAlreadyRunning = "既に起動されています";
}  // namespace

// With keep set, the text is only stored and no box appears. Otherwise a null text falls back to
// the stored one, and an empty string shows nothing.
void ShowFatalMessage(const char* text, int keep)
{
    if (keep) {
        SetFatalText(text);
        return;
    }
    const char* t = text ? text : GetFatalText();
    if (t[0]) MessageBoxA(GetMainWindow(), t, g_title, MB_OK | MB_SYSTEMMODAL);
}

void LoadTitleString(UINT id) { LoadStringA(g_instance, id, g_title, sizeof g_title); }
void LoadClassString(UINT id) { LoadStringA(g_instance, id, g_class, sizeof g_class); }
const char* GetTitleString() { return g_title; }
const char* GetClassString() { return g_class; }
void SetIconId(int64_t id) { g_icon = id; }
void SetSmallIconId(int64_t id) { g_small_icon = id; }
int64_t GetIconId() { return g_icon; }
int64_t GetSmallIconId() { return g_small_icon; }
int64_t GetCursorId() { return g_cursor; }
int GetWindowStyleIndex() { return g_style_index; }
int GetModeChangeFlag() { return g_mode_change; }

CWin::~CWin() { LogPrintf("---- Release Window (0x%08x)\n", LogAddr(this)); }

int32_t CWin::Release()
{
    if (wnd_) {
        HWND w = wnd_;
        // Cleared before DestroyWindow, which sends messages synchronously: a Release reached from
        // one of them finds no handle and does not destroy the window twice.
        wnd_ = nullptr;
        // The fatal path in WinMain has already destroyed the window by the time the object is
        // released, hence the IsWindow test.
        if (IsWindow(w)) DestroyWindow(w);
    }
    return CBase::Release();
}

void CWin::SetWindowMode(int style_index)
{
    if (!wnd_ || style_index < 0 || style_index > 3) return;
    if (static_cast<DWORD>(GetWindowLongStyle(wnd_)) != kModeStyle[style_index])
        SetWindowLongStyle(wnd_, static_cast<LONG>(kModeStyle[style_index]));
    SetWindowPos(wnd_, 0, 0, static_cast<int>(GetScreenWidth()), static_cast<int>(GetScreenHeight()));
    ShowWindow(wnd_, SW_SHOW);
}

bool CWin::DoModal(int dialog, DLGPROC proc) { return DialogBoxParamA(instance_, dialog, wnd_, proc, 0) != 0; }

// Returns an object even when CreateWindowExA fails; callers must test Handle(), not the pointer.
// The reference taken here belongs to the caller.
CWin* CreateWin(const WinCreateRecord* rec, HINSTANCE instance)
{
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    cls.lpfnWndProc = rec->wnd_proc;
    cls.hInstance = instance;
    cls.hCursor = GetCursorId() ? nullptr : LoadCursorArrow();
    cls.lpszMenuName = rec->class_menu_name;
    cls.lpszClassName = rec->class_name;
    RegisterClassExA(&cls);

    auto* win = new CWin;
    win->AddRef();
    win->rec_ = *rec;
    win->instance_ = instance;
    // Only the low byte selects the style, and a value above 3 falls back to style 0: 0x101 gives
    // 1, 0x105 gives 5 and so 0.
    const int index = rec->style_index & 0xFF;
    win->wnd_ = CreateWindowExA(0, rec->class_name, rec->title, kCreateStyle[index <= 3 ? index : 0], rec->x,
                                rec->y, rec->width, rec->height, rec->parent, rec->menu, instance, nullptr);
    LogPrintf("---- Create Window (0x%08x) [0x%08x]\n", LogAddr(win), LogAddr(win->wnd_));
    return win;
}

bool ShowDialog(int dialog, int, DLGPROC proc)
{
    // Without a window object the dialog runs on g_instance, so that must be set before any dialog
    // opens during startup.
    if (g_win) return g_win->DoModal(dialog, proc);
    return DialogBoxParamA(g_instance, dialog, GetMainWindow(), proc, 0) != 0;
}

void SetDisplayMode(int flag, int index)
{
    g_mode_change = flag ? 1 : 0;
    // A negative index means the default for the flag: style 1 with a mode change, style 0
    // without.
    if (index < 0) index = flag ? 1 : 0;
    g_style_index = index;
    DEVMODEA mode{};
    if (flag) {
        mode.dmBitsPerPel = static_cast<DWORD>(GetDesktopColorBits());
        mode.dmPelsWidth = GetScreenWidth();
        mode.dmPelsHeight = GetScreenHeight();
        mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    }
    // On the call from app_init there is no window yet; the style reaches it later through
    // rec.style_index.
    if (g_win) g_win->SetWindowMode(index);
    // A null mode with flags 0 returns to the display settings stored in the registry. A failure
    // is only logged, and g_mode_change keeps the requested value.
    switch (ChangeDisplaySettingsA(flag ? &mode : nullptr, flag ? CDS_FULLSCREEN : 0)) {
    case DISP_CHANGE_RESTART: LogPrintf("ChangeDisplaySettings:DISP_CHANGE_RESTART"); break;
    case DISP_CHANGE_BADPARAM: LogPrintf("ChangeDisplaySettings:DISP_CHANGE_BADPARAM"); break;
    case DISP_CHANGE_BADFLAGS: LogPrintf("ChangeDisplaySettings:DISP_CHANGE_BADFLAGS"); break;
    case DISP_CHANGE_NOTUPDATED: LogPrintf("ChangeDisplaySettings:DISP_CHANGE_NOTUPDATED"); break;
    case DISP_CHANGE_BADMODE: LogPrintf("ChangeDisplaySettings:DISP_CHANGE_BADMODE"); break;
    case DISP_CHANGE_FAILED: LogPrintf("ChangeDisplaySettings:DISP_CHANGE_FAILED"); break;
    default: break;
    }
}

void app_init()
{
    InitDirectGraphics();  // a failure has logged its fatal line
    config_set_dialog_hook(config_dlg_run);
    config_file(0);
    config_set_reset_hook(reset_3d_device);
    calc_screen_layout();
    LoadTitleString(103);
    LoadClassString(109);
    // The screen size must be set before SetDisplayMode, which reads it for the requested
    // resolution.
    SetScreenWidth(static_cast<unsigned>(screen_layout().width));
    SetScreenHeight(static_cast<unsigned>(screen_layout().height));
    SetIconId(107);
    SetSmallIconId(108);
    // Setting 1 passes flag 1 and index -1, giving style 1 with a mode change. Setting 2 passes
    // flag 0 and index 1: the same style at the desktop's own mode. Other values give style 0
    // without a change.
    SetDisplayMode(g_config[CFG_WINMODE] == 1, g_config[CFG_WINMODE] == 2 ? 1 : -1);
}

// Every early end returns 1: a start that did not happen is not a success.
int WinMain(HINSTANCE instance, HINSTANCE, const char*, int show)
{
    // S_FALSE, meaning COM was already initialised on this thread, also counts as failure here.
    if (CoInitialize(nullptr) != S_OK) {
        MessageBoxA(nullptr, "COMの初期化に失敗しました\n起動することができません\n", "", MB_OK | MB_SYSTEMMODAL);
        return 1;
    }
    SetFatalText(nullptr);
    SetGuiApp(1);
    log_open("debug.log");
    LogPrintf("Build : DirectX 8.1\n");

    // Must precede app_init, whose string loading reads the resources of this instance.
    g_instance = instance;
    app_init();

    WinCreateRecord rec{};
    rec.style_index = g_style_index;
    rec.class_name = g_class;
    rec.title = g_title;
    rec.width = static_cast<int32_t>(GetScreenWidth());
    rec.height = static_cast<int32_t>(GetScreenHeight());
    rec.wnd_proc = main_wnd_proc;

    // The mutex stays held until the process ends (kept where the leak check sees it).
    static std::vector<HANDLE>* const held = new std::vector<HANDLE>;   // never destroyed
    // The class string names the mutex, so app_init has to load it first. When the name already
    // exists, CreateMutexA still returns a handle, and only the last error tells the two cases
    // apart.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, g_class);
    if (mutex && GetLastError() == ERROR_SUCCESS) held->push_back(mutex);
    if (!mutex || GetLastError() != ERROR_SUCCESS) {
        MessageBoxA(nullptr, kAlreadyRunning, g_title, MB_OK | MB_SYSTEMMODAL);
        if (mutex) {
            ReleaseMutex(mutex);
            CloseHandle(mutex);
        }
        UninitDirectGraphics();
        log_close();
        CoUninitialize();
        return 1;
    }

    g_win = CreateWin(&rec, instance);
    SetMainWindow(g_win->Handle());
    int code = 0;
    if (!GetMainWindow()) {
        // No display or no GL: nothing can run.
        LogPrintf("!!ウィンドウを作成できません\n画面が使えるか確認してください\n");
        ShowFatalMessage(nullptr, 0);
        code = 1;
    } else {
        if (!GetFatalLatch()) {
            if (g_mode_change) SetMenu(GetMainWindow(), nullptr);
            ShowWindow(GetMainWindow(), show);
            UpdateWindow(GetMainWindow());
        }
        MSG msg{};
        for (;;) {
            // Zero means WM_QUIT, whose wParam is the exit code given to PostQuitMessage.
            if (!GetMessageA(&msg, nullptr, 0, 0)) {
                code = static_cast<int>(msg.wParam);
                break;
            }
            // Tested once a message has arrived and before it is dispatched, so after the latch is
            // set no further message from this loop reaches the window procedure.
            if (GetFatalLatch()) {
                ShowWindow(GetMainWindow(), SW_HIDE);
                UpdateWindow(GetMainWindow());
                DestroyWindow(GetMainWindow());
                ShowFatalMessage(GetFatalText(), 0);
                code = 1;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // Comes before log_close because the CWin destructor writes a log line.
    SafeRelease(g_win);
    SetMainWindow(nullptr);
    UninitDirectGraphics();
    log_close();
    CoUninitialize();
    return code;
}
