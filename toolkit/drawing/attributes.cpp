#include "toolkit/drawing/attributes.h"

namespace {

constexpr GRGB kOpaqueRed(255, 255, 0, 0);
constexpr GRGB kOpaqueBlack(255, 0, 0, 0);

void ForgetCallback(GMode& mode) {
    mode.callback = nullptr;
    mode.userData = nullptr;
}

}  // namespace

GILine gDefaultLine;
GIFill gDefaultFill;
GIText gDefaultText;

// ---- Line ----

GILine::GILine() : colour_(kOpaqueRed) {}

GILine::GILine(const GILine& other)
    : colour_(other.colour_),
      style_(other.style_),
      mode_(other.mode_),
      gradient_(other.gradient_),
      width_(other.width_) {}

GILine& GILine::operator=(const GILine& other) {
    colour_ = other.colour_;
    style_ = other.style_;
    mode_ = other.mode_;
    gradient_ = other.gradient_;
    width_ = other.width_;
    return *this;
}

GILine::~GILine() { ForgetCallback(mode_); }

void GILine::Assign(const GILine& other) { GILine::operator=(other); }

// ---- Fill ----

GIFill::GIFill() : colour_(kOpaqueRed) {}

GIFill::GIFill(const GIFill& other)
    : colour_(other.colour_), fillOn_(other.fillOn_), mode_(other.mode_), gradient_(other.gradient_) {}

GIFill& GIFill::operator=(const GIFill& other) {
    colour_ = other.colour_;
    fillOn_ = other.fillOn_;
    mode_ = other.mode_;
    gradient_ = other.gradient_;
    return *this;
}

GIFill::~GIFill() { ForgetCallback(mode_); }

void GIFill::Assign(const GIFill& other) { GIFill::operator=(other); }

// ---- Text ----

GIText::GIText() : colour_(kOpaqueRed), secondColour_(0, 255, 0, 0) {}

GGeoPoint<float> GAlignText(long alignment, const GGeoRect<float>& rect, const GGeoPoint<float>& extent) {
    const float x0 = rect.left, y0 = rect.top, x1 = rect.right, y1 = rect.bottom;
    const float w = extent.x, h = extent.y;
    const float centreX = x0 + (x1 - x0 - w) / 2, middleY = y0 + (y1 - y0 - h) / 2;
    switch (static_cast<uint32_t>(alignment)) {
        case kAlignTopCentre: return {centreX, y0};
        case kAlignTopRight: return {x1 - w, y0};
        case kAlignMiddleRight: return {x1 - w, middleY};
        case kAlignCentre: return {(x0 + x1) / 2 - w / 2, (y0 + y1) / 2 - h / 2};
        case kAlignMiddleLeft: return {x0, middleY};
        case kAlignBottomLeft: return {x0, y1 - h};
        case kAlignBottomCentre: return {centreX, y1 - h};
        case kAlignBottomRight: return {x1 - w, y1 - h};
        default: return {x0, y0};
    }
}

// ---- The bundle ----

GAttribute& GAttribute::operator=(const GAttribute& other) {
    GILine::operator=(other);
    GIFill::operator=(other);
    GIText::operator=(other);
    GIName::operator=(other);
    return *this;
}

void GSetStartupDrawingDefaults(long defaultFontId) {
    GILine line;
    line.SetStyle(0);
    line.SetWidth(1.0f);
    gDefaultLine = line;

    GIFill fill;
    fill.SetNoFill();
    gDefaultFill = fill;

    GIText text;
    text.SetColor(kOpaqueBlack);
    text.SetSecondColor(GRGB(0, 0, 0, 0));
    text.SetFont(defaultFontId);
    text.SetAlignment(kAlignMiddleLeft);
    text.SetSize(11.0f);
    gDefaultText = text;
}
