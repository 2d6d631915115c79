/*
 * Formats Shift-JIS text into a fixed stack buffer and hands it to a D3DX font for drawing or
 * measuring. Printf and MeasurePrintf share the same formatting and differ in the DrawText flags
 * and in who owns the rectangle. Fonts enter g_font_registry once fully created, and the two
 * device functions walk that list around a device reset: lost before it, reset after it.
 */
#include "engine/cfont.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/c3d.h"
#include "engine/dlog.h"
#include "engine/vertex_formats.h"
#include "platform/sjis.h"

Registry g_font_registry;

namespace {

// Formats into buf; a double-byte character cut by the end of the buffer is dropped whole.
int format_text(char (&buf)[CFont::kBufferSize], const char* format, va_list ap)
{
    // vsnprintf returns the length the whole text needs, so n of 1024 or more means it was cut. A
    // 2000-byte text leaves 1023 bytes; if the last one is half of a character, len drops to 1022.
    int n = vsnprintf(buf, sizeof buf, format, ap);
    if (n < 0) {
        buf[0] = 0;
        return 0;
    }
    int len = int(strlen(buf));
    if (n >= int(sizeof buf)) {
        len = sjis_whole_len(buf, len);
        buf[len] = 0;
    }
    return len;
}

}  // namespace

CFont::~CFont()
{
    if (font_) font_->Release();
    LogPrintf("---- Release Font (0x%08x)\n", LogAddr(this));
}

D3DCOLOR CFont::DrawColour() const
{
    // Truncated to bytes, widened to floats and rounded back: the same value.
    uint32_t c = colour_.ToArgb();
    // Byte 128 becomes about 0.502, then 128.5 after scaling and adding 0.5, and truncates to 128
    // again.
    auto back = [](uint32_t byte) {
        float f = float(byte) * 0.003921569f;
        f = f < 0 ? 0 : f > 1 ? 1 : f;
        return uint32_t(f * 255.0f + 0.5f);
    };
    return (back(c >> 24) << 24) | (back((c >> 16) & 255) << 16) | (back((c >> 8) & 255) << 8) | back(c & 255);
}

int CFont::Printf(CFont* font, RECT rect, const char* format, ...)
{
    char buf[kBufferSize];
    va_list ap;
    va_start(ap, format);
    int len = format_text(buf, format, ap);
    va_end(ap);
    // rect is a by-value copy, so the caller's rectangle stays as it was. DrawTextA returns the
    // text height, with 0 taken as failure.
    if (!font || !font->font_ || font->font_->DrawTextA(buf, -1, &rect, font->format_, font->DrawColour()) == 0) {
        LogPrintf("[0x%08x]テキストレンダリングに失敗\n", LogAddr(font));
        return -1;
    }
    return len;
}

int CFont::MeasurePrintf(CFont* font, RECT* rect, const char* format, ...)
{
    char buf[kBufferSize];
    va_list ap;
    va_start(ap, format);
    int len = format_text(buf, format, ap);
    va_end(ap);
    // Without a rectangle only the length is wanted, so no font is needed either.
    if (!rect) return len;
    if (!font || !font->font_ ||
        font->font_->DrawTextA(buf, -1, rect, font->format_ | DT_CALCRECT, font->DrawColour()) == 0) {
        LogPrintf("[0x%08x]テキストレンダリングに失敗\n", LogAddr(font));
        return -1;
    }
    return len;
}

CFont* CreateDxFont(C3D* device, int width, int height, int weight, const char* face)
{
    if (!device) return nullptr;
    auto* f = new CFont;
    f->SetDevice(device);
    HFONT h = CreateFontA(height, width, 0, 0, weight, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face);
    HRESULT hr = D3DXCreateFont(device->GetDevice(), h, &f->font_);
    // The GDI font only has to exist during the D3DXCreateFont call and is deleted whether or not
    // that succeeded.
    DeleteObject(h);
    if (hr != D3D_OK) {
        f->font_ = nullptr;
        LogPrintf("!!DirectXフォント生成に失敗\n");
        // The font is not in the registry yet, hence the unlinked form of destruction.
        DestroyUnlinked(f);
        return nullptr;
    }
    RegistryAdd<g_font_registry>(f);
    f->AddRef();
    LogPrintf("---- Create Font (0x%08x) [0x%08x]\n", LogAddr(f), LogAddr(device));
    return f;
}

void FontsOnLostDevice()
{
    for (CBase* b = g_font_registry.head; b; b = b->Next()) {
        auto* f = static_cast<CFont*>(b);
        if (f->font_) f->font_->OnLostDevice();
    }
}

void FontsOnResetDevice()
{
    for (CBase* b = g_font_registry.head; b; b = b->Next()) {
        auto* f = static_cast<CFont*>(b);
        if (f->font_) f->font_->OnResetDevice();
    }
}
