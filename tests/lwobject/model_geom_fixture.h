// Objects built in memory for the geometry tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lwobject/lwo.h"
#include "lwobject/lwo_geom.h"

// Big-endian sub-chunk bytes.
struct SubBytes {
    std::vector<uint8_t> b;
    SubBytes& id(const char* s)
    {
        b.insert(b.end(), s, s + 4);
        return *this;
    }
    // Keeps the low 16 bits only, high byte first: 0x1234 becomes 12 34.
    SubBytes& u2(unsigned v)
    {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
        return *this;
    }
    SubBytes& u4(uint32_t v)
    {
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
        return *this;
    }
    SubBytes& f4(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u4(u);
    }
    // The size field counts the body alone, not the six header bytes: SMAN with one f4 is ten
    // bytes long and stores the size 4.
    SubBytes& sub(const char* name, const SubBytes& body)
    {
        id(name).u2(unsigned(body.b.size()));
        b.insert(b.end(), body.b.begin(), body.b.end());
        return *this;
    }
};

class GeomObject : public ::testing::Test {
protected:
    // Tests that need a fresh object also call this by hand, after LwoFreeObject, since it
    // overwrites obj without freeing it.
    void SetUp() override
    {
        obj = LwoNewObject(0);
        ASSERT_NE(obj, nullptr);
        obj->format = LWO_FMT_LWO2;
        LwoAddLayer(obj);
    }
    void TearDown() override { LwoFreeObject(&obj); }

    int point(double x, double y, double z) { return LwoAddPoint(obj, x, y, z); }
    // A surface is registered the first time it is named, so surface indices follow the order of
    // first use; tests that check indices or sort keys rely on this.
    int poly(std::vector<int32_t> pts, const char* surf = "S")
    {
        if (LwoFindSurface(obj, surf) < 0) LwoAddSurface(obj, surf);
        return LwoAddPolygon(obj, int(pts.size()), pts.data(), surf);
    }
    void surface_data(const char* name, const SubBytes& sb)
    {
        if (LwoFindSurface(obj, name) < 0) LwoAddSurface(obj, name);
        LwoSetSurfaceData(obj, name, int(sb.b.size()), sb.b.data());
    }
    LwoPolygon* P(int i) { return LwoGetPolygon(obj, i); }
    // Returns a copy, so the list stays valid when a later pass changes the polygon.
    std::vector<int32_t> corners(int i)
    {
        LwoPolygon* p = P(i);
        return std::vector<int32_t>(p->points, p->points + p->npoints);
    }
    // Twice the area of a triangle in the plane z = const, signed by its winding about +z.
    double area2_xy(int i)
    {
        auto c = corners(i);
        const LwoPoint* a = LwoGetPoint(obj, c[0]);
        const LwoPoint* b = LwoGetPoint(obj, c[1]);
        const LwoPoint* d = LwoGetPoint(obj, c[2]);
        return (b->x - a->x) * (d->y - a->y) - (b->y - a->y) * (d->x - a->x);
    }
    // A unit cube with its six faces facing out.
    void cube(const char* surf = "S")
    {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z: point 5 is (1, -1, 1).
        for (int i = 0; i < 8; ++i) point(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        // Faces in the order -z, +z, -y, +y, -x, +x, wound counter-clockwise seen from outside.
        const int f[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& q : f) poly({q[0], q[1], q[2], q[3]}, surf);
    }

    LwoObject* obj = nullptr;
};
