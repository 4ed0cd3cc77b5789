#include "toolkit/views/special/fx_graph_denoiser.h"

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/gradient.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/blend_modes.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/special/fx_graph_level_drag.h"

namespace {

constexpr GRGB kOpaqueBlack(255, 0, 0, 0);
constexpr GRGB kOpaqueWhite(255, 255, 255, 255);
constexpr GRGB kGridColour(255, 100, 115, 124);
constexpr GRGB kBarColour(255, 133, 210, 245);
constexpr GRGB kHighlightTop(255, 80, 93, 147);
constexpr GRGB kHighlightTopFaded(128, 255, 255, 255);
constexpr GRGB kHighlightBottom(15, 255, 255, 255);
constexpr long kGridStep = 3;
// The upper bar never grows past this many pixels, whatever the height.
constexpr float kUpperBarSpan = 144.0f;
constexpr uint32_t kDissolveMode = kModeDissolve;

GRGB WithAlpha(GRGB colour, uint8_t alpha) {
    colour.a = alpha;
    return colour;
}

// A top-to-bottom gradient of linear interpolation.
GRP<GGradient> VerticalGradient(int32_t interpolation) {
    GRP<GGradient> gradient = GGradient::Create();
    gradient->SetType(kGradientVertical);
    gradient->SetOption(0);
    gradient->SetInterpolation(interpolation);
    return gradient;
}

void FillWithGradient(const GRP<GPort>& port, const GGeoRect<float>& rect, const GRP<GGradient>& gradient,
                      const GMode& mode) {
    if (rect.bottom <= rect.top || rect.right <= rect.left) return;
    GPath path(rect);
    path.GILine::SetWidth(0);
    path.GIFill::SetGradient(gradient);
    path.GIFill::SetMode(mode);
    path.Draw(port);
}

}  // namespace

GFXGraphDenoiser::GFXGraphDenoiser(GView* parent, const TInfo& info, long senderId)
    : GControl(parent, info, senderId, 0, 0, 0, 4), graphRect_(GetBounds()) {}

void GFXGraphDenoiser::SetGraphRect(const Rect& r) { graphRect_ = GetBounds() & r; }

void GFXGraphDenoiser::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    if (GTrackLevelDrag(*this, hotSpot, graphRect_)) RedrawNow();
}

void GFXGraphDenoiser::Draw(GPort* port) {
    if (port == nullptr) return;
    GPortSaver saver(port);
    const Rect bounds = GetBounds();
    const GGeoRect<long> pixels(static_cast<long>(bounds.left), static_cast<long>(bounds.top),
                                static_cast<long>(bounds.right), static_cast<long>(bounds.bottom));
    if (!cache_) cache_ = GImage::CreateFromRect(pixels, kPixelFormatARGB);
    if (!cache_) return;
    cache_->Fill(kOpaqueBlack);
    if (const GRP<GPort> cachePort = GPort::CreateForImage(cache_)) {
        DrawGrid(*cachePort);
        DrawBars(cachePort);
    }
    DrawImage(cache_, {0, 0}, 0);
    cache_->DrawInPort(port);
}

void GFXGraphDenoiser::DrawGrid(GPort& port) const {
    port.GILine::SetColor(kGridColour);
    port.GILine::SetStyle(0);
    const long right = static_cast<long>(graphRect_.right);
    for (long x = static_cast<long>(graphRect_.left); x < right; x += kGridStep)
        port.DrawLine(static_cast<float>(x), graphRect_.top, static_cast<float>(x), graphRect_.bottom, false);
}

// The upper bar hangs from the top by value 0, the lower one rises from the
// bottom by value 1 towards the upper bar; value 2 places the lower bar's
// brightest stop and the highlight's top, value 3 tints the highlight.
void GFXGraphDenoiser::DrawBars(const GRP<GPort>& port) const {
    const float p0 = GetNormValue(0), p1 = GetNormValue(1), p2 = GetNormValue(2), p3 = GetNormValue(3);
    const float left = graphRect_.left, top = graphRect_.top, right = graphRect_.right, bottom = graphRect_.bottom;
    const GRGB darkened = WithAlpha(GMixRGBA(0.8f, kBarColour, kOpaqueBlack), 128);
    const GRGB lightened = GMixRGBA(0.9f, kBarColour, kOpaqueWhite);

    const float y1 = top + kUpperBarSpan * (1 - p0);
    GRP<GGradient> upper = VerticalGradient(1);
    upper->SetStop(darkened, 0, 0.0f);
    upper->SetStop(WithAlpha(kBarColour, 200), 1, 0.5f);
    upper->SetStop(lightened, 2, 1.0f);
    FillWithGradient(port, {left, top, right, std::min(y1, bottom)}, upper, GMode());

    const float y2 = y1 + (bottom - y1) * (1 - p1);
    GRP<GGradient> lower = VerticalGradient(1);
    lower->SetStop(darkened, 0, 0.0f);
    lower->SetStop(kBarColour, 1, 0.2f * p2);
    lower->SetStop(WithAlpha(lightened, 64), 2, 1.0f);
    FillWithGradient(port, {left, y2, right, bottom}, lower, GMode());

    const float y3 = y2 + (bottom - y2) * 0.2f * p2;
    GRP<GGradient> highlight = GGradient::Create();
    highlight->SetStop(GMixRGBA(p3, kHighlightTop, kHighlightTopFaded), 0, 0.0f);
    highlight->SetStop(kHighlightBottom, 1, 1.0f);
    FillWithGradient(port, {left, y3, right, bottom}, highlight, GMode(kDissolveMode, 128));
}
