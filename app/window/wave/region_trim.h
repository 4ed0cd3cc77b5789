#pragma once
// Trimming a region at either edge with the mouse. The drag is a small
// state object fed by the view's mouse events: it begins on mouse-down,
// changes nothing until the pointer moved 2 pixels, then takes the undo
// record and follows the pointer; mouse-up ends it.

#include <cstdint>
#include <functional>
#include <optional>

#include "app/document/undo_records.h"

class SvRegion;
class SvDocWaveHandler;

// Undo change types of trims.
enum SvTrimChangeType : int {
    kSvTrimBeginShifting = 2,
    kSvTrimEndShifting = 3,
    kSvTrimBeginStaying = 4,
    kSvTrimEndStaying = 5,
};

inline constexpr int64_t kSvTrimMinRegionFrames = 4410;  // 0.1 s
inline constexpr int64_t kSvTrimMinEndFrames = 441;      // 10 ms
inline constexpr int64_t kSvTrimCrossfadeSpare = 4;
inline constexpr int64_t kSvTrimStayingSpare = 100;  // before the next same-lane region
inline constexpr float kSvDragThreshold = 2.0f;

// The largest trim the edge may get; not clamped at 0.
int64_t SvRgn_GetMaxTrim(const SvRegion& region, bool atBegin, bool shiftingFollowingRgns);

// The drag tooltip as the trim uses it: "Trim at start:" with the trim at
// begin, "Region length:" with the region's length at the end.
struct SvTrimTooltip {
    std::function<void(bool atBegin, int64_t value)> show;
    std::function<void()> hide;
};

class SvRegionTrimDrag {
public:
    // Mouse-down at view x `x0`; Option held keeps the following regions
    // where they are.
    SvRegionTrimDrag(SvRegion& region, SvDocWaveHandler& handler, bool atBegin, float x0, bool optionKey,
                     SvTrimTooltip tooltip = {});
    SvRegionTrimDrag(const SvRegionTrimDrag&) = delete;
    SvRegionTrimDrag& operator=(const SvRegionTrimDrag&) = delete;

    void mouseDragged(float x);
    // Ends the drag; true when the region changed.
    bool mouseUp();

    bool hasStarted() const { return m_started; }
    bool followingRegionsMove() const { return m_shifting; }
    int64_t maxTrim() const { return m_maxTrim; }
    int64_t minTrim() const { return m_minTrim; }

private:
    int64_t currentTrim() const;
    void showTooltip() const;

    SvRegion& m_region;
    SvDocWaveHandler& m_handler;
    bool m_atBegin;
    bool m_shifting;
    float m_x0;
    float m_grab = 0.0f;
    float m_fileStartX = 0.0f;
    SvRegion* m_next = nullptr;
    int64_t m_nextOffset = 0;
    int64_t m_nextStart = 0;
    int64_t m_maxTrim = 0;
    int64_t m_minTrim = 0;
    bool m_started = false;
    bool m_changed = false;
    bool m_ended = false;
    std::optional<SvRgnChangeRecord> m_undoRecord;
    SvTrimTooltip m_tooltip;
};
