#pragma once
// The mouse drags of a region's graph: the gain line, a fade bound and a
// fade curve's control points. Each is a small state object: made on the
// mouse-down, fed every dragged event and the mouse-up, and finished once.
// Nothing changes and no undo is recorded until the pointer has moved 2
// pixels; then the undo record is taken and the drag's pointer pushed.

#include <memory>
#include <optional>

#include "app/document/undo_records.h"
#include "app/window/wave/region_graph.h"

class SvRegion;

class SvGraphDrag {
public:
    virtual ~SvGraphDrag() = default;
    // One dragged or mouse-up event at view point p; `option` is the Option
    // key of that event.
    virtual void dragTo(platform::appkit::Point p, bool option) = 0;
    // After the mouse-up; answers whether the region changed.
    virtual bool finish() = 0;
};

// The drag for a graph element code (1..18), or nothing for another code or
// a fade bound that cannot be dragged. `option` is the mouse-down's.
std::unique_ptr<SvGraphDrag> SvGraphDrag_Begin(SvRegion& region, SvWaveEditHost& host, int code,
                                               platform::appkit::Point mouseDown, bool option);

// Base of the three: the undo record and the 2-pixel start.
class SvGraphDragBase : public SvGraphDrag {
protected:
    SvGraphDragBase(SvRegion& region, SvWaveEditHost& host, int changeType, int cursor)
        : m_region(region), m_host(host), m_changeType(changeType), m_cursor(cursor) {}
    void startDrag();
    // Registers the undo when the drag started and something changed, and
    // pops the drag's pointer.
    void endDrag();
    SvRegion& m_region;
    SvWaveEditHost& m_host;
    bool m_started = false;
    bool m_changed = false;

private:
    int m_changeType;
    int m_cursor;
    std::optional<SvRgnChangeRecord> m_record;
};

class SvGainDrag : public SvGraphDragBase {
public:
    // Code 17 drags the left gain, 18 the right one.
    SvGainDrag(SvRegion& region, SvWaveEditHost& host, int code, platform::appkit::Point mouseDown, bool option);
    void dragTo(platform::appkit::Point p, bool option) override;
    bool finish() override;

private:
    int m_channel;
    bool m_oneChannel;
    double m_gain0;
    double m_difference;  // left minus right at mouse-down
    double m_y0;
    double m_lastY;
    int m_tooltipKind;
};

class SvFadeBoundDrag : public SvGraphDragBase {
public:
    // Nothing when the bound cannot move: its limits 2 pixels or less apart,
    // or no length left for the fade.
    static std::unique_ptr<SvFadeBoundDrag> make(SvRegion& region, SvWaveEditHost& host, int code,
                                                 platform::appkit::Point mouseDown);
    void dragTo(platform::appkit::Point p, bool option) override;
    bool finish() override;

private:
    SvFadeBoundDrag(SvRegion& region, SvWaveEditHost& host, bool fadeIn)
        : SvGraphDragBase(region, host, fadeIn ? kSvRgnChange_fadeInLength : kSvRgnChange_fadeOutLength, 13),
          m_fadeIn(fadeIn) {}
    void snapCursor(bool inZone);

    bool m_fadeIn;
    bool m_hasNext = false;
    int64_t m_available = 0;  // the length the other fade leaves
    int64_t m_xMin = 0, m_xMax = 0, m_xSnap = 0;
    int64_t m_snapLength = 0;
    double m_x0 = 0;
    std::optional<double> m_lastX;
    bool m_lastPinned = false;
    bool m_snapPushed = false;
};

class SvFadePointDrag : public SvGraphDragBase {
public:
    SvFadePointDrag(SvRegion& region, SvWaveEditHost& host, int code, platform::appkit::Point mouseDown, bool option);
    void dragTo(platform::appkit::Point p, bool option) override;
    bool finish() override;

private:
    platform::appkit::Point clamp(platform::appkit::Point p) const;

    bool m_fadeIn;
    bool m_single;      // one point follows the pointer alone
    bool m_grabbedA;    // with a single point: A, else B
    platform::appkit::Rect m_rect;
    platform::appkit::Point m_a, m_b;
    platform::appkit::Point m_offsetA, m_offsetB;  // from the pointer
    platform::appkit::Point m_down;
    platform::appkit::Point m_last;
};

// Finishes a graph drag after the mouse-up; when the region changed the
// document hears of a graph change. Answers whether it changed.
bool SvGraphDrag_End(SvRegion& region, SvGraphDrag& drag);
