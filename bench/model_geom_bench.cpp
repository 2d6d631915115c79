// The geometry passes a LightWave model goes through, on a tessellated sphere and a concave comb.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "lwobject/lwo.h"
#include "lwobject/lwo_geom.h"
#include "lwobject/lwo_model.h"

namespace {

// Times three geometry jobs on meshes built in memory: triangulating, normals and strips on a
// sphere of quads, triangulating one many-cornered concave polygon, and welding repeated vertices.
// The two polygon benchmarks build and free their object inside the timed loop, so that cost is
// part of their figures. The weld benchmark builds its mesh once and copies it with the clock
// stopped.
LwoObject* sphere(int n)
{
    LwoObject* o = LwoNewObject(0);
    o->format = LWO_FMT_LWO2;
    LwoAddLayer(o);
    LwoAddSurface(o, "S");
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j < n; ++j) {
            const double p = M_PI * i / n - M_PI / 2, l = 2 * M_PI * j / n;
            LwoAddPoint(o, std::cos(p) * std::cos(l), std::sin(p), std::cos(p) * std::sin(l));
        }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // The modulo joins the last column to the first, so no seam points are stored twice.
            // For n = 16 there are 17 * 16 = 272 points and 256 quads; the n points of each pole
            // row coincide, so the quads there have two corners in one place.
            const int32_t q[4] = {i * n + j, i * n + (j + 1) % n, (i + 1) * n + (j + 1) % n, (i + 1) * n + j};
            LwoAddPolygon(o, 4, q, "S");
        }
    return o;
}

void BM_SpherePasses(benchmark::State& st)
{
    for (auto _ : st) {
        LwoObject* o = sphere(int(st.range(0)));
        LwoTriangulateLayer(o, 0);
        LwoMakeNormals(o, 0);
        LwoStripOptions opt{2, 1, 0, 0};
        LwoMakeStrips(o, &opt);
        benchmark::DoNotOptimize(LwoGetStripCount(o));
        LwoFreeObject(&o);
    }
}
BENCHMARK(BM_SpherePasses)->Arg(16)->Arg(48);

void BM_TriangulateComb(benchmark::State& st)
{
    const int teeth = int(st.range(0));
    for (auto _ : st) {
        LwoObject* o = LwoNewObject(0);
        LwoAddLayer(o);
        std::vector<int32_t> c;
        c.push_back(LwoAddPoint(o, 0, 0, 0));
        c.push_back(LwoAddPoint(o, teeth, 0, 0));
        // Walks back from right to left along the top, a tip at height 2 and then a notch at
        // height 1, so the outline never crosses itself. With 8 teeth the polygon has 2 + 16 = 18
        // corners.
        for (int t = teeth; t > 0; --t) {
            c.push_back(LwoAddPoint(o, t, 2, 0));
            c.push_back(LwoAddPoint(o, t - 0.5, 1, 0));
        }
        LwoAddPolygon(o, int(c.size()), c.data(), nullptr);
        LwoTriangulateLayer(o, 0);
        benchmark::DoNotOptimize(LwoGetPolygonCount(o));
        LwoFreeObject(&o);
    }
}
BENCHMARK(BM_TriangulateComb)->Arg(8)->Arg(64);

// A mesh as the converter makes it: three corners per triangle of a strip-ordered grid, so that
// each position comes back up to six times; n corners in all (up to the 16-bit limit).
void BM_Weld(benchmark::State& st)
{
    const int n = int(st.range(0));
    // Gives side - 1 cells a row, more than sqrt(n / 6), so the grid's six corners per cell cover
    // n without repeating a cell. For n = 2048 that is side 20, 361 cells and 2166 corners.
    const int side = int(std::sqrt(n / 6.0)) + 2;
    std::vector<MeshVertex> base;
    for (int t = 0; int(base.size()) < n; ++t) {
        const int cell = (t / 2) % ((side - 1) * (side - 1)), cx = cell % (side - 1), cy = cell / (side - 1);
        const int c[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
        for (int k = 0; k < 3 && int(base.size()) < n; ++k) {
            MeshVertex v{};
            v.x = float(cx + c[t % 2][k][0]);
            v.z = float(cy + c[t % 2][k][1]);
            v.ny = 1;
            v.weight[0] = 1;
            v.color = 0xFFFFFFFFu;
            // Every field depends on the grid point alone, so corners that share a point are
            // identical throughout.
            v.u1 = v.u2 = v.x / float(side);
            v.v1 = v.v2 = v.z / float(side);
            base.push_back(v);
        }
    }
    int32_t count = 0;
    for (auto _ : st) {
        // The weld works on the caller's arrays and count, so each round needs a fresh copy, an
        // index list of 0, 1, 2 and so on, and the full count again.
        st.PauseTiming();
        std::vector<MeshVertex> v = base;
        std::vector<uint16_t> ix(v.size());
        for (size_t i = 0; i < ix.size(); ++i) ix[i] = uint16_t(i);
        count = int32_t(v.size());
        st.ResumeTiming();
        WeldMeshVertices(v.data(), &count, ix.data(), int32_t(ix.size()));
        benchmark::DoNotOptimize(ix.data());
    }
    st.counters["welded"] = count;
    st.SetComplexityN(n);
}
BENCHMARK(BM_Weld)->Arg(2048)->Arg(16384)->Arg(65535)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
