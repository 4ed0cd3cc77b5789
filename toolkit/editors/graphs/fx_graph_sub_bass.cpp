#include "toolkit/editors/graphs/fx_graph_sub_bass.h"

#include <cmath>

#include "toolkit/drawing/gradient.h"
#include "toolkit/drawing/port.h"
#include "toolkit/images/colour_constants.h"

namespace {

// The band's bevel is this much brighter at its top left and darker at its
// bottom right than the frame colour.
constexpr long kBevelShade = 64;
// The box keeps this far from the graph's edges and from its middle row.
constexpr float kBoxInset = 4.0f;
// Without the gradient the overlay's scale takes the graph's last rows.
constexpr float kBoxInsetAboveScale = 14.0f;

long BandEdge(float at) { return static_cast<long>(std::floor(at + 0.5f)); }

}  // namespace

GFXGraphSubBass::GFXGraphSubBass(GView* parent, const TInfo& info, long senderId)
    : GFXGraphCurve(parent, info, senderId) {
    const Rect bounds = GetBounds();
    for (Band& band : bands_) {
        band.width = bounds.right - bounds.left;
        band.centre = (bounds.left + bounds.right) / 2;
    }
    SetFrameColour(0, gColourOrange);
    SetFrameColour(1, gColourBlue);
}

bool GFXGraphSubBass::SetBandWidth(float fraction, long curve) {
    if (!IsBandCurve(curve)) return false;
    const float width = fraction * (GetGraphRect().right - GetGraphRect().left);
    if (bands_[curve].width == width) return false;
    bands_[curve].width = width;
    return true;
}

bool GFXGraphSubBass::SetBandCentre(float fraction, long curve) {
    if (!IsBandCurve(curve)) return false;
    const float centre = fraction * (GetGraphRect().right - GetGraphRect().left);
    if (bands_[curve].centre == centre) return false;
    bands_[curve].centre = centre;
    return true;
}

float GFXGraphSubBass::GetBandWidth(long curve) const { return IsBandCurve(curve) ? bands_[curve].width : 0.0f; }

float GFXGraphSubBass::GetBandCentre(long curve) const { return IsBandCurve(curve) ? bands_[curve].centre : 0.0f; }

void GFXGraphSubBass::DrawCurves(GPort& port) {
    for (long curve = 0; curve < 2; ++curve) {
        if (GetCurveCount(curve) <= 0) continue;
        const Band& band = bands_[curve];
        const long left = BandEdge(band.centre - 0.5f * band.width);
        const long right = BandEdge(band.centre + 0.5f * band.width);
        DrawCurve(port, curve, left, right);
        port.SetOrigin({0, 0});
        DrawBandBox(port, curve, left, right);
    }
}

// Curve 0's box in the upper half of the graph, curve 1's in the lower.
void GFXGraphSubBass::DrawBandBox(GPort& port, long curve, long left, long right) {
    const Rect& graph = GetGraphRect();
    const float half = (graph.bottom - graph.top) / 2;
    const bool gradient = IsDirectDraw();
    const float top = curve == 0 ? graph.top + kBoxInset : half + kBoxInset;
    const float bottom = curve == 0 ? half - kBoxInset : graph.bottom - (gradient ? kBoxInset : kBoxInsetAboveScale);
    const Rect box(static_cast<float>(left), top, static_cast<float>(right), bottom);
    if (box.right < box.left || box.bottom < box.top) return;  // a graph too small for a box
    const GRGB frame = GetFrameColour(curve);
    if (!gradient) {
        port.GILine::SetMode(GMode(kModeSrcOver, 102));
        port.GIFill::SetMode(GMode(kModeSrcOver, 76));
        port.GILine::SetColor(frame);
        port.GIFill::SetGradient(GRP<GGradient>());
        port.GIFill::SetColor(frame);
        port.FillRect(box);
        port.FrameRect({box.left, box.top, box.right + 1, box.bottom + 1});
        return;
    }
    const GRGB light = frame.Brighter(kBevelShade), dark = frame.Darker(kBevelShade);
    GRP<GGradient> shade = GGradient::Create();
    shade->SetStop(light, 0, 0.0f);
    shade->SetStop(dark, 1, 1.0f);
    shade->SetType(kGradientDiagonal);
    port.GILine::SetMode(GMode(kModeSrcOver, 196));
    port.GIFill::SetMode(GMode(kModeSrcOver, 128));
    port.GIFill::SetGradient(shade);
    port.FillRect(box);
    port.GIFill::SetGradient(GRP<GGradient>());
    // A raised bevel: light on the left and top edges, dark on the right
    // and bottom ones; each corner is drawn once, as the lines are half
    // transparent.
    port.GILine::SetColor(light);
    if (box.bottom > box.top) port.DrawLine(box.left, box.top, box.left, box.bottom - 1, false);
    if (box.right - 1 > box.left) port.DrawLine(box.left + 1, box.top, box.right - 1, box.top, false);
    port.GILine::SetColor(dark);
    port.DrawLine(box.right, box.top, box.right, box.bottom, false);
    if (box.right > box.left) port.DrawLine(box.left, box.bottom, box.right - 1, box.bottom, false);
}
