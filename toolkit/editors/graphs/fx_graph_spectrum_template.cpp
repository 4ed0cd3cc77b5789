// The spectrum-matching EQ view's layers, curves and grid picture.

#include "toolkit/editors/graphs/fx_graph_spectrum_template.h"

#include <cstdio>
#include <span>

#include "toolkit/drawing/port.h"
#include "toolkit/graph-layer/shapes/custom_curve.h"

namespace {

// The hand-drawn band has one curve for all channels.
constexpr long kModifyShapeId = 1;
constexpr float kLayerTolerance = 8.0f;
constexpr float kCurveWidth = 1.5f, kCurvePressedWidth = 2.0f;
constexpr GRGB kClear(0, 0, 0, 0);

constexpr GRGB kAnalyzerColour(255, 133, 210, 245);
constexpr GRGB kTemplateColour(255, 237, 33, 48);
constexpr GRGB kCurrentColour(255, 9, 233, 144);
constexpr GRGB kFilterColour(255, 236, 227, 144);
constexpr GRGB kModifyColour(255, 200, 200, 0);

// Grid look: a grey plot frame, three line kinds from faint to bright, the
// filter-coloured left labels, the analyzer-coloured right labels and the
// frequencies across the middle.
constexpr GRGB kPlotFrame(255, 80, 80, 80);
constexpr GRGB kLineKind1(255, 45, 53, 66), kLineKind2(255, 57, 62, 69), kLineKind3(255, 116, 120, 124);
constexpr GRGB kFrequencyLabels(255, 150, 150, 50);

}  // namespace

GFXGraphSpectrumTemplate::GFXGraphSpectrumTemplate(GView* parent, const TInfo& info, long channelCount)
    : GAGLayerView(parent, info, kSlotCount), channelCount_(channelCount < 1 ? 1 : channelCount) {}

GGeoRect<float> GFXGraphSpectrumTemplate::GetPlotRect() const {
    const Rect bounds = GetBounds();
    const float w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    return {kMarginX, kMarginY, w - kMarginX, h - kMarginY};
}

bool GFXGraphSpectrumTemplate::IsLayerShown(long id) const {
    const GAGLayer* layer = GetLayer(id);
    return layer && layer->IsVisible();
}

// ---- Building ----

void GFXGraphSpectrumTemplate::BuildLayers() {
    SetUpGrid();
    RenderGrid();
    SetHoverTolerance(kLayerTolerance);
    SetPressTolerance(kLayerTolerance);
    BuildCurveLayer(kAnalyzerLayer, "LayerKopira_Analyzer", "Kopira_Analyzer_AsCustom_Channel%ld", kAnalyzerColour,
                    0.0, channelCount_);
    BuildCurveLayer(kTemplateLayer, "LayerKopira_Template", "Kopira_Template_AsCustom_Channel%ld", kTemplateColour,
                    0.0, channelCount_);
    BuildCurveLayer(kCurrentLayer, "LayerKopira_Current", "Kopira_Current_AsCustom_Channel%ld", kCurrentColour,
                    0.0, channelCount_);
    BuildCurveLayer(kFilterLayer, "LayerKopira_Filter", "Kopira_Filter_AsCustom_Channel%ld", kFilterColour, -0.5,
                    channelCount_);
    BuildCurveLayer(kModifyLayer, "LayerKopira_Modify", "Kopira_Modify_AsCustom", kModifyColour, -0.5, 1);
    BuildCurtainLayer();
}

void GFXGraphSpectrumTemplate::SetUpGrid() {
    const Rect bounds = GetBounds();
    grid_.SetFrameRect({0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top});
    grid_.SetPlotRect(GetPlotRect());
    for (size_t slot : {GGrid::kPlotBackground, GGrid::kMargin, GGrid::kOuterFrame}) grid_.SetColor(slot, kClear);
    grid_.SetColor(size_t(GGrid::kPlotFrame), kPlotFrame);
    grid_.SetLineType(1, kLineKind1, 1.0f);
    grid_.SetLineType(2, kLineKind2, 1.0f);
    grid_.SetLineType(3, kLineKind3, 1.2f);
    grid_.SetLabelType(GGrid::kLabelsLeft, kFilterColour, "dB", GGrid::kCaptionAtEnd, 3.0f, -1.0f);
    grid_.SetLabelType(GGrid::kLabelsRight, kAnalyzerColour, "dB", GGrid::kCaptionAtEnd, 4.0f, -1.0f);
    grid_.SetLabelType(GGrid::kLabelsAcrossMiddle, kFrequencyLabels, "Hz", GGrid::kCaptionAtEnd, -1.0f, -1.0f);
    grid_.SetLabelOffset(0, {2, 2});
    grid_.SetLabelOffset(1, {4, 2});
    grid_.SetFontSize(1, 9);
    grid_.SetFontSize(2, 11);
    grid_.SetOption(0, GGrid::kRectangleFrame);
    grid_.SetOption(1, GGrid::kRectangleFrame);
}

// Every curve layer covers the plot: x over 0..1 across it, y over 0..1
// (levels) or -0.5..0.5 (gains about the middle). The curves only show,
// so they never take the mouse, and they change too often to be cached.
void GFXGraphSpectrumTemplate::BuildCurveLayer(long id, const char* name, const char* shapeName,
                                              const GRGB& colour, double yMin, long shapeCount) {
    const GGeoRect<float> plot = GetPlotRect();
    GAGLayer* layer = NewLayer(id, plot, plot, {0.0, yMin});
    if (!layer) return;
    layer->SetName(name);
    layer->SetNmMinXY({0.0, yMin});
    layer->SetNmMaxXY({1.0, yMin + 1.0});
    layer->SetCachingMode(0);
    layer->SetSelectionMode(0);
    // The shapes take the layer's style when they are made.
    layer->GILine::SetColor(colour);
    layer->GIFill::SetColor(kClear);
    for (int state = 0; state < 4; ++state) layer->SetStateColor(state, colour);
    for (int state = 4; state < 8; ++state) layer->SetStateColor(state, kClear);
    layer->GILine::SetWidth(kCurveWidth);
    layer->SetInactiveWidth(kCurveWidth);
    layer->SetHoverWidth(kCurveWidth);
    layer->SetPressedWidth(kCurvePressedWidth);
    layer->SetSelectedWidth(kCurveWidth);
    for (long c = 0; c < shapeCount; ++c) {
        GAGAsCustom* curve = GAGAsCustom::Create(layer, c + 1);
        if (!curve) continue;
        char shape[64];
        std::snprintf(shape, sizeof shape, shapeName, c);
        curve->SetName(shape);
        curve->SetFillMode(0);
        curve->SetEditable(false);
        curve->SetSelectable(false);
    }
}

// ---- Curves ----

bool GFXGraphSpectrumTemplate::SetLayerCurve(long layerId, long channel, const float* values, long count) {
    GAGLayer* layer = GetLayer(layerId);
    const long shapeId = layerId == kModifyLayer ? kModifyShapeId : channel + 1;
    GAGShape* shape = layer ? layer->GetShape(shapeId) : nullptr;
    if (!shape || !shape->IsKind(GAGAsCustom::kKind)) return false;
    auto* curve = static_cast<GAGAsCustom*>(shape);
    const bool changed = values && count > 0
                             ? curve->SetValues(float(layer->GetNmRangeX() / double(count)),
                                                std::span<const float>(values, size_t(count)))
                             : curve->Clear();
    if (changed) Invalidate();
    return changed;
}

// ---- Grid picture ----

void GFXGraphSpectrumTemplate::RenderGrid() {
    const Rect bounds = GetBounds();
    GRP<GImage> image = GImage::CreateBlank(long(bounds.right - bounds.left), long(bounds.bottom - bounds.top),
                                            kPixelFormatARGB);
    if (!image) return;
    image->Fill(kClear);
    GRP<GPort> port = GPort::CreateForImage(image);
    if (!port) return;
    grid_.Draw(port.Get());
    image->SetName("Kopira_Grid");
    SetImage(kGridImage, image, 0);
    UpdateLayerCache(true);
}

// What lies beneath the view, then the grid: the curves are drawn over both.
void GFXGraphSpectrumTemplate::RenderBackground() {
    GAGLayerView::RenderBackground();
    const GRP<GImage>& cache = GetLayerCacheImage();
    if (!cache) return;
    if (HasImage(kGridImage)) {
        DrawImage(cache, {0, 0}, kGridImage);
        return;
    }
    if (GRP<GPort> port = GPort::CreateForImage(cache)) grid_.Draw(port.Get());
}
