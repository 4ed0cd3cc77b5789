// A 1024 x 1024 colour image blitted onto another through the blitter in
// each blend mode, in megapixels per second (the "Mpx/s" counter); and the
// grey-onto-colour and mask walks in the source-over mode.
#include <benchmark/benchmark.h>

#include "toolkit/images/image.h"

namespace {

constexpr long kSide = 1024;

GRP<GImage> Filled(int32_t format, int salt) {
    GRP<GImage> image = GImage::CreateBlank(kSide, kSide, format);
    uint8_t* data = image->GetData();
    for (int32_t i = 0; i < image->GetBufferLength(); ++i) data[i] = uint8_t(i * 7 + salt + (i >> 11));
    return image;
}

void Report(benchmark::State& state) {
    state.counters["Mpx/s"] =
        benchmark::Counter(double(kSide) * kSide * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void BM_BlitColour(benchmark::State& state) {
    const uint32_t modeNumber = static_cast<uint32_t>(state.range(0));
    GRP<GImage> destination = Filled(kPixelFormatARGB, 1);
    GRP<GImage> source = Filled(kPixelFormatARGB, 2);
    GMode mode(modeNumber, 200);
    mode.jitter = 2;
    GRGB user(0, 10, 20, 30);
    mode.userData = &user;
    source->SetFillMode(mode);
    for (auto _ : state) {
        source->DrawInto(destination);
        benchmark::DoNotOptimize(destination->GetData());
    }
    state.SetLabel(std::to_string(modeNumber));
    Report(state);
}

void BM_BlitGreyOntoColour(benchmark::State& state) {
    GRP<GImage> destination = Filled(kPixelFormatARGB, 1);
    GRP<GImage> source = Filled(kPixelFormatGray, 3);
    source->SetFillMode(GMode(kModeSrcOver, 200));
    if (state.range(0) == 1) source->SetTilingKind(kTilingMask);
    for (auto _ : state) {
        source->DrawInto(destination);
        benchmark::DoNotOptimize(destination->GetData());
    }
    state.SetLabel(state.range(0) == 1 ? "mask" : "grey");
    Report(state);
}

BENCHMARK(BM_BlitColour)->DenseRange(0, kModeCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlitGreyOntoColour)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
