#pragma once
// A draggable point whose position is the pair of an x and a y value: a
// drag moves both values, a change of the values moves the point. It is
// drawn as a circle of its radius and, while the pointer is over it with
// the arrow part switched on, with arrows towards the directions in which
// its values can still move. It is hit inside a box of its radius and
// catch tolerance; the arrows are not part of the hit area.
//
// With image 0 the point is drawn from that image instead, the image's
// offset pixel on the point's position, and hit on the image's opaque
// pixels. A multi-image shows the tile of the point's state: columns for
// plain, touched and clicked, rows for unselected and selected.

#include <optional>
#include <string>

#include "toolkit/shape-graph/shapes/shape.h"
#include "toolkit/views/controls/image_array_mixin.h"

class ZUZShPoint_XY : public ZUZShape, public GImageArrayMixin {
public:
    static constexpr long kImagePoint = 0;
    static constexpr long kPartPoint = 256;
    static constexpr long kPartArrows = 4096;
    // The handle's look: a shelf shows a plain circle, a bell a circle
    // crossed by a bar, the mark of a handle whose drag also sets a width.
    static constexpr long kStyleShelf = 0;
    static constexpr long kStyleBell = 3;

    // Arrow rectangles in pixels relative to the point's pixel position,
    // y growing downwards.
    struct TGeometry {
        float radius = 0;
        GGeoRect<float> left, top, right, bottom;
    };

    ZUZShPoint_XY(const std::string& name, ZUZObject* parent, long group, long id, const GRP<ZUZValue>& x,
                  const GRP<ZUZValue>& y);
    static GRP<ZUZShPoint_XY> Create(const std::string& name, ZUZObject* parent, long group, long id,
                                     const GRP<ZUZValue>& x, const GRP<ZUZValue>& y);

    struct TFrame {
        long column = 0;
        long row = 0;
        bool operator==(const TFrame&) const = default;
    };
    // The image tile that shows a state word; none for a state without any
    // of the visible, touched or clicked bits, and then the image neither
    // draws nor hits.
    static std::optional<TFrame> GetStateFrame(uint32_t state);

    // Every change of the image moves what is drawn, so the geometry and
    // the value rectangle follow it.
    void SetImage(long id, const GRP<GImage>& image, long frame) override;
    void SetImageFromResource(long id, const GResFormatImagePNG* record, long frame, bool flag) override;
    void SetImageByName(long id, const char* name, long frame, bool flag) override;
    void RemoveImage(long id) override;
    void SetImageOffset(long id, const GGeoPoint<float>& offset) override;

    const TGeometry& GetGeometry() const { return geometry_; }
    float GetRadius() const { return geometry_.radius; }
    // The value rectangle follows at once, the arrows at the next geometry
    // rebuild.
    bool SetRadius(float radius);
    long GetStyle() const { return style_; }
    // Styles other than the shelf and the bell are refused.
    bool SetStyle(long style);

    bool IsBodyPartActive() const { return (GetPartMask() & kPartPoint) != 0; }
    bool AreHandlesActive() const { return (GetPartMask() & kPartArrows) != 0; }
    bool IsLeftArrowShown() const;
    bool IsTopArrowShown() const;
    bool IsRightArrowShown() const;
    bool IsBottomArrowShown() const;

    bool HitTest(const ZUZCoPointXY& point) const;
    bool IntersectsRect(const ZUZCoRectXY& band, bool insideIsZero) const;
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
    GGeoRect<float> OnZUZModifierClick(const ZUZHotSpot& hit, const ZUZCoPointXY& point,
                                       const GModifier& modifiers) override;
    bool DrawBack(GPort& port, const GGeoRect<float>& rect) override;

private:
    enum class ImageUse { kNoImage, kHidden, kShown };
    // Whether the point shows image 0 and in which tile; an image whose
    // state shows no tile hides the point.
    ImageUse GetImageUse(TFrame& frame) const;
    // The drawn image's pixel extent around the point's position.
    bool ImageExtent(GGeoRect<float>& extent) const;
    void ImageChanged();
    // The tip tools that name the x and y values move beside the point.
    void PlaceValueTips();
    bool DrawImage(GPort& port, const ZUZPxPoint& p, const TFrame& frame);
    GRP<ZUZValue> HandledValue(long index) const;
    // Within radius plus tolerance on both axes, strictly; d in value units.
    bool InsideHitBox(const ZUZCoPointXY& d) const;
    bool DrawArrows(GPort& port, const ZUZPxPoint& p);
    bool DrawCircle(GPort& port, const ZUZPxPoint& p);

    TGeometry geometry_;
    long style_ = kStyleShelf;
};
