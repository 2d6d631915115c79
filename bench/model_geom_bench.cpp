// The geometry passes a LightWave model goes through, on a tessellated sphere and a concave comb.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "lwobject/lwo.h"
#include "lwobject/lwo_geom.h"
#include "lwobject/lwo_model.h"

namespace {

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

void BM_Weld(benchmark::State& st)
{
    const int n = int(st.range(0));
    std::vector<MeshVertex> base(size_t(n) * 3);
    for (size_t i = 0; i < base.size(); ++i) base[i].x = float(i % size_t(n));  // each position three times
    for (auto _ : st) {
        std::vector<MeshVertex> v = base;
        std::vector<uint16_t> ix(v.size());
        for (size_t i = 0; i < ix.size(); ++i) ix[i] = uint16_t(i);
        int32_t count = int32_t(v.size());
        WeldMeshVertices(v.data(), &count, ix.data(), int32_t(ix.size()));
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_Weld)->Arg(256)->Arg(2048);

}  // namespace
