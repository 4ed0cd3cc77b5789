// Drawing the grid: backgrounds, lines, frames, unit captions and labels.
// Everything after the backgrounds is placed relative to the plot's
// top-left corner, which becomes the port's drawing origin.

#include <algorithm>
#include <cmath>

#include "toolkit/drawing/port.h"
#include "toolkit/views/drawing/grid.h"
#include "toolkit/views/drawing/path.h"

namespace {

using Point = GGeoPoint<float>;
using Rect = GGeoRect<float>;

// Lines are kept this far off the plot's edges inside a rounded plot frame.
constexpr float kRoundedFrameClearance = 10;
constexpr float kRoundedFrameRadius = 8;
// Captions sit this far inside the plot's corners.
constexpr float kCaptionInset = 8;

bool IsXLabelKind(int32_t kind) {
    return kind == GGrid::kLabelsAbove || kind == GGrid::kLabelsAcrossMiddle || kind == GGrid::kLabelsBelow;
}

bool IsYLabelKind(int32_t kind) {
    return kind == GGrid::kLabelsLeft || kind == GGrid::kLabelsDownMiddle || kind == GGrid::kLabelsRight;
}

float Characters(const std::string& text) { return static_cast<float>(text.size()); }

// Whatever blend mode or gradient the port holds from earlier drawing, the
// grid paints in plain colours.
void UsePlainColours(GPort* port) {
    port->GIFill::SetGradient(GRP<GGradient>());
    port->GIFill::SetMode(GMode());
    port->GILine::SetGradient(GRP<GGradient>());
    port->GILine::SetMode(GMode());
}

void DrawFrame(GPort* port, const Rect& rect, unsigned long mode, const GRGB& colour) {
    port->GILine::SetColor(colour);
    if (mode == GGrid::kRectangleFrame) port->FrameRect(rect);
    else if (mode == GGrid::kRoundedFrame) port->FrameRoundRect(rect, kRoundedFrameRadius, kRoundedFrameRadius);
}

// A one-pixel line goes straight through the port. Any other width is
// stroked as a path at the whole-pixel position; the path is left open, as
// a closed one would stroke its one segment twice and darken its edges.
void DrawGridLine(GPort* port, GPath& path, const GGrid::TLineType& type, const Point& from, const Point& to,
                  const Point& pathFrom, const Point& pathTo) {
    if (type.width == 1.0f) {
        port->GILine::SetColor(type.colour);
        port->DrawLine(from, to, false);
        return;
    }
    path.GILine::SetColor(type.colour);
    path.GILine::SetWidth(type.width);
    path.Clear();
    path.AddMoveTo(pathFrom);
    path.AddLineTo(pathTo);
    path.DrawInPort(port);
}

// Moves a caption by its push direction: n characters of size s across, one
// line of size s up or down.
void GiveWay(GGrid::TDrawUnit& unit, float characters, float size) {
    const float dx = characters * size * unit.pushX, dy = size * unit.pushY;
    unit.rect = {unit.rect.left + dx, unit.rect.top + dy, unit.rect.right + dx, unit.rect.bottom + dy};
}

// The caption of width c and height s in its corner of a W x H plot, and
// the way it gives way: x kinds sideways, y kinds up or down.
bool PlaceCaption(GGrid::TDrawUnit& unit, bool atEnd, float c, float s, float W, float H) {
    const float in = kCaptionInset;
    const float leftX = in, rightX = W - (c + in);
    const float topY = in, bottomY = H - (s + in);
    float x = 0, y = 0;
    switch (unit.kind) {
    case GGrid::kLabelsAbove: y = topY; break;
    case GGrid::kLabelsAcrossMiddle: y = H / 2 - (s + in); break;
    case GGrid::kLabelsBelow: y = bottomY; break;
    case GGrid::kLabelsLeft: x = leftX; break;
    case GGrid::kLabelsDownMiddle: x = W / 2 + in; break;
    case GGrid::kLabelsRight: x = rightX; break;
    default: return false;
    }
    if (IsXLabelKind(unit.kind)) {
        x = atEnd ? rightX : leftX;
        unit.pushX = atEnd ? -1 : 1;
    } else {
        y = atEnd ? topY : bottomY;
        unit.pushY = atEnd ? 1 : -1;
    }
    unit.rect = {x, y, x + c, y + s};
    return true;
}

}  // namespace

void GGrid::Draw(GPort* port) {
    if (!port) return;
    const Rect& frame = frameRect_;
    const Rect& plot = plotRect_;
    const float width = plot.right - plot.left, height = plot.bottom - plot.top;
    UsePlainColours(port);
    port->GIFill::SetColor(colours_.at(kPlotBackground));
    port->FillRect(plot);
    port->GIFill::SetColor(colours_.at(kMargin));
    port->FillRect({0, 0, frame.right - 1, plot.top});
    port->FillRect({0, plot.bottom, frame.right - 1, frame.bottom});
    port->FillRect({0, 0, plot.left - 1, frame.bottom});
    port->FillRect({plot.right, 0, frame.right - 1, frame.bottom});

    // The plot's corner is taken from the origin the port has, so that a
    // grid drawn by a view lands inside that view's frame.
    const Point offset = port->GetOffset(), origin = port->GetOrigin();
    const Point saved(origin.x - offset.x, origin.y - offset.y);
    const Point plotCorner(saved.x + GetPlotOrigin().x, saved.y + GetPlotOrigin().y);
    port->SetOrigin(plotCorner);
    DrawLines(port, width, height);
    port->SetOrigin(saved);
    DrawFrame(port, plot, options_.at(1), colours_.at(kPlotFrame));
    DrawFrame(port, frame, options_.at(0), colours_.at(kOuterFrame));

    port->SetOrigin(plotCorner);
    DrawCaptions(port, width, height);
    DrawLabels(port);
}

void GGrid::DrawLines(GPort* port, float plotWidth, float plotHeight) {
    const bool clearOfFrame = options_.at(1) == kRoundedFrame;
    auto shown = [clearOfFrame](float at, float extent) {
        return !clearOfFrame || (at >= kRoundedFrameClearance && at <= extent - kRoundedFrameClearance);
    };
    GPath path;
    path.SetNoFill();
    for (const TLine& line : verticalLines_) {
        const auto type = lineTypes_.find(line.kind);
        const float x = plotWidth * line.position;
        if (type == lineTypes_.end() || !shown(x, plotWidth)) continue;
        const float whole = std::trunc(x);
        DrawGridLine(port, path, type->second, {x, 0}, {x, plotHeight - 1}, {whole, 0}, {whole, plotHeight - 1});
    }
    for (const TLine& line : horizontalLines_) {
        const auto type = lineTypes_.find(line.kind);
        const float y = plotHeight * line.position;
        if (type == lineTypes_.end() || !shown(y, plotHeight)) continue;
        const float whole = std::trunc(y);
        DrawGridLine(port, path, type->second, {0, y}, {plotWidth - 1, y}, {0, whole}, {plotWidth - 1, whole});
    }
}

// Caption records are taken in ascending kind order; a new x-kind caption
// that would cover one already placed gives way itself, a new y-kind one
// pushes the placed one aside.
std::vector<GGrid::TDrawUnit> GGrid::LayoutCaptions(float plotWidth, float plotHeight) const {
    const float s = GetTextSize();
    const int32_t used = GetUsedLabelKinds();
    std::vector<TDrawUnit> units;
    for (const auto& [key, type] : labelTypes_) {
        if ((used & key.kind) == 0 || type.state != kShown) continue;
        const float characters = Characters(type.caption);
        const float c = 0.5f * characters * s;
        for (const int32_t flag : {kCaptionAtStart, kCaptionAtEnd}) {
            if ((type.placement & flag) == 0) continue;
            TDrawUnit unit{key.kind, {}, 0, 0, type.colour, type.caption};
            if (!PlaceCaption(unit, flag == kCaptionAtEnd, c, s, plotWidth, plotHeight)) continue;
            for (TDrawUnit& placed : units) {
                Rect overlap;
                if (!Rect::Intersect(overlap, unit.rect, placed.rect)) continue;
                GiveWay(IsXLabelKind(unit.kind) ? unit : placed, characters, s);
            }
            units.push_back(std::move(unit));
        }
    }
    return units;
}

void GGrid::DrawCaptions(GPort* port, float plotWidth, float plotHeight) {
    port->GIText::SetFont(gDefaultText.GetTextFont());
    port->GIText::SetSize(sizes_.at(0));
    port->GIText::SetAlignment(kAlignCentre);
    for (const TDrawUnit& unit : LayoutCaptions(plotWidth, plotHeight)) {
        port->GIText::SetColor(unit.colour);
        port->DrawText(unit.rect, {0, 0}, unit.text);
    }
}

// Each kind's labels share one width: the type's minimum, widened to the
// longest text, but never past the type's maximum (-1 for none).
std::array<float, GGrid::kMaxLabelKind + 1> GGrid::LabelWidths() const {
    std::array<float, kMaxLabelKind + 1> widths{};
    for (const auto& [key, type] : labelTypes_) widths[key.kind] = type.minWidth;
    for (const TLabel& label : labels_) {
        const TLabelType* type = FindLabelType(label.kind.kind);
        if (!type) continue;
        float& width = widths[label.kind.kind];
        const float n = Characters(label.text);
        if (n > width) width = type->maxWidth == -1 ? n : std::min(n, type->maxWidth);
    }
    return widths;
}

bool GGrid::LabelRect(const TLabel& label, float widthInCharacters, Rect& rect) const {
    const float s = GetTextSize();
    const float W = plotRect_.right - plotRect_.left, H = plotRect_.bottom - plotRect_.top;
    const int32_t kind = label.kind.kind;
    const bool column = IsYLabelKind(kind);
    const float t = column ? s * widthInCharacters * 0.5f : s * Characters(label.text) * 0.5f;
    const float h = column ? s * 0.5f : s;
    const float d = (column ? H : W) * label.position;
    const Point& offset = offsets_.at(1);
    const float ox = offset.x, oy = offset.y;
    switch (kind) {
    case kLabelsAbove: rect = {d - t / 2, -(h + oy), d + t, -oy}; break;
    case kLabelsAcrossMiddle: rect = {d - t / 2, H / 2 + oy, d + t, H / 2 + oy + h}; break;
    case kLabelsBelow: rect = {d - t / 2, H + oy, d + t, H + oy + h}; break;
    case kLabelsLeft: rect = {-(t + ox), d - h / 2, -ox, d + h / 2}; break;
    case kLabelsDownMiddle: rect = {W / 2 - (t + ox), d - h / 2, W / 2 - ox, d + h / 2}; break;
    case kLabelsRight: rect = {W + ox, d - h / 2, W + ox + t, d + h / 2}; break;
    default: return false;
    }
    KeepInsideFrame(rect);
    return true;
}

// In port coordinates a label starts at 1 at the least and ends one pixel
// inside the frame's width and height.
void GGrid::KeepInsideFrame(Rect& rect) const {
    const float frameWidth = frameRect_.right - frameRect_.left, frameHeight = frameRect_.bottom - frameRect_.top;
    auto shift = [&rect](float dx, float dy) {
        rect = {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
    };
    if (rect.left + plotRect_.left < 1) shift(1 - (rect.left + plotRect_.left), 0);
    if (rect.top + plotRect_.top < 1) shift(0, 1 - (rect.top + plotRect_.top));
    const float rightExcess = plotRect_.left + rect.right + 1 - frameWidth;
    if (rightExcess > 0) shift(-rightExcess, 0);
    const float bottomExcess = plotRect_.top + rect.bottom + 1 - frameHeight;
    if (bottomExcess > 0) shift(0, -bottomExcess);
}

void GGrid::DrawLabels(GPort* port) {
    const std::array<float, kMaxLabelKind + 1> widths = LabelWidths();
    port->GIText::SetFont(gDefaultText.GetTextFont());
    port->GIText::SetSize(sizes_.at(0));
    for (const TLabel& label : labels_) {
        const TLabelType* type = FindLabelType(label.kind.kind);
        Rect rect;
        if (!type || type->state != kShown || !LabelRect(label, widths[label.kind.kind], rect)) continue;
        port->GIText::SetAlignment(IsYLabelKind(label.kind.kind) ? kAlignMiddleRight : kAlignCentre);
        port->GIText::SetColor(type->colour);
        port->DrawText(rect, {0, 0}, label.text);
    }
}
