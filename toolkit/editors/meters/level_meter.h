#pragma once
// The level meter of the effect editors: an ordered list of levels, each
// with a value, a second value, a hold that the bar shows and a second hold
// that a marker shows, and a 30 ms toolkit timer of its own that lets both
// holds fall back after their hold times. The meter keeps the value range,
// the threshold beyond which the second colour of a pair is used, and the
// per-level settings; it turns meter units into normalised values (0..1).
// Pixel geometry and drawing belong to the subclasses.
//
// The editors feed a meter from their periodic refresh through SetLevel;
// holding, falling and redraw requests happen inside the level. Setters
// compare before they store, answer whether anything changed and do not
// redraw (SetLevel and SetLevel2 redraw when asked to). Main thread only.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/images/rgb.h"
#include "toolkit/views/controls/control.h"

class GLevelMeter : public GControl {
public:
    class GLevel;

    // Scale mode 0 maps meter values linearly from [min, max] to [0, 1];
    // any other mode takes them as normalised already.
    enum GScaleMode : long { kScaleLinear = 0, kScaleNormalized = 1 };

    // levelCount levels that show neither bar nor marker until configured.
    GLevelMeter(GView* parent, const TInfo& info, long levelCount, long scaleMode, long valueCount);
    ~GLevelMeter() override;

    // ---- Levels ----
    // A level whose first value is the given one when it shows its hold,
    // else the smallest positive float; answers the level count.
    virtual long AddLevel(float value, bool showHold, bool showHold2, bool holdsActive);
    // An index out of range changes nothing; answers the level count.
    virtual long RemoveLevel(long index);
    virtual bool RemoveAllLevels();
    virtual long GetLevelCount() const { return static_cast<long>(levels_.size()); }
    // Inline: a tick asks for its levels many times.
    GLevel* GetLevelObject(long index) {
        return index >= 0 && index < GetLevelCount() ? levels_[size_t(index)].get() : nullptr;
    }
    const GLevel* GetLevelObject(long index) const {
        return index >= 0 && index < GetLevelCount() ? levels_[size_t(index)].get() : nullptr;
    }

    // ---- Conversions ----
    // An empty range puts every value at the zero end instead of dividing by zero.
    virtual float NormalizedToValue(float x, bool relative) const;
    virtual float ValueToNormalized(float v, bool relative) const;
    // A relative conversion turns a span (a distance or a rate), not a position.
    virtual float NormalizedToPixels(float x, bool relative) const = 0;
    virtual float PixelsToNormalized(float px, bool relative) const = 0;

    // ---- Values ----
    // The value in meter units; false, touching nothing, when it equals the
    // stored level (the hold time does not restart) or the index is out of range.
    bool SetLevel(long index, float value, bool redraw);
    bool SetLevel2(long index, float value, bool redraw);
    float GetLevelValue(long index) const;
    float GetLevel2Value(long index) const;

    // ---- Range and threshold ----
    float GetMin() const { return min_; }
    float GetMax() const { return max_; }
    float GetThreshold() const { return threshold_; }
    long GetScaleMode() const { return scaleMode_; }
    // Stored levels are not converted. Owners set the threshold afterwards
    // so that it is clamped into the new range.
    bool SetRange(float min, float max);
    // Clamped into the range, min and max in either order.
    bool SetThreshold(float threshold);
    // Swaps min and max unless the scale already runs that way.
    bool SetInverted(bool inverted);

    // ---- Per-level settings: one level by index, or every level ----
    // Fall rates are given in pixels per second of the meter's extent and
    // kept in normalised units per second, converted once when set.
    bool SetShowHold(long index, bool show);
    bool SetShowHold(bool show);
    bool GetShowHold(long index) const;
    bool SetShowHold2(long index, bool show);
    bool SetShowHold2(bool show);
    bool GetShowHold2(long index) const;
    bool SetHoldActive(long index, bool active);
    bool SetHoldActive(bool active);
    bool GetHoldActive(long index) const;
    bool SetHold2Active(long index, bool active);
    bool SetHold2Active(bool active);
    bool GetHold2Active(long index) const;
    bool SetHoldTime(long index, long ms);
    bool SetHoldTime(long ms);
    bool SetHold2Time(long index, long ms);
    bool SetHold2Time(long ms);
    bool SetHoldFallRate(long index, float pixelsPerSecond);
    bool SetHoldFallRate(float pixelsPerSecond);
    bool SetHold2FallRate(long index, float pixelsPerSecond);
    bool SetHold2FallRate(float pixelsPerSecond);
    bool SetHold2Width(long index, float pixels);
    bool SetLevelHighlight(long index, uint8_t amount);
    bool HasLevelHighlight(long index) const;
    float GetLevelHighlight(long index) const;
    bool SetLevelVisible(long index, bool visible);
    bool GetLevelVisible(long index) const;
    bool SetHold2ResetsToHold(long index, bool resets);
    bool SetHold2ResetsToHold(bool resets);
    bool GetHold2ResetsToHold(long index) const;
    // The colour setters compare red, green and blue only: a colour that
    // differs in alpha alone is not stored.
    bool SetLevelColor(long index, const GRGB& colour);
    bool SetLevelColor(const GRGB& colour);
    GRGB GetLevelColor(long index) const;
    bool SetLevelColor2(long index, const GRGB& colour);
    bool SetLevelColor2(const GRGB& colour);
    GRGB GetLevelColor2(long index) const;
    bool SetLevelColor3(long index, const GRGB& colour);
    bool SetLevelColor3(const GRGB& colour);
    GRGB GetLevelColor3(long index) const;
    bool SetLevelColor4(long index, const GRGB& colour);
    bool SetLevelColor4(const GRGB& colour);
    GRGB GetLevelColor4(long index) const;

    // Sets every level's visible flag; when any changed, activates or
    // deactivates the meter view and, with redraw, invalidates it.
    bool SetLevelsVisible(bool visible, bool redraw);

    // ---- Whole-meter resets; the first three answer whether there are levels ----
    bool ClearLevels();
    bool ResetLevels();
    bool ResetHold2();
    void RestartHolds();

    // A visible level, an active view and a frame that is not empty.
    bool IsDrawable() const;

    // ---- Helpers ----
    // Also turns a value that is not a number into 0.
    static float Clamp01(float x) {
        if (!(x > 0.0f)) return 0.0f;
        return x > 1.0f ? 1.0f : x;
    }
    // v clamped between a and b given in either order.
    static float ClampBetween(float v, float a, float b);
    static Rect MakeRect(float x0, float y0, float x1, float y1) {
        return Rect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    }
    static Rect MakeRect(const Rect& r) { return MakeRect(r.left, r.top, r.right, r.bottom); }

    // Every point of the meter is one hot spot; a press on it is sent to the
    // listeners as a click notification of value 0 (owners reset holds on it).
    GHotSpot HitTestHotSpot(const Point&) override { return {1, 0}; }

protected:
    void TrackMouse(const GHotSpot& hotSpot, bool inside, bool wasInside) override;
    // A level asks for the meter's redraw after its value or holds moved.
    virtual void RedrawLevels() { Invalidate(); }

    const std::vector<std::unique_ptr<GLevel>>& Levels() const { return levels_; }

private:
    template <typename Field, typename Value>
    bool SetOne(long index, Field field, const Value& value);
    template <typename Field, typename Value>
    bool SetAll(Field field, const Value& value);
    bool SetColour(long index, int which, const GRGB& colour);
    bool SetColourAll(int which, const GRGB& colour);
    GRGB GetColour(long index, int which) const;

    long scaleMode_;
    float min_ = 0.0f;
    float max_ = 1.0f;
    float threshold_ = 1.0f;
    std::vector<std::unique_ptr<GLevel>> levels_;
};
