#pragma once
// A two-value pad whose point moves inside a triangle: value 0 follows the
// point's x and value 1 its y over the triangle's bounding box (left edge
// and bottom edge at the minimums). A drag cannot leave the triangle: on its
// way out from the box's centre the point stops on the first edge it
// crosses, and it snaps onto a corner it comes within 4 pixels of. While a
// press runs, the pad shows each corner's share of the point as a
// percentage. Built with a box instead of a triangle it is a plain x/y pad
// that shows the two value texts and does not hold the point in.
//
// Image 0 is the pad: drawn at the top-left, and only its opaque pixels
// answer presses.

#include <array>
#include <string>

#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GTrianglePad : public GControl, public GImageArrayMixin {
public:
    // A point within this distance of a corner is put on it.
    static constexpr float kSnapDistance = 4;
    static constexpr GRGB kTextColour{255, 192, 209, 235};
    static constexpr GRGB kTextBoxColour{25, 255, 255, 255};
    static constexpr GRGB kMarkerColour{255, 0, 255, 0};
    static constexpr GRGB kMarkerOnCornerColour{255, 255, 255, 255};
    static constexpr GRGB kBracketColour{255, 15, 110, 138};

    GTrianglePad(GView* parent, const TInfo& info, long senderId, const Point& corner1, const Point& corner2,
                 const Point& corner3);
    // The x/y pad over the box, its coordinates truncated to whole pixels.
    GTrianglePad(GView* parent, const TInfo& info, long senderId, const Rect& box);
    ~GTrianglePad() override = default;

    bool HasTriangle() const { return !(corners_[2] == Point(0, 0)); }
    const Rect& GetBoundingBox() const { return box_; }
    // The point of the current values.
    Point GetValuePoint() const;
    // Corner k's share (k = 0..2) as text, or the value texts of a plain
    // pad; empty while no press runs.
    const std::string& GetShareText(long k) const { return shares_[static_cast<size_t>(k)]; }

    void Draw(GPort* port) override;
    GHotSpot HitTestHotSpot(const Point& point) override;
    bool HandleOptionClickReset(const GHotSpot& hotSpot) override;
    // Shift drags move the point at a quarter of the pointer's speed.
    float GetMouseScale(long id, long mode) override;

protected:
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;

private:
    // Q held inside the triangle and snapped to a corner near it.
    Point KeepInTriangle(Point q) const;
    void ComputeShares();
    std::string CornerShare(long k, const Point& p) const;
    void DrawTexts(GPort& port) const;
    void DrawMarker(GPort& port) const;
    bool IsOnCorner(const Point& p) const;

    std::array<Point, 3> corners_;
    Rect box_{1e9f, 1e9f, -1e9f, -1e9f};
    std::array<std::string, 3> shares_;
};
