#include "toolkit/graph-layer/synth-editor/kessa_envelope_view.h"

#include "toolkit/foundation/exceptions.h"
#include "toolkit/graph-layer/shapes/custom_relative_curve.h"
#include "toolkit/graph-layer/shapes/grid_shape.h"
#include "toolkit/graph-layer/synth-editor/kessa_arrow.h"
#include "toolkit/graph-layer/synth-editor/kessa_drag_line.h"
#include "toolkit/graph-layer/synth-editor/kessa_layers.h"
#include "toolkit/graph-layer/synth-editor/kessa_mappers.h"
#include "toolkit/graph-layer/synth-editor/kessa_points.h"
#include "toolkit/graph-layer/synth-editor/kessa_time_grid.h"

namespace {

struct Palette {
    GRGB rgb;  // alpha unused
    GRGB light, dark, arrow;
    float curveWidth;
    const char* prefix;
    const char* lower;
    const char* upper;
    const char* sustainUp;
    const char* sustainDown;
    const char* loopUp;
    const char* loopDown;
};

const Palette kPalettes[2] = {
    {GRGB(255, 122, 157, 173), GRGB(255, 134, 172, 190), GRGB(255, 98, 126, 138), GRGB(255, 124, 237, 252), 0.5f,
     "Env1_", "L", "H", "kessa_thumb_28sup", "kessa_thumb_28sdown", "kessa_thumb_28lup", "kessa_thumb_28ldown"},
    {GRGB(255, 76, 153, 76), GRGB(255, 83, 168, 83), GRGB(255, 61, 122, 61), GRGB(), 0.0f, "Env2_", "l", "h",
     "kessa_thumb_33sup", "kessa_thumb_33sdown", "kessa_thumb_33lup", "kessa_thumb_33ldown"},
};

GRGB WithAlpha(const GRGB& c, uint8_t a) { return GRGB(a, c.r, c.g, c.b); }

void StyleLayer(GAGLayer& layer, const Palette& p) {
    layer.GILine::SetColor(WithAlpha(p.rgb, 255));
    layer.GIFill::SetColor(WithAlpha(p.rgb, 0));
    layer.SetColor0(WithAlpha(p.rgb, 100));
    layer.SetColor4(WithAlpha(p.rgb, 0));
    layer.SetColor1(p.light);
    layer.SetColor5(p.light);
    layer.SetColor2(p.dark);
    layer.SetColor6(p.dark);
    layer.SetColor3(p.light);
    layer.SetColor7(p.light);
    layer.GILine::SetWidth(1.0f);
    layer.SetInactiveWidth(0.0f);
    layer.SetHoverWidth(1.5f);
    layer.SetPressedWidth(2.0f);
    layer.SetSelectedWidth(1.5f);
}

GAGVsPoint::Binding Bind(long idX, long idY, GAGValueMapper* mx, GAGValueMapper* my) {
    GAGVsPoint::Binding b;
    b.idX = idX;
    b.idY = idY;
    b.mapperX = mx;
    b.mapperY = my;
    return b;
}

// Without its artwork a marker draws as its plain circle.
void SetArtwork(GAGVsKessaPointC& marker, long id, const char* name) {
    try {
        marker.SetImageByName(id, name, 0, false);
    } catch (const GResException&) {
        marker.RemoveImage(id);
    }
}

template <class Shape>
Shape* Added(GAGLayer* layer, Shape* shape, const std::string& name) {
    layer->AddShape(shape);
    shape->SetName(name.c_str());
    return shape;
}

// The view's shape ids.
using View = GAGKessaEnvelopeView;

// What the steps of one envelope's build share: its layer, palette and name
// prefix, the strides of its value and shape ids, and its mappers.
struct EnvelopeBuild {
    int e;
    GAGLayerKessaTopLast* layer;
    const Palette& pal;
    std::string prefix;
    long v, s;
    GAGValueMapper* linear;
    GAGVmKessaEnvelope<GAGVsKessaPointSquareRelativX>* stageX;
    GAGValueMapper* defX;
    GAGVmCurve* lowX;
    GAGVmCurve* highX;
    GAGVmCurve* index;
};

using BreakpointEnds = GAGVsKessaPointSquareRelativX* [5];

// Breakpoint markers, radius 0: the ends of the Def lines only.
void AddBreakpointMarkers(const EnvelopeBuild& b, BreakpointEnds& lower, BreakpointEnds& upper) {
    GAGLayerKessaTopLast* const layer = b.layer;
    const Palette& pal = b.pal;
    const std::string& prefix = b.prefix;
    const long v = b.v, s = b.s;
    GAGVmCurve* const lowX = b.lowX;
    GAGVmCurve* const highX = b.highX;
    for (long k = 0; k < 5; ++k) {
        const long timeId = k == 0 ? -1 : 4 * k + 4 + v;
        const uint8_t mask = k == 0 ? 0 : 3;
        const std::string def = prefix + "VsPointDef" + std::to_string(k);
        lower[k] = Added(layer,
                         new GAGVsKessaPointSquareRelativX(layer, 2 * k + 1 + s,
                                                           Bind(timeId, -1, k ? lowX : nullptr, nullptr), 0, 0, -1,
                                                           mask),
                         def + pal.lower);
        upper[k] = Added(layer,
                         new GAGVsKessaPointSquareRelativX(layer, 2 * k + 2 + s, Bind(timeId, -1, highX, nullptr), 0,
                                                           0, 1, mask),
                         def + pal.upper);
        lower[k]->SetArrows(false);
        upper[k]->SetArrows(false);
    }
}

// The hidden curves the markers count their positions along.
void AddEndCurves(const EnvelopeBuild& b, BreakpointEnds& lower, BreakpointEnds& upper) {
    GAGLayerKessaTopLast* const layer = b.layer;
    const std::string& prefix = b.prefix;
    const long s = b.s;
    GAGVmCurve* const lowX = b.lowX;
    GAGVmCurve* const highX = b.highX;
    GAGActiveShape* curves[2] = {GAGActiveShape::Create(layer, 11 + s), GAGActiveShape::Create(layer, 12 + s)};
    GAGVsKessaPointSquareRelativX** ends[2] = {lower, upper};
    GAGVmCurve* endMappers[2] = {lowX, highX};
    for (int i = 0; i < 2; ++i) {
        curves[i]->SetName((prefix + (i ? "AsShapeH" : "AsShapeL")).c_str());
        curves[i]->SetVisible(false);
        curves[i]->SetEditable(false);
        curves[i]->SetSelectable(false);
        for (uint32_t k = 0; k < 5; ++k) curves[i]->BindPoint(k, ends[i][k]);
        endMappers[i]->SetCurve(curves[i]);
    }
}

void AddDefLines(const EnvelopeBuild& b, BreakpointEnds& lower, BreakpointEnds& upper) {
    GAGLayerKessaTopLast* const layer = b.layer;
    const std::string& prefix = b.prefix;
    const long v = b.v, s = b.s;
    for (long k = 0; k < 5; ++k) {
        auto* line = new GAGVsKessaLineVirtualDrag(layer, View::kDefLine0 + k + s, 2 + k + v, b.defX);
        GAGAsLine* part = Added(layer, line->GetLinePart(), prefix + "DefLine" + std::to_string(k));
        part->ResetPoints(lower[k]);
        part->AppendPoint(upper[k]);
        part->SetFillMode(0);
        part->SetSelectable(false);
        part->GILine::SetWidth(0.3f);
    }
}

// Sustain and loop markers on the breakpoint their index names.
void AddSustainAndLoopMarkers(const EnvelopeBuild& b) {
    GAGLayerKessaTopLast* const layer = b.layer;
    const Palette& pal = b.pal;
    const std::string& prefix = b.prefix;
    const long v = b.v, s = b.s;
    const struct {
        long id, valueId, levelId;
        const char* name;
        const char* up;
        const char* down;
        GGeoPoint<float> hotSpot;
    } markers[] = {{View::kSustainMarker, 24, 7, "VsPSustainPoint", pal.sustainUp, pal.sustainDown, {2, 6}},
                   {View::kLoopMarker, 25, 11, "VsPLoopPoint", pal.loopUp, pal.loopDown, {2, 2}}};
    for (const auto& m : markers) {
        const GAGVsPoint::Binding binding = Bind(m.valueId + v, m.levelId + v, b.index, b.linear);
        auto* marker = Added(layer, new GAGVsKessaPointC(layer, m.id + s, binding, 3, 0, 0, 15), prefix + m.name);
        marker->SetArrows(false);
        SetArtwork(*marker, 0, m.up);
        SetArtwork(*marker, GAGVsKessaPointC::kImageAbove, m.up);
        SetArtwork(*marker, GAGVsKessaPointC::kImageBelow, m.down);
        marker->SetHandleOffset(m.hotSpot);
        marker->SetSelectable(false);
    }
}

// The envelope curve through the start level and the four stages.
void AddEnvelopeCurve(const EnvelopeBuild& b) {
    GAGLayerKessaTopLast* const layer = b.layer;
    const Palette& pal = b.pal;
    const std::string& prefix = b.prefix;
    const long v = b.v, s = b.s;
    const int e = b.e;
    GAGValueMapper* const linear = b.linear;
    auto* const stageX = b.stageX;
    GAGAsCustomRelativ* curve = GAGAsCustomRelativ::Create(layer, View::kCurve + s);
    GAGVsKessaPointSquareRelativX* levels[5];
    levels[0] = Added(layer,
                      new GAGVsKessaPointSquareRelativX(layer, View::kLevel0Point + s,
                                                        Bind(-1, 7 + v, nullptr, linear), 3, 0, 0, 12),
                      prefix + "VsLevel0");
    for (long k = 1; k < 5; ++k) {
        const std::string n = std::to_string(k);
        levels[k] = Added(layer,
                          new GAGVsKessaPointSquareRelativX(layer, View::kLevel0Point + k + s,
                                                            Bind(4 * k + 4 + v, 4 * k + 7 + v, stageX, linear), 3, 0,
                                                            0, 15),
                          prefix + "VsTime" + n + "Level" + n);
    }
    for (auto* point : levels) {
        point->SetArrows(false);
        point->SetSelectable(false);
    }
    curve->SetName((prefix + "AsShape").c_str());
    curve->SetEditable(true);
    curve->SetSelectable(false);
    curve->SetFillMode(1);
    if (e == 0) curve->GILine::SetWidth(pal.curveWidth);
    curve->SetColor0(WithAlpha(pal.rgb, 20));
    curve->GIFill::SetColor(WithAlpha(pal.rgb, 100));
    curve->SetColor4(WithAlpha(pal.rgb, 40));
    for (long k = 0; k < 4; ++k) curve->AddSegment(levels[k], levels[k + 1]);
    // Until the owner gives a stage its shape, the stage is a straight line.
    for (unsigned long k = 0; k < 4; ++k) curve->SetSegmentShape(k, nullptr, nullptr, 1);
    stageX->SetCurve(curve);
    b.index->SetCurve(curve);
}

// The loop arrow between two points on the sustain and loop breakpoints.
void AddLoopArrow(const EnvelopeBuild& b) {
    GAGLayerKessaTopLast* const layer = b.layer;
    const std::string& prefix = b.prefix;
    const long v = b.v, s = b.s;
    GAGVsKessaPointC* arrowEnds[2];
    const char* arrowNames[2] = {"VsPointArrowStart", "VsPointArrowEnd"};
    for (long i = 0; i < 2; ++i)
        arrowEnds[i] = Added(
            layer, new GAGVsKessaPointC(layer, 29 + i + s, Bind(24 + i + v, -1, b.index, nullptr), 0, 0, 0, 3),
            prefix + arrowNames[i]);
    auto* arrow = Added(layer, new GAGAsKessaArrow(layer, View::kArrow + s), prefix + "AsArrow");
    arrow->SetY(0);
    const GRGB arrowColour = b.e == 0 ? b.pal.arrow : layer->GetLineColor().Brighter(50);
    arrow->GILine::SetColor(arrowColour);
    arrow->GIFill::SetColor(arrowColour);
    arrow->SetEditable(false);
    arrow->SetSelectable(false);
    arrow->BindPoint(0, arrowEnds[0]);
    arrow->BindPoint(1, arrowEnds[1]);
}

}  // namespace

GAGKessaEnvelopeView::GAGKessaEnvelopeView(GView* parent, const TInfo& info, float unitA, float unitB)
    : GKessaTimeView(parent, info, kValueCount), unitA_(unitA), unitB_(unitB) {}

GAGKessaEnvelopeView::~GAGKessaEnvelopeView() {
    // The shapes hold the mappers by plain pointer: they go first.
    DeleteAllLayers();
}

float GAGKessaEnvelopeView::GetTimeUnit(int envelope) const {
    const long id = 28 + (envelope ? kValueStride : 0);
    return GetValue(id) == GetMinValue(id) ? unitA_ : unitB_;
}

bool GAGKessaEnvelopeView::SetPressValue(long value) {
    if (value == pressValue_) return false;
    pressValue_ = value;
    return true;
}

GAGValueMapper* GAGKessaEnvelopeView::Keep(GAGValueMapper* mapper) {
    mappers_.emplace_back(mapper);
    return mapper;
}

void GAGKessaEnvelopeView::BuildLayers() {
    SetPressTolerance(5.0f);
    SetHoverTolerance(8.0f);
    BuildEnvelope(0);
    BuildEnvelope(1);
    // The points take their places from the values the view already holds;
    // the selector, loop and zoom follow the owner's first changes.
    RefreshValues(false);
    for (long layerId : {0L, 1L})
        if (GAGAsCustomRelativ* curve = EnvelopeCurve(layerId)) curve->UpdateAllSegments();
}

void GAGKessaEnvelopeView::BuildEnvelope(int e) {
    const Palette& pal = kPalettes[e];
    const long v = e ? kValueStride : 0, s = e ? kShapeStride : 0;
    const std::string prefix = pal.prefix;
    const Rect& frame = GetFrame();
    const float w = frame.right - frame.left, h = frame.bottom - frame.top;

    // 1-2: the layer, its plane of 8 time units by -1..1, its style.
    auto* layer = new GAGLayerKessaTopLast(this, e, {0, 0, w, h}, {3, 3, w - 3, h - 3}, {0, -1});
    AddLayer(layer);
    const double u = GetTimeUnit(e);
    layer->SetName(e ? "LayerEnv2" : "LayerEnv1");
    layer->SetCachingMode(0);
    layer->SetDrawPass(1);
    layer->SetNmMinXY({0, -1});
    layer->SetNmMaxXY({8 * u, 1});
    layer->SetSelectionMode(1);
    StyleLayer(*layer, pal);
    layer->SetMinZoom({1, 1});
    layer->SetMaxZoom({maxZoom_, 1});

    // 3: mappers.
    GAGValueMapper* linear = Keep(new GAGVmLinear);
    auto* stageX = static_cast<GAGVmKessaEnvelope<GAGVsKessaPointSquareRelativX>*>(
        Keep(new GAGVmKessaEnvelope<GAGVsKessaPointSquareRelativX>(u, 0, 4, 0.4)));
    GAGValueMapper* defX = Keep(new GAGVmKessaEnvelope<GAGVsKessaLineVirtualDrag>(u, 0, 4, 0.05));
    auto* lowX = static_cast<GAGVmCurve*>(Keep(new GAGVmKessaEnvelope<GAGVsKessaPointSquareRelativX>(u, 0, 4, 0.05)));
    auto* highX = static_cast<GAGVmCurve*>(Keep(new GAGVmKessaEnvelope<GAGVsKessaPointSquareRelativX>(u, 0, 4, 0.05)));
    auto* index = static_cast<GAGVmCurve*>(Keep(new GAGVmKessaPointIndex(u, 0, 4)));

    // 4: grid.
    GKessaStyleTimeGrid(*Added(layer, new GAGAsGrid(layer, kGrid + s), prefix + "AsGrid"), 20,
                        layer->GetNmMax().y, double(gridStep_));

    // 5-7: the breakpoint markers, the hidden curves along them, the Def lines.
    const EnvelopeBuild build{e, layer, pal, prefix, v, s, linear, stageX, defX, lowX, highX, index};
    GAGVsKessaPointSquareRelativX* lower[5];
    GAGVsKessaPointSquareRelativX* upper[5];
    AddBreakpointMarkers(build, lower, upper);
    AddEndCurves(build, lower, upper);
    AddDefLines(build, lower, upper);
    // 8-9, 10-13, 14-15.
    AddSustainAndLoopMarkers(build);
    AddEnvelopeCurve(build);
    AddLoopArrow(build);
}

GAGShape* GAGKessaEnvelopeView::ShapeOf(int e, long id) const {
    GAGLayer* layer = GetLayer(e);
    return layer ? layer->GetShape(id + (e ? kShapeStride : 0)) : nullptr;
}

// ---- Stage shapes from the owner ----

GAGAsCustomRelativ* GAGKessaEnvelopeView::EnvelopeCurve(long layerId) const {
    GAGLayer* layer = GetLayer(layerId);
    GAGShape* shape = layer ? layer->GetShape(layerId == 0 ? kCurve : kCurve + kShapeStride) : nullptr;
    return shape && shape->IsKind(GAGAsCustomRelativ::kKind) ? static_cast<GAGAsCustomRelativ*>(shape) : nullptr;
}

bool GAGKessaEnvelopeView::SetSegmentShape(long layerId, unsigned long segment, const float* ys, unsigned long count) {
    GAGAsCustomRelativ* curve = EnvelopeCurve(layerId);
    if (!curve || !ys) return false;
    const bool changed = curve->SetSegmentShape(segment, nullptr, ys, count);
    if (changed) Invalidate();
    return changed;
}

bool GAGKessaEnvelopeView::UpdateSegment(long layerId, unsigned long segment) {
    GAGAsCustomRelativ* curve = EnvelopeCurve(layerId);
    if (!curve) return false;
    const bool changed = curve->UpdateSegment(segment);
    if (changed) Invalidate();
    return changed;
}

bool GAGKessaEnvelopeView::UpdateAllSegments(long layerId) {
    GAGAsCustomRelativ* curve = EnvelopeCurve(layerId);
    if (!curve) return false;
    const bool changed = curve->UpdateAllSegments();
    if (changed) Invalidate();
    return changed;
}
