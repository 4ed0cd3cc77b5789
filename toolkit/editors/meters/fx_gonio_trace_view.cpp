#include "toolkit/editors/meters/fx_gonio_trace_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "toolkit/drawing/port.h"
#include "toolkit/views/drawing/path.h"

namespace {

// One value, for the parameter the view is bound to.
constexpr long kValueCount = 1;
constexpr float kDecayMin = 0.5f;
constexpr float kDecayRange = 0.49f;
constexpr int kFadeTaps = 5;

uint8_t Intensity(const GImage& image, long x, long y) {
    const uint8_t* pixel = image.GetPtr(x, y);
    return pixel ? *pixel : 0;
}

uint8_t Scaled(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)); }

}  // namespace

GFXGonioTraceView::GFXGonioTraceView(GView* parent, const TInfo& info)
    : GControl(parent, info, info.id, 0, 0, 0, kValueCount), idler_(*this) {}

GFXGonioTraceView::~GFXGonioTraceView() {
    // The idle action must not call back into a view being torn down.
    restart_ = false;
    idler_.Disable();
}

void GFXGonioTraceView::SetTraceRect(float left, float top, float right, float bottom) {
    const Rect bounds = GetBounds();
    traceRect_ = {std::max(left, 0.0f), std::max(top, 0.0f), std::min(right, bounds.right - bounds.left),
                  std::min(bottom, bounds.bottom - bounds.top)};
}

void GFXGonioTraceView::SetPoints(const float* x, const float* y, long count) {
    const float width = traceRect_.right - traceRect_.left;
    const float height = traceRect_.bottom - traceRect_.top;
    if (x == nullptr || y == nullptr) return;
    for (long i = 0; i < count; ++i) {
        // A damaged value would drag a line across the whole picture.
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
        points_.emplace_back(x[i] * width, (1.0f - y[i]) * height);
    }
    dirty_ = true;
}

void GFXGonioTraceView::ClearPoints() {
    points_.clear();
    if (trace_) trace_->Fill(GRGB{0, 0, 0, 0});
}

void GFXGonioTraceView::SetDecay(float seconds) {
    decay_ = seconds >= 0.0f ? kDecayMin + kDecayRange * std::min(seconds, 1.0f) : kDecayMin;
}

void GFXGonioTraceView::SetActive(bool on) {
    if (on) {
        if (!idler_.IsRunning()) idler_.Start(kIdlePeriodMs, 0);
        SetVisibility(2, true);
        return;
    }
    SetVisibility(0, true);
    restart_ = false;
    idler_.Finish();
    ClearPoints();
}

bool GFXGonioTraceView::IsActive() const {
    const Rect bounds = GetBounds();
    return IsShown() && IsEnabled() && idler_.IsRunning() && bounds.right > bounds.left && bounds.bottom > bounds.top;
}

void GFXGonioTraceView::SetVisibility(long state, bool redraw) {
    GControl::SetVisibility(state, redraw);
    SetShown(state == 2);
}

void GFXGonioTraceView::SetShown(bool shown) {
    if (!shown || trace_) return;
    const Rect bounds = GetBounds();
    const long width = static_cast<long>(bounds.right - bounds.left);
    const long height = static_cast<long>(bounds.bottom - bounds.top);
    if (width <= 0 || height <= 0) return;
    trace_ = GImage::CreateBlank(width, height, kPixelFormatARGB);
    work_ = GImage::CreateBlank(width, height, kPixelFormatARGB);
}

bool GFXGonioTraceView::IdleBegin() {
    restart_ = false;
    return true;
}

void GFXGonioTraceView::IdleStep() {
    if (!dirty_ || !trace_ || !work_ || !GImage::SameGeometry(*trace_, *work_)) return;
    Fade(*trace_, *work_, decay_, hold_, brightness_);
    DrawPendingPoints();
    if (!points_.empty()) dirty_ = false;
    points_.clear();
}

void GFXGonioTraceView::IdleEnd() {
    if (IsShown() || restart_) idler_.Start(kIdlePeriodMs, 0);
}

void GFXGonioTraceView::Fade(GImage& trace, GImage& work, float decay, bool hold, float brightness) {
    const long width = trace.GetWidth(), height = trace.GetHeight();
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x)
            if (uint8_t* pixel = work.GetPtr(x, y)) *pixel = Intensity(trace, x, y);
    // Kept to a byte, as the intensities are.
    const int holdLevel = static_cast<int>(brightness / 3.0f * 255.0f) & 0xFF;
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; ++x) {
            const int f = Intensity(work, x, y);
            if (hold && f <= holdLevel) continue;
            int sum = f;
            if (x > 0) sum += Intensity(work, x - 1, y);
            if (x + 1 < width) sum += Intensity(work, x + 1, y);
            if (y > 0) sum += Intensity(work, x, y - 1);
            if (y + 1 < height) sum += Intensity(work, x, y + 1);
            if (uint8_t* pixel = trace.GetPtr(x, y))
                *pixel = static_cast<uint8_t>(static_cast<int>(static_cast<float>(sum) * decay / kFadeTaps));
        }
    }
}

// The polyline is stroked into the cleared work image and only the part
// inside the trace rectangle is laid over the trace, since a wide stroke
// does not stop at the port's clip.
void GFXGonioTraceView::DrawPendingPoints() {
    if (points_.size() < 2) return;
    work_->Fill(GRGB{0, 0, 0, 0});
    const GRP<GPort> port = GPort::CreateForImage(work_);
    if (!port) return;
    port->SetOrigin({traceRect_.left, traceRect_.top});
    GPath polyline;
    polyline.AddMoveTo(points_.front());
    for (size_t i = 1; i < points_.size(); ++i) polyline.AddLineTo(points_[i]);
    polyline.GILine::SetColor(GRGB{Scaled(255.0f * brightness_), Scaled(colour_.r * brightness_),
                                   Scaled(colour_.g * brightness_), Scaled(colour_.b * brightness_)});
    polyline.GILine::SetWidth(kLineWidth);
    polyline.GIFill::SetNoFill();
    polyline.Draw(port);
    LayStrokeInsideTraceRect();
}

void GFXGonioTraceView::LayStrokeInsideTraceRect() {
    const long left = static_cast<long>(std::ceil(traceRect_.left)), top = static_cast<long>(std::ceil(traceRect_.top));
    const long right = std::min<long>(static_cast<long>(traceRect_.right), trace_->GetWidth());
    const long bottom = std::min<long>(static_cast<long>(traceRect_.bottom), trace_->GetHeight());
    for (long y = top; y < bottom; ++y) {
        for (long x = left; x < right; ++x) {
            const uint8_t* stroke = work_->GetPtr(x, y);
            uint8_t* pixel = trace_->GetPtr(x, y);
            if (!stroke || !pixel || stroke[0] == 0) continue;
            // Stroke over trace: the intensities add as coverage does.
            pixel[0] = static_cast<uint8_t>(stroke[0] + pixel[0] * (255 - stroke[0]) / 255);
            for (int channel = 1; channel < 4; ++channel) pixel[channel] = stroke[channel];
        }
    }
}
