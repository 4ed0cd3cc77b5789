// A full redraw of a 442 x 178 EQ grid: 30 frequency lines in three levels
// of importance and 9 gain lines, each labelled with its value in the
// built-in bitmap font, and two unit captions. Drawn directly (the labels
// are thinned again on every pass, since their boxes depend on the font)
// and from the cached image.
// Goal: a direct pass under 1 ms; a cached pass under a quarter of that.

#include <benchmark/benchmark.h>

#include "toolkit/drawing/port.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/images/image.h"
#include "toolkit/shape-graph/tools/grid_tool.h"

namespace {

constexpr int kWidth = 442, kHeight = 178;

GRP<ZUZToGrid> EqGrid(long fontId) {
    GRP<ZUZToGrid> grid = ZUZToGrid::Create("Bench Graph: ToolGrid");
    grid->SetCoordSystem(ZUZCoordSystem::CreateFromRects("Bench Graph: CoordSystem[Default]",
                                                         {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight},
                                                         {20, 24, 20000, -24}, {false, true}));
    grid->SetGridRect({24, 4, kWidth - 4, kHeight - 16});
    const auto style = [fontId](ZUZToGrid::TLabel& label) {
        label.SetTextFont(fontId, 0, 0);
        label.SetTextSize(9, 0, 0);
        label.SetTextColor(GRGB(255, 90, 90, 110), 0, 0);
        label.SetFillColor(GRGB(0, 0, 0, 0), 0, 0);
    };
    for (long key = 1; key <= 30; ++key) {
        const long level = key % 10 == 0 ? 0 : (key % 5 == 0 ? -10 : -25);
        ZUZToGrid::TLine* line = grid->AddLine(ZUZToGrid::kDirectionX, key, key * 660.0, level);
        line->SetLineColor(GRGB(255, 210, 210, 220), 0, 0);
        line->SetLineWidth(1, 0, 0);
        style(*line->AddLabel(ZUZToGrid::TLine::kLabelEnd, "%.0f"));
        line->GetLabel(ZUZToGrid::TLine::kLabelEnd)->SetOffset({0, 6});
    }
    for (long key = 1; key <= 9; ++key) {
        ZUZToGrid::TLine* line = grid->AddLine(ZUZToGrid::kDirectionY, key, -24 + key * 4.8, key == 5 ? 0 : -10);
        line->SetLineColor(GRGB(255, 210, 210, 220), 0, 0);
        line->SetLineWidth(1, 0, 0);
        style(*line->AddLabel(ZUZToGrid::TLine::kLabelStart, "%.0f"));
        line->GetLabel(ZUZToGrid::TLine::kLabelStart)->SetOffset({-10, 0});
    }
    style(*grid->AddUnit(1, "dB", 0, {-10, 4}, 0, 0));
    style(*grid->AddUnit(2, "Hz", 8, {-4, 8}, 0, 0));
    return grid;
}

void Run(benchmark::State& state, bool cached) {
    GFont::InitFonts();
    GRegisterBuiltInFonts();
    long fontId = 0;
    GFont::LoadFromResource("arial", fontId);
    GRP<ZUZToGrid> grid = EqGrid(fontId);
    grid->SetCacheImage(cached);
    GRP<GImage> image = GImage::CreateBlank(kWidth, kHeight, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    const GGeoRect<float> whole(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        image->Fill(GRGB(255, 255, 255, 255), kChannelsAll);
        benchmark::DoNotOptimize(grid->Draw(*port, whole));
    }
    state.counters["labelLevelX"] = static_cast<double>(grid->GetLabelLevel(ZUZToGrid::kDirectionX));
}

void BM_GridRedrawDirect(benchmark::State& state) { Run(state, false); }
void BM_GridRedrawCached(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_GridRedrawDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GridRedrawCached)->Unit(benchmark::kMicrosecond);

}  // namespace
