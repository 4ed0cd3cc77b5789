// Each blend mode over a 1024 x 1024 colour image, row by row, in megapixels
// per second (the "Mpx/s" counter).
#include <benchmark/benchmark.h>

#include <vector>

#include "toolkit/images/blend_modes.h"

namespace {

constexpr int kSide = 1024;

void BM_BlendMode(benchmark::State& state) {
    const uint32_t modeNumber = static_cast<uint32_t>(state.range(0));
    std::vector<GRGB> dst(kSide * kSide), src(kSide * kSide);
    for (int i = 0; i < kSide * kSide; ++i) {
        dst[i] = GRGB(uint8_t(i * 7), uint8_t(i * 13), uint8_t(i >> 3), uint8_t(i * 29));
        src[i] = GRGB(uint8_t(200 + i % 56), uint8_t(i * 31), uint8_t(i * 11), uint8_t(i >> 5));
    }
    GMode mode(modeNumber, 200);
    mode.jitter = 2;
    GRGB user(0, 10, 20, 30);
    mode.userData = &user;
    for (auto _ : state) {
        mode.Begin(GModeRect{0, 0, kSide, kSide});
        for (int y = 0; y < kSide; ++y)
            CompositeRgbaRow(mode, dst.data() + y * kSide, dst.data() + y * kSide, src.data() + y * kSide, kSide, y);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetLabel(std::to_string(modeNumber));
    state.counters["Mpx/s"] =
        benchmark::Counter(double(kSide) * kSide * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BlendMode)->DenseRange(0, kModeCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace
