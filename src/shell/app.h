// Program entry and shutdown, the main window object and the application globals.
#pragma once

#include <cstdint>

#include "engine/cbase.h"
#include "engine/main_wnd.h"
#include "platform/win.h"
#include "platform/win_main.h"

// From this record CreateWin builds the window (fields in their original order).
struct WinCreateRecord {
    int32_t style_index;  // low byte used
    HWND parent;
    const char* class_name;
    const char* title;
    int32_t x, y, width, height;
    HMENU menu;
    int32_t reserved1;
    const char* class_menu_name;
    int32_t reserved2;
    WNDPROC wnd_proc;
    int32_t reserved3;
};

class CWin : public CBase {
public:
    int32_t Release() override;
    void SetWindowMode(int style_index);
    bool DoModal(int dialog, DLGPROC proc);
    HWND Handle() const { return wnd_; }

private:
    friend CWin* CreateWin(const WinCreateRecord* rec, HINSTANCE instance);
    ~CWin() override;
    WinCreateRecord rec_{};
    HINSTANCE instance_ = nullptr;
    HWND wnd_ = nullptr;
};

void app_init();
// Retained once; its handle is null when no window could be made.
CWin* CreateWin(const WinCreateRecord* rec, HINSTANCE instance);
bool ShowDialog(int dialog, int ignored, DLGPROC proc);
void SetDisplayMode(int flag, int index);

// keep != 0: keep text as the fatal message; otherwise show it (or the kept text when null).
void ShowFatalMessage(const char* text, int keep);

void LoadTitleString(UINT id);
void LoadClassString(UINT id);
const char* GetTitleString();
const char* GetClassString();
void SetIconId(int64_t id);
void SetSmallIconId(int64_t id);
int64_t GetIconId();
int64_t GetSmallIconId();
int64_t GetCursorId();
int GetWindowStyleIndex();
int GetModeChangeFlag();
