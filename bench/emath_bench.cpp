/*
 * Times two pieces of the engine's matrix code on their own: a single matrix product, and a batch
 * of 10000 points taken through a combined view and projection matrix. Inputs are built ahead of
 * the timed loops, so the figures hold the maths alone.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/emath.h"

static void BM_MatrixMultiply(benchmark::State& state)
{
    Matrix a, b, r;
    Matrix::RotationY(&a, 0.3f);
    Matrix::PerspectiveFov(&b, 0, 1.0f, 1.333f, 1.0f, 1000.0f);
    for (auto _ : state) {
        a.Multiply(&r, b);
        benchmark::DoNotOptimize(r);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MatrixMultiply);

static void BM_TransformCoord10k(benchmark::State& state)
{
    std::vector<Vector3> in(10000), out(10000);
    for (size_t i = 0; i < in.size(); ++i)
        in[i].Set(static_cast<float>(i), static_cast<float>(i % 97), static_cast<float>(i % 13) + 1.0f);
    Matrix view, proj, vp;
    Matrix::LookAt(&view, 0, Vector3{0, 10, -50}, Vector3{0, 0, 0}, Vector3{0, 1, 0});
    Matrix::PerspectiveFov(&proj, 0, 1.0f, 1.333f, 1.0f, 1000.0f);
    // Folded into one matrix up front, so a point costs one transform in the loop.
    view.Multiply(&vp, proj);
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i) in[i].TransformCoord(&out[i], vp);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Items are points: 10 iterations count as 100000.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}
BENCHMARK(BM_TransformCoord10k);
