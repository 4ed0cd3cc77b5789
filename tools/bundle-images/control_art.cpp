#include "tools/bundle-images/control_art.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tools/bundle-images/paint.h"
#include "tools/bundle-images/shapes.h"

namespace bundle_art {
namespace {

// A part along one axis of its tile: the longer side is the axis; cross is
// the centre of the part across it, from..to its extent along it.
struct Span {
    bool horizontal = true;
    float cross = 0;
    float from = 0;
    float to = 0;
    // The rectangle from..to along the axis, thickness wide across it.
    Rect Box(float thickness) const {
        const float a = cross - thickness / 2, b = cross + thickness / 2;
        return horizontal ? Rect{from, a, to, b} : Rect{a, from, b, to};
    }
};

bool ReadSpan(const bundle_manifest::Row& row, size_t extraNumbers, Span& span, std::vector<double>& numbers,
              std::string& error) {
    numbers = bundle_manifest::Numbers(row.extra);
    span.horizontal = row.width > row.height;
    const float length = static_cast<float>(span.horizontal ? row.width : row.height);
    const float across = static_cast<float>(span.horizontal ? row.height : row.width);
    if (numbers.size() == 3 + extraNumbers) {
        span.cross = static_cast<float>(numbers[0]);
        span.from = static_cast<float>(numbers[1]);
        span.to = static_cast<float>(numbers[2]);
        if (span.cross >= 0 && span.cross <= across && span.from >= 0 && span.to <= length && span.to - span.from >= 2)
            return true;
    }
    error = "a " + row.kind + " is placed by cross,from,to inside the tile along its longer side";
    return false;
}

// How thick a bar or slot is for the tile's cross extent.
float Thickness(const bundle_manifest::Row& row, bool horizontal) {
    return std::clamp(static_cast<float>(horizontal ? row.height : row.width) / 5, 3.0f, 5.0f);
}

Contour RoundedSpan(const Rect& r) {
    return RoundBox(r.left, r.top, r.right, r.bottom, std::min(r.right - r.left, r.bottom - r.top) / 2);
}

// A lit value bar; the control clips it to the span it shows, so the bar
// runs the whole track and everything beside it is transparent.
bool DrawBar(GPort& port, const Tile& tile, std::string& error) {
    Span span;
    std::vector<double> numbers;
    if (!ReadSpan(tile.row, 0, span, numbers, error)) return false;
    const GRGB base = ParseColour(tile.row.colour);
    const float thick = Thickness(tile.row, span.horizontal);
    const Rect outer = span.Box(thick + 1);
    Fill(port, {RoundedSpan(outer)}, Shade(base, 0.45));
    const Rect body = span.Box(thick - 0.6f);
    Fill(port, {RoundedSpan(body)}, base);
    // The light falls from above and from the left.
    const Rect shine = span.horizontal ? Rect{body.left + 1, body.top, body.right - 1, body.top + 1}
                                       : Rect{body.left, body.top + 1, body.left + 1, body.bottom - 1};
    FillBox(port, shine, Shade(base, 1.45));
    return true;
}

// A slider's own body: a dark rounded plate with a recessed slot over the
// track and a mark at the middle of it.
bool DrawGroove(GPort& port, const Tile& tile, std::string& error) {
    Span span;
    std::vector<double> numbers;
    if (!ReadSpan(tile.row, 0, span, numbers, error)) return false;
    const GRGB base = ParseColour(tile.row.colour);
    const float w = static_cast<float>(tile.row.width), h = static_cast<float>(tile.row.height);
    Fill(port, {RoundBox(0, 0, w, h, std::min(w, h) / 3)}, Shade(base, 0.6));
    Fill(port, {RoundBox(0.8f, 0.8f, w - 0.8f, h - 0.8f, std::min(w, h) / 3)}, base);
    const Rect slot = span.Box(std::max(2.0f, Thickness(tile.row, span.horizontal) - 1));
    FillBox(port, slot, Shade(base, 0.35));
    Engrave(port, {slot.left - 1, slot.top - 1, slot.right + 1, slot.bottom + 1}, base);
    const float middle = std::floor((span.from + span.to) / 2);
    const float across = span.horizontal ? h : w;
    const Rect mark = span.horizontal ? Rect{middle, 1, middle + 1, across - 1} : Rect{1, middle, across - 1, middle + 1};
    FillBox(port, mark, Shade(base, 1.6));
    return true;
}

// Tick marks along the axis, long at the ends and in the middle, short
// between; the middle row is left clear for the bar in front.
bool DrawScale(GPort& port, const Tile& tile, std::string& error) {
    Span span;
    std::vector<double> numbers;
    if (!ReadSpan(tile.row, 1, span, numbers, error)) return false;
    const int ticks = static_cast<int>(numbers[3]);
    if (ticks < 2 || ticks > 100) {
        error = "a scale has from 2 to 100 ticks";
        return false;
    }
    const GRGB base = ParseColour(tile.row.colour);
    const float across = static_cast<float>(span.horizontal ? tile.row.height : tile.row.width);
    const float clear = 3;
    for (int i = 0; i < ticks; ++i) {
        const float at = std::round(span.from + (span.to - 1 - span.from) * i / (ticks - 1));
        const bool major = i == 0 || i == ticks - 1 || 2 * i == ticks - 1;
        const float reach = major ? across / 2 - 1 : across / 4;
        const GRGB colour = major ? base : WithAlpha(Shade(base, 0.8), 200);
        for (const float sign : {-1.0f, 1.0f}) {
            const float a = span.cross + sign * clear, b = std::clamp(span.cross + sign * reach, 0.0f, across);
            if ((b - a) * sign <= 0) continue;
            const float lo = std::min(a, b), hi = std::max(a, b);
            FillBox(port, span.horizontal ? Rect{at, lo, at + 1, hi} : Rect{lo, at, hi, at + 1}, colour);
        }
    }
    return true;
}

// The value ring of a knob: the knob masks the part beyond its value, so
// the ring is the whole picture and the inside stays transparent.
bool DrawRing(GPort& port, const Tile& tile, std::string& error) {
    const std::vector<double> n = bundle_manifest::Numbers(tile.row.extra);
    const float w = static_cast<float>(tile.row.width), h = static_cast<float>(tile.row.height);
    if (n.size() != 4 || n[2] < 1 || n[3] - n[2] < 2 || n[0] - n[3] < 0 || n[1] - n[3] < 0 || n[0] + n[3] > w ||
        n[1] + n[3] > h) {
        error = "a ring is centre x,centre y,inner radius,outer radius inside the tile";
        return false;
    }
    const GRGB base = ParseColour(tile.row.colour);
    const float cx = static_cast<float>(n[0]), cy = static_cast<float>(n[1]);
    const float inner = static_cast<float>(n[2]), outer = static_cast<float>(n[3]);
    Fill(port, {Disc(cx, cy, outer), Disc(cx, cy, inner, true)}, Shade(base, 0.45));
    Fill(port, {Disc(cx, cy, outer - 0.8f), Disc(cx, cy, inner + 0.8f, true)}, base);
    const float middle = (inner + outer) / 2;
    Fill(port, {Disc(cx, cy, middle + 0.5f), Disc(cx, cy, middle - 0.5f, true)}, Shade(base, 1.4));
    return true;
}

// A pop-up field: a dark inset box with a small down arrow on the side the
// text leaves free ("left" or "right").
bool DrawPopUp(GPort& port, const Tile& tile, std::string& error) {
    const std::string& side = tile.row.extra;
    if (side != "left" && side != "right") {
        error = "a pop-up field's arrow is on the left or the right";
        return false;
    }
    const GRGB base = ParseColour(tile.row.colour);
    const float w = static_cast<float>(tile.row.width), h = static_cast<float>(tile.row.height);
    FillBox(port, {0, 0, w, h}, base);
    Engrave(port, {0, 0, w, h}, Shade(base, 1.3));
    const float size = std::min(8.0f, h / 2);
    const float cx = side == "left" ? 6.5f : w - 7.5f, cy = h / 2;
    Fill(port, {{{cx - size / 2, cy - size / 4}, {cx + size / 2, cy - size / 4}, {cx, cy + size / 3}}},
         Shade(base, 3.2));
    return true;
}

// An indicator lamp: frame 0 is off, every later frame lit.
void DrawLamp(GPort& port, const Tile& tile) {
    const GRGB base = ParseColour(tile.row.colour);
    const float w = static_cast<float>(tile.row.width), h = static_cast<float>(tile.row.height);
    const float cx = w / 2, cy = h / 2, radius = std::min(w, h) / 2;
    const bool lit = tile.column + tile.line * tile.row.columns > 0;
    Fill(port, {Disc(cx, cy, radius)}, GRGB(255, 20, 24, 30));
    const GRGB lens = lit ? base : Shade(base, 0.3);
    Fill(port, {Disc(cx, cy, radius - 1.2f)}, lens);
    Fill(port, {Disc(cx - radius * 0.25f, cy - radius * 0.25f, radius * 0.35f)}, Shade(lens, lit ? 1.6 : 1.3));
}

// A marker dot: a disc in the colour with a lighter core, transparent
// round it.
void DrawDot(GPort& port, const Tile& tile) {
    const GRGB base = ParseColour(tile.row.colour);
    const float w = static_cast<float>(tile.row.width), h = static_cast<float>(tile.row.height);
    const float cx = w / 2, cy = h / 2, radius = std::min(w, h) / 2;
    Fill(port, {Disc(cx, cy, radius)}, Shade(base, 0.6));
    Fill(port, {Disc(cx, cy, radius - 1.0f)}, base);
    Fill(port, {Disc(cx, cy, radius * 0.4f)}, Shade(base, 1.5));
}

// A small solid arrow head (`extra` = up or down) filling the tile's
// width, its tip at the middle of the top or bottom edge, transparent
// beside it.
bool DrawArrow(GPort& port, const Tile& tile, std::string& error) {
    const bool up = tile.row.extra == "up";
    if (!up && tile.row.extra != "down") {
        error = "arrow direction '" + tile.row.extra + "' is not up or down";
        return false;
    }
    const float w = static_cast<float>(tile.row.width), h = static_cast<float>(tile.row.height);
    const float tip = up ? 0 : h, base = up ? h : 0;
    Fill(port, {{{0, base}, {w, base}, {w / 2, tip}}}, ParseColour(tile.row.colour));
    return true;
}

// The frame, grid and middle lines laid over a graph's computed picture:
// the inside stays see-through, the grid is faint.
void DrawOverlay(GPort& port, const Tile& tile) {
    const GRGB base = ParseColour(tile.row.colour);
    const float w = static_cast<float>(tile.row.width), h = static_cast<float>(tile.row.height);
    const int cells = 4;
    for (int i = 1; i < cells; ++i) {
        const float x = std::floor(w * i / cells), y = std::floor(h * i / cells);
        const uint8_t alpha = 2 * i == cells ? 150 : 70;
        FillBox(port, {x, 2, x + 1, h - 2}, WithAlpha(base, alpha));
        FillBox(port, {2, y, w - 2, y + 1}, WithAlpha(base, alpha));
    }
    Engrave(port, {0, 0, w, h}, Shade(base, 0.8));
    Engrave(port, {1, 1, w - 1, h - 1}, Shade(base, 0.5));
}

// A pencil lying from its tip at (x, y) down to the right, grown by
// `grow` on every side: a cone to the tip, then the body.
std::vector<Contour> Pencil(float x, float y, float length, float grow) {
    const float cone = 6, half = 2 + grow, c = static_cast<float>(M_SQRT1_2);
    // Along the pencil (c, c), across it (-c, c).
    const auto at = [&](float along, float across) {
        return PointF{x + (along - across) * c, y + (along + across) * c};
    };
    return {{at(-grow * 1.5f, 0), at(cone, -half), at(length + grow, -half), at(length + grow, half), at(cone, half)}};
}

std::vector<Contour> Plus(float cx, float cy, float arm, float grow) {
    const float w = 0.75f + grow, a = arm + grow;
    return {{{cx - a, cy - w}, {cx + a, cy - w}, {cx + a, cy + w}, {cx - a, cy + w}},
            {{cx - w, cy - a}, {cx + w, cy - a}, {cx + w, cy + a}, {cx - w, cy + a}}};
}

// A cross through the centre with a gap at the middle, so that the
// point under it stays visible.
std::vector<Contour> CrossHair(float cx, float cy, float half, float grow) {
    const float w = 0.5f + grow, gap = 2 - grow, a = half + grow;
    return {{{cx - a, cy - w}, {cx - gap, cy - w}, {cx - gap, cy + w}, {cx - a, cy + w}},
            {{cx + gap, cy - w}, {cx + a, cy - w}, {cx + a, cy + w}, {cx + gap, cy + w}},
            {{cx - w, cy - a}, {cx + w, cy - a}, {cx + w, cy - gap}, {cx - w, cy - gap}},
            {{cx - w, cy + gap}, {cx + w, cy + gap}, {cx + w, cy + a}, {cx - w, cy + a}}};
}

// An eraser block slanting down to the right from its rubbing face at the
// top, whose left end (x, y) is the corner that rubs.
std::vector<Contour> Eraser(float x, float y, float w, float h, float grow) {
    const float face = 0.35f * w, right = w - 2, bottom = 0.7f * h;
    return {{{x - grow, y - grow},
             {x + face + grow, y - grow},
             {right + grow, bottom + grow},
             {right - face - grow, bottom + grow}}};
}

// A double-headed arrow along x (horizontal) or y through the centre,
// grown by `grow` on every side so that a dark copy outlines a light one.
Contour DoubleArrow(float cx, float cy, float half, bool horizontal, float grow) {
    const float head = half * 0.45f + grow, shaft = 1.0f + grow, tip = half + grow * 1.5f;
    const float neck = half - half * 0.45f;
    const std::vector<PointF> along = {{-tip, 0},     {-neck, -head}, {-neck, -shaft}, {neck, -shaft},
                                       {neck, -head}, {tip, 0},       {neck, head},    {neck, shaft},
                                       {-neck, shaft}, {-neck, head}};
    Contour outline;
    for (const PointF& p : along) outline.push_back(horizontal ? PointF{cx + p.x, cy + p.y} : PointF{cx + p.y, cy + p.x});
    return outline;
}

// The outline of a cursor grown by `grow`; empty for an unknown picture.
std::vector<Contour> CursorShape(const std::string& picture, float w, float h, float grow) {
    const float cx = w / 2, cy = h / 2, half = std::min(w, h) / 2 - 2;
    if (picture == "pencil") return Pencil(1.5f, 1.5f, std::min(w, h) * 0.8f, grow);
    if (picture == "pencil_plus") {
        std::vector<Contour> shape = Pencil(1.5f, 1.5f, std::min(w, h) * 0.8f, grow);
        for (Contour& part : Plus(w - 5, 4.5f, 3, grow)) shape.push_back(std::move(part));
        return shape;
    }
    if (picture == "marquee") return CrossHair(cx, cy, half + 1, grow);
    if (picture == "eraser") return Eraser(2, 1, w, h, grow);
    std::vector<Contour> arrows;
    if (picture == "lr" || picture == "ltrb") arrows.push_back(DoubleArrow(cx, cy, half, true, grow));
    if (picture == "tb" || picture == "ltrb") arrows.push_back(DoubleArrow(cx, cy, half, false, grow));
    return arrows;
}

// A mouse cursor (`extra`: double arrows lr across, tb up and down, ltrb
// both; or a pencil, a pencil with a plus, a marquee cross or an eraser),
// in the colour with a dark outline, transparent around. Each picture
// points where its hot spot is: the pencil's and eraser's tips at the top
// left, the cross and arrows at the centre.
bool DrawCursor(GPort& port, const Tile& tile, std::string& error) {
    const float w = static_cast<float>(tile.row.width), h = static_cast<float>(tile.row.height);
    const std::vector<Contour> outline = CursorShape(tile.row.extra, w, h, 1);
    if (outline.empty()) {
        error = "cursor picture '" + tile.row.extra +
                "' is not lr, tb, ltrb, pencil, pencil_plus, marquee or eraser";
        return false;
    }
    // Each part on its own, so that overlapping parts do not cancel out.
    for (const Contour& part : outline) Fill(port, {part}, GRGB(255, 0, 0, 0));
    for (const Contour& part : CursorShape(tile.row.extra, w, h, 0)) Fill(port, {part}, ParseColour(tile.row.colour));
    return true;
}

}  // namespace

bool IsControlPartKind(const std::string& kind) {
    return kind == "bar" || kind == "groove" || kind == "scale" || kind == "ring" || kind == "popup" ||
           kind == "lamp" || kind == "dot" || kind == "overlay" || kind == "cursor" ||
           kind == "arrow";
}

bool DrawControlPart(GPort& port, const Tile& tile, std::string& error) {
    const std::string& kind = tile.row.kind;
    if (kind == "bar") return DrawBar(port, tile, error);
    if (kind == "groove") return DrawGroove(port, tile, error);
    if (kind == "scale") return DrawScale(port, tile, error);
    if (kind == "ring") return DrawRing(port, tile, error);
    if (kind == "popup") return DrawPopUp(port, tile, error);
    if (kind == "cursor") return DrawCursor(port, tile, error);
    if (kind == "arrow") return DrawArrow(port, tile, error);
    if (kind == "lamp") DrawLamp(port, tile);
    else if (kind == "dot") DrawDot(port, tile);
    else if (kind == "overlay") DrawOverlay(port, tile);
    else {
        error = "unknown kind '" + kind + "'";
        return false;
    }
    return true;
}

}  // namespace bundle_art
