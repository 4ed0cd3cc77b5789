#include "toolkit/graph-layer/synth-editor/kessa_string_display.h"

#include <algorithm>
#include <cmath>

#include "toolkit/graph-layer/synth-editor/kessa_look.h"
#include "toolkit/views/controls/control_look.h"
#include "toolkit/views/drawing/path.h"

namespace {

using Point = GGeoPoint<float>;

struct Row {
    float y;
    Point thumbOffset;
};

// Thumbs 6-11 repeat the rows of 0-5.
constexpr Row kRows[6] = {{7, {25, 8}}, {98, {23, 7}}, {12, {15, 0}}, {93, {15, 21}}, {7, {17, 8}}, {98, {17, 16}}};
constexpr long kFirstGrabbed = 6, kLastThumb = 11;
constexpr uint8_t kOpaque = 192;
const GMode kOver(kModeSrcOver, 255);
constexpr GGeoRect<float> kBoxFill(2, 48, 31, 59);
constexpr GGeoRect<float> kBoxFrame(2, 48, 32, 60);

// The partner a coupled thumb moves with, or -1.
long PartnerOf(long id) {
    switch (id) {
    case 2: return 3;
    case 3: return 2;
    case 8: return 9;
    case 9: return 8;
    default: return -1;
    }
}

bool SameColour(const GRGB& a, const GRGB& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

GKessaStringManipulator::GKessaStringManipulator(GView* parent, const TInfo& info, long tag, const GGeoRect<float>& stringRect)
    : GSliderLinear(parent, info, tag, kValues), rect_(stringRect), markerColour_(GKessaPalette::kOrange) {
    stringLine_.SetWidth(1.0f);
    stringLine_.SetColor(GKessaPalette::kGreen);
    for (long id = 0; id <= kLastThumb; ++id) {
        const Row& row = kRows[id % 6];
        AddGeometrie({rect_.left, row.y}, {rect_.right, row.y}, row.thumbOffset, id);
    }
}

float GKessaStringManipulator::ConvertXNormedToPixel(float x) const { return (rect_.right - rect_.left) * x; }
float GKessaStringManipulator::ConvertYNormedToPixel(float y) const { return (rect_.bottom - rect_.top) * (1 - y) * 0.5f; }

float GKessaStringManipulator::GetStringWidth() const {
    const long range = GetValueRange(kWidthValue);
    // A width value without a range keeps the thinnest string.
    if (range <= 0) return 0.75f;
    return float(GetValue(kWidthValue) - GetMinValue(kWidthValue)) / float(range) * 6.0f + 0.75f;
}

bool GKessaStringManipulator::AreTopThumbsShown() const {
    return GetValue(kCurveSwitch) > GetMinValue(kCurveSwitch) && GetValue(kTopThumbSwitch) == GetMaxValue(kTopThumbSwitch);
}

bool GKessaStringManipulator::SetCurveColour(const GRGB& colour) {
    if (SameColour(markerColour_, colour)) return false;
    markerColour_ = colour;
    Invalidate();
    return true;
}

bool GKessaStringManipulator::SetPickupColour(const GRGB& colour) {
    if (SameColour(pickupFill_, colour)) return false;
    pickupFill_ = colour;
    Invalidate();
    return true;
}

bool GKessaStringManipulator::RenderString(std::span<const float> upper, std::span<const float> lower, float xStep) {
    if (!stringBackground_) return false;
    GRP<GPort> from = GPort::CreateForImage(stringBackground_);
    if (!from) return false;
    const float w = rect_.right - rect_.left, h = rect_.bottom - rect_.top;
    GRP<GImage> image = from->CopyImage({0, 0, w, h});
    GRP<GPort> port = image ? GPort::CreateForImage(image) : GRP<GPort>();
    if (!port) return false;
    GRGB line = stringLine_.GetLineColor();
    if (dimNext_) {
        dimNext_ = false;
        line.a = uint8_t(line.a / 2);
    }
    GPath path;
    path.GILine::SetColor(line);
    path.GIFill::SetColor({uint8_t(line.a / 4), line.r, line.g, line.b});
    path.GILine::SetWidth(GetStringWidth());
    if (IsCurveOn() && !upper.empty() && xStep > 0) {
        path.AddMoveTo(ConvertXNormedToPixel(0), ConvertYNormedToPixel(upper[0]));
        for (size_t i = 1; i < upper.size(); ++i)
            path.AddLineTo(ConvertXNormedToPixel(float(i) * xStep), ConvertYNormedToPixel(upper[i]));
        // The lower side runs back from the last x to 0 and closes the band.
        if (!lower.empty()) {
            for (size_t i = std::min(lower.size(), upper.size()); i-- > 0;)
                path.AddLineTo(ConvertXNormedToPixel(float(i) * xStep), ConvertYNormedToPixel(lower[i]));
            path.ClosePath();
        }
    } else {
        path.GIFill::SetNoFill();
        path.AddMoveTo(0, h * 0.5f);
        path.AddLineTo(w, h * 0.5f);
    }
    path.Draw(port.Get());
    stringImage_ = image;
    Invalidate();
    return true;
}

// The string lies over whatever is under the display: that picture is
// taken once, at the first drawing, and each render starts from it.
bool GKessaStringManipulator::TakeStringBackground(const GRP<GImage>& canvas) {
    if (stringBackground_) return true;
    GRP<GPort> port = GPort::CreateForImage(canvas);
    if (!port) return false;
    stringBackground_ = port->CopyImage(rect_);
    return stringBackground_ && RenderFlatString();
}

float GKessaStringManipulator::NormOf(long id) const { return GetNormValue(id); }

GControl::GHotSpot GKessaStringManipulator::HitTestHotSpot(const Point& point) {
    for (long id = kLastThumb; id >= kFirstGrabbed; --id) {
        const Point value = GetValuePos(id), offset = GetThumbOffset(id);
        const Point inImage{point.x - (value.x - offset.x), point.y - (value.y - offset.y)};
        const GRP<GImage> image = GetImage(id);
        uint8_t alpha = 0;
        if (!image || inImage.x < 0 || inImage.y < 0 || inImage.x >= image->GetWidth() ||
            inImage.y >= image->GetHeight() || !image->GetAPixel(long(inImage.x), long(inImage.y), alpha) ||
            alpha < kOpaque)
            continue;
        SetDragOffset({point.x - value.x, point.y - value.y});
        grabbedId_ = id;
        return {1, id};
    }
    grabbedId_ = -1;
    return {0, 0};
}

void GKessaStringManipulator::EndAction(const GHotSpot& hotSpot, bool inside) {
    grabbedId_ = -1;
    GSliderLinear::EndAction(hotSpot, inside);
    Invalidate();
}

float GKessaStringManipulator::GetMouseScale(long id, long mode) {
    if (mode == -1) return GControl::GetMouseScale(id, mode);
    return mode > 0 ? 1.0f / float(mode) : 1.0f;
}

bool GKessaStringManipulator::HandleOptionClickReset(const GHotSpot& hotSpot) { return GKessaResetHandler(*this, hotSpot); }

void GKessaStringManipulator::UpdateValuePos(bool invalidate, bool notify, bool force, long id) {
    const long partner = PartnerOf(id);
    // The partner's own change comes back here: it must not bounce. Only a
    // drag tells the listeners, as only a drag's release ends their edit.
    if (partner >= 0 && !coupling_) {
        coupling_ = true;
        SetValue(GetValue(id), true, IsTracking(), true, partner, kMouseEdit);
        coupling_ = false;
    }
    if (id <= kLastThumb) GSliderLinear::UpdateValuePos(invalidate, notify, force, id);
}

void GKessaStringManipulator::Draw(GPort* port) {
    if (!port) return;
    GPortSaver saver(port);
    GRP<GImage> canvas = CreateBackgroundImage();
    if (!canvas) return;
    TakeStringBackground(canvas);
    GRP<GPort> canvasPort = GPort::CreateForImage(canvas);
    if (!canvasPort) return;
    if (stringImage_) {
        stringImage_->SetPosition(rect_.left, rect_.top);
        stringImage_->DrawInto(canvas);
    }
    DrawExciters(*canvasPort);
    DrawPickups(*canvasPort);
    DrawValueBox(*canvasPort);
    DrawThumbs(canvas);
    GControlDrawCanvas(port, canvas);
}

void GKessaStringManipulator::DrawExciters(GPort& port) {
    const float middle = (rect_.top + rect_.bottom) * 0.5f;
    const float inset = GetThumbOffset(9).y + 2;
    for (long i = 9; i <= 11; ++i) {
        if (NormOf(i + 6) == 0) continue;
        const float x = rect_.left + NormOf(i) * (rect_.right - rect_.left);
        const long alpha = std::clamp(long(NormOf(i + 3) * 200) + 20, 0L, 255L);
        GPath ellipse;
        ellipse.AddEllipse({x, middle}, 3, middle - (rect_.top + inset));
        const GRGB fill{uint8_t(alpha), markerColour_.r, markerColour_.g, markerColour_.b};
        ellipse.GIFill::SetColor(fill);
        ellipse.GILine::SetWidth(0);
        ellipse.Draw(&port);
        const uint8_t lineAlpha = alpha * 2 >= 128 ? 255 : uint8_t(alpha * 2);
        port.GILine::SetColor({lineAlpha, markerColour_.r, markerColour_.g, markerColour_.b});
        port.DrawLine({x, rect_.top + inset}, {x, rect_.bottom - inset}, false);
    }
}

void GKessaStringManipulator::DrawPickups(GPort& port) {
    const GRP<GImage> image = GetImage(6);
    if (!image) return;
    const float w = float(image->GetWidth()) / 2 - 4;
    for (long i : {6L, 7L}) {
        const float y = i == 6 ? rect_.top : rect_.bottom;
        const float h = i == 6 ? rect_.bottom - rect_.top : rect_.top - rect_.bottom;
        const float x = rect_.left + NormOf(i) * (rect_.right - rect_.left);
        port.GILine::SetColor({150, markerColour_.r, markerColour_.g, markerColour_.b});
        port.DrawLine({x, y}, {x, y + h}, false);
        GPath pocket;
        pocket.AddMoveTo(x - w, y);
        pocket.AddCurveTo({x - w, y + 10}, {x - w, y + h}, {x, y + h});
        pocket.AddCurveTo({x + w, y + h}, {x + w, y + 10}, {x + w, y});
        pocket.ClosePath();
        pocket.GIFill::SetColor(pickupFill_);
        pocket.GILine::SetWidth(0);
        pocket.Draw(&port);
    }
}

void GKessaStringManipulator::DrawValueBox(GPort& port) {
    if (grabbedId_ < kFirstGrabbed || grabbedId_ > kLastThumb) return;
    // Thumb 9 moves with 8 and shows 8's value.
    const long id = grabbedId_ == 9 ? 8 : grabbedId_;
    port.GIFill::SetColor({150, 255, 255, 255});
    port.GILine::SetColor({200, 0, 0, 0});
    port.GIText::SetAlignment(kAlignCentre);
    port.GIText::SetSize(9.0f);
    port.FillRect(kBoxFill);
    port.FrameRect(kBoxFrame);
    port.DrawText(kBoxFrame, {0, 0}, GetValueText(id) + GetValueUnit(id));
}

void GKessaStringManipulator::DrawThumbs(const GRP<GImage>& canvas) {
    for (long id = AreTopThumbsShown() ? 0 : kFirstGrabbed; id <= kLastThumb; ++id) {
        if (!GetImage(id)) continue;
        SetImageMode(id, kOver);
        const Point value = GetValuePos(id), offset = GetThumbOffset(id);
        DrawImage(canvas, {value.x - offset.x, value.y - offset.y}, id);
    }
}
