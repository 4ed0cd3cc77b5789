#include "toolkit/editors/meters/fx_band_analyzer_meter.h"

#include <cmath>
#include <string>

#include "toolkit/drawing/port.h"
#include "toolkit/images/image_cache.h"

namespace {

constexpr float kLabelZone = 28.0f;
constexpr float kPlotInset = 5.0f;
constexpr float kBarsLeft = 8.0f, kBarsTop = 1.0f, kBarsRight = 6.0f;

constexpr GRGB kScaleGrey{255, 110, 115, 124};
constexpr GRGB kLabelBlue{255, 67, 147, 204};
constexpr float kLabelSize = 9.0f;

long ScaleSpacing(long range) {
    if (range >= 70) return 10;
    if (range < 25) return 2;
    return 5;
}

}  // namespace

GFXBandAnalyzerMeter::GFXBandAnalyzerMeter(GView* parent, const TInfo& info, long levelCount, long scaleMode,
                                           bool vertical, long valueCount)
    : GLevelMeterMultiBar(parent, info, levelCount, scaleMode, vertical, valueCount) {
    SetResetToDefaultEnabled(true);
    SetUpGrid();
    SetMeterRect(BarArea());
}

void GFXBandAnalyzerMeter::SetUpGrid() {
    grid_.SetFrameRect(GetBounds());
    grid_.SetPlotRect(GridDrawRect());
    grid_.SetLabelOffset(0, {0.0f, 5.0f});
    grid_.SetLabelOffset(1, {3.0f, 8.0f});
    grid_.SetOption(1, GGrid::kNoFrame);
    grid_.SetColor(size_t(GGrid::kPlotFrame), kScaleGrey);
    // The labels are 9-point text: the size that places them and the one
    // they are drawn with.
    grid_.GIText::SetSize(kLabelSize);
    for (size_t entry : {0, 1, 2}) grid_.SetFontSize(entry, kLabelSize);
    grid_.SetLabelType(kScaleLabel, kLabelBlue, "", GGrid::kCaptionAtEnd, -1.0f, -1.0f);
    grid_.SetLineType(kScaleLine, kScaleGrey, 1.0f);
}

GFXBandAnalyzerMeter::Rect GFXBandAnalyzerMeter::GridDrawRect() const {
    const Rect bounds = GetBounds();
    return Rect(kLabelZone, kPlotInset, bounds.Width(), bounds.Height() - kPlotInset);
}

GFXBandAnalyzerMeter::Rect GFXBandAnalyzerMeter::BarArea() const {
    const Rect plot = GridDrawRect();
    return Rect(plot.left + kBarsLeft, plot.top + kBarsTop, plot.right - kBarsRight, plot.bottom);
}

std::vector<long> GFXBandAnalyzerMeter::ScaleLineValues(long top, long range) {
    std::vector<long> values;
    const long spacing = ScaleSpacing(range);
    const long bottom = top - range;
    long d = static_cast<long>(std::ceil(double(bottom) / double(spacing))) * spacing;
    for (; d < top && long(values.size()) < kMaxScaleLines; d += spacing) values.push_back(d);
    return values;
}

void GFXBandAnalyzerMeter::SetScale(long top, long range) {
    grid_.ClearLines();
    grid_.RemoveYLabels();
    if (range > 0) {
        const long bottom = top - range;
        for (long d : ScaleLineValues(top, range)) {
            const float position = float(d - bottom) / float(range);
            grid_.AddHorizontalLineFromBottom(kScaleLine, position);
            grid_.AddLabelFromBottom(kScaleLabel, position, std::to_string(d));
        }
    }
    RebuildGrid();
}

void GFXBandAnalyzerMeter::RebuildGrid() {
    const Rect bounds = GetBounds();
    const long width = long(bounds.Width()), height = long(bounds.Height());
    if (width <= 0 || height <= 0) return;
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    if (!image) return;
    image->Fill(GRGB(0, 0, 0, 0));
    if (GRP<GPort> port = GPort::CreateForImage(image)) grid_.Draw(port.Get());
    image->SetName(kGridName);
    if (GCache* cache = GCache::Instance()) cache->Add(image);
    SetImage(kGridImage, image, 0);
}

void GFXBandAnalyzerMeter::HandleResized() {
    GLevelMeterMultiBar::HandleResized();
    grid_.SetFrameRect(GetBounds());
    grid_.SetPlotRect(GridDrawRect());
    RebuildGrid();
}

void GFXBandAnalyzerMeter::Draw(GPort* port) {
    if (!port) return;
    GPortSaver saver(port);
    if (!PrepareImages()) return;
    GetWorkImage()->Copy(*GetBackground());
    if (GRP<GImage> grid = GetImage(kGridImage)) {
        grid->DrawInto(GetWorkImage());
    } else if (GPort* work = GetWorkPort()) {
        work->SetOrigin({0.0f, 0.0f});
        grid_.Draw(work);
    }
    SetMeterRect(BarArea());
    DrawBars();
    FinishWork(port);
}

GControl::GHotSpot GFXBandAnalyzerMeter::HitTestHotSpot(const Point& point) {
    if (point.x < GridDrawRect().left) return {kRangePart, kRangeValue};
    return {kTopPart, kTopValue};
}

void GFXBandAnalyzerMeter::TrackMouseBegin(const GHotSpot& hotSpot) {
    if (hotSpot.part == kRangePart) startValue1_ = GetValue(kRangeValue);
    else startValue0_ = GetValue(kTopValue);
}

void GFXBandAnalyzerMeter::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    // Downwards raises the top (the scale slides up under the bars);
    // upwards in the label zone widens the range.
    const float dy = GetCurrentMousePoint().y - GetDragAnchor().y;
    if (hotSpot.part == kTopPart) {
        SetValue(startValue0_ + long(dy * kStepsPerPixel), true, true, false, kTopValue, kMouseEdit);
    } else if (hotSpot.part == kRangePart) {
        SetValue(startValue1_ + long(-dy * kStepsPerPixel), true, true, false, kRangeValue, kMouseEdit);
    }
}
