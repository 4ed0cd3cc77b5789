#include "toolkit/editors/graphs/vavora_envelope_view.h"

#include <cstdio>

#include "toolkit/drawing/port.h"
#include "toolkit/graph-layer/shapes/bezier_shape.h"
#include "toolkit/graph-layer/shapes/custom_curve.h"
#include "toolkit/graph-layer/shapes/envelope_curve.h"
#include "toolkit/graph-layer/shapes/line_shape.h"
#include "toolkit/graph-layer/shapes/shape_path.h"
#include "toolkit/graph-layer/values/value_mapper.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

constexpr float kCatch = 5.0f;
constexpr float kInset = 6.0f;
constexpr uint8_t kDragXY = 15, kDragY = 12, kDragX = 3;
constexpr GRGB kHighlight(200, 180, 200, 210);
constexpr GRGB kDefinitionShade(30, 0, 0, 0);
constexpr GRGB kCaptionColour(200, 255, 255, 255);

constexpr uint8_t kEnvelopeAlphas[10] = {255, 0, 255, 255, 255, 60, 0, 255, 255, 255};

// Shape ids.
enum : long {
    kAttackX1Y1 = 1, kAttackX2Y2 = 2, kDecayX1Y1 = 3, kDecayX2Y2 = 4, kInitialLevel = 5, kAttackTimeLevel = 6,
    kAttackTime = 7, kDecayTimeReleaseLevel = 8, kDecayTime = 9, kPathVolume = 10, kLineAttackTime = 11,
    kFilterAttackX1Y1 = 12, kFilterAttackX2Y2 = 13, kFilterDecayX1Y1 = 14, kFilterDecayX2Y2 = 15,
    kFilterInitialLevel = 16, kFilterAttackTimeLevel = 17, kFilterDecayTimeReleaseLevel = 19,
    kFilterReleaseLevel = 20, kPathFilter = 21, kDensityStart = 22, kDensityStopDecay = 23, kDensityStop = 24,
    kPathDensity = 25, kCustomInUp = 26, kCustomOverviewUp = 30,
};

GRGB WithAlpha(GRGB c, uint8_t a) { return GRGB(a, c.r, c.g, c.b); }

struct PointSetup {
    long id;
    const char* name;
    long idX, idY;
    uint8_t drag;
    float size;
    bool control;  // a Bezier control point: drawn darker
    const char* captionX;
    const char* captionY;
};

}  // namespace

GVavoraEnvelopeView::GVavoraEnvelopeView(GView* parent, const TInfo& info)
    : GAGLayerView(parent, info, kValueCount), linear_(new GAGVmLinear) {}

GVavoraEnvelopeView::~GVavoraEnvelopeView() {
    // The points hold the shared mapper by plain pointer: they go first.
    DeleteAllLayers();
}

GAGLayer* GVavoraEnvelopeView::AddStyledLayer(long id, const char* name, GRGB base, const uint8_t (&alphas)[10]) {
    const float w = GetFrame().Width(), h = GetFrame().Height();
    const bool overview = id == kOverview;
    const GAGLayer::PxRect outer = overview ? GAGLayer::PxRect{209, 11, 346, 36} : GAGLayer::PxRect{0, 0, w, h};
    const GAGLayer::PxRect inner =
        overview ? outer : GAGLayer::PxRect{kInset, kInset, w - kInset, h - kInset};
    const bool sample = id >= kSampleIn;
    GAGLayer* layer = NewLayer(id, outer, inner, {0.0, sample ? -0.5 : 0.0});
    if (!layer) return nullptr;
    layer->SetName(name);
    layer->GILine::SetColor(WithAlpha(base, alphas[0]));
    layer->SetColor0(WithAlpha(base, alphas[1]));
    layer->SetColor1(WithAlpha(base, alphas[2]));
    layer->SetColor2(WithAlpha(base, alphas[3]));
    layer->SetColor3(WithAlpha(base, alphas[4]));
    layer->GIFill::SetColor(WithAlpha(base, alphas[5]));
    layer->SetColor4(WithAlpha(base, alphas[6]));
    layer->SetColor5(WithAlpha(base, alphas[7]));
    layer->SetColor6(WithAlpha(base, alphas[8]));
    layer->SetColor7(WithAlpha(base, alphas[9]));
    layer->GILine::SetWidth(1.0f);
    layer->SetInactiveWidth(sample ? 0.2f : 0.0f);
    layer->SetHoverWidth(2.0f);
    layer->SetPressedWidth(sample ? 2.0f : 1.5f);
    layer->SetSelectedWidth(sample ? 2.0f : 1.5f);
    return layer;
}

void GVavoraEnvelopeView::BuildLayers() {
    SetHoverTolerance(kCatch);
    SetPressTolerance(kCatch);
    BuildVolumeLayer();
    BuildFilterLayer();
    BuildDensityLayer();
    BuildOverviewLayers();
    RefreshValues(false);
    ReanchorControlPoints();
    if (GAGLayer* volume = GetLayer(kVolume)) SetCurrentLayer(volume);
}

namespace {

GAGVsPoint* MakePoint(GAGLayer* layer, GAGValueMapper* mapper, const PointSetup& s, double startX, double startY,
                      long darken) {
    GAGVsPoint::Binding binding;
    binding.idX = s.idX;
    binding.idY = s.idY;
    binding.mapperX = s.idX >= 0 ? mapper : nullptr;
    binding.mapperY = s.idY >= 0 ? mapper : nullptr;
    GAGVsPoint* point = GAGVsPoint::Create(layer, s.id, binding, s.size, startX, startY, s.drag);
    if (!point) return nullptr;
    point->SetName(s.name);
    if (s.captionX) point->SetLabelX(s.captionX);
    if (s.captionY) point->SetLabelY(s.captionY);
    if (s.control) {
        const GRGB line = layer->GetLineColor().Darker(darken);
        point->GILine::SetColor(line);
        point->SetColor1(line);
        point->GIFill::SetColor(layer->GetFillColor().Darker(darken));
    }
    return point;
}

void BuildPoints(GAGLayer* layer, GAGValueMapper* mapper, std::initializer_list<PointSetup> setups, long darken) {
    for (const PointSetup& s : setups) {
        // Points whose x has no value sit at the end of time when they
        // close the envelope; all others start at the zero point.
        const bool atEnd = s.id == kFilterReleaseLevel || s.id == kDensityStop;
        const bool atTop = s.id == kAttackTimeLevel;
        MakePoint(layer, mapper, s, atEnd ? layer->GetNmMax().x : 0.0, atTop ? layer->GetNmMax().y : 0.0, darken);
    }
}

GAGValueShape* ShapePoint(GAGLayer* layer, long id) { return dynamic_cast<GAGValueShape*>(layer->GetShape(id)); }

void StylePath(GAGShape& path, GAGLayer& layer, const char* name) {
    path.SetName(name);
    const GRGB base = layer.GetLineColor();
    path.SetColor0(WithAlpha(base, 40));
    path.SetColor4(WithAlpha(base, 60));
    path.SetColor5(WithAlpha(base, 60));
    path.SetColor6(WithAlpha(base, 60));
    path.SetColor7(WithAlpha(base, 60));
}

// The vertical guide at the attack time: a hairline from the time handle
// at the foot of the view to the attack's peak at its top, thicker while
// the pointer is on it.
void AddAttackGuide(GAGLayer& layer, GAGValueShape* foot, GAGValueShape* peak) {
    GAGAsLine* guide = GAGAsLine::Create(&layer, kLineAttackTime, false);
    if (!guide) return;
    StylePath(*guide, layer, "PathLineAttackTime");
    guide->ResetPoints(foot);
    guide->AppendPoint(peak);
    guide->SetFillMode(0);
    guide->SetSelectable(false);
    guide->GILine::SetWidth(0.3f);
    guide->SetHoverWidth(1.5f);
}

}  // namespace

void GVavoraEnvelopeView::BuildVolumeLayer() {
    GAGLayer* layer = AddStyledLayer(kVolume, "LayerVolume", GRGB(255, 214, 116, 113), kEnvelopeAlphas);
    if (!layer) return;
    BuildPoints(layer, linear_.Get(),
                {{kAttackX1Y1, "VPAttackX1Y1", 3, 4, kDragXY, 3, true, nullptr, nullptr},
                 {kAttackX2Y2, "VPAttackX2Y2", 5, 6, kDragXY, 3, true, nullptr, nullptr},
                 {kDecayX1Y1, "VPDecayX1Y1", 8, 9, kDragXY, 3, true, nullptr, nullptr},
                 {kDecayX2Y2, "VPDecayX2Y2", 10, 11, kDragXY, 3, true, nullptr, nullptr},
                 {kInitialLevel, "VPInitialLevel", -1, 1, kDragY, 4, false, nullptr, "Initial Level/"},
                 {kAttackTimeLevel, "VPAttackTimeLevel", 2, -1, kDragXY, 0, false, nullptr, nullptr},
                 {kAttackTime, "VPAttackTime", 2, -1, kDragX, 4, false, "Attack/Decay Time/", nullptr},
                 {kDecayTimeReleaseLevel, "VPDecayTimeReleaseLevel", 7, 12, kDragXY, 4, false, "Decay Time/",
                  "End Level/"},
                 {kDecayTime, "VPDecayTime", 7, -1, kDragX, 0, false, nullptr, nullptr}},
                30);
    auto* start = ShapePoint(layer, kInitialLevel);
    auto* attack = ShapePoint(layer, kAttackTimeLevel);
    auto* decay = ShapePoint(layer, kDecayTimeReleaseLevel);
    auto* end = ShapePoint(layer, kDecayTime);
    auto *a1 = ShapePoint(layer, kAttackX1Y1), *a2 = ShapePoint(layer, kAttackX2Y2);
    auto *d1 = ShapePoint(layer, kDecayX1Y1), *d2 = ShapePoint(layer, kDecayX2Y2);
    auto* attackTime = ShapePoint(layer, kAttackTime);
    if (!(start && attack && decay && end && a1 && a2 && d1 && d2 && attackTime)) return;
    if (GAGAsPath* path = GAGAsPath::Create(layer, kPathVolume)) {
        StylePath(*path, *layer, "PathVolume");
        path->SetStart(start);
        path->AddCurve(attack, a1, a2);
        path->AddCurve(decay, d1, d2);
        path->AddPoint(end);
    }
    AddAttackGuide(*layer, attackTime, attack);
}

void GVavoraEnvelopeView::BuildFilterLayer() {
    GAGLayer* layer = AddStyledLayer(kFilter, "LayerFilter", GRGB(255, 230, 181, 0), kEnvelopeAlphas);
    if (!layer) return;
    BuildPoints(layer, linear_.Get(),
                {{kFilterAttackX1Y1, "VPFilterAttackX1Y1", 15, 16, kDragXY, 3, true, nullptr, nullptr},
                 {kFilterAttackX2Y2, "VPFilterAttackX2Y2", 17, 18, kDragXY, 3, true, nullptr, nullptr},
                 {kFilterDecayX1Y1, "VPFilterDecayX1Y1", 21, 22, kDragXY, 3, true, nullptr, nullptr},
                 {kFilterDecayX2Y2, "VPFilterDecayX2Y2", 23, 24, kDragXY, 3, true, nullptr, nullptr},
                 {kFilterInitialLevel, "VPFilterInitialLevel", -1, 13, kDragY, 4, false, nullptr, "Init Level/"},
                 {kFilterAttackTimeLevel, "VPFilterAttackTimeLevel", 14, 19, kDragXY, 4, false,
                  "Attack/Decay Time/", "Break Level/"},
                 {kFilterDecayTimeReleaseLevel, "VPFilterDecayTimeReleaseLevel", 20, 25, kDragXY, 4, false,
                  "Decay Time/", "End Level/"},
                 {kFilterReleaseLevel, "VPFilterReleaseLevel", -1, 25, kDragY, 0, false, nullptr, nullptr}},
                50);
    auto* start = ShapePoint(layer, kFilterInitialLevel);
    auto* attack = ShapePoint(layer, kFilterAttackTimeLevel);
    auto* decay = ShapePoint(layer, kFilterDecayTimeReleaseLevel);
    auto* end = ShapePoint(layer, kFilterReleaseLevel);
    auto *a1 = ShapePoint(layer, kFilterAttackX1Y1), *a2 = ShapePoint(layer, kFilterAttackX2Y2);
    auto *d1 = ShapePoint(layer, kFilterDecayX1Y1), *d2 = ShapePoint(layer, kFilterDecayX2Y2);
    if (!(start && attack && decay && end && a1 && a2 && d1 && d2)) return;
    GAGAsPath* path = GAGAsPath::Create(layer, kPathFilter);
    if (!path) return;
    StylePath(*path, *layer, "PathFilter");
    path->SetStart(start);
    path->AddCurve(attack, a1, a2);
    path->AddCurve(decay, d1, d2);
    path->AddPoint(end);
}

void GVavoraEnvelopeView::BuildDensityLayer() {
    GAGLayer* layer = AddStyledLayer(kDensity, "LayerDensity", GRGB(255, 121, 181, 211), kEnvelopeAlphas);
    if (!layer) return;
    BuildPoints(layer, linear_.Get(),
                {{kDensityStart, "VPDensityStart", -1, 26, kDragY, 4, false, nullptr, "Init Level/"},
                 {kDensityStopDecay, "VPDensityStopDecay", 27, 29, kDragXY, 4, false, "Ramp Time/", "End Level/"},
                 {kDensityStop, "VPDensityStop", -1, 29, kDragY, 0, false, nullptr, nullptr}},
                0);
    auto* start = ShapePoint(layer, kDensityStart);
    auto* ramp = ShapePoint(layer, kDensityStopDecay);
    auto* end = ShapePoint(layer, kDensityStop);
    if (!(start && ramp && end)) return;
    GAGAsPath* path = GAGAsPath::Create(layer, kPathDensity);
    if (!path) return;
    StylePath(*path, *layer, "PathDensity");
    path->SetStart(start);
    path->AddPoint(ramp);
    path->AddPoint(end);
}

void GVavoraEnvelopeView::BuildOverviewLayers() {
    static constexpr uint8_t kInAlphas[10] = {255, 60, 255, 255, 255, 100, 60, 100, 100, 100};
    static constexpr uint8_t kOutAlphas[10] = {255, 150, 255, 255, 255, 255, 150, 255, 255, 255};
    static constexpr uint8_t kOverviewAlphas[10] = {50, 30, 255, 255, 255, 50, 30, 255, 255, 255};
    const char* names[4] = {"CustomInUp", "CustomInDown", "CustomOutUp", "CustomOutDown"};
    for (long k = 0; k < 2; ++k) {
        GAGLayer* layer = AddStyledLayer(kSampleIn + k, k ? "LayerSampleOut" : "LayerSampleIn",
                                         k ? GRGB(255, 0, 0, 0) : GRGB(255, 255, 255, 255),
                                         k ? kOutAlphas : kInAlphas);
        if (!layer) continue;
        for (long j = 0; j < 2; ++j)
            if (GAGAsCustom* curve = GAGAsCustom::Create(layer, kCustomInUp + 2 * k + j))
                curve->SetName(names[2 * k + j]);
    }
    GAGLayer* strip = AddStyledLayer(kOverview, "LayerOverview", GRGB(255, 255, 255, 255), kOverviewAlphas);
    if (!strip) return;
    const char* stripNames[2] = {"CustomOverviewUp", "CustomOverviewDown"};
    for (long j = 0; j < 2; ++j) {
        auto* curve = new GAGAsEnvelopeCurve(strip, kCustomOverviewUp + j);
        strip->AddShape(curve);
        curve->SetName(stripNames[j]);
        curve->SetHighlightEnd(1.0);
        curve->SetHighlightStart(0.0);
        curve->SetHighlightColor(kHighlight);
    }
}

GAGVsPoint* GVavoraEnvelopeView::GetPoint(long layerId, long shapeId) const {
    GAGLayer* layer = GetLayer(layerId);
    return layer ? dynamic_cast<GAGVsPoint*>(layer->GetShape(shapeId)) : nullptr;
}

// ---- Values ----

void GVavoraEnvelopeView::Reclamp(long id, long lowId, long highId) {
    const float lo = GetNormValue(lowId), hi = GetNormValue(highId);
    GAGLayerView::SetNormValue(ClampBetween(GetNormValue(id), lo, hi), id);
}

namespace {

// One end of the range a value is held to: another value, or a fixed end of
// the normalized range (value -1).
struct RangeEnd {
    long value;
    float fixed;
};
constexpr RangeEnd Value(long id) { return {id, 0.0f}; }
constexpr RangeEnd Fixed(float end) { return {-1, end}; }

// The values that lie between two others: the Bezier control points between
// the ends of their segment, the stage times between their neighbours.
struct HeldValue {
    long id;
    RangeEnd low, high;
};
constexpr HeldValue kHeldValues[] = {
    {3, Fixed(0.0f), Value(2)},  {5, Fixed(0.0f), Value(2)},  {4, Value(1), Fixed(1.0f)},
    {6, Value(1), Fixed(1.0f)},  {8, Value(2), Value(7)},     {10, Value(2), Value(7)},
    {9, Fixed(1.0f), Value(12)}, {11, Fixed(1.0f), Value(12)}, {15, Fixed(0.0f), Value(14)},
    {17, Fixed(0.0f), Value(14)}, {16, Value(13), Value(19)}, {18, Value(13), Value(19)},
    {21, Value(14), Value(20)},  {23, Value(14), Value(20)},  {22, Value(19), Value(25)},
    {24, Value(19), Value(25)},
};

// Values whose ranges end at a level that moves: they are held to their
// range again, as it stood before the level moved.
struct Followers {
    long level;
    long ids[4];
    int count;
};
constexpr Followers kFollowers[] = {{19, {16, 18, 22, 24}, 4}, {25, {22, 24}, 2}};

float EndValue(const GControl& view, const RangeEnd& end) {
    return end.value < 0 ? end.fixed : view.GetNormValue(end.value);
}

const HeldValue* HeldValueOf(long id) {
    for (const HeldValue& held : kHeldValues)
        if (held.id == id) return &held;
    return nullptr;
}

}  // namespace

bool GVavoraEnvelopeView::SetNormValue(double n, long id) {
    float x = static_cast<float>(n);
    if (const HeldValue* held = HeldValueOf(id))
        x = ClampBetween(x, EndValue(*this, held->low), EndValue(*this, held->high));
    for (const Followers& followers : kFollowers) {
        if (followers.level != id) continue;
        for (int i = 0; i < followers.count; ++i) {
            const HeldValue& follower = *HeldValueOf(followers.ids[i]);
            Reclamp(follower.id, follower.low.value, follower.high.value);
        }
    }
    return GAGLayerView::SetNormValue(x, id);
}

bool GVavoraEnvelopeView::OnValueChanged(long id, bool renderCache) {
    switch (id) {
        case 0: {
            const long mode = GetValue(0) - GetMinValue(0);
            if (mode >= 0 && mode < GetLayerCount() && mode != GetCurrentLayerIndex()) SelectLayerAt(mode);
            return true;
        }
        case 7:
            // A decay that ends before the attack ends is pulled back up.
            GAGLayerView::SetNormValue(ClampBetween(GetNormValue(7), GetNormValue(2), 1.0f), 7);
            break;
        case 20: GAGLayerView::SetNormValue(ClampBetween(GetNormValue(20), GetNormValue(14), 1.0f), 20); break;
        case 30: {
            const bool reversed = GetValue(30) == GetMaxValue(30) && GetMaxValue(30) != GetMinValue(30);
            SetFlipXY(reversed, false);
            return true;
        }
        default: break;
    }
    return GAGLayerView::OnValueChanged(id, renderCache);
}

bool GVavoraEnvelopeView::SetCurrentLayer(GAGLayer* layer) {
    for (long k = 0; k < GetLayerCount(); ++k)
        if (GAGLayer* each = GetLayerAt(k)) each->SetActive(each == layer);
    return GAGLayerView::SetCurrentLayer(layer);
}

// ---- Curves ----

bool GVavoraEnvelopeView::SetInOutCurve(long index, const float* xs, const float* ys, unsigned long count) {
    if (index < 0 || index > 3 || !xs || !ys || count == 0) return false;
    GAGLayer* layer = GetLayer(index < 2 ? kSampleIn : kSampleOut);
    auto* curve = layer ? dynamic_cast<GAGAsCustom*>(layer->GetShape(kCustomInUp + index)) : nullptr;
    if (!curve || !curve->IsAttached()) return false;
    curve->SetPoints(xs, ys, count);
    return true;
}

bool GVavoraEnvelopeView::SetOverviewCurve(long index, const float* xs, const float* ys, unsigned long count) {
    if (index < 0 || index > 1) return false;
    GAGLayer* layer = GetLayer(kOverview);
    auto* curve = layer ? dynamic_cast<GAGAsCustom*>(layer->GetShape(kCustomOverviewUp + index)) : nullptr;
    if (!curve || !curve->IsAttached()) return false;
    if (xs && ys && count > 0) curve->SetPoints(xs, ys, count);
    return true;
}

// ---- Zoom and the highlighted range ----

double GVavoraEnvelopeView::PointX(long layerId, long shapeId, bool& found) const {
    const GAGVsPoint* point = GetPoint(layerId, shapeId);
    found = found && point;
    return point ? point->GetValueXY().x : 0.0;
}

bool GVavoraEnvelopeView::SetTimeRange(float start, float end) {
    const bool changed = start != timeStart_ || end != timeEnd_;
    timeStart_ = start;
    timeEnd_ = end;
    UpdateHighlight();
    return changed;
}

void GVavoraEnvelopeView::UpdateHighlight() {
    const double s = timeStart_, d = double(timeEnd_) - timeStart_;
    const long active = GetCurrentLayerIndex();
    double c = s, x = timeEnd_;
    bool found = active >= kVolume && active <= kDensity;
    static constexpr long kAttackEnd[3] = {kAttackTime, kFilterAttackTimeLevel, kDensityStopDecay};
    static constexpr long kDecayEnd[3] = {kDecayTimeReleaseLevel, kFilterDecayTimeReleaseLevel, kDensityStopDecay};
    static constexpr long kStart3[3] = {kAttackTimeLevel, kFilterAttackTimeLevel, kDensityStart};
    static constexpr long kEnd3[3] = {kDecayTimeReleaseLevel, kFilterDecayTimeReleaseLevel, kDensityStop};
    if (found) {
        const size_t a = size_t(active);
        switch (zoomMode_) {
            case kZoomToAttackEnd: x = s + d * PointX(active, kAttackEnd[a], found); break;
            case kZoomAttackToDecay:
                c = s + d * PointX(active, kStart3[a], found);
                x = s + d * PointX(active, kEnd3[a], found);
                break;
            case kZoomToDecayEnd: x = s + d * PointX(active, kDecayEnd[a], found); break;
            default: break;
        }
    }
    if (!found || zoomMode_ == kZoomWhole) c = s, x = timeEnd_;
    GAGLayer* strip = GetLayer(kOverview);
    if (!strip) return;
    for (long j = 0; j < 2; ++j)
        if (auto* curve = dynamic_cast<GAGAsEnvelopeCurve*>(strip->GetShape(kCustomOverviewUp + j))) {
            // The order keeps start <= end whichever way the range moves.
            if (c > curve->GetHighlightEnd()) {
                curve->SetHighlightEnd(x);
                curve->SetHighlightStart(c);
            } else {
                curve->SetHighlightStart(c);
                curve->SetHighlightEnd(x);
            }
        }
}

bool GVavoraEnvelopeView::ApplyZoom(long mode) {
    const long active = GetCurrentLayerIndex();
    if (active < kVolume || active > kDensity) return false;
    bool found = true;
    double from = 0.0, to = 0.0;
    const GAGLayer* layer = GetLayer(active);
    switch (mode) {
        case kZoomToDecayEnd: {
            static constexpr long kIds[3] = {kDecayTimeReleaseLevel, kFilterDecayTimeReleaseLevel, kDensityStopDecay};
            to = PointX(active, kIds[active], found);
            from = layer->GetNmMin().x;
            break;
        }
        case kZoomToAttackEnd: {
            static constexpr long kIds[3] = {kAttackTime, kFilterAttackTimeLevel, kDensityStopDecay};
            to = PointX(active, kIds[active], found);
            from = layer->GetNmMin().x;
            break;
        }
        case kZoomAttackToDecay: {
            if (active == kDensity) return false;
            static constexpr long kStarts[2] = {kAttackTimeLevel, kFilterAttackTimeLevel};
            static constexpr long kEnds[2] = {kDecayTimeReleaseLevel, kFilterDecayTimeReleaseLevel};
            from = PointX(active, kStarts[active], found);
            to = PointX(active, kEnds[active], found);
            break;
        }
        default: return false;
    }
    const double span = to - from;
    if (!found || span == 0.0) return false;
    const double scale = layer->GetNmRangeX() / span, offset = mode == kZoomAttackToDecay ? from : 0.0;
    bool changed = false;
    for (long k = 0; k < GetLayerCount(); ++k) {
        GAGLayer* each = GetLayerAt(k);
        if (!each || each->GetId() == kOverview) continue;
        changed |= each->SetNmZoom({scale, each->GetNmZoom().y});
        changed |= each->SetNmOffset({offset, each->GetNmOffset().y});
    }
    if (changed) {
        zoomMode_ = mode;
        UpdateHighlight();
        Invalidate();
    }
    return changed;
}

bool GVavoraEnvelopeView::ZoomWhole() {
    bool changed = false;
    for (long k = 0; k < GetLayerCount(); ++k) {
        GAGLayer* each = GetLayerAt(k);
        if (!each) continue;
        changed |= each->SetNmZoom({1.0, each->GetNmZoom().y});
        changed |= each->SetNmOffset({0.0, each->GetNmOffset().y});
    }
    if (changed) {
        zoomMode_ = kZoomWhole;
        UpdateHighlight();
        Invalidate();
    }
    return changed;
}

bool GVavoraEnvelopeView::ZoomToDecayEnd() { return ApplyZoom(kZoomToDecayEnd); }
bool GVavoraEnvelopeView::ZoomToAttackEnd() { return ApplyZoom(kZoomToAttackEnd); }
bool GVavoraEnvelopeView::ZoomAttackToDecay() { return ApplyZoom(kZoomAttackToDecay); }

bool GVavoraEnvelopeView::ReanchorControlPoints() {
    bool any = false;
    for (long layerId : {long(kVolume), long(kFilter)}) {
        GAGLayer* layer = GetLayer(layerId);
        auto* path = layer ? dynamic_cast<GAGAsPath*>(layer->GetShape(layerId == kVolume ? kPathVolume : kPathFilter))
                           : nullptr;
        if (!path) continue;
        for (long k = 0; k < 2 && k < path->GetChildCount(); ++k)
            if (auto* bezier = dynamic_cast<GAGAsBezier*>(path->GetChild(k))) {
                bezier->UpdateControl1Ratios();
                bezier->UpdateControl2Ratios();
                any = true;
            }
    }
    return any;
}

// ---- Captions and drawing ----

namespace {

bool StoreCaption(std::string& field, const std::string& text) {
    if (field == text) return false;
    field = text;
    return true;
}

}  // namespace

bool GVavoraEnvelopeView::SetCaption1(const std::string& text, bool redraw) {
    const bool changed = StoreCaption(caption1_, text);
    if (changed && redraw) Invalidate();
    return changed;
}

bool GVavoraEnvelopeView::SetCaption1Seconds(const std::string& prefix, float seconds, bool redraw) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " %5.3fs", double(seconds));
    return SetCaption1(prefix + buffer, redraw);
}

bool GVavoraEnvelopeView::SetCaption2(const std::string& text, bool redraw) {
    const bool changed = StoreCaption(caption2_, text);
    if (changed && redraw) Invalidate();
    return changed;
}

void GVavoraEnvelopeView::DrawUnderShapes(GPort& port) {
    const GAGLayer* volume = GetLayer(kVolume);
    if (!volume) return;
    // The stretch after the definition position is darkened.
    const GAGLayer::PxRect r = volume->GetPxRect();
    const float left = r.left + r.Width() * GetNormValue(31);
    port.GILine::SetWidth(0.0f);
    port.GILine::SetColor(kDefinitionShade);
    port.GIFill::SetColor(kDefinitionShade);
    port.FillRect(GGeoRect<float>(left, r.top, r.right, r.bottom));
}

void GVavoraEnvelopeView::DrawOverShapes(GPort& port) {
    port.GIText::SetFont(gDefaultText.GetTextFont());
    port.GIText::SetSize(12.0f);
    port.GIText::SetAlignment(0);
    port.GIText::SetColor(kCaptionColour);
    port.DrawText(GGeoRect<float>(20, 10, 200, 20), {0, 0}, caption1_);
    port.DrawText(GGeoRect<float>(20, 30, 200, 40), {0, 0}, caption2_);
}
