#pragma once
// The panner's picture: a thumb on a round background, placed from two
// angles (value 0 the azimuth, value 1 the elevation, in degrees) on the
// unit sphere seen from the front. A source in front of the listener's
// head (depth y >= 0) lies behind the background image; one behind the
// head is drawn over it. The depth also picks the thumb's tile column.
// Display only: the values come from the parameters the editor binds.
//
// Images: 0 the background, drawn on the centre; 1 the thumb, drawn on the
// source's position; each with its image offset on that point.

#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_array_mixin.h"

class GFXGraphPanner : public GControl, public GImageArrayMixin {
public:
    struct TPointXYZ {
        float x = 0, y = 0, z = 0;
        virtual ~TPointXYZ() = default;
        TPointXYZ() = default;
        TPointXYZ(float px, float py, float pz) : x(px), y(py), z(pz) {}
        TPointXYZ(const TPointXYZ&) = default;
        TPointXYZ& operator=(const TPointXYZ&) = default;
    };

    // One value over [0, 0]; the point at the origin.
    GFXGraphPanner(GView* parent, const TInfo& info, long senderId);
    ~GFXGraphPanner() override = default;

    // The bound parameter's value in its own units; 0 for a value that is
    // not bound to a parameter.
    float Value(long id) const;

    void SetCentre(float x, float y) { centre_ = {x, y}; }
    const Point& GetCentre() const { return centre_; }
    void SetRadius(float radius) { radius_ = radius; }
    // Pixels from the centre to a point on the unit sphere.
    virtual float GetRadius() const { return radius_; }
    const TPointXYZ& GetPoint() const { return point_; }

    void Draw(GPort* port) override;

protected:
    void UpdateValuePos(bool redraw, bool notify, bool force, long id) override;
    void SetPoint(const TPointXYZ& point) { point_ = point; }
    // The image's tile column for a position u in 0..1, kept inside the
    // image's columns.
    long TileColumn(long id, float u) const;
    void DrawAnchoredInPort(GPort* port, const Point& at, long id, long column);

private:
    TPointXYZ point_;
    Point centre_;
    float radius_ = 0;
};
