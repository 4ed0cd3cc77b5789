// How the pad looks: the pad image on a copy of what lies under it, then,
// while a press runs, the corner shares (or the two value texts) in small
// boxes, and the point as a small square in corner brackets.

#include "toolkit/drawing/port.h"
#include "toolkit/views/special/background_canvas.h"
#include "toolkit/views/special/triangle_pad.h"

namespace {

constexpr float kTextSize = 9;

struct TextPlace {
    GGeoRect<float> box;
    GGeoRect<float> text;
};

// Corner 2's share sits left, corner 1's on top, corner 3's below.
constexpr TextPlace kCornerPlaces[3] = {
    {{42, 12, 66, 23}, {42, 13, 66, 24}},
    {{12, 33, 36, 44}, {12, 34, 36, 45}},
    {{42, 54, 66, 65}, {42, 55, 66, 66}},
};
// Value 0's text below, value 1's at the left.
constexpr TextPlace kValuePlaces[2] = {
    {{28, 56, 52, 67}, {28, 57, 52, 68}},
    {{10, 31, 34, 42}, {10, 32, 34, 43}},
};

void DrawBoxedText(GPort& port, const TextPlace& place, const std::string& text) {
    port.GIFill::SetColor(GTrianglePad::kTextBoxColour);
    port.FillRect(place.box);
    port.DrawText(place.text, {0, 0}, text);
}

}  // namespace

void GTrianglePad::Draw(GPort* port) {
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    DrawImage(canvas, {0, 0}, 0);
    GDrawCanvas(port, canvas);
    GPortSaver saver(port);
    DrawTexts(*port);
    DrawMarker(*port);
}

void GTrianglePad::DrawTexts(GPort& port) const {
    const bool any = !shares_[0].empty() || !shares_[1].empty() || !shares_[2].empty();
    if (!any) return;
    port.GIText::SetSize(kTextSize);
    port.GIText::SetAlignment(kAlignCentre);
    port.GIText::SetFont(gDefaultText.GetTextFont());
    port.GIText::SetColor(kTextColour);
    if (HasTriangle()) {
        for (long k = 0; k < 3; ++k) DrawBoxedText(port, kCornerPlaces[k], shares_[static_cast<size_t>(k)]);
    } else {
        for (long k = 0; k < 2; ++k) DrawBoxedText(port, kValuePlaces[k], shares_[static_cast<size_t>(k)]);
    }
}

void GTrianglePad::DrawMarker(GPort& port) const {
    const Point p = GetValuePoint();
    const float x = p.x, y = p.y;
    port.GILine::SetWidth(1);
    if (IsOnCorner(p)) {
        port.GILine::SetColor(kMarkerOnCornerColour);
        port.DrawLine(p, p, false);
    } else {
        port.GILine::SetColor(kMarkerColour);
    }
    port.FrameRect({x - 1, y - 1, x + 2, y + 2});
    port.GILine::SetColor(kBracketColour);
    for (const float sx : {-1.0f, 1.0f})
        for (const float sy : {-1.0f, 1.0f}) {
            port.DrawLine(x + 3 * sx, y + 4 * sy, x + sx, y + 4 * sy, false);
            port.DrawLine(x + 4 * sx, y + 4 * sy, x + 4 * sx, y + sy, false);
        }
}
