/*
 * Connects a window to its Windows input method through one input context held from creation to
 * destruction. Composition messages refresh two cached strings, and a finished result is fed back
 * to the window as ordinary characters. The mode functions query the context each time, so they
 * also see changes the user made in the input method itself.
 */
#include "engine/cime.h"

#include "engine/dlog.h"

namespace {
const char* const kInputLabels[3] = {"A", "あ", "ア"};
const char* const kKanaLabels[2] = {"ローマ字", "かな"};

std::string read_string(HIMC imc, DWORD index)
{
    // The first call, without a buffer, returns the size in bytes; zero means empty and a negative
    // value an error, and both give an empty string.
    const LONG n = ImmGetCompositionStringA(imc, index, nullptr, 0);
    if (n <= 0) return std::string();
    std::string s(size_t(n) + 1, '\0');
    const LONG got = ImmGetCompositionStringA(imc, index, s.data(), DWORD(n));
    s.resize(got > 0 ? size_t(got) : 0);
    return s;
}
}  // namespace

CIme* CreateIme(HWND wnd)
{
    auto* ime = new CIme;
    ime->wnd_ = wnd;
    ime->imc_ = ImmGetContext(wnd);
    const int n = GetKeyboardLayoutList(0, nullptr);
    if (n == 0) {
        LogPrintf("!GetKeyboardLayoutList() : error\n");
        DestroyUnlinked(ime);
        return nullptr;
    }
    ime->layouts_.resize(size_t(n));
    GetKeyboardLayoutList(n, ime->layouts_.data());
    ime->AddRef();
    return ime;
}

CIme::~CIme()
{
    if (imc_) ImmReleaseContext(wnd_, imc_);
}

int CIme::HandleMessage(HWND wnd, UINT msg, WPARAM, LPARAM lp)
{
    switch (msg) {
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
        comp_ = read_string(imc_, GCS_COMPSTR);
        result_ = read_string(imc_, GCS_RESULTSTR);
        // The flag marks a message that carries a finished result. Each byte is posted separately,
        // so one double-byte character arrives as two WM_CHAR messages; unsigned char keeps bytes
        // above 127 from being sign-extended.
        if (lp & GCS_RESULTSTR)
            for (unsigned char c : result_) PostMessageA(wnd, WM_CHAR, WPARAM(c), 1);
        return -1;
    case WM_IME_SETCONTEXT: return -1;
    default: return 0;
    }
}

void CIme::SetInputMode(int mode)
{
    DWORD conv = 0, sentence = 0;
    // The current flags are read first so that changing the katakana bit keeps the others, such as
    // romaji input.
    ImmGetConversionStatus(imc_, &conv, &sentence);
    if (mode == 0) {
        ImmSetOpenStatus(imc_, FALSE);
    } else if (mode == 1 || mode == 2) {
        ImmSetOpenStatus(imc_, TRUE);
        conv = mode == 2 ? (conv | IME_CMODE_KATAKANA) : (conv & ~IME_CMODE_KATAKANA);
    }
    ImmSetConversionStatus(imc_, conv, sentence);
}

int CIme::GetInputMode(const char** label)
{
    DWORD conv = 0, sentence = 0;
    ImmGetConversionStatus(imc_, &conv, &sentence);
    // The closed state wins over the katakana bit, which can stay set while the input method is
    // closed.
    int mode = !ImmGetOpenStatus(imc_) ? 0 : (conv & IME_CMODE_KATAKANA) ? 2 : 1;
    if (label) *label = kInputLabels[mode];
    return mode;
}

int CIme::GetKanaMode(const char** label)
{
    DWORD conv = 0, sentence = 0;
    ImmGetConversionStatus(imc_, &conv, &sentence);
    int mode = (conv & IME_CMODE_ROMAN) ? 0 : 1;
    if (label) *label = kKanaLabels[mode];
    return mode;
}

const char* CIme::GetText(int index) const
{
    // The pointer belongs to the string member and lasts only until a later composition message
    // replaces the text.
    if (index == 0) return comp_.c_str();
    if (index == 1) return result_.c_str();
    return nullptr;
}
