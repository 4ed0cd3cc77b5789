// How the envelope looks: on a copy of what lies under it, each point's
// number, segment texts and image, then the markers and, between them, the
// band with a tick at the first marker and arrowheads for the direction.

#include <array>
#include <cstdio>

#include "toolkit/views/special/background_canvas.h"
#include "toolkit/views/special/vector_envelope.h"

namespace {

constexpr long kNormalTile = 0, kSelectedTile = 2;
constexpr float kLabelTop = 2, kLabelBottom = 13, kLabelWidth = 15;
constexpr float kFirstMarkerY = 16, kSecondMarkerY = 43, kMarkerInset = 3;
constexpr float kBandY = 49;
constexpr long kBandTop = 46, kBandBottom = 100;
constexpr float kTickTop = 48, kTickBottom = 52, kTickInset = 5;

// What a marker mode shows and where the band's ends sit: from the first
// marker's x + a to the second's + b when the second lies right of the
// first, else from the second's + c to the first's + d.
struct MarkerMode {
    bool showsSecond;
    float a, b, c, d;
};
constexpr std::array<MarkerMode, 4> kMarkerModes{{
    {false, 0, 0, 0, 0},
    {true, 5, -4, 10, -1},
    {true, 12, 1, 17, 4},
    {true, 12, -4, 17, -1},
}};

const MarkerMode* ModeEntry(long mode) {
    return mode >= 0 && mode < static_cast<long>(kMarkerModes.size()) ? &kMarkerModes[static_cast<size_t>(mode)]
                                                                      : nullptr;
}

void VerticalLine(GPort& port, float x, float top, float bottom) { port.DrawLine(x, top, x, bottom, false); }

// Three columns narrowing to a point, one pixel apart; step -1 points left.
void Arrowhead(GPort& port, float firstColumn, float step) {
    VerticalLine(port, firstColumn, 48, 52);
    VerticalLine(port, firstColumn + step, 49, 51);
    VerticalLine(port, firstColumn + 2 * step, 50, 50);
}

}  // namespace

void GKV7VEnvelope::Draw(GPort* port) {
    GPortSaver saver(port);
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas || !GetImage(kPointImage)) return;
    GRP<GPort> canvasPort = GPort::CreateForImage(canvas);
    if (!canvasPort) return;
    for (long i = 0; i < GetPointCount(); ++i) DrawPoint(*canvasPort, canvas, i);
    DrawMarkers(canvas);
    const MarkerMode* entry = ModeEntry(GetValue(kMarkerMode));
    const long first = GetValue(kFirstMarker), second = GetValue(kSecondMarker);
    if (entry != nullptr && entry->showsSecond && IsMarkerValid(first, kFirstMarkerImage) &&
        IsMarkerValid(second, kSecondMarkerImage) && GetImage(kBandImage))
        DrawBand(*canvasPort, canvas, GetValue(kMarkerMode), GetPoint(first)->x, GetPoint(second)->x, first != second);
    GDrawCanvas(port, canvas);
}

void GKV7VEnvelope::DrawPoint(GPort& canvasPort, const GRP<GImage>& canvas, long index) {
    const VEPoint& point = *GetPoint(index);
    const bool selected = index == GetValue(kSelectedPoint);
    canvasPort.GIText::Assign(textInfo_);
    if (selected) canvasPort.GIText::SetColor(kHighlightColour);
    char label[24];
    std::snprintf(label, sizeof label, "%ld", index + 1);
    canvasPort.DrawText({point.x, kLabelTop, point.x + kLabelWidth, kLabelBottom}, {0, 0}, label);

    canvasPort.GIText::SetColor(point.active ? kHighlightColour : textInfo_.GetTextColor());
    canvasPort.GIText::SetAlignment(kAlignTopCentre);
    canvasPort.DrawText(point.box, {0, 0}, point.valueText);
    canvasPort.GIText::SetAlignment(kAlignBottomCentre);
    canvasPort.DrawText(point.box, {0, 0}, point.unitText);

    DrawImageFrame(canvas, {point.x, point.y}, kPointImage, selected ? kSelectedTile : kNormalTile, 0);
}

// A marker value that names no point (-1, or one of a point since removed)
// draws no marker.
bool GKV7VEnvelope::IsMarkerValid(long marker, long imageId) const {
    return marker >= 0 && marker < GetPointCount() && HasImage(imageId) && GetImage(imageId);
}

void GKV7VEnvelope::DrawMarkers(const GRP<GImage>& canvas) {
    const MarkerMode* entry = ModeEntry(GetValue(kMarkerMode));
    if (entry == nullptr) return;
    const long first = GetValue(kFirstMarker), second = GetValue(kSecondMarker);
    if (IsMarkerValid(first, kFirstMarkerImage))
        DrawImage(canvas, {GetPoint(first)->x + kMarkerInset, kFirstMarkerY}, kFirstMarkerImage);
    if (entry->showsSecond && IsMarkerValid(second, kSecondMarkerImage))
        DrawImage(canvas, {GetPoint(second)->x + kMarkerInset, kSecondMarkerY}, kSecondMarkerImage);
}

void GKV7VEnvelope::DrawBand(GPort& canvasPort, const GRP<GImage>& canvas, long mode, float x1, float x2,
                             bool distinct) {
    const MarkerMode& entry = kMarkerModes[static_cast<size_t>(mode)];
    const float left = x2 > x1 ? x1 + entry.a : x2 + entry.c;
    const float right = x2 > x1 ? x2 + entry.b : x1 + entry.d;
    canvas->ClipToImage({static_cast<long>(left), kBandTop, static_cast<long>(right), kBandBottom});
    DrawImage(canvas, {0, kBandY}, kBandImage);
    canvas->ClipToImage({0, 0, canvas->GetWidth(), canvas->GetHeight()});

    canvasPort.GILine::SetColor(kDecorationColour);
    canvasPort.GILine::SetWidth(1);
    VerticalLine(canvasPort, x1 + kTickInset, kTickTop, kTickBottom);
    if (!distinct) return;
    if (mode == 1 || mode == 3) Arrowhead(canvasPort, right + 1, 1);
    if (mode == 2 || mode == 3) Arrowhead(canvasPort, left - 2, -1);
}
