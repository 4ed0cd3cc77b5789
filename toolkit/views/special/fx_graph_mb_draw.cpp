// Drawing of the multiband graph: the background, each band's curve as
// anti-aliased horizontal lines and its frame, then the value labels below
// the graph and the overlay, all into the drawing cache that goes to the
// screen in one step.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "toolkit/drawing/port.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/images/blend_modes.h"
#include "toolkit/views/special/fx_graph_cache.h"
#include "toolkit/views/special/fx_graph_mb.h"

namespace {

using Point = GGeoPoint<float>;
using Rect = GGeoRect<float>;

constexpr GRGB kOpaqueBlack(255, 0, 0, 0);
constexpr GRGB kOpaqueWhite(255, 255, 255, 255);
constexpr GRGB kBandColours[GFXGraphMB::kMaxBands] = {
    GRGB(255, 153, 255, 204), GRGB(255, 133, 210, 245), GRGB(255, 255, 127, 246), GRGB(255, 171, 127, 255)};
constexpr long kSamplesPerSegment = 8;
constexpr uint8_t kLineStrength = 200;
constexpr float kLabelSize = 10.0f;
constexpr float kLabelGap = 14.0f;  // below the graph rectangle

// The labels' font is the standard small bitmap font, under whatever id the
// font cache gave it when it loaded.
long LabelFont() { return GStandardFontId(kStandardBitmapFont); }

GMode LineMode(double strength) {
    return GMode(kModeSrcOver, kChannelsAll, static_cast<uint8_t>(std::floor(strength + 0.5)));
}

// The value with two decimals, cut rather than rounded, and its unit.
std::string LabelText(float value, const std::string& unit) {
    const double cut = std::trunc(static_cast<double>(value) * 100.0) / 100.0;
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", cut);
    return text + unit;
}

struct Label {
    Rect rect;
    GIText style;
    std::string text;
};

}  // namespace

void GFXGraphMB::Draw(GPort* port) {
    if (port == nullptr) return;
    GPortSaver saver(port);
    const Rect bounds = GetBounds();
    if (!GEnsureGraphCache(cache_, bounds)) return;
    if (const GRP<GPort> bandPort = GPort::CreateForImage(cache_)) DrawBands(bandPort);
    const GRP<GPort> labelPort = GPort::CreateForImage(cache_);
    // Without bands or without the label font the view keeps what it showed.
    if (labelPort && !DrawLabels(*labelPort)) return;
    DrawImage(cache_, {0, 0}, 0);
    cache_->DrawInPort(port);
}

void GFXGraphMB::DrawBands(const GRP<GPort>& port) const {
    const GRP<GImage> background = GetImage(1);
    if (background && GImage::SameGeometry(*background, *cache_)) cache_->Copy(*background);
    else cache_->Fill(kOpaqueBlack);
    port->SetClipRect(graphRect_);
    port->SetOrigin({graphRect_.left, graphRect_.top});
    for (long i = 0; i < bandCount_; ++i) {
        DrawBandCurve(*port, bands_[i], kBandColours[i]);
        DrawBandFrame(*port, bands_[i], kBandColours[i], i == activeBand_);
    }
}

// The curve runs from (0, 0) through the shape points to (1, 1); every
// segment gives eight samples, each a line across the band shared between
// the two pixel rows it falls between.
void GFXGraphMB::DrawBandCurve(GPort& port, const GBand& band, const GRGB& colour) const {
    const Rect& r = band.rect;
    const Point points[5] = {{0, 0}, band.shape[0], band.shape[1], band.shape[2], {1, 1}};
    for (int k = 1; k < 5; ++k) {
        port.GILine::SetColor(colour);
        const Point& a = points[k - 1];
        const Point& b = points[k];
        const double span = std::fabs(a.x - b.x);
        if (span <= 1e-10) continue;
        const double step = span / kSamplesPerSegment;
        for (long j = 1; j <= kSamplesPerSegment; ++j) {
            const double x = a.x + j * step;
            const double t = a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
            const double yp = (r.bottom - 1) + t * (r.top - (r.bottom - 1));
            const double frac = yp - std::floor(yp);
            const auto lower = static_cast<float>(std::floor(yp)), upper = static_cast<float>(std::ceil(yp));
            port.GILine::SetMode(LineMode(kLineStrength * (1 - frac)));
            port.DrawLine(r.left + 1, lower, r.right - 1, lower, false);
            port.GILine::SetMode(LineMode(kLineStrength * frac));
            port.DrawLine(r.left + 1, upper, r.right - 1, upper, false);
            port.GILine::SetMode(LineMode(kLineStrength));
        }
    }
}

// The active band is framed in white on its left, top and right; the others
// in their colour one pixel inside. No band has a bottom edge.
void GFXGraphMB::DrawBandFrame(GPort& port, const GBand& band, const GRGB& colour, bool active) const {
    const Rect& r = band.rect;
    if (active) {
        port.GILine::SetColor(kOpaqueWhite);
        port.DrawLine(r.left, r.top, r.right, r.top, false);
        port.DrawLine(r.left, r.top, r.left, r.bottom, false);
        port.GILine::SetMode(LineMode(255));
        port.DrawLine(r.left, r.top, r.left, r.bottom, false);
        port.DrawLine(r.right, r.top, r.right, r.bottom, false);
        return;
    }
    port.GILine::SetColor(colour);
    port.DrawLine(r.left + 1, r.top, r.right - 1, r.top, false);
    port.DrawLine(r.left + 1, r.top, r.left + 1, r.bottom, false);
    port.GILine::SetMode(LineMode(255));
    port.DrawLine(r.right - 1, r.top, r.right - 1, r.bottom, false);
}

// One label per band, or per crossover while a crossover is pressed, spread
// across the graph's width under it. False when there is nothing to label
// or no font to label it with.
bool GFXGraphMB::DrawLabels(GPort& port) const {
    if (bandCount_ <= 0) return false;
    const long fontId = LabelFont();
    GPortFont* font = fontId != 0 ? GLookUpPortFont(fontId) : nullptr;
    if (font == nullptr) return false;
    const bool crossovers = GetClickHotSpot().part > 4;
    const long count = crossovers ? bandCount_ - 1 : bandCount_;
    const long firstId = crossovers ? 4 : 0;
    std::vector<Label> labels;
    float widths = 0;
    for (long j = 0; j < count; ++j) {
        Label label;
        label.style.SetColor(kBandColours[j]);
        label.style.SetFont(fontId);
        label.style.SetSize(kLabelSize);
        label.text = LabelText(GetValueAsFloat(firstId + j), GetValueUnit(firstId + j));
        Point extent;
        if (!font->MeasureText(label.text, kLabelSize, extent)) extent = {0, 0};
        const float top = graphRect_.bottom + kLabelGap;
        label.rect = {0, top, extent.x, top + extent.y};
        widths += extent.x;
        labels.push_back(label);
    }
    font->ReleaseFont();
    const float width = graphRect_.right - graphRect_.left;
    const float gap = crossovers ? (width - widths) / static_cast<float>(count)
                                 : (count > 1 ? (width - widths) / static_cast<float>(count - 1) : 0.0f);
    for (long j = 0; j < count; ++j) {
        Label& label = labels[static_cast<size_t>(j)];
        const float w = label.rect.Width();
        float left = graphRect_.left;
        if (!crossovers && j == count - 1) left = width - w;
        else if (j > 0) left = labels[static_cast<size_t>(j - 1)].rect.right + gap;
        label.rect.left = left;
        label.rect.right = left + w;
        port.GIText::Assign(label.style);
        port.DrawText(label.rect, {0, 0}, label.text);
    }
    return true;
}
