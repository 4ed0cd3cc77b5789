#pragma once
// What the graph-layer tests share: a layered view of 200 x 100 at (20, 10)
// of a root on a recording host, over a flat face, with presses, drags,
// releases and hovers given in the view's own coordinates, and a small
// shape that answers as a round spot.

#include <cmath>

#include <vector>

#include "tests/toolkit/views/controls/slider_fixture.h"
#include "tests/toolkit/views/drawing/path_elements.h"
#include "toolkit/graph-layer/core/layer_view.h"

namespace graphtest {

using Point = GGeoPoint<float>;
using NmPoint = GGeoPoint<double>;

constexpr float kLeft = 20, kTop = 10;

// One path as a shape handed it to the view: its elements and its style.
struct DrawnPath {
    std::vector<paths_test::Element> elements;
    GRGB line, fill;
    float width;
};

// A view that keeps every path its shapes draw, then draws it.
template <typename View>
class CPathRecorder : public View {
public:
    using View::View;
    void DrawPath(GPort& port, GPath& path) override {
        paths.push_back({paths_test::ElementsOf(path), path.GetLineColor(), path.GetFillColor(), path.GetLineWidth()});
        View::DrawPath(port, path);
    }
    std::vector<DrawnPath> paths;
};

// A view whose editor builds nothing: the tests add layers themselves.
class CTestView : public GAGLayerView {
public:
    CTestView(GView* parent, long values) : GAGLayerView(parent, Info(), values) {}
    static TInfo Info() {
        TInfo info;
        info.Set(7, long(kLeft), long(kTop), 200, 100, true, true, false, false, false, false);
        return info;
    }
};

// A spot of a given normalised radius: its area inside, its rim within the
// tolerance outside; it takes the mouse on either.
class CSpot : public GAGShape {
public:
    CSpot(GAGLayer* layer, long id, NmPoint centre, double radius)
        : GAGShape(layer, id, 0x01000000), centre_(centre), radius_(radius) {}
    double GetDistance(NmPoint p) override { return std::hypot(p.x - centre_.x, p.y - centre_.y); }
    long HitTest(NmPoint p, float tolerance, bool) override {
        const double d = GetDistance(p);
        if (d <= radius_) return kHitArea;
        return d - radius_ <= GetLayer()->DXYPxToNm(tolerance) ? kHitOutline : kMiss;
    }
    HotSpot TakeMouse(NmPoint p) override { return HitTest(p, 0, false) > 2 ? HotSpot{1, GetId()} : HotSpot{0, 0}; }
    bool MouseDrag(const HotSpot&, NmPoint p) override {
        centre_ = p;
        ++drags;
        return true;
    }
    void Draw(GPort&) override { ++draws; }
    int drags = 0;
    int draws = 0;

private:
    NmPoint centre_;
    double radius_;
};

struct ViewFixture : striptest::RootFixture {
    CPathRecorder<CTestView>* view;
    explicit ViewFixture(long values = 2) {
        new striptest::CFace(&root, 9, GGeoRect<float>(0, 0, 300, 200));
        view = new CPathRecorder<CTestView>(&root, values);
    }
    void OpenView() { Open(view); }
    void PressAt(float x, float y, platform::appkit::Modifiers keys = {}) { Press(x + kLeft, y + kTop, keys); }
    void DragTo(float x, float y) { Drag(x + kLeft, y + kTop); }
    void ReleaseAt(float x, float y) { Release(x + kLeft, y + kTop); }
    void HoverAt(float x, float y) { root.OnHostMouseMoved(GMouseEvent({kLeft + x, kTop + y}, {})); }
    // A layer over the whole view, plane (0, 0)-(1, 1).
    GAGLayer* WholeLayer(long id) { return view->NewLayer(id, {0, 0, 200, 100}, {0, 0, 200, 100}, {0, 0}); }
};

}  // namespace graphtest
