// How the track pair looks, on a copy of what lies under it: each pair as
// a black band along its segment with a brown connector, its handles as
// small dots in the pair's colour and a brown dot at its midpoint; pair B
// first, then the middle overlay, pair A and the top overlay; then the
// four value texts, A's in orange and B's in green.

#include "toolkit/drawing/port.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/special/background_canvas.h"
#include "toolkit/views/special/track_pair_control.h"

namespace {

constexpr float kBandWidth = 7, kBandRadius = 3.5f, kBandOverhang = 0.08f;
constexpr float kDotRadius = 2;
constexpr float kTextSize = 9;

void FillPath(GPath& path, const GRGB& colour, const GRP<GPort>& port) {
    path.GILine::SetWidth(0);
    path.GIFill::SetColor(colour);
    path.Draw(port);
}

void Dot(GPath& path, const GGeoPoint<float>& centre, const GRGB& colour, const GRP<GPort>& port) {
    path.SetCircle(centre, kDotRadius);
    FillPath(path, colour, port);
}

}  // namespace

void GTrackPairControl::Draw(GPort* port) {
    GPortSaver saver(port);
    GRP<GImage> canvas = GCopyBackground(port, GetBounds());
    if (!canvas) return;
    PlaceHandles();
    GRP<GPort> canvasPort = GPort::CreateForImage(canvas);
    if (!canvasPort) return;
    canvasPort->SetClipRect(frame_);
    DrawPair(canvasPort, 1);
    DrawImage(canvas, {0, 0}, kMiddleOverlay);
    DrawPair(canvasPort, 0);
    DrawImage(canvas, {0, 0}, kTopOverlay);
    DrawTexts(canvas);
    GDrawCanvas(port, canvas);
}

void GTrackPairControl::DrawPair(const GRP<GPort>& port, long pair) {
    const GLine& segment = segments_[static_cast<size_t>(pair)];
    const Point& start = handles_[static_cast<size_t>(pair * 2)];
    const Point& end = handles_[static_cast<size_t>(pair * 2 + 1)];
    GPath path;
    path.SetThickLine(segment.GetPointAt(-kBandOverhang), segment.GetPointAt(1 + kBandOverhang), kBandWidth,
                      kBandRadius, kBandRadius);
    FillPath(path, kBandColour, port);
    port->GILine::SetColor(kConnectorColour);
    port->GILine::SetWidth(1);
    port->DrawLine(start, end, false);
    const GRGB& colour = pair == 0 ? kPairAColour : kPairBColour;
    Dot(path, start, colour, port);
    Dot(path, end, colour, port);
    Dot(path, midpoints_[static_cast<size_t>(pair)], kConnectorColour, port);
}

void GTrackPairControl::DrawTexts(const GRP<GImage>& canvas) const {
    GRP<GPort> textPort = GPort::CreateForImage(canvas);
    if (!textPort) return;
    textPort->GIText::SetFont(gDefaultText.GetTextFont());
    textPort->GIText::SetSize(kTextSize);
    textPort->GIText::SetAlignment(kAlignMiddleRight);
    for (long i = 0; i < 4; ++i) {
        textPort->GIText::SetColor(i < 2 ? kPairAColour : kPairBColour);
        textPort->DrawText(boxes_[static_cast<size_t>(i)], {0, 0}, GetValueDisplayText(i));
    }
}
