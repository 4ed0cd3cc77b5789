#pragma once
// Track starts and index points in the marker bars: which flag lies under a
// point, and the two drags of one marker: along the time line, and of one
// end of a track start's pause. Like the graph drags, each drag is a state
// object fed the dragged events and the mouse-up, and does nothing until the
// pointer has moved 2 pixels.

#include <optional>
#include <vector>

#include "app/document/undo_records.h"
#include "app/window/wave/wave_edit_host.h"

class SvRegion;
class SvRegionMarker;
class SvDocData;

// What a click on a marker flag drags.
enum SvMarkerPart : int {
    kSvMarkerPart_none = 0,
    kSvMarkerPart_marker = 1,      // the marker itself
    kSvMarkerPart_pauseStart = 2,  // the pause start; the track start stays
    kSvMarkerPart_trackStart = 3,  // the track start; the pause start stays
};

// Flag rectangles in a line's marker bar, 15 pixels high.
platform::appkit::Rect SvMarkerFlag_Rect(const SvWaveEditHost& host, bool lowerLine, double x, double width);
// Where a marker's flag stands: the pixel centre of its disc time.
double SvMarkerFlag_X(const SvWaveEditHost& host, int64_t discTime);

// The marker of this region whose flag is under p, and the part hit.
SvRegionMarker* SvMarker_UnderPointOneRgn(const SvRegion& region, const SvWaveEditHost& host,
                                          platform::appkit::Point p, int* part);
// This region first, then every region of the document in order.
SvRegionMarker* SvMarker_UnderPoint(const SvRegion& region, const SvWaveEditHost& host, platform::appkit::Point p,
                                    int* part);

class SvMarkerDragBase {
public:
    virtual ~SvMarkerDragBase() = default;
    virtual void dragTo(double x, bool option) = 0;
    virtual void finish() = 0;

protected:
    SvMarkerDragBase(SvRegion& receiver, SvRegionMarker& marker, SvWaveEditHost& host, double x0, int cursor);
    // False until the pointer has moved 2 pixels; takes the undo record then.
    bool startedAt(double x);
    // Snapping to the receiving region's automatic track start; false, with
    // position and pause untouched, outside its area.
    bool autoArea(double x, bool option, bool indexOne, int64_t& position, int64_t& pause);
    void popCursors();
    void redrawBars();

    SvRegion& m_receiver;
    SvRegionMarker& m_marker;
    SvWaveEditHost& m_host;
    bool m_lowerLine;
    double m_x0;
    double m_lastX;
    bool m_started = false;
    bool m_changed = false;
    bool m_autoPushed = false;
    std::vector<SvMarkerChangeRecord> m_record;

private:
    int m_cursor;
};

class SvMarkerMoveDrag : public SvMarkerDragBase {
public:
    SvMarkerMoveDrag(SvRegion& receiver, SvRegionMarker& marker, SvWaveEditHost& host, double x0);
    void dragTo(double x, bool option) override;
    void finish() override;

private:
    int64_t m_pause0;
    double m_grab;
};

class SvPauseDrag : public SvMarkerDragBase {
public:
    // With `asPauseStart` the pause start moves and the track start stays,
    // otherwise the reverse.
    SvPauseDrag(SvRegion& receiver, SvRegionMarker& marker, SvWaveEditHost& host, double x0, bool asPauseStart);
    void dragTo(double x, bool option) override;
    void finish() override;

private:
    bool m_asPauseStart;
    int64_t m_anchor;
};
