/*
 * Draws the lower layers of the 2D map, namely the picture tiles, the grid and the weather icons,
 * and runs the small weather editor. map::set_mapspr keeps one sprite per visible tile and tries
 * to copy its picture into one shared texture; a tile that gets no cell there shows its own
 * texture. Grid and weather follow the same display switch and are rebuilt or moved from the
 * current view at each update. A click on a weather icon opens a panel whose rows store a result
 * in g_wed, and a refresh event sent back to the icon writes it into gm->weat_map.
 */
#include "map/map_tiles.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/c3d.h"
#include "engine/ctex.h"
#include "engine/datapath.h"
#include "engine/dlog.h"
#include "platform/d3dx8.h"
#include "gmdata.h"
#include "map/map_view.h"
#include "ui/panel.h"
#include "ui/spr.h"
#include "ui/spr_list.h"

map_tile_layer g_map_tiles;
// Nonzero lets a click on a weather icon open the editor.
int weather_edit_flag = 0;

const char* const climate_name[8] = {"寒帯", "温帯", "北太平洋", "熱帯", "シナ海", "南太平洋", "中緯度乾燥", "中緯度湿潤"};
// Entry 9 stands for no weather and also serves any number above 9.
const char* const weather_name[10] = {"晴天", "雨", "豪雨", "スコール", "霧", "雪", "吹雪", "台風", "しけ", "－－"};

namespace {

constexpr uint32_t KEY_MAGENTA = 0xFFFF00FFu;
constexpr const char* WEATHER_BMP = "gra/main/map/Weather.bmp";

// Whether each tile file exists, per 2D mode: 0 unknown, 1 present, -1 missing (logged once).
int8_t g_tile_found[3][MAP_TILE_ROWS][MAP_TILE_COLS];

// Modes other than 0 and 1 share the third slot.
int mode_slot(int mode) { return mode == 0 ? 0 : mode == 1 ? 1 : 2; }

bool tile_exists(int mode, int r, int c, const char* name)
{
    // The answer is remembered, so a file that appears later is not noticed until
    // map_tiles_reset_missing runs.
    int8_t& f = g_tile_found[mode_slot(mode)][r][c];
    if (f == 0) {
        DataPath p("%s", name);
        f = p.stat_mode() ? 1 : -1;
        if (f < 0) LogPrintf("!map::set_mapspr: [%.99s] not exist!\n", p.get());
    }
    return f > 0;
}

// The world's top-left corner on the screen.
void world_corner(float* x, float* y)
{
    // The view's left world edge is its centre less half its width. With cx 100000, a 1000 pixel
    // view and sx 100 that edge is 50000, so the world starts 500 pixels left of v.l.
    const map_rect v = map_view_rect();
    *x = v.l - (g_map.cx - v.w * g_map.sx / 2) / g_map.sx;
    *y = v.t - (g_map.cy - g_map.above) / g_map.sy;
}

bool layer_flag() { return gm && gm->h.weat_disp; }

// The visible tiles' pictures side by side in one texture, each in a cell of the tile size.
constexpr int ATLAS_SIZE = 2048;
// Sized for the smallest tiles: 128 pixels gives 16 x 16 = 256 cells. Tiles of 256 use 64 of them
// and tiles of 512 use 16.
constexpr int ATLAS_CELLS_MAX = (ATLAS_SIZE / 128) * (ATLAS_SIZE / 128);
// cell_of and owner mirror each other, so a tile's cell and a cell's tile must be set and cleared
// together.
struct tile_atlas {
    bool enabled = true;
    CTex* tex = nullptr;
    int mode = -1;
    int cell_size = 0;
    int16_t cell_of[MAP_TILE_ROWS][MAP_TILE_COLS];  // -1 when the tile has no cell
    int16_t owner[ATLAS_CELLS_MAX];                 // r * MAP_TILE_COLS + c, or -1 when free
    tile_atlas()
    {
        // Bytes of 0xFF make every int16_t entry -1, which both tables read as empty.
        std::memset(cell_of, 0xFF, sizeof cell_of);
        std::memset(owner, 0xFF, sizeof owner);
    }
};
tile_atlas g_atlas;
// The part of each cell its picture really fills, which can be smaller than the cell.
RECT g_atlas_part[ATLAS_CELLS_MAX];

void atlas_clear_cells()
{
    std::memset(g_atlas.cell_of, 0xFF, sizeof g_atlas.cell_of);
    std::memset(g_atlas.owner, 0xFF, sizeof g_atlas.owner);
}

void atlas_free()
{
    SafeRelease(g_atlas.tex);
    g_atlas.mode = -1;
    g_atlas.cell_size = 0;
    atlas_clear_cells();
}

// The shared texture of this mode, made opaque black (so that it counts as opaque from the
// first tile on); null when it cannot be made.
CTex* atlas_for(int mode, int size)
{
    // Cells have one size per texture, so another mode frees the old texture and starts with empty
    // tables.
    if (g_atlas.tex && g_atlas.mode == mode) return g_atlas.tex;
    atlas_free();
    C3D* dev = spr_device();
    if (!dev || size <= 0 || size > ATLAS_SIZE) return nullptr;
    CTex* t = CreateEmptyTexture(dev, ATLAS_SIZE, ATLAS_SIZE, 1, D3DFMT_A8R8G8B8, 0);
    if (!t) return nullptr;
    // A texture of another size than asked would break the cell positions, so it is given up.
    if (t->GetTextureWidth() != ATLAS_SIZE || t->GetTextureHeight() != ATLAS_SIZE) {
        t->Release();
        return nullptr;
    }
    void* bits = nullptr;
    int pitch = 0;
    if (t->Lock(0, &bits, &pitch) == 0) {
        for (int y = 0; y < ATLAS_SIZE; ++y) {
            // The pitch is in bytes and may exceed the width of a row, so each row's start is
            // computed from it.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<char*>(bits) + ptrdiff_t(y) * pitch);
            for (int x = 0; x < ATLAS_SIZE; ++x) row[x] = 0xFF000000u;
        }
        t->Unlock(0);
    }
    g_atlas.tex = t;
    g_atlas.mode = mode;
    g_atlas.cell_size = size;
    return t;
}

void atlas_release_cell(int r, int c)
{
    // k refers into cell_of, so the owner entry must be cleared before k itself is set to -1.
    int16_t& k = g_atlas.cell_of[r][c];
    if (k >= 0) g_atlas.owner[k] = -1;
    k = -1;
}

// Copies the tile's bitmap, read as the texture cache reads it, into a free cell and has the
// sprite show that cell. Without a free cell or a readable bitmap the sprite keeps the
// cache's own texture.
void atlas_attach(spr* s, int mode, int size, int r, int c, const char* name)
{
    // A sprite that already has a texture is left alone, so the copying is done only for new or
    // changed tiles.
    if (!g_atlas.enabled || s->tex) return;
    CTex* atlas = atlas_for(mode, size);
    if (!atlas) return;
    const int per_row = ATLAS_SIZE / size, cells = per_row * per_row;
    int k = g_atlas.cell_of[r][c];
    // A tile that still holds a cell skips the loading and is simply pointed at it again.
    if (k < 0) {
        for (int i = 0; i < cells && k < 0; ++i)
            if (g_atlas.owner[i] < 0) k = i;
        if (k < 0) return;
        DataPath full("%s", name);
        ColorF no_key{};
        CTex* pic = full.get() ? CreateTextureFromFile(spr_device(), full.get(), 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                       D3DX_FILTER_NONE, no_key, 0)
                               : nullptr;
        if (!pic) return;
        const int iw = pic->GetImageWidth(), ih = pic->GetImageHeight();
        void* src = nullptr;
        int src_pitch = 0;
        // Cells are numbered row by row: cell 5 of 512 pixel tiles, four to a row, starts at (512,
        // 512).
        const int x0 = (k % per_row) * size, y0 = (k / per_row) * size;
        const RECT cell{x0, y0, x0 + iw, y0 + ih};
        D3DLOCKED_RECT dst{};
        bool copied = false;
        // A picture larger than its cell is refused, because it would run into the neighbouring
        // cells.
        if (iw > 0 && ih > 0 && iw <= size && ih <= size && pic->Lock(0, &src, &src_pitch) == 0) {
            if (atlas->GetTexture()->LockRect(0, &dst, &cell, 0) == D3D_OK) {
                // Copied row by row because the two textures can have different pitches; four
                // bytes per pixel.
                for (int y = 0; y < ih; ++y)
                    std::memcpy(static_cast<char*>(dst.pBits) + ptrdiff_t(y) * dst.Pitch,
                                static_cast<const char*>(src) + ptrdiff_t(y) * src_pitch, size_t(iw) * 4);
                atlas->GetTexture()->UnlockRect(0);
                copied = true;
            }
            pic->Unlock(0);
        }
        pic->Release();
        if (!copied) return;
        // Entered only after the copy has succeeded, so every failure above leaves the cell free.
        g_atlas.cell_of[r][c] = int16_t(k);
        g_atlas.owner[k] = int16_t(r * MAP_TILE_COLS + c);
        // The cell's size is the picture's: keep it with the cell.
        g_atlas_part[k] = cell;
    }
    s->set_texture(atlas, g_atlas_part[k]);
}

// A weather cell sprite keeps its cell's index (the record is packed: no pointer into it).
void* cell_user(int cell) { return reinterpret_cast<void*>(intptr_t(cell) + 1); }
// The index is stored plus one, so cell 0 differs from a null pointer, and null decodes to -1,
// which the range tests reject.
int cell_of(const void* user) { return int(reinterpret_cast<intptr_t>(user)) - 1; }
int cell_word(const void* user)
{
    const int i = cell_of(user);
    return gm && i >= 0 && i < WEAT_MAP_N ? gm->weat_map[i] : 0;
}

}  // namespace

int map_tile_size(int mode)
{
    switch (mode) {
    case 0: return 256;
    case 1: return 128;
    case 4: return 512;
    // Size 0 here goes with the null format of map_tile_fmt: such a mode has no tiles.
    default: return 0;
    }
}

const char* map_tile_fmt(int mode)
{
    switch (mode) {
    case 0: return "map/mag_%02d%02d.bmp";
    case 1: return "map/map_%02d%02d.bmp";
    case 4: return "map/mag2_%02d%02d.bmp";
    default: return nullptr;
    }
}

void map_tiles_reset_missing() { std::memset(g_tile_found, 0, sizeof g_tile_found); }

void map::set_mapspr()
{
    const int mode = map_drawn_mode();
    const int size = map_tile_size(mode);
    const char* fmt = map_tile_fmt(mode);
    if (!fmt) {
        LogPrintf("!!map::set_mapspr: disp_mode %d!\n", mode);
        return;
    }
    float ox, oy;
    world_corner(&ox, &oy);
    for (int r = 0; r < MAP_TILE_ROWS; ++r) {
        for (int c = 0; c < MAP_TILE_COLS; ++c) {
            spr*& slot = g_map_tiles.tile[r][c];
            const float x = ox + float(c * size), y = oy + float(r * size);
            if (!map_rect_visible(x, y, float(size), float(size))) {
                spr_delete(&slot);
                // The cell is given back as soon as the tile leaves the view, so that tiles coming
                // in can use it.
                atlas_release_cell(r, c);
                continue;
            }
            char name[64];
            std::snprintf(name, sizeof name, fmt, r, c);
            // A missing tile leaves its slot without an image: nothing is drawn there.
            const char* path = tile_exists(mode, r, c, name) ? name : nullptr;
            if (slot) {
                // A changed image clears the size, which the next draw takes from the bitmap.
                slot->set_image(path, 0);
                // With a picture only the position is set and the size comes from the bitmap; a
                // missing tile has none, so it gets the full tile size.
                if (path)
                    slot->set_pos(x, y);
                else
                    slot->set_rect(x, y, float(size), float(size));
            } else {
                slot = spr::spr_img(1, path, 0, x, y, path ? 0 : float(size), path ? 0 : float(size));
            }
            if (path) {
                // Without a texture the sprite may have changed its image, and its cell would then
                // still hold the old picture. It must be released before atlas_attach, which would
                // otherwise reuse it.
                if (!slot->tex) atlas_release_cell(r, c);
                atlas_attach(slot, mode, size, r, c, name);
            }
        }
    }
}

void map_tiles_free()
{
    for (auto& row : g_map_tiles.tile)
        for (spr*& s : row) spr_delete(&s);
    // The sprites go first, since they show parts of this texture.
    atlas_free();
}

void map_tiles_release_shared()
{
    // The sprites stay and only those on the shared texture let go of it. The next map::set_mapspr
    // finds them without a texture and attaches them again.
    for (auto& row : g_map_tiles.tile)
        for (spr* s : row)
            if (s && s->tex_shared) s->drop_texture();
    atlas_free();
}

void map_tiles_set_shared(bool on)
{
    if (g_atlas.enabled == on) return;
    // Tiles made under the old setting are dropped, and the next map::set_mapspr builds them under
    // the new one.
    map_tiles_free();
    g_atlas.enabled = on;
}

// ---- grid

void map_grid_free()
{
    for (spr*& s : g_map_tiles.grid_v) spr_delete(&s);
    for (spr*& s : g_map_tiles.grid_h) spr_delete(&s);
}

void map_grid_update()
{
    if (!layer_flag()) {
        map_grid_free();
        return;
    }
    const map_rect v = map_view_rect();
    auto line = [](spr*& s, float x, float y, float w, float h) {
        if (!s) {
            s = spr::spr_shape(30, LINE, 0, x, y, w, h, 0, 0);
            // The colour is set once at creation; later updates only move the line.
            s->set_color(255, 255, 255, 128);
        } else {
            s->set_rect(x, y, w, h);
        }
    };
    // World distance from the left edge to a grid line, lines being 2000 units apart. With the
    // edge at 5000 it goes from -5000 up to 1000, the line at world 6000.
    float off = -(g_map.cx - v.w * g_map.sx / 2);
    while (off < 0) off += 2000;
    for (int k = 0; k < MAP_GRID_V; ++k)
        line(g_map_tiles.grid_v[k], v.l + (off + 2000.0f * float(k)) / g_map.sx, v.t, 0, v.h);
    // The same for the top edge, whose world position is g_map.cy - g_map.above.
    off = -(g_map.cy - g_map.above);
    while (off < 0) off += 2000;
    for (int k = 0; k < MAP_GRID_H; ++k)
        line(g_map_tiles.grid_h[k], v.l, v.t + (off + 2000.0f * float(k)) / g_map.sy, v.w, 0);
}

// ---- weather cells

void map_weather_free()
{
    for (auto& row : g_map_tiles.weat)
        for (spr*& s : row) spr_delete(&s);
}

void map_weather_update()
{
    if (!layer_flag()) {
        map_weather_free();
        return;
    }
    const map_rect v = map_view_rect();
    const float left = g_map.cx - v.w * g_map.sx / 2, top = g_map.cy - g_map.above;
    for (int r = 0; r < WEAT_ROWS; ++r) {
        for (int c = 0; c < WEAT_COLS; ++c) {
            spr*& slot = g_map_tiles.weat[r][c];
            // The icon is centred in its 2000 unit cell: 1000 reaches the middle and 16 is half
            // the icon. For column 2, left 0 and sx 100 this is 50 - 16 = 34 pixels from v.l.
            const float x = (2000.0f * float(c) - left + 1000) / g_map.sx - 16 + v.l;
            const float y = (2000.0f * float(r) - top + 1000) / g_map.sy - 16 + v.t;
            if (!map_rect_visible(x, y, 32, 32)) {
                spr_delete(&slot);
                continue;
            }
            const int cell = r * WEAT_COLS + c;
            // The weather number lies in bits 3 to 10 and picks a 32 pixel column: weather 2
            // starts at x 64. The largest, 255 * 32 = 8160, still fits int16_t.
            const spr_pos16 src{int16_t(32 * ((gm->weat_map[cell] >> 3) & 0xFF)), 0};
            if (!slot) {
                slot = spr::spr_img(31, WEATHER_BMP, KEY_MAGENTA, x, y, 32, 32);
                // Needed only at creation, because a slot stands for the same map cell throughout
                // its life.
                slot->set_callback(weather_cell_proc, cell_user(cell), nullptr);
            } else {
                slot->set_image(WEATHER_BMP, KEY_MAGENTA);
                slot->set_rect(x, y, 32, 32);
            }
            slot->set_srcpos(&src);
        }
    }
}

// ---- weather editor (developer panel)

namespace {

// One editor at a time: cell is set while it is open, and result tells that cell's refresh handler
// what to do.
struct weather_editor {
    spr* cell = nullptr;   // the edited cell sprite
    panel* pnl = nullptr;
    int chosen = 0;
    int result = 0;        // 0 open, 1 chosen, -1 cancelled
};
weather_editor g_wed;


// In the choice rows the last value is the weather number, which weather_row_proc reads as user.
// The all-zero record ends the table.
ctrl_rec g_wed_table[] = {
    {1, STR, 0, 16, 0, 128, 20, 255, 255, 255, 255, 0, "気候:天候", 4, 4, nullptr, weather_head_proc, 0},
    {1, STR, 0, 16, 20, 128, 16, 255, 255, 255, 255, 0, "", 4, 4, nullptr, weather_row_proc, 0},
    {1, STR, 0, 16, 40, 128, 16, 255, 255, 255, 255, 0, "", 4, 4, nullptr, weather_row_proc, 1},
    {1, STR, 0, 16, 60, 128, 16, 255, 255, 255, 255, 0, "", 4, 4, nullptr, weather_row_proc, 2},
    {1, STR, 0, 16, 80, 128, 16, 255, 255, 255, 255, 0, "", 4, 4, nullptr, weather_row_proc, 3},
    {1, STR, 0, 16, 100, 128, 16, 255, 255, 255, 255, 0, "", 4, 4, nullptr, weather_row_proc, 4},
    {1, STR, 0, 16, 120, 128, 16, 255, 255, 255, 255, 0, "", 4, 4, nullptr, weather_row_proc, 5},
    {1, STR, 0, 16, 140, 128, 16, 255, 255, 255, 255, 0, "", 4, 4, nullptr, weather_row_proc, 6},
    {1, STR, 0, 16, 160, 128, 16, 255, 255, 255, 255, 0, "", 4, 4, nullptr, weather_row_proc, 7},
    {1, STR, 0, 16, 180, 128, 16, 255, 255, 255, 255, 0, "", 4, 4, nullptr, weather_row_proc, 8},
    {1, STR, 0, 16, 200, 128, 16, 255, 255, 255, 255, 0, "", 4, 4, nullptr, weather_row_proc, 9},
    {1, STR, 0, 0, 240, 128, 16, 255, 255, 255, 255, 0, "[Cancel]", 4, 4, nullptr, weather_cancel_proc, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr, nullptr, 0},
};

void wed_close()
{
    panel_delete(&g_wed.pnl);
    g_wed.cell = nullptr;
    g_wed.result = 0;
}

void wed_finish(int result)
{
    // The result must be set before the event is sent, because weather_cell_proc acts on it when
    // refreshed.
    g_wed.result = result;
    if (g_wed.cell) g_wed.cell->send_event(SPR_REFRESH);
}

}  // namespace

int weather_cell_proc(spr* s, int event)
{
    // Refresh and destroy get through even with editing off, so an editor already open can still
    // finish or be closed.
    if (!weather_edit_flag && event != SPR_REFRESH && event != SPR_DESTROY) return event - 13;
    const int cell = cell_of(s->get_user1());
    const bool has_cell = gm && cell >= 0 && cell < WEAT_MAP_N;
    switch (event) {
    case SPR_LUP:
        // While an editor is open, clicks on other cells do nothing.
        if (!g_wed.cell && has_cell) {
            g_wed.result = 0;
            g_wed.cell = s;
            g_wed.chosen = (gm->weat_map[cell] >> 3) & 0xFF;
            g_wed.pnl = new panel(s->priority + 1, int(s->x), int(s->y), 128, 256);
            g_wed.pnl->set_frame(0, 0, 0, 127, weather_edit_proc, nullptr, nullptr);
            // Passes the cell's stored index on, which weather_head_proc reads back from user2.
            g_wed.pnl->create_ctrls(g_wed_table, nullptr, s->get_user1());
        }
        break;
    case SPR_REFRESH:
        if (g_wed.cell != s) break;
        // Only the weather bits are replaced. Climate 3 with weather 1 is 11; choosing 2 clears it
        // to 3 and adds 16, giving 19.
        if (g_wed.result == 1 && has_cell)
            gm->weat_map[cell] = int16_t((gm->weat_map[cell] & ~(0xFF << 3)) | ((g_wed.chosen & 0xFF) << 3));
        // An ordinary refresh has result 0 and leaves the editor open; -1 closes it without
        // writing.
        if (g_wed.result != 0) {
            wed_close();
            map_redraw();
        }
        break;
    case SPR_DESTROY:
        // An icon scrolled out of view is deleted, so its editor closes with it and g_wed.cell
        // never points at a deleted sprite.
        if (g_wed.cell == s) wed_close();
        break;
    default: break;
    }
    return 0;
}

int weather_edit_proc(spr*, int) { return 0; }

int weather_head_proc(spr* s, int event)
{
    if (event == SPR_CREATE || event == SPR_REFRESH) {
        const int w = cell_word(s->get_user2());
        // The low three bits are the climate: 19 gives climate 3 and weather 2.
        const int clim = w & 7, weat = (w >> 3) & 0xFF;
        char t[64];
        std::snprintf(t, sizeof t, "[%s] [%s]", climate_name[clim], weather_name[weat <= 9 ? weat : 9]);
        s->set_text(t);
    }
    return 0;
}

int weather_row_proc(spr* s, int event)
{
    // Row k stands for weather number k, and the row equal to g_wed.chosen gets the filled mark.
    const int k = get_ctrl_rec(s)->user;
    switch (event) {
    case SPR_CREATE:
    case SPR_REFRESH: {
        char t[64];
        std::snprintf(t, sizeof t, "%s%s", k == g_wed.chosen ? "◎" : "○", k == 9 ? "NO_WEATHER" : weather_name[k]);
        s->set_text(t);
        break;
    }
    case SPR_LUP:
        // Letting the button go outside the row chooses nothing.
        if (s->is_mouse_over()) {
            // Set before wed_finish, whose refresh event writes this value into the map.
            g_wed.chosen = k;
            wed_finish(1);
        }
        break;
    default: break;
    }
    return 0;
}

int weather_cancel_proc(spr* s, int event)
{
    // Ends the editor with -1, so the cell keeps its weather.
    if (event == SPR_LUP && s->is_mouse_over()) wed_finish(-1);
    return 0;
}
