#include "toolkit/graph-layer/synth-editor/material_view.h"

#include "toolkit/foundation/exceptions.h"
#include "toolkit/graph-layer/shapes/line_shape.h"
#include "toolkit/graph-layer/synth-editor/kessa_look.h"
#include "toolkit/graph-layer/synth-editor/kessa_points.h"
#include "toolkit/graph-layer/values/image_shape.h"
#include "toolkit/graph-layer/values/vs_point.h"

namespace {

// Line, state colours 0-3, fill, state colours 4-7.
struct ColourSet {
    GRGB line, c0, c1, c2, c3, fill, c4, c5, c6, c7;
};

constexpr ColourSet kOrange{{255, 255, 123, 0}, {100, 255, 123, 0}, {255, 255, 123, 0}, {255, 204, 98, 0},
                            {255, 255, 123, 0}, {0, 255, 123, 0},   {0, 255, 123, 0},   {255, 255, 123, 0},
                            {255, 204, 98, 0},  {255, 255, 123, 0}};
constexpr ColourSet kGreen{{255, 76, 153, 76}, {100, 76, 153, 76}, {255, 83, 168, 83}, {255, 61, 122, 61},
                           {255, 83, 168, 83}, {0, 76, 153, 76},   {0, 76, 153, 76},   {255, 83, 168, 83},
                           {255, 61, 122, 61}, {255, 83, 168, 83}};
constexpr ColourSet kCyan{{255, 124, 237, 252}, {100, 124, 237, 252}, {255, 124, 237, 252}, {255, 102, 190, 202},
                          {255, 124, 237, 252}, {50, 124, 237, 252},  {50, 124, 237, 252},  {255, 124, 237, 252},
                          {255, 102, 190, 202}, {255, 124, 237, 252}};

constexpr GGeoRect<float> kFirstBox(44, 80, 67, 94);
constexpr GGeoRect<float> kSecondBox(18, 64, 41, 78);
constexpr uint8_t kVerticalOnly = 12, kHorizontalOnly = 3;

template <typename Shape>
void Apply(Shape& shape, const ColourSet& set) {
    shape.GILine::SetColor(set.line);
    shape.SetColor0(set.c0);
    shape.SetColor1(set.c1);
    shape.SetColor2(set.c2);
    shape.SetColor3(set.c3);
    shape.GIFill::SetColor(set.fill);
    shape.SetColor4(set.c4);
    shape.SetColor5(set.c5);
    shape.SetColor6(set.c6);
    shape.SetColor7(set.c7);
}

// The handles: plain outline widths that vanish while pressed or selected,
// no direction arrows.
void StyleHandle(GAGVsPoint& point, const ColourSet& set, double pressTolerance) {
    point.SetPressTolerance(pressTolerance);
    Apply(point, set);
    point.GILine::SetWidth(1.0f);
    point.SetHoverWidth(1.0f);
    point.SetPressedWidth(0.0f);
    point.SetSelectedWidth(0.0f);
    point.SetArrows(false);
}

GAGVsPoint::Binding Bind(long idX, long idY, GAGValueMapper* mapper) {
    GAGVsPoint::Binding binding;
    binding.idX = idX;
    binding.idY = idY;
    binding.mapperX = idX >= 0 ? mapper : nullptr;
    binding.mapperY = idY >= 0 ? mapper : nullptr;
    return binding;
}

// The handle's picture from the artwork by name; without that picture the
// point keeps its drawn handle.
void SetHandleImage(GAGVsImagePoint& point, const char* name) {
    try {
        point.SetImageByName(GAGVsImagePoint::kHandleImage, name, 0, false);
    } catch (const GResException&) {
        point.RemoveImage(GAGVsImagePoint::kHandleImage);
    }
    point.SetHandleOffset({6, 6});
}

struct EdgePoint {
    long id;
    const char* name;
    long idX, idY;
    double x, y;
    uint8_t moveMask;
};

const EdgePoint kEdges[] = {
    {5, "VPLowLeft", -1, 4, 0, 0, kVerticalOnly},    {6, "VPLowRight", -1, 4, 1, 0, kVerticalOnly},
    {7, "VPLowTop", 1, -1, 0, 1, kHorizontalOnly},   {8, "VPLowBottom", 1, -1, 0, 0, kHorizontalOnly},
    {9, "VPHighLeft", -1, 5, 0, 0, kVerticalOnly},   {10, "VPHighRight", -1, 5, 1, 0, kVerticalOnly},
    {11, "VPHighTop", 2, -1, 0, 1, kHorizontalOnly}, {12, "VPHighBottom", 2, -1, 0, 0, kHorizontalOnly},
    {13, "VPStopLeft", -1, 6, 0, 0, kVerticalOnly},  {14, "VPStopRight", -1, 6, 1, 0, kVerticalOnly},
};

struct GuideLine {
    long id;
    const char* name;
    long first, second;
    const ColourSet* colours;
    bool horizontal;
};

const GuideLine kLines[] = {
    {16, "PathLineLowHorizontal", 5, 6, &kGreen, true},  {17, "PathLineLowVertical", 8, 7, &kGreen, false},
    {18, "PathLineHighHorizontal", 9, 10, &kCyan, true}, {19, "PathLineHighVertical", 12, 11, &kCyan, false},
    {20, "PathLineStopHorizontal", 13, 14, &kCyan, true},
};

}  // namespace

GAGKessaMaterialView::GAGKessaMaterialView(GView* parent, const TInfo& info) : GAGLayerView(parent, info, 9) {
    SetValuesViaControl(true);
}

void GAGKessaMaterialView::BuildLayers() {
    const Rect& frame = GetFrame();
    const float w = frame.right - frame.left, h = frame.bottom - frame.top;
    SetPressTolerance(6.0f);
    SetHoverTolerance(6.0f);
    GAGLayer* layer = NewLayer(kLayerId, {0, 0, w, h}, {5, 5, w - 5, h - 5}, {0, 0});
    if (!layer) return;
    layer->SetName("LayerValues");
    layer->SetCachingMode(1);
    layer->SetSelectionMode(0);
    BuildPoints(*layer);
    BuildLines(*layer);
    RefreshValues(false);
}

void GAGKessaMaterialView::BuildPoints(GAGLayer& layer) {
    GAGValueMapper* m = linear_.Get();
    if (GAGVsImagePoint* p = GAGVsImagePoint::Create(&layer, 1, Bind(0, 3, m), 4, 0, 0)) {
        p->SetName("VPStiffnessInnerLoss");
        StyleHandle(*p, kOrange, 0.0);
        SetHandleImage(*p, "kessa_thumb_29");
    }
    if (GAGVsImagePoint* marker = GAGVsImagePoint::Create(&layer, kMarkerId, Bind(7, 8, m), 4, 0, 0)) {
        marker->SetName("VPCurrentMorphStiffnessInnerLoss");
        marker->SetArrows(false);
        SetHandleImage(*marker, "kessa_thumb_29cm");
        marker->SetEditable(false);
        marker->SetSelectable(false);
    }
    if (GAGVsPointDiamond* low = GAGVsPointDiamond::Create(&layer, 2, Bind(1, 4, m), 4, 0, 0)) {
        low->SetName("VPStiffnessInnerLossScaleLow");
        StyleHandle(*low, kGreen, 6.0);
    }
    if (GAGVsPointDiamond* high = GAGVsPointDiamond::Create(&layer, 3, Bind(2, 5, m), 4, 0, 0)) {
        high->SetName("VPStiffnessInnerLossScaleHigh");
        StyleHandle(*high, kCyan, 6.0);
    }
    // The stop point's x follows value 0 without ever writing it.
    auto* stop = new GAGVsKessaPointD(&layer, 4, Bind(0, 6, m), 4, 0, 0);
    if (layer.AddShape(stop)) {
        stop->SetName("VPStiffnessInnerLossScaleStop");
        StyleHandle(*stop, kCyan, 6.0);
    } else {
        delete stop;
    }
    for (const EdgePoint& e : kEdges)
        if (GAGVsPoint* p = GAGVsPoint::Create(&layer, e.id, Bind(e.idX, e.idY, m), 0, e.x, e.y, e.moveMask))
            p->SetName(e.name);
}

void GAGKessaMaterialView::BuildLines(GAGLayer& layer) {
    for (const GuideLine& g : kLines) {
        GAGShape* first = layer.GetShape(g.first);
        GAGShape* second = layer.GetShape(g.second);
        if (!first || !second) continue;
        GAGAsLine* line = GAGAsLine::Create(&layer, g.id, false);
        if (!line) continue;
        line->SetName(g.name);
        line->ResetPoints(static_cast<GAGValueShape*>(first));
        line->AppendPoint(static_cast<GAGValueShape*>(second));
        line->SetFillMode(0);
        line->SetSelectable(false);
        line->GILine::SetWidth(0.1f);
        line->SetHoverWidth(0.75f);
        line->SetPressedWidth(1.75f);
        line->SetSelectedWidth(1.75f);
        Apply(*line, *g.colours);
        // A horizontal line moves only up and down, a vertical one only
        // sideways.
        if (g.horizontal)
            line->SetMoveX(false);
        else
            line->SetMoveY(false);
    }
}

bool GAGKessaMaterialView::ShowLowScale(bool show) { return ShowGroup(17, {2, 16, 17}, show); }
bool GAGKessaMaterialView::ShowHighScale(bool show) { return ShowGroup(19, {3, 18, 19}, show); }
bool GAGKessaMaterialView::ShowStopLevel(bool show) { return ShowGroup(4, {4, 20}, show); }

bool GAGKessaMaterialView::ShowGroup(long testShape, std::initializer_list<long> shapes, bool show) {
    GAGLayer* layer = GetLayer(kLayerId);
    if (!layer) return false;
    // Only a shown view answers for its shapes' visibility: before that every
    // shape reads as hidden, so the group is set regardless.
    if (IsShown()) {
        GAGShape* test = layer->GetShape(testShape);
        if (test && test->IsVisible() == show) return false;
    }
    for (long id : shapes)
        if (GAGShape* shape = layer->GetShape(id)) shape->SetVisible(show);
    Invalidate();
    return true;
}

void GAGKessaMaterialView::BeginAction(const GHotSpot& hotSpot) {
    firstShownId_ = secondShownId_ = -1;
    switch (hotSpot.subPart) {
    case 1:
        firstShownId_ = 0;
        secondShownId_ = 3;
        boxColour_ = {255, 158, 110, 66};
        break;
    case 2: case 16: case 17:
        firstShownId_ = 1;
        secondShownId_ = 4;
        boxColour_ = {255, 76, 153, 76};
        break;
    case 3: case 18: case 19:
        firstShownId_ = 2;
        secondShownId_ = 5;
        boxColour_ = {255, 100, 190, 202};
        break;
    case 4: case 20:
        secondShownId_ = 6;
        boxColour_ = {255, 122, 157, 173};
        break;
    default:
        break;
    }
    GAGLayerView::BeginAction(hotSpot);
}

void GAGKessaMaterialView::EndAction(const GHotSpot& hotSpot, bool inside) {
    firstShownId_ = secondShownId_ = -1;
    GAGLayerView::EndAction(hotSpot, inside);
}

bool GAGKessaMaterialView::OnValueChanged(long id, bool renderCache) {
    if (id == kMarkerSwitch)
        if (GAGLayer* layer = GetLayer(kLayerId))
            if (GAGShape* marker = layer->GetShape(kMarkerId)) marker->SetVisible(IsMarkerOn());
    return GAGLayerView::OnValueChanged(id, renderCache);
}

void GAGKessaMaterialView::DrawUnderShapes(GPort& port) {
    if (firstShownId_ >= 0) GKessaDrawValueBox(*this, port, boxColour_, firstShownId_, kFirstBox);
    if (secondShownId_ >= 0) GKessaDrawValueBox(*this, port, boxColour_, secondShownId_, kSecondBox);
}
