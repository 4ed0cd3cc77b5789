// The bands a redraw request invalidates. A tick moves a few bar ends and
// markers; everything else a meter shows stays where it was, so only the
// rows (or columns) around their old and new places need drawing again.
// Two pixels of slack on each side take in the bevel lines and the pixels
// that a bar end at a fraction of a pixel touches.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "toolkit/drawing/port.h"
#include "toolkit/drawing/rect_rounding.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/editors/meters/level_meter_level.h"
#include "toolkit/views/core/root_view.h"

namespace {

constexpr float kSlack = 2.0f;

// A level's four colours, each channel of each: compared as their bytes,
// which a colour's four channels are and nothing else.
static_assert(sizeof(GRGB) == 4);
bool SameColours(const GRGB (&a)[4], const GRGB (&b)[4]) { return std::memcmp(a, b, sizeof a) == 0; }

bool Covers(const GView::Rect& outer, const GView::Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// The reach of a band along the axis while levels are added, each from its
// holds as drawn to its holds now: the rows (or columns) around a moved
// end, from the meter rectangle's corner along the axis (start) and, if
// asked, from the frame's corner too. Places: the meter's axis places.
template <typename Places>
class TBandReachOf {
public:
    TBandReachOf(const Places& places, float start, bool atFrameCorner)
        : places_(places), start_(start), atFrameCorner_(atFrameCorner) {}
    template <typename Drawn, typename Level>
    void AddLevel(const Drawn& drawn, const Level& level) {
        Add(drawn.hold, level.GetHold(), 0.0f);
        Add(drawn.hold2, level.GetHold2(), std::fabs(level.hold2Width));
    }
    // In view coordinates, whole pixels, so that the clip cuts no pixel in
    // part; empty when no end moved.
    GView::Rect Band(const GView::Rect& frame) const {
        const float width = frame.Width(), height = frame.Height();
        const bool vertical = places_.vertical;
        const float lo = std::max(0.0f, std::floor(lo_));
        const float hi = std::min(vertical ? height : width, std::ceil(hi_));
        if (!(lo < hi)) return GView::Rect();
        return vertical ? GView::Rect(0, lo, width, hi) : GView::Rect(lo, 0, hi, height);
    }

private:
    void Add(float oldNorm, float newNorm, float reach) {
        if (oldNorm == newNorm) return;
        const float a = places_.At(oldNorm), b = places_.At(newNorm);
        const auto add = [&](float from) {
            lo_ = std::min(lo_, from + std::min(a, b) - reach - kSlack);
            hi_ = std::max(hi_, from + std::max(a, b) + reach + kSlack);
        };
        add(start_);
        if (atFrameCorner_) add(0.0f);
    }

    Places places_;
    float start_;
    bool atFrameCorner_;
    float lo_ = std::numeric_limits<float>::infinity(), hi_ = -std::numeric_limits<float>::infinity();
};

}  // namespace

void GLevelMeterBar::RedrawLevels() {
    // A band settled before this move no longer holds.
    bandSettled_ = false;
    if (!drawnValid_ || !DrawsOnlyItsLevels()) {
        Invalidate();
        return;
    }
    // A meter's second level moving in the same tick finds it waiting for
    // its band already: marked dirty, its root's update pending and its
    // dirty rectangle the empty one that marking leaves, so that marking it
    // again would change nothing.
    if (bandPending_ && (GetFlags() & kViewFlagDirty) && GetDirtyRect() == Rect() && GetRoot() &&
        GetRoot()->IsUpdatePending())
        return;
    bandPending_ = true;
    // Dirty with nothing added yet: the band follows when the root settles.
    InvalidateRect(Rect(), true);
}

// Settings may change after a level moved, until the update: they are
// checked here, where the drawing follows.
void GLevelMeterBar::SettleDirtyRect() {
    bandSettled_ = false;
    if (!std::exchange(bandPending_, false)) return;
    if (!drawnValid_ || !DrawsOnlyItsLevels() || !SameSettingsAsDrawn(settledBand_)) {
        Invalidate();
        return;
    }
    bandSettled_ = true;
    // An empty band means that nothing the meter shows has moved; an empty
    // rectangle would ask for the whole frame.
    // Offset to root coordinates here, as InvalidateRect(const Rect&) would
    // offset it, so that a tick's settling makes one call a meter, not two.
    if (!settledBand_.IsEmpty()) {
        const Rect& frame = GetFrame();
        InvalidateRect(Rect(settledBand_.left + frame.left, settledBand_.top + frame.top,
                            settledBand_.right + frame.left, settledBand_.bottom + frame.top),
                       true);
    }
}

// NormalizedToPixels along the axis with its choices made once: a tick
// places every end of every level of a meter with the same ones.
struct GLevelMeterBar::TAxisPlaces {
    bool flat;  // an empty range: every value at `fixed`
    bool reversed;
    bool vertical;
    float fixed;
    float extent;  // the height of a vertical meter, else the width
    float At(float x) const {
        if (flat) return fixed;
        if (reversed) x = 1.0f - x;
        return vertical ? extent * (1.0f - x) : extent * x;
    }
};

GLevelMeterBar::TAxisPlaces GLevelMeterBar::AxisPlaces() const {
    const float width = meterRect_.Width(), height = meterRect_.Height();
    const bool vertical = IsVertical(), reversed = IsReversed();
    const float fixed = vertical ? (reversed ? 0.0f : height) : (reversed ? width : 0.0f);
    return {GetMax() - GetMin() == 0.0f, reversed, vertical, fixed, vertical ? height : width};
}

bool GLevelMeterBar::SameSettingsAsDrawn(Rect& band) const {
    if (!GSameRectAtOnce(drawnFrame_, GetFrame()) || !GSameRectAtOnce(drawnMeterRect_, meterRect_) ||
        drawnMin_ != GetMin() || drawnMax_ != GetMax() || drawnThreshold_ != GetThreshold() ||
        drawnOrientation_ != orientation_ || drawnDirection_ != direction_ || drawnCapture_ != backgroundCaptures_ ||
        drawnPicture_ != LevelPicture())
        return false;
    const auto& levels = Levels();
    if (drawnLevels_.size() != levels.size()) return false;
    // The band is placed in the same walk over the levels as their
    // settings are compared, and given only when every one is as drawn.
    // The level picture is revealed from the frame's corner, not the meter
    // rectangle's: its end moves there too.
    const float start = IsVertical() ? meterRect_.top : meterRect_.left;
    TBandReachOf<TAxisPlaces> reach(AxisPlaces(), start, drawnPicture_ != nullptr && start != 0.0f);
    for (size_t i = 0; i < levels.size(); ++i) {
        const GLevel& level = *levels[i];
        const TDrawnLevel& drawn = drawnLevels_[i];
        if (drawn.hold2Width != level.hold2Width || drawn.highlight != level.highlight ||
            drawn.visible != level.visible || drawn.showHold != level.showHold || drawn.showHold2 != level.showHold2)
            return false;
        if (!SameColours(drawn.colours, level.colours)) return false;
        reach.AddLevel(drawn, level);
    }
    band = reach.Band(GetFrame());
    return true;
}

void GLevelMeterBar::NoteDrawing(const GPort* port, bool overRestored) {
    if (!port || port->GetScale() != 1.0f) return NoteDrawingIn(nullptr, overRestored);
    const GGeoPoint<float> origin = port->GetOrigin();
    const Rect& clip = port->GetClipRect();
    const Rect clipInView(clip.left - origin.x, clip.top - origin.y, clip.right - origin.x, clip.bottom - origin.y);
    NoteDrawingIn(&clipInView, overRestored);
}

void GLevelMeterBar::NoteDrawingIn(const Rect* clipInView, bool overRestored) {
    const bool settled = std::exchange(bandSettled_, false);
    if (!overRestored || !DrawsOnlyItsLevels()) {
        ForgetDrawing();
        return;
    }
    const Rect bounds(0, 0, GetFrame().Width(), GetFrame().Height());
    Rect needed = bounds;
    if (settled && drawnValid_) needed = settledBand_;
    // Settings not as drawn leave the whole meter needed.
    else if (drawnValid_) SameSettingsAsDrawn(needed);
    const bool covered = needed.IsEmpty() || (clipInView && Covers(*clipInView, needed));
    if (!covered) drawnValid_ = false;
    // A settled band was worked out against the settings as drawn, checked
    // then: only the holds have moved since.
    else if (settled && drawnValid_) RememberHolds();
    else RememberDrawing();
}

void GLevelMeterBar::RememberHolds() {
    const auto& levels = Levels();
    const size_t count = std::min(levels.size(), drawnLevels_.size());
    for (size_t i = 0; i < count; ++i) {
        drawnLevels_[i].hold = levels[i]->GetHold();
        drawnLevels_[i].hold2 = levels[i]->GetHold2();
    }
}

void GLevelMeterBar::RememberDrawing() {
    drawnFrame_ = GetFrame();
    drawnMeterRect_ = meterRect_;
    drawnMin_ = GetMin();
    drawnMax_ = GetMax();
    drawnThreshold_ = GetThreshold();
    drawnOrientation_ = orientation_;
    drawnDirection_ = direction_;
    drawnCapture_ = backgroundCaptures_;
    drawnPicture_ = LevelPicture();
    const auto& levels = Levels();
    drawnLevels_.resize(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        const GLevel& level = *levels[i];
        TDrawnLevel& drawn = drawnLevels_[i];
        drawn.hold = level.GetHold();
        drawn.hold2 = level.GetHold2();
        for (int c = 0; c < 4; ++c) drawn.colours[c] = level.colours[c];
        drawn.hold2Width = level.hold2Width;
        drawn.highlight = level.highlight;
        drawn.visible = level.visible;
        drawn.showHold = level.showHold;
        drawn.showHold2 = level.showHold2;
    }
    drawnValid_ = true;
}
