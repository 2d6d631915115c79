/*
 * Keeps the sprites in one list sorted by priority and then y, and draws them in that order, so
 * later ones cover earlier ones. Setters change a sprite's fields, rebuild its primitive and move
 * it in the list; change_rs() walks the list once per frame, sets render states and draws.
 * Textures load at the first draw, while primitives and fonts are made when a device is at hand.
 * uninit() drops the device objects but leaves the sprites, and init() rebuilds them, so the pair
 * can bracket a device reset. Callbacks may delete sprites during a walk, because unlink()
 * corrects the walks in progress.
 */
#include "ui/spr.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/c3d.h"
#include "engine/cfont.h"
#include "engine/cprim.h"
#include "engine/cshader.h"
#include "engine/ctex.h"
#include "engine/dlog.h"
#include "engine/cfont.h"
#include "engine/config.h"
#include "view3d/arms_view.h"
#include "view3d/d3obj.h"
#include "engine/main_wnd.h"
#include "data/run_state.h"
#include "platform/win_caret.h"
#include "map/map_view.h"
#include "ui/spr_list.h"
#include "ui/txman.h"

namespace {
constexpr float kTwoPi = 6.2831855f;

spr* g_head = nullptr;
spr* g_tail = nullptr;
int g_serial = 0;
int g_outline = 0;
CVShader* g_shader = nullptr;
CPrim* g_overlay_quad = nullptr;
CPrim* g_caret_quad = nullptr;
CFont* g_fonts[SPR_FONTS] = {};
// Innermost walk in progress; the others hang from it through outer.
spr_walk* g_walks = nullptr;
bool g_up = false;

// Developer aids made by debug_overlay.
spr* g_margin_lines[4] = {};
spr* g_info = nullptr;

struct FontDef {
    int width, height, weight;
    const char* face;
};
// Indexed by a sprite's font number, so reordering the rows changes the font of existing labels.
const FontDef kFonts[SPR_FONTS] = {
    {0, 16, 100, "ＭＳ 明朝"},     {0, 8, 800, "ＭＳ ゴシック"},  {0, 10, 800, "ＭＳ ゴシック"},
    {0, 14, 800, "ＭＳ ゴシック"}, {0, 16, 800, "ＭＳ ゴシック"}, {0, 24, 800, "ＭＳ ゴシック"},
    {0, 24, 800, "ＭＳ 明朝"},     {15, 22, 800, "ＭＳ ゴシック"}, {0, 16, 800, "ＭＳ Ｐゴシック"},
    {0, 24, 800, "ＭＳ Ｐゴシック"},
};

// Both lists set the same states and differ only in the value of state 20, so going from one to
// the other leaves nothing behind. A negative state ends a list.
const spr_rs kRsStandard[] = {{27, 1}, {19, 5}, {20, 6}, {-1, 0}};
const spr_rs kRsAdditive[] = {{27, 1}, {19, 5}, {20, 2}, {-1, 0}};

const char* kind_name(int kind)
{
    switch (kind) {
    case SPR_NONE: return "(None)";
    case IMG: return "IMG";
    case STR: return "STR";
    case BOX: return "BOX";
    case LINE: return "LINE";
    case ARC: return "ARC";
    default: return nullptr;
    }
}

// The copy comes from malloc and must go back through std::free; null stays null.
char* dup_text(const char* s)
{
    if (!s) return nullptr;
    size_t n = std::strlen(s) + 1;
    char* d = static_cast<char*>(std::malloc(n));
    std::memcpy(d, s, n);
    return d;
}

void apply_rs(C3D* dev, const spr_rs* list)
{
    for (const spr_rs* p = list; p && p->state >= 0; ++p) dev->SetRenderState(uint32_t(p->state), p->value);
}

// Shapes take colour and alpha from their vertices: the sprite batch leaves its texture and
// vertex format behind.
void prep_untextured(C3D* dev)
{
    dev->GetDevice()->SetTexture(0, nullptr);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    if (g_shader) g_shader->Set();
}

void unlink(spr* s)
{
    // Walks in progress step past the sprite that leaves.
    for (spr_walk* w = g_walks; w; w = w->outer)
        if (w->next == s) w->next = s->next;
    if (s->prev) s->prev->next = s->next;
    else if (g_head == s) g_head = s->next;
    if (s->next) s->next->prev = s->prev;
    else if (g_tail == s) g_tail = s->prev;
    // The links are cleared only after the walks and neighbours have read them.
    s->next = s->prev = nullptr;
}

// Links s in after q, or first when q is null.
void link_after(spr* s, spr* q)
{
    if (q) {
        s->prev = q;
        s->next = q->next;
        if (q->next) q->next->prev = s;
        else g_tail = s;
        q->next = s;
    } else {
        s->prev = nullptr;
        s->next = g_head;
        if (g_head) g_head->prev = s;
        else g_tail = s;
        g_head = s;
    }
}

// Ties count as after: at equal priority a sprite at y 40 sorts after another at y 40, but not
// after one at y 50.
bool sorts_after(const spr* s, const spr* q) { return q->priority < s->priority || (q->priority == s->priority && q->y <= s->y); }

// After the last sprite that sorts at or before it: equal ones keep the order they came in.
void place(spr* s)
{
    // The search runs from the tail, so a new sprite lands behind its equals and is drawn over
    // them.
    spr* q = g_tail;
    while (q && !sorts_after(s, q)) q = q->prev;
    link_after(s, q);
}
}  // namespace

// Walks nest like a stack: the destructor restores the outer one, so they must end in reverse
// order, as local variables do.
spr_walk::spr_walk(spr* first) : next(first), outer(g_walks) { g_walks = this; }
spr_walk::~spr_walk() { g_walks = outer; }
spr* spr_walk::step()
{
    spr* s = next;
    // Moves on before the caller sees the sprite, so the caller may delete it. A sprite linked in
    // between the returned one and next is not visited by this walk.
    if (s) next = s->next;
    return s;
}

spr* spr::head() { return g_head; }
spr* spr::tail() { return g_tail; }
CFont* spr_font(int index) { return index >= 0 && index < SPR_FONTS ? g_fonts[index] : nullptr; }
spr* spr_info_sprite() { return g_info; }
bool spr_alive(const spr* s)
{
    // Compares addresses without reading through s, so a pointer to a deleted sprite may be asked
    // about. The cost is a pass over the list.
    for (spr* p = g_head; p; p = p->next)
        if (p == s) return true;
    return false;
}

// ---- construction

spr::spr(int pri, int k, int fl, float px, float py, float pw, float ph, const char* path_or_text, uint32_t key,
         int fnt, int fmt, float ang, float swp)
{
    priority = pri;
    kind = k;
    rs_mode = RS_STANDARD;
    make_device_objects();
    flags = 0;
    // Must come before the size is stored, because set_image() resets w and h to 0.
    if (kind == IMG) set_image(path_or_text, key);
    fill = fl;
    if (prim) {
        if (fill) prim->SetFilled();
        else prim->SetOutline();
    }
    x = px, y = py, w = pw, h = ph;
    ofs_x = ofs_y = 0;
    update_prim();
    // Needs priority and y, which decide the place in the list.
    place(this);
    for (ColorF& c : colors) c = ColorF{1, 1, 1, 1};
    if (prim) prim->SetColors(colors);
    font = fnt;
    // Here −1 selects format 5, while in set_text() it keeps the current format.
    format = fmt == -1 ? 5 : fmt;
    if (kind == STR) text = dup_text(path_or_text);
    sweep = swp < 0 ? kTwoPi : swp;
    angle = ang < 0 ? 0 : ang;
    // The first call ran before angle and sweep were known, so an arc needs its range set again.
    update_prim();
    serial = g_serial++;
}

spr* spr::spr_img(int pri, const char* path, uint32_t key, float px, float py, float pw, float ph)
{
    return new spr(pri, IMG, 0, px, py, pw, ph, path, key, 0, -1, 0, 0);
}

spr* spr::spr_shape(int pri, int k, int fl, float px, float py, float pw, float ph, float ang, float swp)
{
    return new spr(pri, k, fl, px, py, pw, ph, nullptr, 0, 0, -1, ang, swp);
}

spr* spr::spr_text(int pri, const char* t, int fnt, float px, float py, float pw, float ph, int fmt)
{
    return new spr(pri, STR, 0, px, py, pw, ph, t, 0, fnt, fmt, 0, 0);
}

spr::~spr()
{
    if (is_focused()) kill_focus();
    spr_cb cb = callback;
    // The callback hears SPR_DESTROY while the sprite is still linked and whole; clearing the
    // pointer afterwards keeps the later steps from calling it again.
    if (cb) cb(this, SPR_DESTROY);
    callback = nullptr;
    release_capture();
    clear_hover();
    unlink(this);
    release_device_objects();
    std::free(image_path);
    std::free(text);
    delete[] rs_list;
    if (model) arms_view_release(model);
    // The developer sprites can be deleted by others too, so their globals are cleared here rather
    // than left dangling.
    if (g_info == this) g_info = nullptr;
    for (spr*& l : g_margin_lines)
        if (l == this) l = nullptr;
}

void spr_delete(spr** holder)
{
    if (!holder || !*holder) return;
    // The holder is cleared before the delete, so an SPR_DESTROY callback that reaches the same
    // holder finds null and does not delete twice.
    spr* s = *holder;
    *holder = nullptr;
    delete s;
}

void spr::make_device_objects()
{
    C3D* dev = spr_device();
    // Does nothing when the primitive exists or no device is up, so both the constructor and
    // init() can call it. The points are all zero until update_prim() runs.
    if (!dev || prim) return;
    const Vector2 zero[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    switch (kind) {
    case BOX: prim = CreateQuadPrim(dev, zero, nullptr); break;
    case LINE: prim = CreateLinePrim(dev, zero, nullptr); break;
    case ARC: prim = CreateArcPrim(dev, 0, 0, 0, nullptr); break;
    default: break;
    }
}

void spr::drop_texture()
{
    if (tex) {
        // A texture from set_texture() holds a reference of its own; one from txm_get() goes back
        // to the texture manager.
        if (tex_shared) tex->Release();
        else txm_release(tex);
        tex = nullptr;
    }
    tex_shared = false;
}

void spr::release_device_objects()
{
    drop_texture();
    SafeRelease(prim);
}

void spr::update_prim()
{
    if (!prim) return;
    const float px = x + ofs_x, py = y + ofs_y;
    switch (kind) {
    case BOX: {
        float l = px, t = py, r = px + w, b = py + h;
        if (!fill) {
            // An outline covers w pixels: the far edge is one pixel in.
            if (w > 0) r = px + (w - 1);
            else if (w < 0) l = px + w, r = px - 1;
            if (h > 0) b = py + (h - 1);
            else if (h < 0) t = py + h, b = py - 1;
        }
        const Vector2 pts[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
        prim->SetPoints(pts);
        break;
    }
    case LINE: {
        const Vector2 pts[2] = {{px, py}, {px + w, py + h}};
        prim->SetPoints(pts);
        break;
    }
    case ARC: {
        const Vector2 c[1] = {{px, py}};
        prim->SetPoints(c);
        // For an arc w is the radius, the position is the centre and h is unused.
        prim->SetRadius(w, 0);
        prim->SetArcRange(angle, angle + sweep);
        break;
    }
    default: break;
    }
}

void spr::resort()
{
    // Where unlinking and placing would put it back, it stays: moving sprites rebuild the map
    // layers every frame. A walk about to reach it still sees it leave.
    bool walked = false;
    // A sprite that some walk would visit next goes through unlink() even if its place is right,
    // since that is what moves the walk past it.
    for (spr_walk* w = g_walks; w; w = w->outer) walked = walked || w->next == this;
    if (!walked && (!prev || sorts_after(this, prev)) && (!next || !sorts_after(this, next))) return;
    // The list is in order, so the place is found from where the sprite stands, as placing it
    // from the tail would find it.
    spr* q = prev;
    while (q && !sorts_after(this, q)) q = q->prev;
    // Forward only if nothing behind had to be passed. With equal priorities and y values 10, 20,
    // 30, 40, moving the second to 35 keeps 10 as q, then passes 30 and stops at 40, so it is
    // linked after 30.
    if (q == prev)
        for (spr* n = next; n && sorts_after(this, n); n = n->next) q = n;
    unlink(this);
    link_after(this, q);
}

// ---- setters

int spr::set_flags(int f)
{
    int old = flags;
    // A negative argument only reads the flags.
    if (f >= 0) flags = f;
    return old;
}

int spr::set_priority(int p)
{
    int old = priority;
    if (p >= 0) {
        priority = p;
        resort();
    }
    return old;
}

void spr::set_image(const char* path, uint32_t key)
{
    const bool same_path = (!path && !image_path) || (path && image_path && std::strcmp(path, image_path) == 0);
    // Setting the same picture again keeps the size, source rectangle and loaded texture.
    if (same_path && key == color_key) return;
    // Zero sizes and an empty source make draw() take them from the new bitmap, so a caller
    // wanting its own size must set it afterwards.
    w = h = 0;
    src = RECT{0, 0, 0, 0};
    std::free(image_path);
    image_path = nullptr;
    drop_texture();
    image_path = dup_text(path);
    color_key = key;
}

void spr::set_texture(CTex* t, const RECT& part)
{
    if (!t || (t == tex && tex_shared && std::memcmp(&part, &src, sizeof part) == 0)) return;
    // The new reference is taken before the old one is dropped: when only the part changes, t is
    // the texture being released. draw() tests image_path first, so a sprite fed this way needs a
    // path as well.
    t->AddRef();
    drop_texture();
    tex = t;
    tex_shared = true;
    src = part;
    image_w = part.right - part.left;
    image_h = part.bottom - part.top;
    // Sizes already set are kept, and draw() scales the part to them.
    if (w == 0) w = float(image_w);
    if (h == 0) h = float(image_h);
}

void spr::set_image_path(const char* path) { set_image(path, color_key); }

void spr::set_model(int type, int no)
{
    weapon_type = type;
    model_no = no;
    if (model) {
        arms_view_release(model);
        model = nullptr;
    }
    // The model is made only for a nonzero type and a number of 0 or more; otherwise the sprite
    // keeps none and draw() skips it.
    if (type != 0 && no >= 0) model = arms_view_make();
}

void spr::set_colors(const ColorF c[4])
{
    for (int i = 0; i < 4; ++i) colors[i] = c[i];
    if (prim) prim->SetColors(colors);
}

void spr::set_colorf(float r, float g, float b, float a)
{
    const ColorF c[4] = {{r, g, b, a}, {r, g, b, a}, {r, g, b, a}, {r, g, b, a}};
    set_colors(c);
}

void spr::set_color(int r, int g, int b, int a)
{
    // A negative component leaves that channel as it was, which is how set_alpha() changes alpha
    // alone: 127 becomes 127 / 255, about 0.498. Pictures and text are drawn with colors[0];
    // shapes use the four corners.
    for (ColorF& c : colors) {
        if (r >= 0) c.r = float(r) / 255.0f;
        if (g >= 0) c.g = float(g) / 255.0f;
        if (b >= 0) c.b = float(b) / 255.0f;
        if (a >= 0) c.a = float(a) / 255.0f;
    }
    if (prim) prim->SetColors(colors);
}

void spr::set_alpha(int a) { set_color(-1, -1, -1, a); }

void spr::set_rect_ofs(float px, float py, float ox, float oy, float pw, float ph)
{
    // Offsets shift the drawing but not the sorting: with y 100 and ofs_y −8 the sprite is drawn
    // at 92 and still sorts as 100.
    x = px, y = py, ofs_x = ox, ofs_y = oy, w = pw, h = ph;
    update_prim();
    resort();
}

void spr::set_rect(float px, float py, float pw, float ph) { set_rect_ofs(px, py, ofs_x, ofs_y, pw, ph); }
void spr::set_pos_ofs(float px, float py, float ox, float oy) { set_rect_ofs(px, py, ox, oy, w, h); }
void spr::set_pos(float px, float py) { set_rect_ofs(px, py, ofs_x, ofs_y, w, h); }

void spr::set_srcrect(float sx, float sy, float sw, float sh)
{
    // Turns a corner and size into edges: 32, 0, 16, 16 becomes left 32, top 0, right 48, bottom
    // 16.
    src = RECT{int32_t(sx), int32_t(sy), int32_t(sx + sw), int32_t(sy + sh)};
}

void spr::set_srcrect_p(const spr_xywh* r)
{
    if (r) set_srcrect(r->x, r->y, r->w, r->h);
    else src = RECT{0, 0, 0, 0};
}

void spr::set_srcpos(const spr_pos16* p)
{
    // The cell has the sprite's present size, so w and h must be set before the cell is picked.
    if (p) src = RECT{p->x, p->y, int32_t(p->x + w), int32_t(p->y + h)};
    else src = RECT{0, 0, 0, 0};
}

void spr::set_text(const char* t, int fnt, int fmt)
{
    // Labels set their unchanged text every frame.
    if (t != text && !(t && text && std::strcmp(t, text) == 0)) {
        // The copy is made before the old text is freed, because t may point into it.
        char* copy = dup_text(t);
        std::free(text);
        text = copy;
    }
    if (fnt >= 0) font = fnt;
    if (fmt != -1) format = fmt;
}

void spr::set_text_d(int n, int fnt, int fmt)
{
    // Large enough for −2147483648, which takes 11 characters and the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    set_text(buf, fnt, fmt);
}

void spr::set_text_ld(long n, int fnt, int fmt)
{
    // A 64-bit long needs up to 20 characters and the terminator.
    char buf[24];
    std::snprintf(buf, sizeof buf, "%ld", n);
    set_text(buf, fnt, fmt);
}

void spr::set_center(float cx, float cy) { center_x = cx, center_y = cy; }
void spr::set_angle(float a) { angle = a; }

void spr::set_arc(float radius, float start, float swp)
{
    w = radius;
    // A negative start becomes 0 and a negative sweep a full circle, as in the constructor.
    angle = start < 0 ? 0 : start;
    sweep = swp < 0 ? kTwoPi : swp;
    update_prim();
    resort();
}

void spr::setrs(int mode, const spr_rs* list)
{
    // The old custom list goes first, whatever the new mode; list must therefore not be the
    // sprite's own rs_list.
    delete[] rs_list;
    rs_list = nullptr;
    if (mode == RS_STANDARD || mode == RS_ADDITIVE) {
        if (list) LogPrintf("!spr::setrs: mode %d relist %p!\n", mode, static_cast<const void*>(list));
        rs_mode = mode;
    } else if (mode == RS_CUSTOM) {
        if (!list) {
            LogPrintf("!spr::setrs: RS_CUSTON relist NULL!\n");
            rs_mode = 0;
            return;
        }
        int n = 0;
        while (list[n].state >= 0) ++n;
        // The sprite keeps its own copy with the ending record: two states take three entries, and
        // the caller's list may go away.
        rs_list = new spr_rs[n + 1];
        std::memcpy(rs_list, list, sizeof(spr_rs) * (n + 1));
        rs_mode = RS_CUSTOM;
    } else {
        LogPrintf("!spr::setrs: mode %d relist %p!\n", mode, static_cast<const void*>(list));
        rs_mode = 0;
    }
}

void spr::set_callback(spr_cb cb, void* u1, void* u2)
{
    callback = cb;
    user1 = u1;
    user2 = u2;
    // SPR_CREATE arrives inside this call, after the user pointers are stored. Whatever the
    // callback reads, such as position, size or priority, must be set before.
    if (cb) cb(this, SPR_CREATE);
}

int spr::set_outline(int on)
{
    int old = g_outline;
    if (on >= 0) g_outline = on;
    return old;
}

// ---- drawing

void spr::calcrect(RECT* out, int fnt, int fmt, const char* t)
{
    *out = RECT{0, 0, 0, 0};
    // Wrapped text is not measured: it is logged and answered with a fixed 64 × 64 rectangle.
    if (fmt & DT_WORDBREAK) {
        LogPrintf("spr::calcrect: %.99s DT_WORDBREAK!\n", t ? t : "");
        *out = RECT{0, 0, 64, 64};
        return;
    }
    CFont* f = spr_font(fnt);
    // Without text or a loaded font the result stays an empty rectangle.
    if (!t || !f) return;
    f->SetFormat(uint32_t(fmt));
    CFont::MeasurePrintf(f, out, "%s", t);
}

void spr::draw()
{
    C3D* dev = spr_device();
    if (!dev) return;
    const float px = x + ofs_x, py = y + ofs_y;
    switch (kind) {
    case IMG:
        if (!image_path) break;
        if (!tex) {
            tex = txm_get(image_path, color_key);
            // A failed load leaves tex null, so the next draw tries again.
            if (!tex) break;
            image_w = tex->GetImageWidth();
            image_h = tex->GetImageHeight();
            if (w == 0) w = float(image_w);
            if (h == 0) h = float(image_h);
            // An empty source becomes the sprite's own size: a 32 × 32 sprite on a 64 × 64 bitmap
            // shows the top left quarter unscaled.
            if (src.left == 0 && src.top == 0 && src.right == 0 && src.bottom == 0)
                src = RECT{0, 0, int32_t(w), int32_t(h)};
        }
        {
            const float sw = float(src.right - src.left), sh = float(src.bottom - src.top);
            Vector2 scale{1, 1};
            // A source of 16 × 8 in a sprite of 16 × 32 is scaled by 1 and 4. An empty source
            // keeps scale 1, which avoids dividing by 0.
            if ((sw != w || sh != h) && sw != 0 && sh != 0) scale = Vector2{w / sw, h / sh};
            const Vector2 centre{center_x, center_y};
            dev->DrawSprite(tex->GetTexture(), &src, scale, centre, angle, Vector2{px, py}, colors[0]);
        }
        break;
    case STR:
        if (CFont* f = spr_font(font); f && text) {
            f->SetColor(colors[0]);
            f->SetFormat(uint32_t(format));
            const RECT rc{int32_t(px), int32_t(py), int32_t(px + w), int32_t(py + h)};
            // Passing the text through %s keeps percent signs in it from being read as formats.
            CFont::Printf(f, rc, "%s", text);
        }
        break;
    case MODEL:
        if (model) arms_view_draw(model, weapon_type, model_no, int(x), int(y), int(w), int(h));
        break;
    case BOX:
    case LINE:
    case ARC:
        if (prim) {
            prep_untextured(dev);
            prim->Draw();
        }
        break;
    default: break;
    }
    // One quad serves all outlined sprites, with its points rewritten for each, and is kept until
    // uninit(). Shapes get no overlay.
    if (g_outline && (kind == IMG || kind == STR || kind == MODEL) && w != 0 && h != 0) {
        if (!g_overlay_quad) {
            const Vector2 zero[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
            g_overlay_quad = CreateQuadPrim(dev, zero, nullptr);
            if (g_overlay_quad) g_overlay_quad->SetFilled();
        }
        if (g_overlay_quad) {
            const ColorF c[4] = {{1, 0, 0, 0.5f}, {0, 1, 0, 0.5f}, {1, 1, 0, 0.5f}, {0, 0, 1, 0.5f}};
            g_overlay_quad->SetColors(c);
            const Vector2 pts[4] = {{px, py}, {px + w, py}, {px + w, py + h}, {px, py + h}};
            g_overlay_quad->SetPoints(pts);
            prep_untextured(dev);
            g_overlay_quad->Draw();
        }
    }
}

namespace {
// The caret of the focused text: a bar drawn over the frame while the caret blinks on.
void draw_caret(C3D* dev)
{
    RECT rc;
    if (!win_caret_visible(&rc)) return;
    if (!g_caret_quad) {
        const Vector2 zero[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
        g_caret_quad = CreateQuadPrim(dev, zero, nullptr);
        if (!g_caret_quad) return;
        g_caret_quad->SetFilled();
    }
    ColorF c{1, 1, 1, 1};
    // The bar takes the focused text's colour but full alpha, so it shows even when the text is
    // faded.
    if (spr* f = spr::focused()) c = ColorF{f->colors[0].r, f->colors[0].g, f->colors[0].b, 1};
    const ColorF cs[4] = {c, c, c, c};
    g_caret_quad->SetColors(cs);
    // The caret rectangle is in window coordinates, while the primitives are drawn in buffer
    // coordinates.
    const POINT a = spr_window_to_buffer(rc.left, rc.top), b = spr_window_to_buffer(rc.right, rc.bottom);
    const Vector2 pts[4] = {{float(a.x), float(a.y)}, {float(b.x), float(a.y)}, {float(b.x), float(b.y)},
                            {float(a.x), float(b.y)}};
    g_caret_quad->SetPoints(pts);
    // The last sprite may have left other blending set.
    apply_rs(dev, kRsStandard);
    prep_untextured(dev);
    g_caret_quad->Draw();
}
}  // namespace

void change_rs()
{
    C3D* dev = spr_device();
    if (!dev) return;
    if (g_shader) g_shader->Set();
    int last = 0;
    spr_walk walk(g_head);
    while (spr* s = walk.step()) {
        // States are set only when the mode changes. Custom sprites set theirs each time, since
        // two neighbours may carry different lists under the same mode.
        if (s->rs_mode != last || s->rs_mode == RS_CUSTOM) {
            switch (s->rs_mode) {
            case RS_STANDARD: apply_rs(dev, kRsStandard); break;
            case RS_ADDITIVE: apply_rs(dev, kRsAdditive); break;
            case RS_CUSTOM: apply_rs(dev, s->rs_list); break;
            default: LogPrintf("change_rs: rs %d!\n", s->rs_mode); break;
            }
            last = s->rs_mode;
        }
        s->draw();
    }
    draw_caret(dev);
    if (g_shader) g_shader->Unset();
}

// ---- device objects

void spr::init()
{
    LogPrintf("*** spr::init\n");
    // Set before the device is asked for, as spr_device() returns null until then.
    g_up = true;
    C3D* dev = spr_device();
    if (!g_shader && dev) g_shader = CreateVShaderTL(dev, nullptr, nullptr);
    for (int i = 0; i < SPR_FONTS; ++i)
        if (!g_fonts[i] && dev)
            g_fonts[i] = CreateDxFont(dev, kFonts[i].width, kFonts[i].height, kFonts[i].weight, kFonts[i].face);
    for (spr* s = g_head; s; s = s->next) {
        // Fill mode, points and colours live in the primitive and are lost with it, so they are
        // set again from the sprite's fields. Pictures need nothing here: draw() loads them by
        // path.
        s->make_device_objects();
        if (s->prim) {
            if (s->fill) s->prim->SetFilled();
            else s->prim->SetOutline();
            s->update_prim();
            s->prim->SetColors(s->colors);
        }
    }
    clear_capture_all();
    debug_overlay();
    map_spr_restore();
}

void spr::uninit()
{
    LogPrintf("*** spr::uninit\n");
    map_spr_release();
    // The sprites stay linked and keep their paths, texts and colours, from which init() and
    // draw() restore the rest.
    for (spr* s = g_head; s; s = s->next) s->release_device_objects();
    for (CFont*& f : g_fonts) SafeRelease(f);
    SafeRelease(g_overlay_quad);
    SafeRelease(g_caret_quad);
    SafeRelease(g_shader);
    clear_capture_all();
    // Cleared last; from here on draws and new sprites get no device.
    g_up = false;
}

// ---- developer aids

void spr::describe(char* out, int size) const
{
    char name[128];
    // Named by picture path, else text, else kind, as in "[BOX FILL]"; a kind without a name
    // prints its number.
    const char* n = image_path ? image_path : text;
    if (!n) {
        if (const char* kn = kind_name(kind)) std::snprintf(name, sizeof name, "[%s%s]", kn, fill ? " FILL" : "");
        else std::snprintf(name, sizeof name, "[Mode%d Fill%d]", kind, fill);
        n = name;
    }
    std::snprintf(out, size_t(size), "#%d %p %d %.99s \t%3g %3g %3g %3g", serial, static_cast<const void*>(this),
                  priority, n, double(x), double(y), double(w), double(h));
}

namespace {
int info_cb(spr* s, int event)
{
    switch (event) {
    case SPR_LDOWN:
    case SPR_LUP:
    case SPR_MDOWN:
    case SPR_MUP:
    case SPR_RDOWN:
    case SPR_RUP:
    case SPR_WHEEL:
    case SPR_KEYUP:
    // Buttons, wheel and keys are handed on with this sprite as the second argument, so the info
    // line does not swallow them.
    case SPR_KEYDOWN: spr::dispatch(event, s); return 0;
    default: return event - 13;
    }
}

void remove_overlay()
{
    for (spr*& l : g_margin_lines) spr_delete(&l);
    spr_delete(&g_info);
}
}  // namespace

void spr_info_show_press()
{
    if (!g_info) return;
    char desc[256] = "";
    if (spr* p = spr::pressed(0)) p->describe(desc, sizeof desc);
    char buf[320];
    std::snprintf(buf, sizeof buf, "press %d %d %d %s", g_spr_input.mouse_x, g_spr_input.mouse_y,
                  int(g_spr_input.buttons), desc);
    g_info->set_text(buf);
}

void spr_info_clear()
{
    if (g_info) g_info->set_text(nullptr);
}

void spr::debug_overlay()
{
    // init() may run more than once, so the earlier aids are removed before new ones are made.
    remove_overlay();
    const ScreenLayout& l = screen_layout();
    if (l.margin != 0) {
        // The lines run just outside the inner area: with inner_left 80 the left one stands at 79.
        // Width and height are one larger to reach the far lines.
        const float left = float(l.inner_left - 1), top = float(l.inner_top - 1);
        const float right = float(l.inner_right), bottom = float(l.inner_bottom);
        const float iw = float(l.inner_width + 1), ih = float(l.inner_height + 1);
        const spr_xywh edges[4] = {{left, top, iw, 0}, {left, bottom, iw, 0}, {left, top, 0, ih}, {right, top, 0, ih}};
        for (int i = 0; i < 4; ++i) {
            g_margin_lines[i] = spr_shape(999, LINE, 0, edges[i].x, edges[i].y, edges[i].w, edges[i].h, 0, 0);
            g_margin_lines[i]->set_color(255, 0, 0, 127);
        }
    }
    if (g_developer_mode) {
        g_info = spr_text(100, nullptr, 0, 0, 0, 768, 16, 16);
        g_info->set_color(255, 255, 0, 255);
        g_info->set_callback(info_cb, nullptr, nullptr);
    }
}

void spr::dump_leftover()
{
    // The developer aids are removed first, so they are not logged as leftovers.
    remove_overlay();
    char desc[256];
    for (spr* s = g_head; s; s = s->next) {
        s->describe(desc, sizeof desc);
        LogPrintf("Leftover! %s\n", desc);
    }
}

// ---- the mouse-cursor sprite of the shell

void* cursor_sprite_create(const char* path, int w, int h)
{
    // Priority 1000 puts the cursor above the margin lines at 999, and so above anything lower.
    spr* s = spr::spr_img(1000, path, 0, 0, 0, float(w), float(h));
    s->set_flags(SPR_F_NOHIT);
    return s;
}

void cursor_sprite_move(void* sprite, int x, int y)
{
    if (!sprite) return;
    const POINT p = spr_window_to_buffer(x, y);
    static_cast<spr*>(sprite)->set_pos(float(p.x), float(p.y));
}

void cursor_sprite_destroy(void* sprite)
{
    spr* s = static_cast<spr*>(sprite);
    // Only the local copy is cleared; the caller must drop its own handle.
    spr_delete(&s);
}

// Between spr::uninit and spr::init the sprites hold no device objects, even while the
// device itself is kept for a reset.
C3D* spr_device() { return g_up ? get_main_device() : nullptr; }
