#pragma once
// The base of every straight-track slider. Each value id may have a track
// from the point of its minimum to the point of its maximum; the slider
// keeps where the current value sits on it, turns the tracked mouse point
// back into a value, slows the mouse down on tracks with more steps than
// pixels, and scales its tracks with the view. It draws nothing itself:
// concrete sliders draw their track, bar and thumb from these positions.
//
// Modifiers during a drag: shift moves one step per three pixels on a
// track with more steps than pixels; command makes the value jump to the
// pointer and drops the grab offset for the rest of the drag.

#include <map>
#include <memory>

#include "toolkit/views/controls/control.h"

class GSliderLinear : public GControl {
public:
    // One track, in the slider's local coordinates (pixels). Vertical
    // tracks run from the bottom (minimum) to the top.
    struct GGeometrie {
        GGeoPoint<float> start;
        GGeoPoint<float> end;
        // Where concrete sliders start their value bar; the start unless moved.
        GGeoPoint<float> origin;
        // Where the current value sits on the track.
        GGeoPoint<float> valuePos;
        // Where the thumb image sits relative to the value position.
        GGeoPoint<float> thumbOffset;
        // start.y == end.y: the mouse's x is tracked, else its y.
        bool horizontal = false;
    };
    using GGeometrieTable = std::map<long, GGeometrie>;

    // valueCount values over 0..0 at 0; the concrete slider sets the ranges.
    GSliderLinear(GView* parent, const TInfo& info, long senderId, long valueCount);
    GSliderLinear(GView* parent, long id, const Rect& frame, long senderId, long valueCount);
    ~GSliderLinear() override;

    // ---- Tracks by value id; ids without one are ignored or answer zero ----
    // Replaces any earlier track of the id; origin and value position start
    // at the start. After the slider was scaled the points are taken in the
    // scaled coordinates, like those of the setters below.
    void AddGeometrie(const GGeoPoint<float>& start, const GGeoPoint<float>& end,
                      const GGeoPoint<float>& thumbOffset, long id);
    void SetOriginPos(const GGeoPoint<float>& p, long id);
    GGeoPoint<float> GetOriginPos(long id) const;
    void SetThumbOffset(const GGeoPoint<float>& p, long id);
    GGeoPoint<float> GetThumbOffset(long id) const;
    GGeoPoint<float> GetValuePos(long id) const;
    GGeoPoint<float> GetTrackStart(long id) const;
    GGeoPoint<float> GetTrackEnd(long id) const;
    bool IsHorizontalAt(long id) const;
    // Every track horizontal (also true without tracks).
    bool IsHorizontal() const;
    long GetGeometrieCount() const { return static_cast<long>(geometries_.size()); }

    // Mode -1: the base scale. Fine (2) and coarse (1) drags: 1 while the
    // track has a pixel per step, else a step per three pixels (fine) or
    // five steps per pixel (coarse).
    float GetMouseScale(long id, long mode) override;

    void Draw(GPort* port) override = 0;

protected:
    void ApplyScale(float factor) override;
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

private:
    GGeometrie* Find(long id);
    const GGeometrie* Find(long id) const;
    // The unscaled twin of a track that was set in scaled coordinates.
    void RememberUnscaled(long id);
    // The value under a point of the track, not clamped.
    long ValueAt(const GGeometrie& geometrie, const GGeoPoint<float>& point, long id) const;

    GGeometrieTable geometries_;
    // The tracks as they stood before the first scaling: every scaling
    // starts from them, so that factors never accumulate.
    std::unique_ptr<GGeometrieTable> unscaled_;
    float scale_ = 1.0f;
};
