#pragma once
// The body equaliser's response graph. It shows the response as one filled
// curve that the editor feeds with samples, and it is edited by dragging
// anywhere in it rather than through shapes:
//
//   band mode    the view is three vertical bands; dragging a band up or
//                down changes its value (1, 2, 3), the middle band sideways
//                also changes value 4
//   single mode  the whole view is one handle: up and down change value 1,
//                sideways value 2
//
// Band mode holds while value 0 is unbound or at its minimum. 100 pixels of
// drag change a value by its whole range, counted from its value at the
// press. While the pointer moves over a band the band is lit; while a drag
// runs, two small boxes show the values it changes.

#include <span>

#include "toolkit/graph-layer/core/layer_view.h"

class GAGKessaBodyEQView : public GAGLayerView {
public:
    static constexpr long kLayerId = 0;
    static constexpr long kCurveId = 1;
    static constexpr long kModeValue = 0;
    static constexpr long kSideValue = 4;

    GAGKessaBodyEQView(GView* parent, const TInfo& info);

    bool IsBandMode() const;
    // Sample i lies at x = i / count; true (and a redraw) when the curve
    // changed. Nothing before the view has been opened or for no samples.
    bool SetCurve(std::span<const float> values);
    bool SetCurve(const float* values, unsigned long count);

    long GetFirstShownId() const { return firstShownId_; }
    long GetSecondShownId() const { return secondShownId_; }

    GHotSpot HitTestHotSpot(const Point& point) override;
    bool HandleOptionClickReset(const GHotSpot& hotSpot) override;
    // The view's hot spots name values, not shapes: the press's value starts
    // its edit at once.
    void BeginEdit(long editMode, long id) override { GControl::BeginEdit(editMode, id); }

protected:
    void BuildLayers() override;
    bool HandleMouseMoved(const Point& point, long kind) override;
    void BeginAction(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool moved) override;
    void EndAction(const GHotSpot& hotSpot, bool inside) override;
    void DrawUnderShapes(GPort& port) override;

private:
    // Band number 1 to 3 under x, or 0 beside the bands (or without width).
    long BandAt(float x) const;
    bool IsOwnHotSpot(const GHotSpot& hotSpot) const;
    void ApplyDrag(const GHotSpot& hotSpot);
    void DrawBandHighlight(GPort& port);
    void DrawValueBoxes(GPort& port);

    long firstShownId_ = -1;
    long secondShownId_ = -1;
    GRGB boxColour_{255, 100, 190, 202};
    long sideStart_ = 0;
    long upStart_ = 0;
};
