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
    if (!drawnValid_ || !DrawsOnlyItsLevels() || !SameSettingsAsDrawn()) {
        Invalidate();
        return;
    }
    settledBand_ = ChangedBand();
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

bool GLevelMeterBar::SameSettingsAsDrawn() const {
    if (drawnFrame_ != GetFrame() || drawnMeterRect_ != meterRect_ || drawnMin_ != GetMin() ||
        drawnMax_ != GetMax() || drawnThreshold_ != GetThreshold() || drawnOrientation_ != orientation_ ||
        drawnDirection_ != direction_ || drawnCapture_ != backgroundCaptures_ || drawnPicture_ != LevelPicture())
        return false;
    const auto& levels = Levels();
    if (drawnLevels_.size() != levels.size()) return false;
    for (size_t i = 0; i < levels.size(); ++i) {
        const GLevel& level = *levels[i];
        const TDrawnLevel& drawn = drawnLevels_[i];
        if (drawn.hold2Width != level.hold2Width || drawn.highlight != level.highlight ||
            drawn.visible != level.visible || drawn.showHold != level.showHold || drawn.showHold2 != level.showHold2)
            return false;
        if (!SameColours(drawn.colours, level.colours)) return false;
    }
    return true;
}

GView::Rect GLevelMeterBar::ChangedBand() const {
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    const auto& levels = Levels();
    // The level picture is revealed from the frame's corner, not the meter
    // rectangle's: its end moves there too. The settings are as drawn here,
    // the picture among them.
    const bool picture = drawnPicture_ != nullptr;
    const bool vertical = IsVertical();
    const float start = vertical ? meterRect_.top : meterRect_.left;
    const bool atFrameCorner = picture && start != 0.0f;
    const TAxisPlaces places = AxisPlaces();
    // Both places of a moved end, from the meter rectangle's corner and, if
    // asked, the frame's too.
    const auto addBand = [&](float oldNorm, float newNorm, float reach) {
        if (oldNorm == newNorm) return;
        const float a = places.At(oldNorm), b = places.At(newNorm);
        const auto add = [&](float from) {
            lo = std::min(lo, from + std::min(a, b) - reach - kSlack);
            hi = std::max(hi, from + std::max(a, b) + reach + kSlack);
        };
        add(start);
        if (atFrameCorner) add(0.0f);
    };
    const size_t count = std::min(levels.size(), drawnLevels_.size());
    for (size_t i = 0; i < count; ++i) {
        const GLevel& level = *levels[i];
        const TDrawnLevel& drawn = drawnLevels_[i];
        addBand(drawn.hold, level.GetHold(), 0.0f);
        addBand(drawn.hold2, level.GetHold2(), std::fabs(level.hold2Width));
    }
    const float width = GetFrame().Width(), height = GetFrame().Height();
    // Whole pixels, so that the clip cuts no pixel in part.
    lo = std::max(0.0f, std::floor(lo));
    hi = std::min(vertical ? height : width, std::ceil(hi));
    if (!(lo < hi)) return Rect();
    return vertical ? Rect(0, lo, width, hi) : Rect(lo, 0, hi, height);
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
    else if (drawnValid_ && SameSettingsAsDrawn()) needed = ChangedBand();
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
