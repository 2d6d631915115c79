// Welding of mesh vertices against the plain one-by-one removal it must reproduce.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "lwobject/lwo_model.h"

namespace {

bool ref_same(const MeshVertex& a, const MeshVertex& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.weight[0] == b.weight[0] && a.weight[1] == b.weight[1] &&
           a.weight[2] == b.weight[2] && std::memcmp(a.index, b.index, 4) == 0 && a.nx == b.nx && a.ny == b.ny &&
           a.nz == b.nz && a.color == b.color && a.u1 == b.u1 && a.v1 == b.v1;
}

// For each vertex in order every later equal vertex is removed: indices equal to it move to the
// earlier one, indices above it drop by one, the rest move down and the newcomer is compared too.
void ref_weld(MeshVertex* v, int32_t* count, uint16_t* indices, int32_t index_count)
{
    int32_t n = *count;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n;) {
            if (!ref_same(v[i], v[j])) {
                ++j;
                continue;
            }
            for (int32_t k = 0; k < index_count; ++k) {
                if (indices[k] == j) indices[k] = uint16_t(i);
                else if (indices[k] > j) indices[k] = uint16_t(indices[k] - 1);
            }
            std::memmove(&v[j], &v[j + 1], sizeof(MeshVertex) * size_t(n - j - 1));
            --n;
        }
    *count = n;
}

struct Mesh {
    std::vector<MeshVertex> v;
    std::vector<uint16_t> ix;
};

// Both weldings on copies of one mesh give the same vertices, bytes and all, indices and count.
void expect_same_weld(const Mesh& m, const char* what)
{
    SCOPED_TRACE(what);
    Mesh a = m, b = m;
    int32_t na = int32_t(a.v.size()), nb = na;
    WeldMeshVertices(a.v.data(), &na, a.ix.data(), int32_t(a.ix.size()));
    ref_weld(b.v.data(), &nb, b.ix.data(), int32_t(b.ix.size()));
    ASSERT_EQ(na, nb);
    if (na > 0) EXPECT_EQ(std::memcmp(a.v.data(), b.v.data(), sizeof(MeshVertex) * size_t(na)), 0);
    EXPECT_EQ(a.ix, b.ix);
}

// Values drawn from small sets so that vertices often differ in one field only; zeros come with
// either sign and set 1 is noise the welding must ignore.
MeshVertex random_vertex(std::mt19937& rng)
{
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    auto val = [&]() {
        static const float vals[] = {0.0f, -0.0f, 1.0f, 0.5f, -2.25f};
        return vals[pick(5)];
    };
    MeshVertex v{};
    v.x = val();
    v.y = val();
    v.z = val();
    for (size_t ix = 0; ix < sizeof v.weight / sizeof v.weight[0]; ++ix) v.weight[ix] = pick(4) ? 0.0f : val();
    for (uint8_t& i : v.index) i = uint8_t(pick(4) ? 0 : pick(3));
    v.nx = val();
    v.ny = pick(2) ? -0.0f : 0.0f;
    v.nz = val();
    v.color = pick(3) ? 0xFFFFFFFFu : 0x80FFFFFFu;
    v.u1 = val();
    v.v1 = pick(2) ? 0.0f : val();
    v.u2 = float(pick(1000));
    v.v2 = float(pick(1000));
    return v;
}

// n vertices of which about dup_percent repeat an earlier one (one field sometimes changed),
// and three indices per vertex, a few beyond the vertices.
Mesh random_mesh(std::mt19937& rng, int n, int dup_percent)
{
    Mesh m;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && int(rng() % 100) < dup_percent) {
            MeshVertex v = m.v[rng() % m.v.size()];
            if (rng() % 8 == 0) v.x = -v.x;  // -0.0 stays equal, others do not
            if (rng() % 8 == 0) v.u2 += 1;   // ignored
            if (rng() % 16 == 0) v.index[3] ^= 1;
            m.v.push_back(v);
        } else {
            m.v.push_back(random_vertex(rng));
        }
    }
    for (int k = 0; k < n * 3; ++k) {
        const unsigned r = rng();
        m.ix.push_back(uint16_t(r % 64 == 0 ? n + int(r % 7) : int(r % unsigned(n > 0 ? n : 1))));
    }
    return m;
}

TEST(Weld, AgreesWithOneByOneRemovalOnRandomMeshes)
{
    std::mt19937 rng(20261231);
    for (int n : {0, 1, 2, 3, 7, 64, 500, 3000})
        for (int dup : {0, 30, 90, 100}) {
            const Mesh m = random_mesh(rng, n, dup);
            expect_same_weld(m, (std::to_string(n) + " vertices, " + std::to_string(dup) + "% repeated").c_str());
        }
}

TEST(Weld, AgreesWithOneByOneRemovalOnEdgeCases)
{
    MeshVertex a{}, b{};
    b.x = 1;
    MeshVertex neg = a;
    neg.x = -0.0f;
    neg.nz = -0.0f;
    MeshVertex nan = a;
    nan.ny = std::nanf("");
    MeshVertex set1 = a;
    set1.u2 = 7;
    set1.v2 = -3;
    MeshVertex bone = a;
    bone.index[2] = 1;
    MeshVertex colour = a;
    colour.color = 1;

    struct Case {
        const char* what;
        Mesh m;
    };
    const Case cases[] = {
        {"three identical consecutive", {{a, a, a}, {0, 1, 2}}},
        {"all equal, indices reversed", {{b, b, b, b, b}, {4, 3, 2, 1, 0}}},
        {"none equal", {{a, b, bone, colour}, {3, 2, 1, 0}}},
        {"-0.0 equals 0.0", {{a, neg, b, neg}, {1, 3, 2, 0}}},
        {"NaN equals nothing, not even itself", {{nan, a, nan, a, nan}, {0, 1, 2, 3, 4}}},
        {"set 1 ignored, the first kept", {{set1, a, b, set1}, {0, 1, 2, 3}}},
        {"indices beyond the vertices", {{a, a, b, a}, {5, 4, 3, 2, 65535}}},
        {"no indices", {{a, b, a, b}, {}}},
        {"alternating pairs", {{a, b, a, b, a, b}, {5, 4, 3, 2, 1, 0}}},
    };
    for (const Case& c : cases) expect_same_weld(c.m, c.what);
}

TEST(Weld, KeepsFirstOccurrencesInOrderAndMovesIndicesToThem)
{
    MeshVertex a{}, b{}, c{};
    b.x = 1;
    c.y = 1;
    a.u2 = 5;  // the first copy's set 1 survives
    MeshVertex a2 = a;
    a2.u2 = 9;
    std::vector<MeshVertex> v = {a, b, a2, a, c, b};
    std::vector<uint16_t> ix = {0, 1, 2, 3, 4, 5, 6, 9};
    int32_t n = int32_t(v.size());
    WeldMeshVertices(v.data(), &n, ix.data(), int32_t(ix.size()));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(v[0].u2, 5.0f);
    EXPECT_EQ(v[1].x, 1.0f);
    EXPECT_EQ(v[2].y, 1.0f);
    EXPECT_EQ(ix, (std::vector<uint16_t>{0, 1, 0, 0, 2, 1, 3, 6}));
}

TEST(Weld, FullSixteenBitMeshWithoutWrapping)
{
    // 65535 vertices, the most a mesh holds: every position twice, then the lone last one.
    Mesh m;
    for (int i = 0; i < 65535; ++i) {
        MeshVertex v{};
        v.x = float(i < 65534 ? i % 32767 : 40000);
        v.y = i < 32767 ? -0.0f : 0.0f;
        m.v.push_back(v);
        m.ix.push_back(uint16_t(65534 - i));
    }
    int32_t n = int32_t(m.v.size());
    WeldMeshVertices(m.v.data(), &n, m.ix.data(), int32_t(m.ix.size()));
    ASSERT_EQ(n, 32768);
    EXPECT_EQ(m.v[32767].x, 40000.0f);
    EXPECT_EQ(m.ix[0], 32767);      // the lone last vertex
    EXPECT_EQ(m.ix[1], 32766);      // vertex 65533: x 32766, a copy of vertex 32766
    EXPECT_EQ(m.ix[65534], 0);
}

}  // namespace
