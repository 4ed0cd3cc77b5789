#pragma once
// A horizontal correlation meter: five values in -1..+1 (the current
// correlation, the lowest and highest held values and the lowest and
// highest values since the last mark reset), the click, and where a value
// lies across the view: -1 at the left edge, 0 in the middle, +1 at the
// right edge. The owner pushes new values from its display refresh; the
// subclasses draw. Main thread only.

#include <cstdint>

#include "toolkit/views/core/view.h"

class GCorrelationMeter : public GView {
public:
    using ClickCallback = void (*)(void* target);

    // Flag bits: the hold range (both bits together), the lowest-latched
    // and the highest-latched markers.
    static constexpr uint32_t kHoldRange = 0x3;
    static constexpr uint32_t kLowestMarker = 0x4;
    static constexpr uint32_t kHighestMarker = 0x8;

    GCorrelationMeter(GView* parent, const TInfo& info);
    ~GCorrelationMeter() override = default;

    // Each clamps to -1..+1 (NaN is stored as it is) and invalidates the
    // view when the value changed and `redraw` is set.
    void SetCorrelation(float v, bool redraw);
    // A hold also pushes its latched value outwards (lowest down, highest up).
    void SetLowestHold(float v, bool redraw);
    void SetHighestHold(float v, bool redraw);
    void SetLowestLatched(float v, bool redraw);
    void SetHighestLatched(float v, bool redraw);
    // Every mark to the current value.
    void ResetHolds(bool redraw);
    void HasHold(bool on);
    void SetMarkers(uint32_t flags) { flags_ = flags; }
    void SetClickCallback(void* target, ClickCallback callback);

    float GetCorrelation() const { return current_; }
    float GetLowestHold() const { return lowestHold_; }
    float GetHighestHold() const { return highestHold_; }
    float GetLowestLatched() const { return lowestLatched_; }
    float GetHighestLatched() const { return highestLatched_; }
    uint32_t GetFlags() const { return flags_; }

    // The horizontal position of a value: (width / 2) (1 + v), unclamped.
    float ValueToX(float v) const;
    // The same, kept inside 0..width; a NaN value sits in the middle.
    float MarkerX(float v) const;

    // With a callback the click goes to the owner; without one it resets the marks.
    bool ProcessMouseDown(const GMouseDownEvent& event) override;
    // Rebuilds the off-screen images; `all` after a size change.
    virtual void RebuildImages(bool) {}

private:
    bool Store(float& field, float v, bool redraw);

    void* clickTarget_ = nullptr;
    ClickCallback clickCallback_ = nullptr;
    float current_ = 0.0f;
    float lowestHold_ = 0.0f;
    float highestHold_ = 0.0f;
    float lowestLatched_ = 0.0f;
    float highestLatched_ = 0.0f;
    uint32_t flags_ = kHoldRange | kLowestMarker;
};
