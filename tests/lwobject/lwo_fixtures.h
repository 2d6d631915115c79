// A small big-endian byte builder and the LightWave fixtures built with it. Independent of the
// library's own writer; shared by the tests and the fuzz seed generator.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace lwofix {

struct Bytes {
    std::vector<uint8_t> b;

    Bytes& u1(unsigned v) { b.push_back(uint8_t(v)); return *this; }
    Bytes& u2(unsigned v) { u1(v >> 8); return u1(v); }
    Bytes& u4(uint32_t v) { u2(v >> 16); return u2(v & 0xFFFF); }
    Bytes& f4(float f) { uint32_t u; std::memcpy(&u, &f, 4); return u4(u); }
    Bytes& vec(float x, float y, float z) { return f4(x).f4(y).f4(z); }
    Bytes& id(const char* s) { for (int i = 0; i < 4; i++) u1(uint8_t(s[i])); return *this; }
    Bytes& vx(uint32_t v) { return v < 0xFF00 ? u2(v) : u4(v | 0xFF000000u); }
    // NUL-terminated, padded to an even length.
    Bytes& s0(const char* s)
    {
        size_t n = std::strlen(s);
        b.insert(b.end(), s, s + n + 1);
        if (!(n & 1)) u1(0);
        return *this;
    }
    Bytes& raw(const Bytes& o) { b.insert(b.end(), o.b.begin(), o.b.end()); return *this; }
    Bytes& raw(std::initializer_list<uint8_t> l) { b.insert(b.end(), l); return *this; }
    // An IFF chunk: ID4, U4 size, body.
    Bytes& chunk(const char* i, const Bytes& body) { id(i).u4(uint32_t(body.b.size())); return raw(body); }
    // A sub-chunk: ID4, U2 size, body.
    Bytes& sub(const char* i, const Bytes& body) { id(i).u2(unsigned(body.b.size())); return raw(body); }
    size_t size() const { return b.size(); }
};

inline Bytes form(const char* type, const Bytes& chunks)
{
    Bytes f;
    f.id("FORM").u4(uint32_t(chunks.size() + 4)).id(type);
    return f.raw(chunks);
}

inline bool write_file(const std::string& path, const Bytes& data)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.b.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && ok;
}

inline Bytes read_file(const std::string& path)
{
    Bytes out;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) out.b.insert(out.b.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

// A plain LWO2 surface body: colour, diffuse, smoothing, sidedness.
inline Bytes surf2_plain()
{
    Bytes s;
    s.sub("COLR", Bytes().vec(1.0f, 0.5f, 0.25f).vx(0));
    s.sub("DIFF", Bytes().f4(0.75f).vx(0));
    s.sub("SMAN", Bytes().f4(1.5f));
    s.sub("SIDE", Bytes().u2(3));
    return s;
}

// An LWO2 surface with an image texture block on the colour channel.
inline Bytes surf2_textured()
{
    Bytes head;
    head.s0("\x80").sub("CHAN", Bytes().id("COLR")).sub("OPAC", Bytes().u2(0).f4(1.0f).vx(0)).sub("ENAB", Bytes().u2(1));
    Bytes tmap;
    tmap.sub("CNTR", Bytes().vec(0, 0, 0).vx(0))
        .sub("SIZE", Bytes().vec(1, 1, 1).vx(0))
        .sub("ROTA", Bytes().vec(0, 0, 0).vx(0))
        .sub("FALL", Bytes().u2(0).vec(0, 0, 0).vx(0))
        .sub("OREF", Bytes().s0(""))
        .sub("CSYS", Bytes().u2(0));
    Bytes blok;
    blok.sub("IMAP", head)
        .sub("TMAP", tmap)
        .sub("PROJ", Bytes().u2(0))
        .sub("AXIS", Bytes().u2(2))
        .sub("IMAG", Bytes().vx(1))
        .sub("WRAP", Bytes().u2(1).u2(1))
        .sub("WRPW", Bytes().f4(1).vx(0))
        .sub("WRPH", Bytes().f4(1).vx(0))
        .sub("AAST", Bytes().u2(1).f4(1))
        .sub("PIXB", Bytes().u2(1));
    Bytes s;
    s.sub("COLR", Bytes().vec(0.5f, 0.5f, 0.5f).vx(0)).sub("DIFF", Bytes().f4(1.0f).vx(0)).sub("BLOK", blok);
    return s;
}

// A clip body (after the U4 index): a still image.
inline Bytes clip_still(const char* path) { return Bytes().sub("STIL", Bytes().s0(path)); }

// An envelope body (after the U2 index): two keys and one span.
inline Bytes envl_two_keys()
{
    Bytes e;
    e.sub("TYPE", Bytes().u2(0x0201))
        .sub("PRE ", Bytes().u2(1))
        .sub("KEY ", Bytes().f4(0).f4(1))
        .sub("KEY ", Bytes().f4(1).f4(2))
        .sub("SPAN", Bytes().id("TCB ").f4(0).f4(0).f4(0))
        .sub("POST", Bytes().u2(1));
    return e;
}

// One LWO2 layer: the unit cube with a UV map, a discontinuous UV map and surface tags,
// in the chunk order of the library's writer.
inline Bytes lwo2_cube_chunks(bool with_surface_body = true)
{
    const float p[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int f[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    Bytes c;
    c.chunk("TAGS", Bytes().s0("Red").s0("Blue"));
    c.chunk("LAYR", Bytes().u2(0).u2(0).vec(0, 0, 0).s0("cube"));
    Bytes pnts;
    for (auto& q : p) pnts.vec(q[0], q[1], q[2]);
    c.chunk("PNTS", pnts);
    c.chunk("BBOX", Bytes().vec(0, 0, 0).vec(1, 1, 1));
    Bytes vmap;
    vmap.id("TXUV").u2(2).s0("uv");
    for (int i = 0; i < 8; i++) vmap.vx(uint32_t(i)).f4(p[i][0]).f4(p[i][1]);
    c.chunk("VMAP", vmap);
    Bytes pols;
    pols.id("FACE");
    for (auto& q : f) pols.u2(4).vx(uint32_t(q[0])).vx(uint32_t(q[1])).vx(uint32_t(q[2])).vx(uint32_t(q[3]));
    c.chunk("POLS", pols);
    Bytes ptag;
    ptag.id("SURF");
    for (int i = 0; i < 6; i++) ptag.vx(uint32_t(i)).u2(i < 3 ? 0 : 1);
    c.chunk("PTAG", ptag);
    c.chunk("VMAD", Bytes().id("TXUV").u2(2).s0("uv").vx(0).vx(2).f4(0.25f).f4(0.75f));
    if (with_surface_body) {
        c.chunk("SURF", Bytes().s0("Red").s0("").raw(surf2_plain()));
        c.chunk("SURF", Bytes().s0("Blue").s0("").raw(surf2_plain()));
    }
    return c;
}

inline Bytes lwo2_cube() { return form("LWO2", lwo2_cube_chunks()); }

// An LWO2 quad and a concave hexagon, a still clip and an envelope, one textured surface.
inline Bytes lwo2_quad_clip_envelope()
{
    Bytes c;
    c.chunk("TAGS", Bytes().s0("Tex"));
    c.chunk("LAYR", Bytes().u2(1).u2(0).vec(0.5f, 0, 0).s0("quad").u2(0));
    Bytes pnts;
    const float p[10][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}, {-1, 1}};
    for (auto& q : p) pnts.vec(q[0], q[1], 0);
    c.chunk("PNTS", pnts);
    c.chunk("POLS", Bytes().id("FACE").u2(4).vx(0).vx(1).vx(2).vx(3).u2(6).vx(4).vx(5).vx(6).vx(7).vx(8).vx(9));
    c.chunk("PTAG", Bytes().id("SURF").vx(0).u2(0).vx(1).u2(0));
    c.chunk("CLIP", Bytes().u4(1).raw(clip_still("images/wood.tga")));
    c.chunk("ENVL", Bytes().u2(1).raw(envl_two_keys()));
    c.chunk("SURF", Bytes().s0("Tex").s0("").raw(surf2_textured()));
    return form("LWO2", c);
}

// An LWOB surface body with glossiness and an image texture.
inline Bytes surf1_textured()
{
    Bytes s;
    s.sub("COLR", Bytes().raw({200, 100, 50, 0}));
    s.sub("FLAG", Bytes().u2(256 | 4));
    s.sub("DIFF", Bytes().u2(230));
    s.sub("GLOS", Bytes().u2(64));
    s.sub("CTEX", Bytes().s0("Planar Image Map"));
    s.sub("TFLG", Bytes().u2(4));
    s.sub("TSIZ", Bytes().vec(1, 2, 3));
    s.sub("TIMG", Bytes().s0("images/brick.tga"));
    s.sub("TWRP", Bytes().u2(1).u2(2));
    return s;
}

// An LWOB object: a triangle and a quad with a detail polygon, and a curve.
inline Bytes lwob_with_details()
{
    Bytes c;
    c.chunk("SRFS", Bytes().s0("Body").s0("Trim"));
    Bytes pnts;
    const float p[6][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.2f, 0.2f, 0}, {0.4f, 0.2f, 0}};
    for (auto& q : p) pnts.vec(q[0], q[1], q[2]);
    c.chunk("PNTS", pnts);
    Bytes pols;
    pols.u2(3).u2(0).u2(1).u2(2).u2(1);          // triangle, Body
    pols.u2(4).u2(0).u2(1).u2(2).u2(3).u2(0xFFFE);  // quad, Trim, with details
    pols.u2(1);                                     // one detail polygon follows
    pols.u2(3).u2(4).u2(5).u2(2).u2(1);
    c.chunk("POLS", pols);
    c.chunk("CRVS", Bytes().u2(2).u2(0).u2(3).u2(2).u2(0x5));
    c.chunk("SURF", Bytes().s0("Body").raw(surf1_textured()));
    c.chunk("SURF", Bytes().s0("Trim").sub("COLR", Bytes().raw({10, 20, 30, 0})));
    return form("LWOB", c);
}

// An LWOB object in the chunk order of the library's writer (no details, no curves).
inline Bytes lwob_plain()
{
    Bytes c;
    c.chunk("SRFS", Bytes().s0("Body"));
    c.chunk("PNTS", Bytes().vec(0, 0, 0).vec(1, 0, 0).vec(1, 1, 0));
    c.chunk("POLS", Bytes().u2(3).u2(0).u2(1).u2(2).u2(1));
    c.chunk("SURF", Bytes().s0("Body").sub("COLR", Bytes().raw({1, 2, 3, 0})).sub("GLOS", Bytes().u2(512)));
    return form("LWOB", c);
}

}  // namespace lwofix
