#pragma once
// The base of the synthesizer editor's graphs whose x axis is time. Value 0
// is the zoom mode (0 the user's zoom, 1 fit the content); dragging on
// empty graph area zooms the time axis from the zoom the drag began with,
// and a switch of the time unit re-fits so that the visible share of the
// envelope stays the same. The unit-changed flag belongs to each view: one
// editor's switch never re-fits another's graph.

#include "toolkit/graph-layer/core/layer_view.h"

class GKessaTimeView : public GAGLayerView {
public:
    GKessaTimeView(GView* parent, const TInfo& info, long valueCount) : GAGLayerView(parent, info, valueCount) {}

    // 1 for the user's zoom, 2 for fit, 0 for neither.
    long GetZoomMode() const;
    // 1 switches fit off, 2 on; any other mode is refused.
    bool SetZoomMode(uint8_t mode);
    GGeoPoint<double> GetDragStartZoom() const { return dragStartZoom_; }
    bool SetDragStartZoom(double x, double y);
    double GetEndRatio() const { return endRatio_; }
    bool SetEndRatio(double ratio);
    bool IsRefitPending() const { return refitPending_; }
    bool SetRefitPending(bool on);
    bool IsUnitChanged() const { return unitChanged_; }
    void SetUnitChanged(bool on) { unitChanged_ = on; }

    // Fits the zoom in fit mode and sets the grid: true when anything changed.
    virtual bool UpdateZoomAndGrid() = 0;
    bool OnValueChanged(long id, bool renderCache) override;

protected:
    enum : long { kZoomDragPart = 200 };
    // What a press on graph area that no shape took does: nothing on a
    // layer that takes no input; option alone switches to fit (fitClick);
    // otherwise a zoom drag.
    GHotSpot EmptyAreaHotSpot(const GHotSpot& missed, bool& fitClick) const;
    // The press's own work for a view hot spot: fit on, or the drag's
    // start zoom kept. Answers the hot spot to track ((0, -1) for none).
    GHotSpot PressViewHotSpot(const GHotSpot& hotSpot, bool fitClick);
    // Every layer's horizontal zoom so that lastX meets the right edge of
    // layer; the layer's largest zoom when lastX is at the start.
    bool FitZoomTo(const GAGLayer& layer, double lastX);
    // One step of a zoom drag dx pixels from its press: 100 px doubles the
    // zoom the drag began with. True when the zoom changed.
    bool ZoomDragStep(float dx);
    // After a unit switch: the zoom that keeps the end's share of the range.
    bool RefitZoom(const GAGLayer& layer, double endX);
    // Writes the zoom mode as an edit of its own.
    void WriteZoomMode(long value, long editMode);
    // A zoom the layers can hold: non-finite values give the layer's largest.
    static double UsableZoom(double zoom, const GAGLayer& layer);

private:
    GGeoPoint<double> dragStartZoom_{1.0, 1.0};
    bool refitPending_ = false;
    double endRatio_ = 1.0;
    bool unitChanged_ = false;
};
