#pragma once
// The graph control of the panners: a circular field seen from above in
// which a centre thumb places a source by direction and distance, two
// spread thumbs show how wide it is spread, and a separation shape sets
// separation widths. Value space is Cartesian around the centre, one unit
// per pixel; angles are degrees counter-clockwise from the right (90 is
// the front).
//
// Modifier keys pick how a thumb drag moves: free, on its circle (command)
// or on its line through the centre (command and option). The values a
// mode keeps fixed are locked (flags 0) while a button is down.

#include <cstdint>
#include <string>

#include "toolkit/shape-graph/controls/graph_control.h"

class ZUZShSrndPanPointB;

namespace ZUZ {
// Into the range between the bounds (either order) through [0, 360): with
// (270, -90) an angle above 270 becomes negative.
double WrapAngleToRange(double degrees, double bound1, double bound2);
// The value point at a distance and a direction in degrees.
ZUZCoPointXY PolarPoint(double radius, double degrees);
}  // namespace ZUZ

class ZUZCtSurroundPan : public ZUZControl {
public:
    // Children by key.
    static constexpr long kCentreThumb = 0;
    static constexpr long kLeftSpreadThumb = 1;
    static constexpr long kRightSpreadThumb = 2;
    static constexpr long kSeparation = 3;
    // Control values by id.
    static constexpr long kValueAngle = 1;
    static constexpr long kValueRadius = 2;
    static constexpr long kValueSpread = 3;
    static constexpr long kValueDiversity = 4;
    static constexpr long kValueSeparationTopX = 5;
    static constexpr long kValueSeparationBottomX = 6;
    static constexpr long kValueSeparationY = 7;
    static constexpr long kValueSeparationOn = 9;
    // The background inside the panning circle.
    static constexpr long kPartField = 257;
    static constexpr long kPartThumb = 256;
    // Action modes.
    static constexpr long kModeFree = 0;
    static constexpr long kModeRadiusFixed = 1;
    static constexpr long kModeAngleFixed = 2;
    // Background shapes: the spread sector, the circle of the thumb's
    // radius, the line through the centre in the thumb's direction.
    static constexpr long kBackSector = 1;
    static constexpr long kBackCircle = 2;
    static constexpr long kBackLine = 3;

    ZUZCtSurroundPan(GView* parent, long id, const Rect& frame, const std::string& name);
    ~ZUZCtSurroundPan() override;

    // Into [0, 360) by whole turns.
    static double GetCoAngle360(double degrees);
    // The source angle, the spread and the diversity in degrees from the
    // control values' positions.
    bool GetDiversityAngles(double& angle, double& spread, double& diversity) const;
    float GetInvertedDiversity() const;
    bool HasSpreadPoints() const;

    // Stores the mode and shows its background shape for the touched
    // thumb; false without a centre thumb or a touched object.
    bool SetActionMode(long mode);
    bool UpdateActionMode(const GModifier& modifiers);
    // Locks the values the mode keeps fixed while dragging; opens them all
    // otherwise. True when any flags changed.
    bool LockThumbValues(bool dragging);
    // Turns the source half the angle's range; true when the control
    // value changed.
    bool FlipAngle();
    // Mirrors the spread about the middle of its range.
    bool MirrorSpread();
    // The tool tip for the object under the mouse.
    std::string GetTipText() const;

    // The guide behind the thumbs and the diversity arcs.
    struct TBackShapeInfo {
        // 1 the spread sector, 2 the radius circle, 3 the angle line; 0 is
        // only a request to the setters to return to the sector.
        long kind = kBackSector;
        // The sector: the end at angle + spread, the point at the angle and
        // the end at angle - spread, in the control's own value frame.
        ZUZCoPointXY sectorPoints[3];
        double circleRadius = 0;
        double lineAngle = 0;
        // Pixel radii of the arcs around angle - spread, around the angle
        // (no spread thumbs) and around angle + spread.
        double arcRadiusR = 0;
        double arcRadiusC = 0;
        double arcRadiusL = 0;
        // Covers the arcs, kept so that old arcs are redrawn.
        GGeoRect<float> diversityRect;
    };

    const TBackShapeInfo& GetBackShape() const { return backShape_; }
    long GetBackShapeKind() const { return backShape_.kind; }
    bool SetArcRadii(double right, double left);
    // Kind 2 takes the value as the circle's radius, kind 3 as the line's
    // direction; kind 0 returns to the sector.
    bool SetBackShape(long kind, double value);
    bool SetBackShapePoints(long kind, const ZUZCoPointXY& start, const ZUZCoPointXY& middle,
                            const ZUZCoPointXY& end);
    // The sector again, following the left spread thumb.
    bool ResetBackShape();
    bool UpdateDiversityRect();
    // The blend of a pair of line styles by the source distance: 55 at the
    // centre, 255 at the largest radius.
    long GetDiversityBlend() const;
    GILine GetBlendedArcLine(long firstPart, long secondPart) const;
    bool DrawBack(GPort& port, const GGeoRect<float>& area) override;
    // Points on the sector's arc: 10, or one every 10 pixels of a
    // circumference of 100 or more.
    static int32_t GetSectorArcPoints(float radius);
    // Points on a diversity arc of the length: 10, or one every 5 pixels
    // from 50 on.
    static int32_t GetDiversityArcPoints(double length);

    // Toolkit and graph hooks.
    // Once the panner is set up in its view, the sector follows the thumbs
    // the builder made and the arcs' area is measured in the final frame.
    void HandleOpened() override;
    GHotSpot HitTestHotSpot(const Point& local) override;
    bool HandleMouseMoved(const Point& point, long kind) override;
    bool HandleModifiers(const GModifier& modifiers) override;
    bool HandleOptionClickReset(const GHotSpot& hotSpot) override;
    std::string GetToolTipText(long id) const override;

protected:
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void EndAction(const GHotSpot& hotSpot, bool inside) override;
    void ValueChanged(bool invalidate, bool notify, bool force, long id) override;

private:
    GRP<ZUZObject> Child(long key) const { return FindChildById(key); }
    ZUZShSrndPanPointB* LeftSpreadThumb() const;
    // Value index of the child's handler 0; null when either is missing.
    GRP<ZUZValue> ThumbValue(long key, long index) const;
    bool IsChild(const GRP<ZUZObject>& object, long key) const;
    // The mouse less the grab offset, in the field's value space.
    bool FieldPoint(ZUZCoPointXY& point) const;
    // Writes a control value with the given values opened for the write,
    // so that the change reaches the shapes while a drag locks them.
    bool SetOpened(long id, long value, std::initializer_list<GRP<ZUZValue>> opened);
    std::string ValueTextWithUnit(long id) const;

    bool DrawGuide(GPort& port, const ZUZPxPoint& centre) const;
    bool DrawSector(GPort& port, const ZUZPxPoint& centre) const;
    bool DrawDiversityArcs(GPort& port, const ZUZPxPoint& centre) const;

    TBackShapeInfo backShape_;
};
