// Fonts drawn from Shift-JIS text with the font's own colour and DrawText format.
#pragma once

#include <cstdint>

#include "engine/cbase.h"
#include "engine/emath.h"
#include "platform/d3dx8_res.h"
#include "platform/win_rect.h"

class CFont : public CBase {
public:
    static constexpr int kBufferSize = 1024;

    void SetColor(const ColorF& c) { colour_ = c; }
    void SetFormat(uint32_t flags) { format_ = flags; }
    uint32_t GetFormat() const { return format_; }
    const ColorF& GetColor() const { return colour_; }
    ID3DXFont* GetFont() const { return font_; }

    // Formats into the 1024-byte buffer (longer texts are cut) and draws; the text's length or −1.
    static int Printf(CFont* font, RECT rect, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // With a rectangle, fits it to the text (nothing drawn); the text's length or −1.
    static int MeasurePrintf(CFont* font, RECT* rect, const char* format, ...) __attribute__((format(printf, 3, 4)));

protected:
    ~CFont() override;
    friend CFont* CreateDxFont(C3D* device, int width, int height, int weight, const char* face);
    friend void FontsOnLostDevice();
    friend void FontsOnResetDevice();

private:
    CFont() = default;
    D3DCOLOR DrawColour() const;
    ID3DXFont* font_ = nullptr;
    uint32_t format_ = 0;
    ColorF colour_{0, 0, 0, 1};
};

CFont* CreateDxFont(C3D* device, int width, int height, int weight, const char* face);
void FontsOnLostDevice();
void FontsOnResetDevice();
extern Registry g_font_registry;
