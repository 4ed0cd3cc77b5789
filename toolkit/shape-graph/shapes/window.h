#pragma once
// A framed window at one point of value space: a client area (the body), a
// frame around it, an optional title bar with a title and an optional size
// grip. Its rectangles are pixels relative to the pixel position of its
// value point, so it keeps its size while the graph scrolls or zooms.
// Dragging the title bar moves its x and y values, dragging the grip
// resizes it, and a press on the body starts the rubber band over its
// children. Images 0, 1 and 2, when set, replace the drawn frame, title bar
// and grip.

#include <string>

#include "toolkit/shape-graph/shapes/shape.h"
#include "toolkit/views/controls/image_array_mixin.h"

class ZUZShWindow_XY : public ZUZShape, public GImageArrayMixin {
public:
    static constexpr long kPartBody = 256;
    static constexpr long kPartFrame = 4096;
    static constexpr long kPartTitle = 65536;
    static constexpr long kPartTitleText = 131072;
    static constexpr long kPartGrip = 3145728;
    static constexpr long kPartGripFirst = 1048576;
    static constexpr long kPartGripSecond = 2097152;
    static constexpr long kImageFrame = 0, kImageTitle = 1, kImageGrip = 2;
    static constexpr float kMinimumSize = 50;

    struct TGeometry {
        GGeoRect<float> clientRect, outerRect, titleRect, gripRect, titleTextRect;
        std::string title;
        // The grip takes no part: it can be laid out anew without a change
        // being reported.
        bool operator==(const TGeometry& other) const;
    };

    ZUZShWindow_XY(const std::string& name, ZUZObject* parent, long group, long id, const GRP<ZUZValue>& x,
                   const GRP<ZUZValue>& y);
    static GRP<ZUZShWindow_XY> Create(const std::string& name, ZUZObject* parent, long group, long id,
                                      const GRP<ZUZValue>& x, const GRP<ZUZValue>& y);

    const TGeometry& GetGeometry() const { return geometry_; }
    bool SetTitle(const std::string& title);
    bool SetDragStartRect(const GGeoRect<float>& rect);
    // Outer sizes below 50 pixels are refused.
    bool SetWidth(const float& width);
    bool SetHeight(const float& height);

    bool IsClientShown() const { return (GetPartMask() & kPartBody) != 0; }
    bool IsTitleShown() const { return (GetPartMask() & kPartTitle) != 0; }
    bool IsGripShown() const { return (GetPartMask() & kPartGrip) == static_cast<uint32_t>(kPartGrip); }
    bool IsTitleTextShown() const { return (GetPartMask() & kPartTitleText) != 0; }
    bool IsBodyVisible() const { return IsTitleShown() || IsGripShown() || IsTitleTextShown(); }

    // The point (value space) in the outer rectangle.
    bool HitTest(const ZUZCoPointXY& point) const;
    bool IntersectsRect(const ZUZCoRectXY& rect) const { return GetCoRect().Intersects(rect); }
    ZUZCoPointXY GetCoPosition() const override;
    GGeoRect<float> SetCoPosition(const ZUZCoPointXY& position) override;
    GGeoRect<float> GetPxInvalidRect(const ZUZHotSpot&) override { return GetPxRect(); }
    GGeoRect<float> GetPxInvalidRect(long) override { return GetPxRect(); }
    bool UpdateGeometry() override;
    bool UpdateValueRect() override;
    bool RefreshGeometry() override { return UpdateGeometry(); }
    ZUZHotSpot OnZUZTestAction(const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZBeginAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point) override;
    GGeoRect<float> OnZUZAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside,
                                bool wasInside) override;
    GGeoRect<float> OnZUZEndAction(const ZUZHotSpot& hit, const ZUZCoPointXY& point, bool inside) override;
    bool DrawBack(GPort& port, const GGeoRect<float>& area) override;
    bool DrawFront(GPort& port, const GGeoRect<float>& area) override;
    bool IsChildSelectionPart(long part) const override { return part == kPartBody; }

private:
    // The point relative to the window, in pixels; false without a parent
    // coordinate system.
    bool RelativePx(const ZUZCoPointXY& point, ZUZPxPoint& px) const;
    // A part drawn as one rectangle with its styles, or the image in its
    // place; true when a path was drawn.
    bool DrawPart(GPort& port, long part, long image, const GGeoRect<float>& rect, const GGeoRect<float>& area,
                  bool lineToo);

    TGeometry geometry_;
    GGeoRect<float> dragStartRect_;
};
