#include "toolkit/graph-layer/shapes/shape_path.h"

#include <limits>

#include "toolkit/drawing/port.h"
#include "toolkit/graph-layer/core/graph_layer.h"
#include "toolkit/graph-layer/shapes/bezier_shape.h"
#include "toolkit/graph-layer/shapes/line_shape.h"
#include "toolkit/graph-layer/values/vs_point.h"
#include "toolkit/views/drawing/path.h"

namespace {

GGeoPoint<float> PixelOf(const GAGValueShape* point) {
    return point && point->IsKind(GAGShape::kValuePointKind) ? static_cast<const GAGVsPoint*>(point)->GetPointPx()
                                                               : GGeoPoint<float>();
}

float RadiusOf(const GAGValueShape* point) {
    return point && point->IsKind(GAGShape::kValuePointKind) ? static_cast<const GAGVsPoint*>(point)->GetRadius()
                                                              : 0.0f;
}

}  // namespace

GAGAsPath::~GAGAsPath() { ClearChildren(); }

GAGAsPath* GAGAsPath::Create(GAGLayer* layer, long id) {
    if (!layer) return nullptr;
    auto* path = new GAGAsPath(layer, id);
    layer->AddShape(path);
    return path;
}

void GAGAsPath::SetStart(GAGValueShape* point) {
    ClearChildren();
    start_ = point;
}

void GAGAsPath::ClearChildren() {
    children_.clear();
    pressedChild_ = -1;
}

GAGActiveShape* GAGAsPath::GetChild(long index) const {
    return index >= 0 && index < GetChildCount() ? children_[size_t(index)].get() : nullptr;
}

GAGActiveShape* GAGAsPath::GetChildAt(NmPoint p) const {
    for (const auto& child : children_)
        if (child->HitTest(p, 0.0f, false) > 2) return child.get();
    return nullptr;
}

std::set<GAGValueShape*> GAGAsPath::GetPointsAt(NmPoint p, double tolerance) const {
    if (!IsAttached()) return {};
    for (const auto& child : children_) {
        if (!child->IsKind(GAGAsLine::kKind)) continue;
        std::set<GAGValueShape*> points = static_cast<GAGAsLine*>(child.get())->GetPointsAt(p, tolerance);
        if (!points.empty()) return points;
    }
    return {};
}

GAGValueShape* GAGAsPath::GetChainEnd() const {
    if (children_.empty()) return start_;
    const GAGActiveShape* last = children_.back().get();
    if (last->IsKind(GAGAsLine::kKind)) return last->GetPoint(uint32_t(last->GetPointCount() - 1));
    if (last->IsKind(GAGAsBezier::kKind)) return last->GetPoint(GAGAsBezier::kEnd);
    return nullptr;
}

long GAGAsPath::AddPoint(GAGValueShape* point) {
    if (!GetLayer() || !point) return GetChildCount();
    if (!children_.empty() && children_.back()->IsKind(GAGAsLine::kKind)) {
        children_.back()->AppendPoint(point);
        return GetChildCount();
    }
    GAGValueShape* end = GetChainEnd();
    if (!end) return GetChildCount();
    auto line = std::make_unique<GAGAsLine>(GetLayer(), GetChildCount());
    line->ResetPoints(end);
    line->AppendPoint(point);
    children_.push_back(std::move(line));
    return GetChildCount();
}

long GAGAsPath::AddCurve(GAGValueShape* end, GAGValueShape* control1, GAGValueShape* control2) {
    GAGValueShape* from = GetChainEnd();
    if (!from || !GetLayer() || !end || !control1 || !control2) return GetChildCount();
    children_.push_back(std::make_unique<GAGAsBezier>(GetLayer(), GetChildCount(), from, end, control1, control2));
    return GetChildCount();
}

bool GAGAsPath::SetFillMode(long mode) {
    if (mode == fillMode_ || static_cast<unsigned long>(mode) > 4) return false;
    fillMode_ = mode;
    return true;
}

double GAGAsPath::GetDistance(NmPoint p) {
    double best = std::numeric_limits<float>::max();
    for (auto& child : children_) best = std::min(best, child->GetDistance(p));
    return best;
}

bool GAGAsPath::IsAttached() const {
    if (!GAGShape::IsAttached() || !start_) return false;
    for (const auto& child : children_)
        if (!child->IsAttached()) return false;
    return true;
}

bool GAGAsPath::SetEnabled(bool on) {
    handlesShown_ = on;
    return GAGShape::SetEnabled(on);
}

long GAGAsPath::HitTest(NmPoint p, float tolerance, bool ignoreState) {
    if (!IsAttached() || !(ignoreState || (IsVisible() && IsEditable()))) return kMiss;
    for (auto& child : children_) {
        const long code = child->HitTest(p, tolerance, false);
        if (code > 2) return code;
    }
    return kMiss;
}

GAGShape::HotSpot GAGAsPath::TakeMouse(NmPoint p) {
    for (auto& child : children_) {
        const HotSpot h = child->TakeMouse(p);
        if (h.part == 0) continue;
        pressedChild_ = h.subPart;
        return {h.part, GetId()};
    }
    return {0, 0};
}

bool GAGAsPath::MouseDrag(const HotSpot& hotSpot, NmPoint p) {
    GAGActiveShape* child = GetChild(pressedChild_);
    return child && child->MouseDrag({hotSpot.part, pressedChild_}, p);
}

bool GAGAsPath::OptionClick(NmPoint p, const GModifier& modifiers) {
    bool any = false;
    for (auto& child : children_) any = child->OptionClick(p, modifiers) || any;
    return any;
}

void GAGAsPath::Draw(GPort& port) {
    if (!IsAttached() || !IsVisible()) return;
    GPath path;
    StylePath(path);
    const GGeoPoint<float> start = PixelOf(start_);
    GGeoPoint<float> last = start;
    path.AddMoveTo(start);
    GRGB handle = GetDrawLineColor();
    handle.a = uint8_t(handle.a * 0.4);
    const float width = GetDrawLineWidth();
    for (auto& child : children_) {
        if (child->GetKind() == GAGAsLine::kKind) {
            for (long i = 1; i < child->GetPointCount(); ++i) {
                last = PixelOf(child->GetPoint(uint32_t(i)));
                path.AddLineTo(last);
            }
        } else if (child->GetKind() == GAGAsBezier::kKind) {
            const GGeoPoint<float> b1 = PixelOf(child->GetPoint(1)), b2 = PixelOf(child->GetPoint(2));
            const GGeoPoint<float> c1 = PixelOf(child->GetPoint(3)), c2 = PixelOf(child->GetPoint(4));
            if (handlesShown_ && RadiusOf(child->GetPoint(3)) > 0 && RadiusOf(child->GetPoint(4)) > 0 && width > 0 &&
                handle.a != 0) {
                GPortSaver saver(&port);
                port.GILine::SetColor(handle);
                port.GILine::SetWidth(width);
                port.DrawLine(b1, c1, false);
                port.DrawLine(b2, c2, false);
            }
            path.AddCurveTo(c1, c2, b2);
            last = b2;
        }
    }
    GAGAsFillable::CloseArea(path, GetLayer(), fillMode_, start, last);
    DrawPath(port, path);
}
