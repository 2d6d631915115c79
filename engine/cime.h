// The input-method object: catches the composition messages of the main window, keeps the
// composition and result strings (Shift-JIS) and turns a result into WM_CHAR messages.
#pragma once

#include <string>
#include <vector>

#include "engine/cbase.h"
#include "platform/imm.h"

class CIme : public CBase {
public:
    // Non-zero when the message is consumed.
    int HandleMessage(HWND wnd, UINT msg, WPARAM wp, LPARAM lp);
    // 0 closes the input method, 1 opens it in hiragana, 2 in katakana.
    void SetInputMode(int mode);
    // 0 closed, 1 open, 2 open in katakana; the label "A", "あ" or "ア".
    int GetInputMode(const char** label = nullptr);
    // 0 romaji, 1 kana; the label "ローマ字" or "かな".
    int GetKanaMode(const char** label = nullptr);
    // 0 the composition string, 1 the result string, else null.
    const char* GetText(int index) const;

protected:
    ~CIme() override;

private:
    CIme() = default;
    friend CIme* CreateIme(HWND wnd);
    std::string comp_;
    std::string result_;
    HWND wnd_ = nullptr;
    HIMC imc_ = nullptr;
    std::vector<HKL> layouts_;
};

// Null when the system has no keyboard layouts.
CIme* CreateIme(HWND wnd);
