#include "toolkit/graph-layer/synth-editor/kessa_morph_time_view.h"

#include "toolkit/drawing/port.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/graph-layer/shapes/grid_shape.h"
#include "toolkit/graph-layer/shapes/line_shape.h"
#include "toolkit/graph-layer/synth-editor/kessa_arrow.h"
#include "toolkit/graph-layer/synth-editor/kessa_layers.h"
#include "toolkit/graph-layer/synth-editor/kessa_mappers.h"
#include "toolkit/graph-layer/synth-editor/kessa_points.h"
#include "toolkit/graph-layer/synth-editor/kessa_time_axis.h"
#include "toolkit/graph-layer/synth-editor/kessa_time_grid.h"

namespace {

constexpr GRGB kBlue(255, 122, 157, 173);
constexpr GRGB kTimeLineColour(255, 200, 20, 0);
constexpr GRGB kArrowColour(255, 124, 237, 252);

GRGB WithAlpha(const GRGB& c, uint8_t a) { return GRGB(a, c.r, c.g, c.b); }

void StyleLayer(GAGLayer& layer) {
    layer.GILine::SetColor(kBlue);
    layer.GIFill::SetColor(WithAlpha(kBlue, 0));
    layer.SetColor0(WithAlpha(kBlue, 100));
    layer.SetColor4(WithAlpha(kBlue, 0));
    layer.SetColor1(GRGB(255, 188, 140, 86));
    layer.SetColor5(GRGB(255, 188, 140, 86));
    layer.SetColor2(GRGB(255, 204, 98, 0));
    layer.SetColor6(GRGB(255, 204, 98, 0));
    layer.SetColor3(GRGB(255, 255, 123, 0));
    layer.SetColor7(GRGB(255, 255, 123, 0));
    layer.SetInactiveWidth(0.0f);
    layer.GILine::SetWidth(1.0f);
    layer.SetHoverWidth(1.0f);
    layer.SetPressedWidth(1.0f);
    layer.SetSelectedWidth(1.0f);
}

void StyleGrid(GAGAsGrid& grid) {
    grid.SetName("MorphTime_EnvOnly_AsGrid");
    GKessaStyleTimeGrid(grid, 50, 5000.0, 1000.0);
}

GAGVsPoint::Binding Bind(long idX, long idZ, GAGValueMapper* mx, GAGValueMapper* mz) {
    GAGVsPoint::Binding b;
    b.idX = idX;
    b.idZ = idZ;
    b.mapperX = mx;
    b.mapperZ = mz;
    return b;
}

// Without its artwork a marker draws as its plain circle.
void SetArtwork(GAGVsImagePoint& marker, const char* name) {
    try {
        marker.SetImageByName(0, name, 0, false);
    } catch (const GResException&) {
        marker.RemoveImage(0);
    }
}

// The view's shape ids.
using View = GAGKessaMorphTimeView;

using Marks = GAGVsImagePoint* [2];
using TimePoints = GAGVsKessaPointSquareRelativX* [9];

// The current time: a line between two points at the ends of the plane.
void AddTimeLine(GAGLayer* layer, GAGValueMapper* upTo) {
    GAGVsPoint* timeEnds[2];
    const char* endNames[2] = {"Env1_VsPointCurrentTimeTop", "Env1_VsPointCurrentTimeBottom"};
    for (int i = 0; i < 2; ++i) {
        timeEnds[i] =
            new GAGVsPoint(layer, View::kTimeTop + i, Bind(11, -1, upTo, nullptr), 0, 0, i ? 10000 : -10000, 3);
        layer->AddShape(timeEnds[i]);
        timeEnds[i]->SetName(endNames[i]);
        timeEnds[i]->SetArrows(false);
    }
    GAGAsLine* line = GAGAsLine::Create(layer, View::kTimeLine, false);
    line->SetName("MorphTime_EnvOnly_AsCurrentTimeLine");
    line->ResetPoints(timeEnds[0]);
    line->AppendPoint(timeEnds[1]);
    line->GILine::SetColor(kTimeLineColour);
    for (int c = 0; c < 4; ++c) line->SetStateColor(c, kTimeLineColour);
    line->SetInactiveWidth(0.5f);
    line->GILine::SetWidth(1.0f);
    line->SetHoverWidth(2.5f);
    line->SetPressedWidth(2.0f);
    line->SetSelectedWidth(2.0f);
    line->SetSelectable(false);
}

// The sustain and loop markers on the time points their index names.
void AddMarkers(GAGLayer* layer, GAGVmCurve* index, Marks& marks) {
    const struct {
        long id, valueId;
        double y;
        const char* name;
        const char* image;
        GGeoPoint<float> offset;
    } markers[] = {
        {View::kSustainMarker, 12, -8000, "MorphTime_EnvOnly_VsPTimeSustainPoint", "kessa_thumb_28sdown", {2, 6}},
        {View::kLoopMarker, 13, 8000, "MorphTime_EnvOnly_VsPTimeLoopPoint", "kessa_thumb_28lup", {2, 2}}};
    for (int i = 0; i < 2; ++i) {
        const auto& m = markers[i];
        marks[i] = GAGVsImagePoint::Create(layer, m.id, Bind(m.valueId, -1, index, nullptr), 3, 0, m.y, 3);
        marks[i]->SetName(m.name);
        marks[i]->SetArrows(false);
        SetArtwork(*marks[i], m.image);
        marks[i]->SetHandleOffset(m.offset);
        marks[i]->SetSelectable(false);
    }
}

// The loop arrow between the two markers.
void AddLoopArrow(GAGLayer* layer, const Marks& marks) {
    auto* arrow = new GAGAsKessaArrow(layer, View::kArrow);
    layer->AddShape(arrow);
    arrow->SetName("EnvOnly_AsArrow");
    arrow->SetY(0.0);
    arrow->GILine::SetColor(kArrowColour);
    arrow->GIFill::SetColor(kArrowColour);
    arrow->SetEditable(false);
    arrow->SetSelectable(false);
    arrow->BindPoint(0, marks[0]);
    arrow->BindPoint(1, marks[1]);
}

// The start and the eight time points of the envelope.
void AddTimePoints(GAGLayer* layer, GAGVmCurve* envelope, GAGVmCurve* select, TimePoints& times) {
    for (long n = 0; n <= 8; ++n) {
        times[n] = new GAGVsKessaPointSquareRelativX(layer, View::kFirstTimePoint + n,
                                                     Bind(n == 0 ? -1 : 2 + n, 2, n == 0 ? nullptr : envelope, select),
                                                     3, 0, 0, n == 0 ? 0 : 3);
        layer->AddShape(times[n]);
        times[n]->SetName(("MorphTime_EnvOnly_VsPTime" + std::to_string(n)).c_str());
        times[n]->SetArrows(false);
        times[n]->SetLabelX("#");
    }
}

// The hidden shape through the markers and the time points, which the
// mappers count positions along.
GAGActiveShape* AddPointGroup(GAGLayer* layer, const Marks& marks, const TimePoints& times) {
    GAGActiveShape* group = GAGActiveShape::Create(layer, View::kPointGroup);
    group->SetName("MorphTime_EnvOnly_AsShape");
    group->SetVisible(false);
    group->SetEditable(false);
    group->SetSelectable(false);
    group->BindPoint(0, marks[0]);
    group->BindPoint(1, marks[1]);
    for (uint32_t n = 0; n <= 8; ++n) group->BindPoint(2 + n, times[n]);
    return group;
}

}  // namespace

GAGKessaMorphTimeView::GAGKessaMorphTimeView(GView* parent, const TInfo& info, float unitA, float unitB)
    : GKessaTimeView(parent, info, kValueCount), unitA_(unitA), unitB_(unitB) {}

GAGKessaMorphTimeView::~GAGKessaMorphTimeView() {
    // The shapes hold the mappers by plain pointer: they go first.
    DeleteAllLayers();
}

float GAGKessaMorphTimeView::GetTimeUnit() const { return GetValue(15) == GetMinValue(15) ? unitA_ : unitB_; }

GAGValueMapper* GAGKessaMorphTimeView::Keep(GAGValueMapper* mapper) {
    mappers_.emplace_back(mapper);
    return mapper;
}

GAGShape* GAGKessaMorphTimeView::Shape(long id) const {
    GAGLayer* layer = GetLayer(0);
    return layer ? layer->GetShape(id) : nullptr;
}

void GAGKessaMorphTimeView::BuildLayers() {
    SetPressTolerance(2.0f);
    SetHoverTolerance(5.0f);
    const double maxX = double(GetTimeUnit() * 8.0f);
    const Rect& frame = GetFrame();
    const float w = frame.right - frame.left, h = frame.bottom - frame.top;
    auto* layer = new GAGLayerKessaTopLast(this, 0, {0, 0, w, h}, {3, 1, w - 3, h - 1}, {0.0, -10000.0});
    AddLayer(layer);
    layer->SetName("LayerMorphTime_EnvOnly");
    layer->SetCachingMode(1);
    layer->SetDrawPass(1);
    layer->SetNmMinXY({0.0, -10000.0});
    layer->SetNmMaxXY({maxX, 10000.0});
    layer->SetSelectionMode(1);
    StyleLayer(*layer);
    layer->SetMinZoom({1.0, 1.0});
    layer->SetMaxZoom({maxZoomX_, 1.0});

    const double u = double(GetTimeUnit());
    auto* upTo = static_cast<GAGVmLinearUpTo*>(Keep(new GAGVmLinearUpTo));
    auto* envelope = static_cast<GAGVmCurve*>(Keep(new GAGVmKessaEnvelope<GAGVsKessaPointSquareRelativX>(u, 2, 10, 0.4)));
    auto* select = static_cast<GAGVmCurve*>(Keep(new GAGVmKessaPointSelect(u, 2, 10)));
    auto* index = static_cast<GAGVmCurve*>(Keep(new GAGVmKessaPointIndex(u, 2, 10)));

    auto* grid = new GAGAsGrid(layer, kGrid);
    layer->AddShape(grid);
    StyleGrid(*grid);

    AddTimeLine(layer, upTo);
    GAGVsImagePoint* marks[2];
    AddMarkers(layer, index, marks);
    AddLoopArrow(layer, marks);
    GAGVsKessaPointSquareRelativX* times[9];
    AddTimePoints(layer, envelope, select, times);
    upTo->SetUpper(times[8]);
    GAGActiveShape* group = AddPointGroup(layer, marks, times);
    for (GAGVmCurve* mapper : {envelope, select, index}) mapper->SetCurve(group);
    RefreshValues(false);
}

// ---- Zoom, grid and loop ----

double GAGKessaMorphTimeView::GetEndX(const GAGLayer* layer) const {
    if (!layer) return 0.0;
    GAGShape* shape = layer->GetShape(kLastTimePoint);
    if (!shape || shape->GetKind() != GAGShape::kValuePointKind) return layer->GetNmMax().x;
    return static_cast<GAGVsPoint*>(shape)->GetValueXY().x;
}

bool GAGKessaMorphTimeView::Refit(GAGLayer* layer) {
    if (!IsRefitPending()) return false;
    SetRefitPending(false);
    return layer && RefitZoom(*layer, GetEndX(layer));
}

bool GAGKessaMorphTimeView::UpdateZoomAndGrid() {
    GAGLayer* layer = GetCurrentLayer();
    GAGShape* last = layer ? layer->GetShape(kLastTimePoint) : nullptr;
    if (!last || last->GetKind() != GAGShape::kValuePointKind) return false;
    bool changed = false;
    if (GetValue(0) == 1) changed = FitZoomTo(*layer, static_cast<GAGVsPoint*>(last)->GetValueXY().x);
    GAGShape* gridShape = layer->GetShape(kGrid);
    if (!gridShape || !gridShape->IsKind(GAGAsGrid::kKind)) return changed;
    auto* grid = static_cast<GAGAsGrid*>(gridShape);
    const double zx = layer->GetNmZoom().x;
    const bool beats = GetValue(15) == GetMaxValue(15);
    const double step = beats ? (zx > 8 ? 25.0 : 100.0) : (zx > 5 ? 10000.0 : 100000.0);
    const long divisions = beats ? 4 : 10;
    const double scale = double(GetValueAsFloat(16));
    // A time scale of 0 would put infinitely many lines in the grid.
    if (scale > 0) changed = grid->SetStepX(step / scale) || changed;
    changed = grid->SetStepY(0) || changed;
    changed = grid->SetDivisionsX(divisions) || changed;
    changed = grid->SetDivisionsY(divisions) || changed;
    grid->ShowVerticalLines(true);
    grid->ShowHorizontalLines(false);
    return changed;
}

bool GAGKessaMorphTimeView::UpdateLoopDisplay() {
    GAGShape* arrowShape = Shape(kArrow);
    GAGShape* sustain = Shape(kSustainMarker);
    GAGShape* loop = Shape(kLoopMarker);
    if (!arrowShape || !sustain || !loop) return false;
    auto* arrow = static_cast<GAGAsKessaArrow*>(arrowShape);
    const long m = GetValue(1), k = GetValue(14);
    bool changed = false;
    bool showArrow = false, showSustain = false, showLoop = false;
    if (m >= 2 && m <= 4) {
        uint8_t flags = 0;
        if (k == 2) flags = 2;
        else if (k == 3) flags = 1;
        else if (k == 4) flags = 3;
        changed = arrow->SetArrowFlags(flags);
        showArrow = showLoop = flags != 0;
        showSustain = k == 0 || flags != 0;
    }
    changed = arrow->SetVisible(showArrow) || changed;
    changed = sustain->SetVisible(showSustain) || changed;
    return loop->SetVisible(showLoop) || changed;
}

bool GAGKessaMorphTimeView::UpdateCurrentTimeLine() {
    GAGShape* line = Shape(kTimeLine);
    if (!line) return false;
    const bool changed = line->SetVisible(GetValue(17) == GetMaxValue(17));
    return line->SetEnabled(GetValue(1) == 2) || changed;
}

void GAGKessaMorphTimeView::OrderArrowEnds() {
    GAGShape* shape = Shape(kArrow);
    if (!shape) return;
    auto* arrow = static_cast<GAGAsKessaArrow*>(shape);
    GAGVsPoint* a = arrow->GetVsPoint(0);
    GAGVsPoint* b = arrow->GetVsPoint(1);
    // The arrow always runs left to right.
    if (a && b && b->GetValueXY().x <= a->GetValueXY().x) {
        arrow->SetPoint(0, b);
        arrow->SetPoint(1, a);
    }
}

bool GAGKessaMorphTimeView::OnValueChanged(long id, bool renderCache) {
    bool pending = false;
    const bool consumed = IsUnitChanged() && id == 10;
    if (consumed) {
        SetUnitChanged(false);
        pending = true;
    } else if (id == 1) {
        if (GAGLayer* layer = GetLayerAt(0)) {
            layer->SetEnabledFlag(GetValue(1) >= 2 && GetValue(1) <= 5);
            UpdateLoopDisplay();
        }
    } else if (id == 14) {
        UpdateLoopDisplay();
    } else if (id == 15) {
        if (GAGLayer* layer = GetLayerAt(0)) {
            const double range = layer->GetNmMax().x;
            SetEndRatio(range == 0.0 ? 1.0 : GetEndX(layer) / range);
            SetRefitPending(true);
            layer->SetNmMaxX(GetValue(15) == GetMaxValue(15) ? 512.0 : 80000.0);
            SetUnitChanged(true);
        }
    } else if (id == 16) {
        pending = true;
    } else if (id == 17) {
        UpdateCurrentTimeLine();
    }
    bool result = GKessaTimeView::OnValueChanged(id, renderCache);
    // A span moves every later time point and the current-time line.
    if (id >= 3 && id <= 10 && GetLayerAt(0)) result = GetLayerAt(0)->RefreshValues() || result;
    if (id == 12 || id == 13) OrderArrowEnds();
    if ((id == 10 && IsRefitPending() && Refit(GetLayerAt(0))) || pending) return UpdateZoomAndGrid() || result;
    return result || pending;
}

// ---- Mouse ----

GControl::GHotSpot GAGKessaMorphTimeView::HitTestHotSpot(const Point& point) {
    const GHotSpot h = GAGLayerView::HitTestHotSpot(point);
    if (h.part != 0) return h;
    bool fitClick = false;
    return EmptyAreaHotSpot(h, fitClick);
}

GControl::GHotSpot GAGKessaMorphTimeView::HitTestClick(const Point& point) {
    if (!IsAnyValueEnabled()) return {0, -1};
    const GHotSpot h = GAGLayerView::HitTestHotSpot(point);
    if (h.part != 0) {
        SetHoverHotSpot(h);
        return RenderToImage() ? h : GHotSpot{0, -1};
    }
    bool fitClick = false;
    const GHotSpot empty = EmptyAreaHotSpot(h, fitClick);
    return PressViewHotSpot(empty, fitClick);
}

void GAGKessaMorphTimeView::BeginAction(const GHotSpot& hotSpot) {
    if (hotSpot.part == kZoomDragPart) GControl::BeginAction(hotSpot);
    else GAGLayerView::BeginAction(hotSpot);
    Redraw();
}

void GAGKessaMorphTimeView::TrackMouse(const GHotSpot& hotSpot, bool inside, bool moved) {
    if (hotSpot.part != kZoomDragPart) {
        GAGLayerView::TrackMouse(hotSpot, inside, moved);
        return;
    }
    if (ZoomDragStep(GetCurrentMousePoint().x - GetDragAnchor().x)) {
        WriteZoomMode(0, kMouseEdit);
        UpdateZoomAndGrid();
        Redraw();
    }
}

void GAGKessaMorphTimeView::EndAction(const GHotSpot& hotSpot, bool inside) {
    if (hotSpot.part == kZoomDragPart) GControl::EndAction(hotSpot, inside);
    else GAGLayerView::EndAction(hotSpot, inside);
    Redraw();
}

// ---- Texts ----

void GAGKessaMorphTimeView::DrawUnderShapes(GPort& port) {
    GAGLayer* layer = GetCurrentLayer();
    if (GetValue(1) <= 1 || !layer || !layer->GetShape(kLastTimePoint)) return;
    GAGShape* gridShape = layer->GetShape(kGrid);
    if (!gridShape || !gridShape->IsKind(GAGAsGrid::kKind)) return;
    const bool beats = GetValue(15) != GetMinValue(15);
    const double scale = double(GetValueAsFloat(16));
    const double end = layer->XPxToNm(layer->GetPxRect().right) * scale / 100.0;
    const double gridStep = static_cast<GAGAsGrid*>(gridShape)->GetStep().x * scale / 100.0;
    const GKessaAxisTexts texts = GKessaFormatAxis(end, gridStep, beats);
    const float w = GetFrame().Width(), h = GetFrame().Height();
    GPortSaver saver(&port);
    port.GIText::SetFont(gDefaultText.GetTextFont());
    port.GIText::SetSize(10.0f);
    const bool hot = GetHoverHotSpot().part == kZoomDragPart;
    port.GIText::SetColor(hot ? GRGB(255, 180, 180, 180) : GRGB(200, 150, 150, 150));
    if (IsTracking() && GetClickHotSpot().part == kZoomDragPart && hot) {
        port.GIText::SetColor(GRGB(100, 180, 180, 180));
        port.GIText::SetSize(22.0f);
        port.GIText::SetAlignment(kAlignCentre);
        port.DrawText(GGeoRect<float>(61, 0, 171, 22), {0, 0}, "ZOOM");
        port.GIText::SetSize(10.0f);
        port.GIText::SetColor(GRGB(255, 180, 180, 180));
    }
    port.GIText::SetAlignment(kAlignTopRight);
    port.DrawText(GGeoRect<float>(w - 80, 0, w - 5, 10), {0, 0}, texts.extent);
    port.GIText::SetAlignment(kAlignTopLeft);
    port.DrawText(GGeoRect<float>(8, 0, 50, 10), {0, 0}, texts.origin);
    port.GIText::SetColor(GRGB(200, 100, 100, 100));
    port.DrawText(GGeoRect<float>(8, h - 12, 80, h - 2), {0, 0}, texts.grid);
}
