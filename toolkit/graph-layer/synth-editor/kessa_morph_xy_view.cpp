#include "toolkit/graph-layer/synth-editor/kessa_morph_xy_view.h"

#include <algorithm>
#include <string>

#include "toolkit/foundation/exceptions.h"
#include "toolkit/graph-layer/shapes/custom_relative_curve.h"
#include "toolkit/graph-layer/synth-editor/kessa_layers.h"
#include "toolkit/graph-layer/synth-editor/kessa_mappers.h"
#include "toolkit/graph-layer/synth-editor/kessa_points.h"
#include "toolkit/graph-layer/values/image_shape.h"

namespace {

constexpr GRGB kBlue(255, 122, 157, 173);
constexpr GRGB kMarker(255, 200, 20, 0);

struct Style {
    GRGB hover, pressed, selected;
};
const Style kStyles[2] = {{GRGB(255, 188, 140, 86), GRGB(255, 204, 98, 0), GRGB(255, 255, 123, 0)},
                          {GRGB(255, 134, 172, 190), GRGB(255, 98, 126, 138), GRGB(255, 134, 172, 190)}};

GRGB WithAlpha(const GRGB& c, uint8_t a) { return GRGB(a, c.r, c.g, c.b); }

void StyleLayer(GAGLayer& layer, const Style& s) {
    layer.GILine::SetColor(kBlue);
    layer.GIFill::SetColor(WithAlpha(kBlue, 0));
    layer.SetColor0(WithAlpha(kBlue, 100));
    layer.SetColor4(WithAlpha(kBlue, 0));
    layer.SetColor1(s.hover);
    layer.SetColor5(s.hover);
    layer.SetColor2(s.pressed);
    layer.SetColor6(s.pressed);
    layer.SetColor3(s.selected);
    layer.SetColor7(s.selected);
    layer.GILine::SetWidth(1.0f);
    layer.SetHoverWidth(1.0f);
    layer.SetPressedWidth(1.0f);
    layer.SetSelectedWidth(1.0f);
}

void Square(GAGLayer& layer) {
    layer.SetCachingMode(1);
    layer.SetNmMinXY({-1, -1});
    layer.SetNmMaxXY({1, 1});
}

GAGVsPoint::Binding Bind(long idX, long idY, long idZ, GAGValueMapper* mx, GAGValueMapper* my,
                         GAGValueMapper* mz) {
    GAGVsPoint::Binding b;
    b.idX = idX;
    b.idY = idY;
    b.idZ = idZ;
    b.mapperX = mx;
    b.mapperY = my;
    b.mapperZ = mz;
    return b;
}

// Without its artwork a shape draws its plain form (a point its circle).
void SetArtwork(GImageArrayMixin& shape, const char* name) {
    try {
        shape.SetImageByName(0, name, 0, false);
    } catch (const GResException&) {
        shape.RemoveImage(0);
    }
}

// The envelope point's index (0-8) of a shape id, -1 for any other shape.
long EnvelopePointIndex(long shapeId) {
    if (shapeId >= GAGKessaMorphXYView::kFirstPointA && shapeId < GAGKessaMorphXYView::kFirstPointA + 9)
        return shapeId - GAGKessaMorphXYView::kFirstPointA;
    if (shapeId >= GAGKessaMorphXYView::kFirstPointB && shapeId < GAGKessaMorphXYView::kFirstPointB + 9)
        return shapeId - GAGKessaMorphXYView::kFirstPointB;
    return -1;
}

}  // namespace

GAGKessaMorphXYView::GAGKessaMorphXYView(GView* parent, const TInfo& info) : GAGLayerView(parent, info, kValueCount) {
    SetValuesViaControl(true);
}

GAGKessaMorphXYView::~GAGKessaMorphXYView() {
    // The shapes hold the mappers by plain pointer: they go first.
    DeleteAllLayers();
}

GAGValueMapper* GAGKessaMorphXYView::Keep(GAGValueMapper* mapper) {
    mappers_.emplace_back(mapper);
    return mapper;
}

bool GAGKessaMorphXYView::SetRect(float left, float top, float right, float bottom) {
    const GGeoRect<float> next(left, top, right, bottom);
    if (next == rect_) return false;
    rect_ = next;
    return true;
}

// ---- Building ----

void GAGKessaMorphXYView::BuildLayers() {
    SetPressTolerance(5.0f);
    SetHoverTolerance(5.0f);
    GAGValueMapper* linear = Keep(new GAGVmLinear);
    BuildButtons(linear);
    BuildXYPoint(linear);
    BuildEnvelope(2, linear);
    BuildEnvelope(3, linear);
    RefreshValues(false);
}

void GAGKessaMorphXYView::BuildButtons(GAGValueMapper*) {
    const Rect& frame = GetFrame();
    const float w = frame.right - frame.left, h = frame.bottom - frame.top;
    auto* layer = new GAGLayerKessaKeepSelection(this, 0, {0, 0, w, h}, {4, 4, w - 4, h - 4}, {-1.0, -1.0});
    AddLayer(layer);
    layer->SetName("LayerMorphXY_Base");
    Square(*layer);
    layer->SetDrawPass(0);
    layer->SetSelectionMode(1);
    auto* select = static_cast<GAGVmCurve*>(Keep(new GAGVmKessaPointSelect(0, 0, 4)));
    const struct {
        long id;
        const char* name;
        GAGShape::NmPoint at;
        const char* image;
        GGeoPoint<float> offset;
    } buttons[] = {{1, "MorphXY_Base_VsB0", {0, 0}, "kessa_button_24", {17, 17}},
                   {2, "MorphXY_Base_VsBA", {-1, 1}, "kessa_button_23a", {4, 4}},
                   {3, "MorphXY_Base_VsBB", {1, 1}, "kessa_button_23b", {18, 4}},
                   {4, "MorphXY_Base_VsBC", {-1, -1}, "kessa_button_23c", {4, 18}},
                   {5, "MorphXY_Base_VsBD", {1, -1}, "kessa_button_23d", {18, 18}}};
    GAGActiveShape* group = GAGActiveShape::Create(layer, 6);
    group->SetName("MorphXY_Base_AsButtons");
    uint32_t key = 0;
    for (const auto& b : buttons) {
        GAGAsImage* button = GAGAsImage::Create(layer, b.id, 1, select, b.at.x, b.at.y, b.offset, false);
        if (!button) continue;
        button->SetName(b.name);
        SetArtwork(*button, b.image);
        button->SetSelectable(true);
        group->BindPoint(key++, button);
    }
    select->SetCurve(group);
}

void GAGKessaMorphXYView::BuildXYPoint(GAGValueMapper* linear) {
    const Rect& frame = GetFrame();
    const float w = frame.right - frame.left, h = frame.bottom - frame.top;
    GAGLayer* layer = NewLayer(1, {0, 0, w, h}, {4, 4, w - 4, h - 4}, {-1.0, -1.0});
    if (!layer) return;
    layer->SetName("MorphXY_XY");
    Square(*layer);
    layer->SetSelectionMode(0);
    layer->SetMinZoom({0.0001, 0.0001});
    layer->SetMaxZoom({100, 100});
    GAGVsImagePoint* point = GAGVsImagePoint::Create(layer, kXYPoint, Bind(3, 4, -1, linear, linear, nullptr), 4, 0, 0);
    if (!point) return;
    point->SetName("MorphXY_XY_VsPXY");
    point->SetArrows(false);
    SetArtwork(*point, "kessa_thumb_30");
    point->SetHandleOffset({4, 4});
}

void GAGKessaMorphXYView::BuildEnvelope(long layerId, GAGValueMapper* linear) {
    const bool midi = layerId == 3;
    const Rect& frame = GetFrame();
    const float w = frame.right - frame.left, h = frame.bottom - frame.top;
    auto* layer = new GAGLayerKessaKeepSelection(this, layerId, {0, 0, w, h}, {4, 4, w - 4, h - 4}, {-1.0, -1.0});
    AddLayer(layer);
    const std::string prefix = midi ? "MorphXY_EnvMidi" : "MorphXY_EnvOnly";
    layer->SetName(midi ? "MorphXY_EnvMidi" : "MorphXY_LayerEnvOnly");
    Square(*layer);
    layer->SetSelectionMode(1);
    StyleLayer(*layer, kStyles[midi ? 1 : 0]);
    layer->SetMinZoom({0.0001, 0.0001});
    layer->SetMaxZoom({100, 100});
    auto* select = static_cast<GAGVmCurve*>(Keep(new GAGVmKessaPointSelect(0, 0, 8)));

    GAGVsPoint* marker =
        GAGVsPoint::Create(layer, midi ? kCurrentB : kCurrentA, Bind(23, 24, -1, linear, linear, nullptr), 1, 0, 0);
    marker->SetName((prefix + "_VsPCurrentXY").c_str());
    marker->SetArrows(false);
    marker->SetEnabled(false);
    marker->GILine::SetColor(kMarker);
    marker->GIFill::SetColor(kMarker);
    for (int c = 0; c < 8; ++c) marker->SetStateColor(c, kMarker);
    marker->SetSelectable(false);

    const long first = midi ? kFirstPointB : kFirstPointA;
    GAGVsPoint* points[9];
    for (long n = 0; n < 9; ++n) {
        const GAGVsPoint::Binding b = Bind(5 + 2 * n, 6 + 2 * n, 2, linear, linear, select);
        if (midi) {
            auto* point = new GAGVsKessaPointA(layer, first + n, b, 3, 0, 0, 15);
            layer->AddShape(point);
            SetArtwork(*point, "kessa_thumb_30");
            point->SetHandleOffset({5, 5});
            points[n] = point;
        } else {
            points[n] = GAGVsPointDiamond::Create(layer, first + n, b, 3, 0, 0);
        }
        points[n]->SetName((prefix + "_VsPXY" + std::to_string(n)).c_str());
        points[n]->SetArrows(false);
    }
    GAGAsCustomRelativ* curve = GAGAsCustomRelativ::Create(layer, midi ? kCurveB : kCurveA);
    curve->SetName((prefix + "_AsCustom").c_str());
    curve->SetFillMode(0);
    curve->SetEditable(false);
    curve->SetSelectable(false);
    for (long n = 0; n < 8; ++n) curve->AddSegment(points[n], points[n + 1]);
    // Until the owner shapes a stretch, it is a straight line.
    for (unsigned long n = 0; n < 8; ++n) curve->SetSegmentShape(n, nullptr, nullptr, 1);
    select->SetCurve(curve);
}

// ---- Stretches of the envelope paths ----

template <class Op>
bool GAGKessaMorphXYView::OnBothCurves(Op op) {
    GAGLayer* a = GetLayer(2);
    GAGLayer* b = GetLayer(3);
    GAGShape* curveA = a ? a->GetShape(kCurveA) : nullptr;
    GAGShape* curveB = b ? b->GetShape(kCurveB) : nullptr;
    if (!curveA || !curveB || !curveA->IsKind(GAGAsCustomRelativ::kKind) || !curveB->IsKind(GAGAsCustomRelativ::kKind))
        return false;
    const bool changedA = op(*static_cast<GAGAsCustomRelativ*>(curveA));
    const bool changedB = op(*static_cast<GAGAsCustomRelativ*>(curveB));
    if (changedA || changedB) Invalidate();
    return changedA || changedB;
}

bool GAGKessaMorphXYView::SetSegmentShape(unsigned long segment, const float* xs, const float* ys,
                                          unsigned long count) {
    if (!xs || !ys) return false;
    return OnBothCurves([&](GAGAsCustomRelativ& c) { return c.SetSegmentShape(segment, xs, ys, count); });
}

bool GAGKessaMorphXYView::UpdateSegment(unsigned long segment) {
    return OnBothCurves([&](GAGAsCustomRelativ& c) { return c.UpdateSegment(segment); });
}

bool GAGKessaMorphXYView::UpdateAllSegments() {
    return OnBothCurves([](GAGAsCustomRelativ& c) { return c.UpdateAllSegments(); });
}

bool GAGKessaMorphXYView::UpdateCurrentPoints() {
    GAGLayer* a = GetLayer(2);
    GAGLayer* b = GetLayer(3);
    GAGShape* markerA = a ? a->GetShape(kCurrentA) : nullptr;
    GAGShape* markerB = b ? b->GetShape(kCurrentB) : nullptr;
    if (!markerA || !markerB) return false;
    const bool shown = GetValue(27) == GetMaxValue(27);
    const bool changed = markerA->SetVisible(shown);
    return markerB->SetVisible(shown) || changed;
}

// ---- Presses ----

void GAGKessaMorphXYView::BeginEdit(long editMode, long id) {
    // The selection and press flag the view writes itself are edits of
    // their own, also while a press is tracked.
    if (editMode == kDiscreteEdit && (id == 2 || id == 26)) GControl::BeginEdit(editMode, id);
    else GAGLayerView::BeginEdit(editMode, id);
}

void GAGKessaMorphXYView::WriteOwnValue(long value, long id) {
    SetValue(value, true, true, false, id, kDiscreteEdit);
    EndEdit(kDiscreteEdit);
}

void GAGKessaMorphXYView::BeginAction(const GHotSpot& hotSpot) {
    GAGLayerView::BeginAction(hotSpot);
    const long index = EnvelopePointIndex(hotSpot.subPart);
    if (index >= 0) WriteOwnValue(index, 2);
    WriteOwnValue(GetMaxValue(26), 26);
}

void GAGKessaMorphXYView::EndAction(const GHotSpot& hotSpot, bool inside) {
    GAGLayerView::EndAction(hotSpot, inside);
    WriteOwnValue(GetMinValue(26), 26);
}

// ---- Parameter changes ----

void GAGKessaMorphXYView::ZoomEnvelopes() {
    const float s = GetValueAsFloat(25);
    const double wanted = s >= 0.0001f ? double(s / 100.0f) : 0.000001;
    for (long i = GetLayerCount() - 1; i >= 2; --i) {
        GAGLayer* layer = GetLayerAt(i);
        if (!layer) continue;
        layer->SetNmZoom({wanted, wanted});
        // The offset follows the zoom the layer holds, so the plane's
        // lower-left corner stays put even where the zoom was clamped.
        const double z = layer->GetNmZoom().x;
        layer->SetNmOffset({-1 / z, -1 / z});
    }
}

void GAGKessaMorphXYView::ShowLayersForMode() {
    static const bool kShown[6][4] = {{false, false, false, false}, {true, true, false, false},
                                      {true, false, true, false},   {true, true, true, false},
                                      {true, false, false, true},   {true, false, false, true}};
    const long mode = GetValue(0);
    if (mode < 0 || mode > 5) return;
    GAGLayer* candidate = nullptr;
    for (long i = 0; i < 4; ++i) {
        GAGLayer* layer = GetLayerAt(i);
        if (!layer) continue;
        layer->SetVisibleFlag(kShown[mode][i]);
        layer->SetActive(false);
        if (layer->IsVisible()) candidate = layer;
    }
    if (candidate) candidate->SetActive(true);
}

void GAGKessaMorphXYView::PlaceEnvelopeA() {
    GAGLayer* envelope = GetLayer(2);
    if (!envelope) return;
    const double zx = envelope->GetNmZoom().x;
    if (GetValue(0) != 3) {
        envelope->SetNmOffset({-1 / zx, -1 / zx});
        return;
    }
    GAGLayer* xyLayer = GetLayer(1);
    GAGShape* shape = xyLayer ? xyLayer->GetShape(kXYPoint) : nullptr;
    if (!shape || shape->GetKind() != GAGShape::kValuePointKind) return;
    // Envelope 1 is drawn relative to the XY point.
    const GAGShape::NmPoint p = static_cast<GAGVsPoint*>(shape)->GetValueXY();
    envelope->SetNmOffset({-1 / zx - p.x / zx, -1 / zx - p.y / zx});
}

bool GAGKessaMorphXYView::OnValueChanged(long id, bool renderCache) {
    if (id == 25) ZoomEnvelopes();
    if (id == 27) UpdateCurrentPoints();
    if (id == 0) ShowLayersForMode();
    GAGLayer* midi = GetLayer(3);
    if (GAGShape* curve = midi ? midi->GetShape(kCurveB) : nullptr) curve->SetEnabled(GetValue(0) != 5);
    const bool changed = GAGLayerView::OnValueChanged(id, renderCache);
    // After the shapes took their values: the XY point stands where it now is.
    PlaceEnvelopeA();
    // The paths are drawn from their points' places.
    UpdateAllSegments();
    return changed;
}
