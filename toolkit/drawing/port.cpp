#include "toolkit/drawing/port.h"

#include <algorithm>
#include <cmath>

#include "toolkit/images/image.h"

namespace {

GPortFontLookup gFontLookup = nullptr;

struct LineTables {
    int32_t slope[32];
    int32_t profile[64];
};

// Built by the first port and kept for the life of the process.
const LineTables& Tables() {
    static const LineTables tables = [] {
        LineTables t{};
        for (int i = 0; i < 32; ++i) {
            const double s = (i + 0.5) / 32;
            t.slope[i] = static_cast<int32_t>(std::sqrt(s * s + 1) * 0.707106781 * 256);
        }
        for (int i = 0; i < 64; ++i) {
            const double d = (i + 0.5) / 32 / 0.75;
            t.profile[i] = static_cast<int32_t>(256 / std::exp(d * d));
        }
        return t;
    }();
    return tables;
}

long Trunc(float v) { return static_cast<long>(v); }

}  // namespace

const int32_t* GLineSlopeTable() { return Tables().slope; }
const int32_t* GLineProfileTable() { return Tables().profile; }

void GSetPortFontLookup(GPortFontLookup lookup) { gFontLookup = lookup; }
GPortFont* GLookUpPortFont(long fontId) { return gFontLookup ? gFontLookup(fontId) : nullptr; }

GPort::GPort() { Tables(); }

void GPort::ResetState() {
    static const GAttribute fresh;
    GAttribute::operator=(fresh);
    bounds_ = clip_ = GGeoRect<float>();
    origin_ = offset_ = GGeoPoint<float>();
    scale_ = 1.0f;
    gradientSpan_ = false;
}

bool GPort::CanCopyImage(const GGeoRect<float>& rect) { return static_cast<bool>(CopyImage(rect)); }

void GPort::GetOrigin(long& x, long& y) const {
    x = Trunc(origin_.x);
    y = Trunc(origin_.y);
}

bool GPort::SetOrigin(const GGeoPoint<float>& point) {
    origin_ = {offset_.x + point.x, offset_.y + point.y};
    return true;
}

bool GPort::SetClipRect(const GGeoRect<float>& rect) {
    clip_ = {rect.left + offset_.x, rect.top + offset_.y, rect.right + offset_.x, rect.bottom + offset_.y};
    return true;
}

void GPort::SetScale(float scale) { scale_ = std::fabs(scale); }

// ---- Spans and rectangles ----

void GPort::FillHLine(long x0, long x1, long y) {
    if (x0 > x1) std::swap(x0, x1);
    long ox, oy;
    GetOrigin(ox, oy);
    const long dy = y + oy, dx0 = x0 + ox, dx1 = x1 + ox;
    // Integer pixels inside the half-open clip rectangle.
    const long left = static_cast<long>(std::ceil(clip_.left)), right = static_cast<long>(std::ceil(clip_.right)) - 1;
    const long top = static_cast<long>(std::ceil(clip_.top)), bottom = static_cast<long>(std::ceil(clip_.bottom)) - 1;
    if (dy < top || dy > bottom || dx1 < left || dx0 > right) return;
    const long first = std::max(dx0, left), last = std::min(dx1, right);
    if (!gradientSpan_ && PutFillSpan(first - ox, y, last - first + 1, GetFillColor())) return;
    const GRP<GGradient>& gradient = GetFillGradient();
    for (long x = first; x <= last; ++x) {
        const long px = x - ox;
        const GRGB colour = gradientSpan_ ? gradient->GetColor(px, y) : GetFillColor();
        PutFillPixel(px, y, &colour);
    }
}

void GPort::FillHLineGradient(long x0, long x1, long y) {
    if (!GetFillGradient()) return;
    gradientSpan_ = true;
    FillHLine(x0, x1, y);
    gradientSpan_ = false;
}

void GPort::FillRect(const GGeoRect<float>& rect) {
    const GGeoRect<long> r(Trunc(rect.left), Trunc(rect.top), Trunc(rect.right), Trunc(rect.bottom));
    const GRP<GGradient> gradient = GetFillGradient();
    if (!gradient && FillPlainRows(r)) return;
    if (gradient && !gradient->Prepare(r)) return;
    for (long y = r.top; y <= r.bottom; ++y) {
        if (gradient) FillHLineGradient(r.left, r.right, y);
        else FillHLine(r.left, r.right, y);
    }
    if (gradient) gradient->Finish(r);
}

// The rows FillHLine would put one by one, clipped once and handed to the
// port whole: true when nothing is left to draw.
bool GPort::FillPlainRows(const GGeoRect<long>& r) {
    long ox, oy;
    GetOrigin(ox, oy);
    GGeoRect<long> pixels;
    if (!GFillRectPixels(r, ox, oy, clip_, pixels)) return true;
    return PutFillRows(pixels.left - ox, pixels.top - oy, pixels.right - pixels.left + 1,
                       pixels.bottom - pixels.top + 1, GetFillColor());
}

void GPort::FrameRect(const GGeoRect<float>& rect) {
    const GGeoRect<long> r(Trunc(rect.left), Trunc(rect.top), Trunc(rect.right), Trunc(rect.bottom));
    const GRP<GGradient> gradient = GetLineGradient();
    if (gradient && !gradient->Prepare(r)) return;
    const float x0 = r.left, y0 = r.top, x1 = r.right, y1 = r.bottom;
    DrawLine(x0, y0, x1 - 1, y0, false);
    DrawLine(x1 - 1, y0 + 1, x1 - 1, y1 - 1, false);
    DrawLine(x1 - 2, y1 - 1, x0, y1 - 1, false);
    DrawLine(x0, y1 - 2, x0, y0 + 1, false);
    if (gradient) gradient->Finish(r);
}

// ---- Clearing and text ----

void GPort::Clear(const GRGB& colour) {
    const long width = Trunc(clip_.Width()), height = Trunc(clip_.Height());
    if (width <= 0 || height <= 0) return;
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    if (!image) return;
    image->Fill(colour, kChannelsAll);
    const GGeoPoint<float> saved = origin_;
    origin_ = {0, 0};
    DrawImage(image.Get(), Trunc(clip_.left), Trunc(clip_.top), 0, 0, width, height);
    origin_ = saved;
}

namespace {

// Where text of `style` goes in rect: its extent (the font's measure unless
// given) and its origin. False when the text draws nothing; the font stays
// held for the caller, which releases it.
bool PlaceText(GPortFont& font, const GIText& style, const GGeoRect<float>& rect, const GGeoPoint<float>& extent,
               const std::string& text, GGeoPoint<float>& origin, GGeoPoint<float>& size) {
    if (text.empty() || rect.Width() == 0 || rect.Height() == 0) return false;
    font.ApplyTextSize(style.GetTextSize());
    size = extent;
    if (size.x == 0 && size.y == 0 && !font.MeasureText(text, style.GetTextSize(), size)) return false;
    origin = GAlignText(style.GetTextAlignment(), rect, size);
    return true;
}

}  // namespace

void GPort::DrawText(const GGeoRect<float>& rect, const GGeoPoint<float>& extent, const std::string& text) {
    if (text.empty() || rect.Width() == 0 || rect.Height() == 0) return;
    GPortFont* font = GLookUpPortFont(GetTextFont());
    if (!font) return;
    font->ApplyTextColour(GetTextColor());
    GGeoPoint<float> origin, size;
    if (PlaceText(*font, *this, rect, extent, text, origin, size)) {
        if (font->HasSystemHandle()) DrawSystemText(Trunc(origin.x), Trunc(origin.y), text.c_str());
        else font->DrawText(*this, origin, text);
    }
    font->ReleaseFont();
}

GGeoRect<float> GTextArea(const GIText& style, const GGeoRect<float>& rect, const GGeoPoint<float>& extent,
                          const std::string& text) {
    if (text.empty() || rect.Width() == 0 || rect.Height() == 0) return {};
    GPortFont* font = GLookUpPortFont(style.GetTextFont());
    if (!font) return {};
    GGeoPoint<float> origin, size;
    const bool placed = PlaceText(*font, style, rect, extent, text, origin, size);
    font->ReleaseFont();
    if (!placed) return {};
    // The anti-aliased edges and a glyph's overhang of its advance fall
    // within a pixel of the measured box.
    return {std::floor(origin.x) - 1, std::floor(origin.y) - 1, std::ceil(origin.x + size.x) + 1,
            std::ceil(origin.y + size.y) + 1};
}

// ---- Saver ----

GPortSaver::GPortSaver(GPort* port) : port_(port) {
    if (!port_) return;
    attributes_ = *port_;
    origin_ = port_->origin_;
    offset_ = port_->offset_;
}

GPortSaver::~GPortSaver() {
    if (!port_) return;
    port_->GAttribute::Assign(attributes_);
    port_->origin_ = origin_;
    port_->offset_ = offset_;
}
