#pragma once
// A picture at a fixed place of the plane that works as a button bound to
// one value: pressed it sets the value to 1 and released back to 0, or, as
// a toggle, it flips the value. Its frames (tile columns of image 0) show
// the value and the mouse: 0 plain or part hovered, 1 pressed, 2 selected,
// 3 disabled, 4 hovered nearby.

#include "toolkit/graph-layer/values/graph_value.h"
#include "toolkit/graph-layer/values/value_shape.h"
#include "toolkit/graph-layer/values/vs_point.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GAGAsImage : public GAGValueShape, public GImageArrayMixin {
public:
    static constexpr unsigned long kKind = 0x10001000;
    static constexpr long kImage = 0;

    GAGAsImage(GAGLayer* layer, long id, long valueId, GAGValueMapper* mapper, double x, double y, bool toggle);
    // The anchor is (x, y) less the pixel offset.
    static GAGAsImage* Create(GAGLayer* layer, long id, long valueId, GAGValueMapper* mapper, double x, double y,
                              GGeoPoint<float> offset, bool toggle);

    // From a parameter the value is taken; else a bound value is written
    // to the view and comes back.
    bool SetValue(double v, bool fromParameter);
    double GetValue() const { return value_.GetValue(); }
    bool IsToggle() const { return toggle_; }
    bool SetToggle(bool toggle);
    NmPoint GetAnchor() const { return anchor_; }
    long GetFrameIndex() const;

    bool HasParameter(long id) const override { return id == value_.GetId(); }
    bool UpdateFromAllParameters() override { return false; }
    bool UpdateFromParameter(long id) override;
    long HitTest(NmPoint p, float tolerance, bool ignoreState) override;
    HotSpot TakeMouse(NmPoint p) override;
    bool MouseDown(const HotSpot& hotSpot, NmPoint p) override;
    bool MouseDrag(const HotSpot&, NmPoint) override { return false; }
    bool MouseUp(const HotSpot& hotSpot, bool inside) override;
    void Draw(GPort& port) override;

private:
    // The image's drawn top-left corner in pixels.
    GGeoPoint<float> OriginPx() const;

    GAGValue value_;
    bool toggle_ = true;
    NmPoint anchor_{0, 0};
};

// A value point whose handle and arrows are images: image 0 the handle
// (its frame a tile column), image 1 the arrows (columns the directions:
// smaller x, larger y, larger x, smaller y; rows the frames). Without
// images it draws as a plain point; its hit test needs image 0.
class GAGVsImagePoint : public GAGVsPoint, public GImageArrayMixin {
public:
    static constexpr long kHandleImage = 0;
    static constexpr long kArrowImage = 1;

    using GAGVsPoint::GAGVsPoint;
    static GAGVsImagePoint* Create(GAGLayer* layer, long id, const Binding& binding, float radius, double x,
                                   double y, uint8_t moveMask = 15, uint8_t guideMask = 0);

    GGeoPoint<float> GetHandleOffset() const { return offset_; }
    // Whole pixels; true when it changed.
    bool SetHandleOffset(GGeoPoint<float> offset);
    long GetFrameIndex() const;

    long HitTest(NmPoint p, float tolerance, bool ignoreState) override;

protected:
    void DrawHandle(GPort& port) override;
    void DrawArrows(GPort& port) override;

private:
    GGeoPoint<float> offset_{0, 0};
};
