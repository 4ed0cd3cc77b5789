// One meter tick of an effect editor of 600 x 400: a background picture,
// 16 knobs drawn from strips, each with a readout in the built-in font, and
// 20 level meters (twelve vertical 6 x 131 bars of two levels, eight
// horizontal 217 x 10 meters, half of them image meters).
// A tick gives every meter a new level and runs the editor's update, which
// redraws the meters alone; the goal is at least 20 times faster than
// redrawing the whole editor, with no allocation in the meters' drawing.
// Beside it QPainter draws the same background parts and bars into a
// QImage of the editor, the yardstick the tick is held to (within 2 times).
// Times per tick in microseconds.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "tests/toolkit/views/controls/strip_controls.h"
#include "toolkit/drawing/port.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"
#include "toolkit/editors/meters/level_meter_level.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/core/root_view.h"

size_t BenchAllocationCount();

namespace {

constexpr long kWidth = 600, kHeight = 400;
constexpr long kVerticalCount = 12, kHorizontalCount = 8;
constexpr long kBarWidth = 6, kBarHeight = 131, kStripWidth = 217, kStripHeight = 10;
constexpr long kKnobCount = 16, kCellWidth = 64, kCellHeight = 40, kCapSize = 20;
constexpr GRGB kBar(255, 40, 120, 210), kBeyond(255, 200, 20, 0), kMarker(255, 250, 230, 120);

GGeoRect<float> VerticalRect(long i) {
    const float left = 20.0f + float(i) * 14.0f;
    return {left, 30, left + kBarWidth, 30 + kBarHeight};
}
GGeoRect<float> HorizontalRect(long i) {
    const float top = 30.0f + float(i) * 18.0f;
    return {240, top, 240 + kStripWidth, top + kStripHeight};
}
// Knobs in two rows of eight, each with its readout below it.
GGeoRect<float> KnobRect(long i) {
    const float left = 20.0f + float(i % 8) * 72.0f, top = 200.0f + float(i / 8) * 96.0f;
    return {left, top, left + kCellWidth, top + kCellHeight};
}
GGeoRect<float> ReadoutRect(long i) {
    const GGeoRect<float> knob = KnobRect(i);
    return {knob.left, knob.bottom + 4, knob.right, knob.bottom + 4 + 20};
}

GRP<GImage> Picture(long width, long height, uint8_t salt, bool translucent) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    uint8_t* data = image->GetData();
    for (int32_t i = 0; i < image->GetBufferLength(); ++i) data[i] = uint8_t(i * 7 + salt);
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            GRGB c;
            image->GetPixel(x, y, c);
            c.a = translucent ? uint8_t(128 + (x + y) % 128) : 255;
            image->SetPixel(x, y, c, GMode(kModeSrc, 255));
        }
    return image;
}

// An image drawn at the view's corner: the editor's face and its knobs.
class CPictureView : public GView {
public:
    CPictureView(GView* parent, long id, const Rect& frame, GRP<GImage> picture)
        : GView(parent, id, frame), picture_(std::move(picture)) {}
    void Draw(GPort* port) override {
        port->DrawImage(picture_.Get(), 0, 0, 0, 0, picture_->GetWidth(), picture_->GetHeight());
    }

private:
    GRP<GImage> picture_;
};

GView::TInfo Info(long id, const GGeoRect<float>& r) {
    GView::TInfo info;
    info.Set(id, long(r.left), long(r.top), long(r.Width()), long(r.Height()), true, true, false, false, false,
             false);
    return info;
}

struct Editor {
    GView::TInfo info = [] {
        GView::TInfo i;
        i.Set(0, 0, 0, kWidth, kHeight, true, true, true, true, false, false);
        return i;
    }();
    GBaseView root{info};
    std::vector<GLevelMeter*> meters;

    // A second editor beside a living one keeps the fonts the first one's
    // readouts use.
    explicit Editor(bool freshFonts = true) {
        if (freshFonts) {
            GFont::ShutdownFonts();
            GRegisterBuiltInFonts();
            GStartupFonts fonts;
            GRegisterStartupFonts(fonts);
        }
        new CPictureView(&root, 1, {0, 0, kWidth, kHeight}, Picture(kWidth, kHeight, 3, false));
        for (long i = 0; i < kKnobCount; ++i) AddKnob(i);
        for (long i = 0; i < kVerticalCount; ++i) {
            auto* meter = new GLevelMeterBar(&root, Info(10 + i, VerticalRect(i)), 2, 0, true, 0);
            meter->SetShowHold(0, true);
            meter->SetShowHold2(1, true);
            meter->SetThreshold(0.8f);
            meter->SetLevelColor3(1, kMarker);
            meters.push_back(meter);
        }
        for (long i = 0; i < kHorizontalCount; ++i) {
            GLevelMeterBar* meter;
            if (i % 2 == 0) {
                auto* image = new GLevelMeterImageBar(&root, Info(30 + i, HorizontalRect(i)), 1, 0, false, 0);
                image->SetImage(GLevelMeterImageBar::kBarImage, Picture(kStripWidth, kStripHeight, 5, false), 0);
                meter = image;
            } else {
                meter = new GLevelMeterBar(&root, Info(30 + i, HorizontalRect(i)), 1, 0, false, 0);
            }
            meter->SetShowHold(0, true);
            meter->SetShowHold2(0, true);
            meter->SetThreshold(0.8f);
            meters.push_back(meter);
        }
        root.Open(true, true, true);
        root.RedrawAll();
    }
    void AddKnob(long i) {
        const long id = 100 + 2 * i;
        auto* knob = new striptest::CStripKnob(
            &root, id, KnobRect(i), id, {32, 20}, 14, 225, 315, 0, 0, 100,
            striptest::MakeStrip(kCapSize, kCapSize, {kBar, kBeyond, kMarker, GRGB(255, 90, 90, 90)}), kCapSize,
            striptest::MakeStrip(6, 6, {GRGB(255, 255, 255, 255)}), GRGB(255, 20, 60, 110));
        knob->SetValue(10 + 5 * i, false, false, false, 0, 0);
        auto* readout = new GTextControl(&root, Info(id + 1, ReadoutRect(i)), id + 1, 0, false);
        readout->SetImage(0, striptest::MakeStrip(kCellWidth, 20, {GRGB(255, 30, 30, 36)}), 0);
        readout->SetTextStyle(kAlignCentre, 0, 0);
        readout->SetValueTextAndUnit(std::to_string(-3 * i), " dB", 0);
    }
    // New levels for every meter, each asking for its redraw: by default
    // every bar swings over most of its length; with small steps each moves
    // by a few pixels, as music moves a meter from one tick to the next.
    void Feed(bool high, bool smallSteps = false) {
        for (size_t i = 0; i < meters.size(); ++i) {
            const float level = smallSteps ? (high ? 0.62f : 0.6f) - 0.01f * float(i)
                                           : high ? 0.9f - 0.01f * float(i) : 0.3f + 0.01f * float(i);
            meters[i]->SetLevel(0, level, true);
            meters[i]->SetLevel(1, level, true);
        }
    }
};

void RunMeterTicks(benchmark::State& state, bool smallSteps) {
    Editor editor;
    bool high = true;
    editor.Feed(high, smallSteps);
    editor.root.RunUpdate();
    // One tick each way first: the root's lists of the views a tick
    // touches grow to their size in the first ticks, and no later tick
    // allocates.
    editor.Feed(!high, smallSteps);
    editor.root.RunUpdate();
    editor.Feed(high, smallSteps);
    editor.root.RunUpdate();
    const size_t before = BenchAllocationCount();
    for (auto _ : state) {
        high = !high;
        editor.Feed(high, smallSteps);
        editor.root.RunUpdate();
        benchmark::DoNotOptimize(editor.root.GetScreenImage()->GetData());
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(double(BenchAllocationCount() - before) / double(state.iterations()));
}

void BM_MeterTick(benchmark::State& state) { RunMeterTicks(state, false); }

// The same tick with every bar moving a few pixels: nearly all of it is
// what a meter's redraw costs before and beside its pixels.
void BM_MeterTickSmallSteps(benchmark::State& state) { RunMeterTicks(state, true); }

// The meters' own drawing of a tick, straight into the editor's screen
// image: no allocation at all. The screen image exists only after the
// first update; before it, the port would cover no pixel and the meters
// would draw nothing.
void BM_MeterDrawOnly(benchmark::State& state) {
    Editor editor;
    editor.root.RunUpdate();
    if (!editor.root.GetScreenImage()) return state.SkipWithError("the editor made no screen image");
    GRP<GPort> port = GPort::CreateForImage(editor.root.GetScreenImage());
    bool high = true;
    const size_t before = BenchAllocationCount();
    for (auto _ : state) {
        high = !high;
        editor.Feed(high);
        for (GLevelMeter* meter : editor.meters) {
            port->SetOrigin({meter->GetFrame().left, meter->GetFrame().top});
            meter->Draw(port.Get());
        }
        benchmark::DoNotOptimize(editor.root.GetScreenImage()->GetData());
    }
    state.counters["allocs_per_tick"] =
        benchmark::Counter(double(BenchAllocationCount() - before) / double(state.iterations()));
}

// A yardstick for the tick, not the toolkit: the least pixel work a tick
// of the same meters needs, in plain loops over plain pixel arrays. Where a
// bar grew, the new part is filled (beyond the threshold in the second
// colour; an image meter copies its picture there); where it shrank, the
// face is copied back; the hold's marker moves by a row or column. No
// views, no clipping, no checks: what is left of a tick beyond this is what
// drawing through the views costs.
void BM_MeterPixelsAlone(benchmark::State& state) {
    const GRP<GImage> face = Picture(kWidth, kHeight, 3, false);
    const GRP<GImage> strip = Picture(kStripWidth, kStripHeight, 5, false);
    const auto pixels = [](const GRP<GImage>& image) {
        std::vector<uint32_t> out(size_t(image->GetWidth() * image->GetHeight()));
        for (long y = 0; y < image->GetHeight(); ++y)
            std::memcpy(&out[size_t(y * image->GetWidth())], image->GetPtr(0, y), size_t(image->GetWidth()) * 4);
        return out;
    };
    const std::vector<uint32_t> background = pixels(face), picture = pixels(strip);
    std::vector<uint32_t> screen = background;
    const auto word = [](const GRGB& c) {
        uint32_t w;
        std::memcpy(&w, &c, 4);
        return w;
    };
    const uint32_t bar = word(kBar), beyond = word(kBeyond), marker = word(kMarker);
    const long meters = kVerticalCount + kHorizontalCount;
    std::vector<long> shown(size_t(meters), 0);
    // A run of one pixel array's row into the screen's, or of one colour.
    const auto copyRun = [&](const uint32_t* from, long x, long y, long count) {
        std::memcpy(&screen[size_t(y * kWidth + x)], from, size_t(count) * 4);
    };
    const auto fillRun = [&](uint32_t colour, long x, long y, long count) {
        std::fill_n(&screen[size_t(y * kWidth + x)], count, colour);
    };
    bool high = true;
    for (auto _ : state) {
        high = !high;
        for (long i = 0; i < meters; ++i) {
            const float level = high ? 0.9f - 0.01f * float(i) : 0.3f + 0.01f * float(i);
            const bool vertical = i < kVerticalCount;
            const GGeoRect<float> r = vertical ? VerticalRect(i) : HorizontalRect(i - kVerticalCount);
            const long left = long(r.left), top = long(r.top), extent = vertical ? kBarHeight : kStripWidth;
            const long was = shown[size_t(i)], now = long(level * float(extent));
            const long threshold = long(0.8f * float(extent));
            shown[size_t(i)] = now;
            // From the lower end to the higher, the old marker included;
            // the new marker goes over it.
            const long from = std::min(was, now), to = std::min(std::max(was, now) + 1, extent);
            if (vertical) {
                for (long p = from; p < to; ++p) {
                    const long y = top + kBarHeight - 1 - p;
                    if (p < now)
                        fillRun(p < threshold ? bar : beyond, left, y, kBarWidth);
                    else
                        copyRun(&background[size_t(y * kWidth + left)], left, y, kBarWidth);
                }
                if (now < extent) fillRun(marker, left, top + kBarHeight - 1 - now, kBarWidth);
                continue;
            }
            const bool image = (i - kVerticalCount) % 2 == 0;
            for (long y = top; y < top + kStripHeight; ++y) {
                const long row = y - top;
                if (now > was && image)
                    copyRun(&picture[size_t(row * kStripWidth + was)], left + was, y, now - was);
                else if (now > was)
                    fillRun(bar, left + was, y, now - was);
                else
                    copyRun(&background[size_t(y * kWidth + left + now)], left + now, y, to - now);
                if (now < extent) fillRun(marker, left + now, y, 1);
            }
        }
        benchmark::DoNotOptimize(screen.data());
    }
}

void BM_WholeEditor(benchmark::State& state) {
    Editor editor;
    bool high = true;
    for (auto _ : state) {
        high = !high;
        editor.Feed(high);
        editor.root.Invalidate();
        editor.root.RunUpdate();
        benchmark::DoNotOptimize(editor.root.GetScreenImage()->GetData());
    }
}

double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// The goal is a ratio, a whole redraw's time over a tick's, and this
// machine's speed swings by half from one moment to the next: timed in runs
// of their own, the two see different phases and their ratio swings with
// them. Here a batch of ticks and a batch of whole redraws alternate (the
// other way round every second iteration), each in an editor of its own,
// and the ratio is taken pair by pair (its median) and between each side's
// fastest batch. Microseconds per tick and per whole redraw.
void RunTickBesideWholeEditor(benchmark::State& state, bool smallSteps) {
    using Clock = std::chrono::steady_clock;
    constexpr int kTicks = 20, kRedraws = 2;
    Editor ticking, whole(false);
    bool high = true, wholeHigh = true;
    // As RunMeterTicks: the root's lists grow in the first ticks.
    for (int i = 0; i < 3; ++i) {
        high = !high;
        ticking.Feed(high, smallSteps);
        ticking.root.RunUpdate();
    }
    const auto microseconds = [](Clock::time_point from, int count) {
        return std::chrono::duration<double, std::micro>(Clock::now() - from).count() / count;
    };
    const auto ticks = [&] {
        const Clock::time_point from = Clock::now();
        for (int i = 0; i < kTicks; ++i) {
            high = !high;
            ticking.Feed(high, smallSteps);
            ticking.root.RunUpdate();
            benchmark::DoNotOptimize(ticking.root.GetScreenImage()->GetData());
        }
        return microseconds(from, kTicks);
    };
    const auto redraws = [&] {
        const Clock::time_point from = Clock::now();
        for (int i = 0; i < kRedraws; ++i) {
            wholeHigh = !wholeHigh;
            whole.Feed(wholeHigh);
            whole.root.Invalidate();
            whole.root.RunUpdate();
            benchmark::DoNotOptimize(whole.root.GetScreenImage()->GetData());
        }
        return microseconds(from, kRedraws);
    };
    std::vector<double> tickUs, wholeUs, ratios;
    for (auto _ : state) {
        double tick, redraw;
        if (tickUs.size() % 2 == 0) {
            tick = ticks();
            redraw = redraws();
        } else {
            redraw = redraws();
            tick = ticks();
        }
        tickUs.push_back(tick);
        wholeUs.push_back(redraw);
        ratios.push_back(redraw / tick);
    }
    if (tickUs.empty()) return;
    state.counters["tick_us"] = MedianOf(tickUs);
    state.counters["whole_us"] = MedianOf(wholeUs);
    state.counters["ratio_median"] = MedianOf(ratios);
    state.counters["ratio_by_fastest"] =
        *std::min_element(wholeUs.begin(), wholeUs.end()) / *std::min_element(tickUs.begin(), tickUs.end());
}

void BM_MeterTickBesideWholeEditor(benchmark::State& state) { RunTickBesideWholeEditor(state, false); }
void BM_MeterTickSmallStepsBesideWholeEditor(benchmark::State& state) { RunTickBesideWholeEditor(state, true); }

// ---- The same tick drawn by QPainter ----

QImage ToQImage(const GRP<GImage>& image) {
    QImage out(image->GetWidth(), image->GetHeight(), QImage::Format_ARGB32_Premultiplied);
    for (long y = 0; y < image->GetHeight(); ++y)
        for (long x = 0; x < image->GetWidth(); ++x) {
            GRGB c;
            image->GetPixel(x, y, c);
            out.setPixelColor(int(x), int(y), QColor(c.r, c.g, c.b, c.a));
        }
    return out;
}

QColor Q(const GRGB& c) { return QColor(c.r, c.g, c.b, c.a); }

// Each meter: its part of the face, then the bar split at the threshold and
// the marker, as the toolkit draws them.
void BM_QtMeterTick(benchmark::State& state) {
    const QImage face = ToQImage(Picture(kWidth, kHeight, 3, false));
    const QImage strip = ToQImage(Picture(kStripWidth, kStripHeight, 5, false));
    QImage screen = face.copy();
    bool high = true;
    for (auto _ : state) {
        high = !high;
        QPainter painter(&screen);
        for (long i = 0; i < kVerticalCount + kHorizontalCount; ++i) {
            const float level = high ? 0.9f - 0.01f * float(i) : 0.3f + 0.01f * float(i);
            const bool vertical = i < kVerticalCount;
            const GGeoRect<float> r = vertical ? VerticalRect(i) : HorizontalRect(i - kVerticalCount);
            const QRectF area(r.left, r.top, r.Width(), r.Height());
            painter.drawImage(area, face, area);
            if (vertical) {
                const float thr = r.bottom - 0.8f * r.Height(), hold = r.bottom - level * r.Height();
                painter.fillRect(QRectF(r.left, std::max(hold, thr), r.Width() - 1, r.bottom - std::max(hold, thr)),
                                 Q(kBar));
                if (hold < thr) painter.fillRect(QRectF(r.left, hold, r.Width() - 1, thr - hold), Q(kBeyond));
                painter.fillRect(QRectF(r.left, hold - 1, r.Width() - 1, 1), Q(kMarker));
            } else {
                const float width = level * r.Width();
                if ((i - kVerticalCount) % 2 == 0)
                    painter.drawImage(QPointF(r.left, r.top), strip, QRectF(0, 0, width, r.Height()));
                else
                    painter.fillRect(QRectF(r.left, r.top, width, r.Height() - 1), Q(kBar));
                painter.fillRect(QRectF(r.left + width, r.top, 1, r.Height() - 1), Q(kBeyond));
            }
        }
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}

BENCHMARK(BM_MeterTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeterTickSmallSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeterDrawOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeterPixelsAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeEditor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtMeterTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeterTickBesideWholeEditor)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();
BENCHMARK(BM_MeterTickSmallStepsBesideWholeEditor)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

}  // namespace
