#pragma once
// The base of every knob. Each value id has a record at the same index:
// the centre, the radii, the angles of the minimum and the maximum and the
// direction in which the knob turns between them. The knob keeps the angle
// and the thumb position of the current value and turns drags into values
// in three ways, chosen by the part the press hit (concrete knobs answer
// it in their hit test):
//
//   part 1   thumb drag: the value under the pointer's angle; option snaps
//            to 15 degrees; a drag that began at one end does not jump
//            across the dead zone to the other end
//   part 13  ring drag: the knob turns by the angle the pointer travels
//            round the centre, without a jump at the press; command takes
//            the pointer's angle itself
//   others   vertical drag: 150 pixels up or down sweep the whole range
//            from the value at the press
//
// Shift halves the mouse motion. Angles are in degrees, 0 pointing right
// and 90 up on the screen; the knob draws nothing itself.

#include <vector>

#include "toolkit/views/controls/control.h"

class GSliderRadial : public GControl {
public:
    enum GKnobPart : long { kThumbPart = 1, kVerticalPart = 12, kRingPart = 13 };
    enum GDirection : long { kClockwise = 0, kCounterClockwise = 1 };

    struct GGeometrie {
        GGeoPoint<float> thumbPos;  // centre + radius at the value angle
        GGeoPoint<float> centre;
        float radius = 0;
        float radius2 = 0;      // kept for concrete knobs
        float innerRadius = 0;  // hit radii of concrete knobs
        float outerRadius = 0;
        GGeoPoint<float> thumbOffset;  // the thumb image's place from the thumb position
        long direction = 0;            // 1 counter-clockwise (angles growing), else clockwise
        long dragDirection = 0;        // 0: moving the mouse up raises the value
        float startAngle = 0;          // the minimum's angle
        float restAngle = 0;           // kept for concrete knobs
        float endAngle = 0;            // the maximum's angle
        float valueFraction = 0;
        float valueAngle = 0;
        float angleOffset = 0;
        float originAngle = 0;  // where concrete knobs start their value arc
        float span = 0;         // turning distance from the start to the end
        bool fullCircle = false;
        float auxAngle = 0;  // the angle at which the aux value sits
        long auxValue = 0;   // 0: no aux point
        float auxDistance = 0;
        GGeoPoint<float> imageOffset;
        GGeoPoint<float> imageOffset2;
    };

    GSliderRadial(GView* parent, const TInfo& info, long senderId, long valueCount);
    GSliderRadial(GView* parent, long id, const Rect& frame, long senderId, long valueCount);
    ~GSliderRadial() override;

    // Inserts the record before index, or appends it at index == count;
    // false for an index beyond the end or below 0.
    bool AddGeometrie(const GGeoPoint<float>& centre, float radius, float startAngle, float restAngle,
                      float endAngle, long direction, long index);
    // Puts value at angle: each side of it spreads evenly over its arc.
    void SetAuxAngle(float angle, long value, long index);
    long GetGeometrieCount() const { return static_cast<long>(geometries_.size()); }

    // ---- Accessors: an index without a record is ignored or answers zero ----
    void SetThumbPos(const GGeoPoint<float>& p, long index);
    GGeoPoint<float> GetThumbPos(long index) const;
    void SetCenter(const GGeoPoint<float>& p, long index);
    GGeoPoint<float> GetCenter(long index) const;
    void SetRadius(float radius, long index);
    float GetRadius(long index) const;
    void SetRadius2(float radius, long index);
    float GetRadius2(long index) const;
    void SetInnerRadius(float radius, long index);
    float GetInnerRadius(long index) const;
    void SetOuterRadius(float radius, long index);
    float GetOuterRadius(long index) const;
    void SetThumbOffset(const GGeoPoint<float>& p, long index);
    GGeoPoint<float> GetThumbOffset(long index) const;
    long GetDirection(long index) const;
    void SetDragDirection(long direction, long index);
    long GetDragDirection(long index) const;
    float GetStartAngle(long index) const;
    float GetEndAngle(long index) const;
    void SetValueFraction(float fraction, long index);
    float GetValueFraction(long index) const;
    float GetValueAngle(long index) const;
    float GetValueAngleWithOffset(long index) const;
    void SetAngleOffset(float offset, long index);
    void SetOriginAngle(float angle, long index);
    float GetOriginAngle(long index) const;
    float GetSpan(long index) const;
    bool IsFullCircle(long index) const;
    float GetAuxAngle(long index) const;
    long GetAuxValue(long index) const;
    void SetImageOffset(const GGeoPoint<float>& p, long index);
    GGeoPoint<float> GetImageOffset(long index) const;
    void SetImageOffset2(const GGeoPoint<float>& p, long index);
    GGeoPoint<float> GetImageOffset2(long index) const;

    // ---- The drag under way ----
    long GetDragStartValue() const { return dragStartValue_; }
    float GetPressFraction() const { return pressFraction_; }
    float GetPressAngle() const { return pressAngle_; }

    // Mode -1: the base scale; fine and coarse drags: half the motion.
    float GetMouseScale(long id, long mode) override;
    // The angle of a value (wrapped into 0..360); moves the thumb position
    // there. 0 for an index without a record.
    virtual float ValueToAngle(float value, float min, float max, long index);
    // The value at an angle; angles in the dead zone beyond the end give
    // the maximum for a quarter turn, the minimum beyond. 0 without a record.
    virtual long AngleToValue(float angle, float min, float max, long index);

    void Draw(GPort* port) override = 0;

protected:
    // A press off the thumb of geometry 0: within the inner radius a
    // vertical drag, keeping the press's offset from the centre; within the
    // outer radius the ring; beyond it nothing.
    GHotSpot HitTestAroundCentre(const GGeoPoint<float>& point);
    void BeginAction(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

private:
    GGeometrie* Find(long index);
    const GGeometrie* Find(long index) const;
    void MoveThumb(GGeometrie& geometrie, float angle);
    void TrackThumb(GGeometrie& geometrie, const GGeoPoint<float>& point, long index);
    void TrackRing(GGeometrie& geometrie, const GGeoPoint<float>& point, long index);
    void TrackVertical(const GGeometrie& geometrie, const GGeoPoint<float>& point, long index);
    // Sets the value as a mouse edit and shows it at once when it changed.
    void SetTrackedValue(long value, long index);

    std::vector<GGeometrie> geometries_;
    long dragStartValue_ = 0;
    float grabOffset_ = 0;
    float pressFraction_ = 0;
    float pressAngle_ = 0;
    bool firstMove_ = false;
};
