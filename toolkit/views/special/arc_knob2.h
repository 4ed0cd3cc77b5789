#pragma once
// The knob of the vocoder-family editors. Value 0 is dragged vertically
// (the whole range takes 192 pixels, split at the press position), or set
// by a click zone to the zone's id; value 1 is a second setting shown as
// text below the knob and dragged there while value 0 is 0. An aux point
// puts one value at a chosen angle. While the knob is disabled a two-panel
// cover lies over it; it slides away in 1500 ms when the knob is enabled
// and back when it is disabled. Images of its table:
//
//   0 the body, a tiled image: the column is value 0 up to the aux value,
//     the last column above it
//   1 the value arc, cut out of a ring image
//   2, 3 the two panels of the cover; 4 the cover's mask

#include <string>

#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/image_array_mixin.h"
#include "toolkit/views/controls/slider_radial.h"
#include "toolkit/views/core/click_zone_mixin.h"
#include "toolkit/views/core/idler_helper.h"

// Of a text of two parts joined by "-", the first part or the second; a
// text without "-" whole.
std::string GPartOfJoinedText(const std::string& text, bool first);

class GArcKnob2 : public GSliderRadial, public GImageArrayMixin {
public:
    static constexpr long kCoverMs = 1500;
    static constexpr float kDragPixels = 192.0f;
    // Value 1's text field below the knob, and its centre, from which
    // value 1 and the lower zone are dragged.
    static constexpr float kFieldLeft = 22, kFieldTop = 62, kFieldRight = 53, kFieldBottom = 73;
    static constexpr float kFieldCentreX = 37.5f, kFieldCentreY = 67.5f;

    GArcKnob2(GView* parent, const TInfo& info, long senderId, const GGeoPoint<float>& centre, float radius,
              float startAngle, float endAngle, long direction);
    ~GArcKnob2() override;
    // With one reference added for the caller.
    static GRP<GArcKnob2> Create(GView* parent, const TInfo& info, long senderId, const GGeoPoint<float>& centre,
                                 float radius, float startAngle, float endAngle, long direction);

    // value sits at angle; 0 removes the aux point.
    void SetAuxPoint(float angle, long value);
    float GetKnobAuxAngle() const { return auxAngle_; }
    long GetKnobAuxValue() const { return auxValue_; }
    float GetKnobAuxDistance() const { return auxDistance_; }
    GClickZoneMixin& Zones() { return zones_; }
    const GGeoPoint<float>& GetCoverA() const { return coverA_; }
    const GGeoPoint<float>& GetCoverB() const { return coverB_; }
    bool IsCoverSliding() const { return animator_.IsRunning(); }

    GHotSpot HitTestHotSpot(const Point& point) override;
    float GetMouseScale(long id, long mode) override;
    float ValueToAngle(float value, float min, float max, long index) override;
    long AngleToValue(float angle, float min, float max, long index) override;
    void Draw(GPort* port) override;

    // Each step of the cover's slide.
    void OnCoverStep();

protected:
    void HandleEnableChanged(bool enabled) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void ResetHotSpotIfMouseOutside(const GHotSpot& hotSpot, bool inside) override;

private:
    class CoverAnimator : public GIdlerHelper {
    public:
        explicit CoverAnimator(GArcKnob2& owner) : owner_(owner) {}

    protected:
        void OnStep() override { owner_.OnCoverStep(); }

    private:
        GArcKnob2& owner_;
    };

    // ---- Drawing ----
    void DrawBody(const GRP<GImage>& canvas);
    void DrawArc(const GRP<GImage>& canvas);
    void DrawPointer(GPort& port);
    void DrawSecondValueText(GPort& port);
    void DrawCover(const GRP<GImage>& canvas);

    // ---- Tracking ----
    float FractionOfValue(long value) const;
    void TrackSecondValue(const GGeoPoint<float>& point);
    void TrackVerticalDrag(const GGeoPoint<float>& point);
    void SetTrackedValue(long value);
    float CoverWidth() const;

    GClickZoneMixin zones_;
    CoverAnimator animator_{*this};
    float auxAngle_ = 0;
    long auxValue_ = 0;
    float auxDistance_ = 0;
    GGeoPoint<float> coverA_;
    GGeoPoint<float> coverB_{38, 0};
};
