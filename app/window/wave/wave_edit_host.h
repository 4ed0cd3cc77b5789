#pragma once
// What the mouse edits of regions and markers need of the wave view around
// them: the wave handler's pixel arithmetic and layout, the redraws, the
// pointer stack and the drag tooltip. The view supplies the real one; the
// drag rules are plain objects over this interface, so tests drive them with
// a fake.

#include <cstdint>

#include "platform/appkit/geometry.h"

class SvRegion;
class SvRegionMarker;

class SvWaveEditHost {
public:
    virtual ~SvWaveEditHost() = default;

    // Pixel arithmetic. An absolute pixel is the view x plus offsetPixels().
    virtual double offsetPixels() const = 0;
    virtual int64_t absPixelsFromAudioFrames(int64_t frames) const = 0;
    virtual int64_t audioFramesFromAbsPixels(int64_t pixels) const = 0;
    virtual double locPixelsFromAudioFrames(int64_t discTime) const = 0;
    virtual int64_t audioFramesFromLocPixels(double x) const = 0;
    // Pixels of the whole project (its last absolute pixel is one less).
    virtual int64_t numberOfProjectAbsPixels() const = 0;

    // Layout: a lane of the region's line from one disc time to another; the
    // region's own span on its line; the bottom edge of a line's marker bar.
    virtual platform::appkit::Rect rectOnRgnAreaOfChannel(const SvRegion& region, int lane, int64_t from,
                                                          int64_t until) const = 0;
    virtual platform::appkit::Rect rectOnRgnArea(const SvRegion& region) const = 0;
    virtual double markerBarBottom(bool lowerLine) const = 0;
    virtual double graphLineWidth() const { return 1.0; }

    // Scrolls when x lies beyond the visible edge during a drag.
    virtual void dragAndScroll(double x) = 0;

    // Redraws.
    virtual void invalidateRegion(const SvRegion&) {}
    virtual void invalidateMarker(const SvRegionMarker&) {}
    virtual void invalidateMarkerBar(bool /*lowerLine*/) {}
    virtual void invalidateTimeBars() {}
    virtual bool timeBarUsesTrackTime() const { return false; }
    virtual void provChange_trackingMarker() {}
    virtual void markersWereMovedInWave() {}

    // Pointer: the cursor table entries by number, pushed and popped.
    virtual void pushCursor(int /*entry*/) {}
    virtual void popCursor() {}

    // Whether Command was down at the last modifier change a document
    // window saw.
    virtual bool commandKeyDown() const { return false; }

    // The drag tooltip at the pointer.
    virtual void tooltipGain(const SvRegion&, int /*kind*/) {}
    virtual void tooltipFadeLength(const SvRegion&, bool /*fadeIn*/) {}
    virtual void tooltipMarkerTime(const SvRegionMarker&) {}
    virtual void tooltipPauseLength(const SvRegionMarker&) {}
    virtual void tooltipHide() {}
};
