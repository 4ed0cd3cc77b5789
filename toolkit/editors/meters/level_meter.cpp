#include "toolkit/editors/meters/level_meter.h"

#include <algorithm>
#include <limits>

#include "toolkit/editors/meters/level_meter_level.h"

namespace {

bool SameRGB(const GRGB& a, const GRGB& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

GLevelMeter::GLevelMeter(GView* parent, const TInfo& info, long levelCount, long scaleMode, long valueCount)
    : GControl(parent, info, info.id, 0, 0, 0, valueCount), scaleMode_(scaleMode) {
    for (long i = 0; i < levelCount; ++i) GLevelMeter::AddLevel(0, false, false, false);
}

GLevelMeter::~GLevelMeter() { GLevelMeter::RemoveAllLevels(); }

long GLevelMeter::AddLevel(float value, bool showHold, bool showHold2, bool holdsActive) {
    auto level = std::make_unique<GLevel>(this, showHold, showHold2, holdsActive);
    // A level that shows nothing yet still starts above 0.
    const float first = showHold ? ValueToNormalized(value, false) : std::numeric_limits<float>::min();
    level->SetLevel(first, showHold, holdsActive && showHold);
    levels_.push_back(std::move(level));
    return GetLevelCount();
}

long GLevelMeter::RemoveLevel(long index) {
    if (index >= 0 && index < GetLevelCount()) levels_.erase(levels_.begin() + index);
    return GetLevelCount();
}

bool GLevelMeter::RemoveAllLevels() {
    if (levels_.empty()) return false;
    levels_.clear();
    return true;
}

// ---- Conversions ----

float GLevelMeter::NormalizedToValue(float x, bool relative) const {
    if (scaleMode_ != kScaleLinear) return x;
    return relative ? x * (max_ - min_) : min_ + x * (max_ - min_);
}

float GLevelMeter::ValueToNormalized(float v, bool relative) const {
    if (scaleMode_ != kScaleLinear) return v;
    const float range = max_ - min_;
    if (range == 0.0f) return 0.0f;
    return relative ? v / range : (v - min_) / range;
}

// ---- Values ----

bool GLevelMeter::SetLevel(long index, float value, bool redraw) {
    GLevel* level = GetLevelObject(index);
    if (!level) return false;
    const float x = ValueToNormalized(value, false);
    if (x == level->GetLevel()) return false;
    return level->SetLevel(x, redraw, true);
}

bool GLevelMeter::SetLevel2(long index, float value, bool redraw) {
    GLevel* level = GetLevelObject(index);
    if (!level) return false;
    const float x = ValueToNormalized(value, false);
    if (x == level->GetLevel2()) return false;
    return level->SetLevel2(x, redraw);
}

float GLevelMeter::GetLevelValue(long index) const {
    const GLevel* level = GetLevelObject(index);
    return level ? NormalizedToValue(level->GetLevel(), false) : 0.0f;
}

float GLevelMeter::GetLevel2Value(long index) const {
    const GLevel* level = GetLevelObject(index);
    return level ? NormalizedToValue(level->GetLevel2(), false) : 0.0f;
}

// ---- Range and threshold ----

bool GLevelMeter::SetRange(float min, float max) {
    if (min != min || max != max) return false;  // not numbers
    if (min == min_ && max == max_) return false;
    min_ = min;
    max_ = max;
    return true;
}

bool GLevelMeter::SetThreshold(float threshold) {
    if (threshold != threshold) return false;  // not a number
    const float clamped = ClampBetween(threshold, min_, max_);
    if (clamped == threshold_) return false;
    threshold_ = clamped;
    return true;
}

bool GLevelMeter::SetInverted(bool inverted) {
    if ((max_ < min_) == inverted) return false;
    std::swap(min_, max_);
    return true;
}

// ---- Per-level settings ----

template <typename Field, typename Value>
bool GLevelMeter::SetOne(long index, Field field, const Value& value) {
    GLevel* level = GetLevelObject(index);
    if (!level || level->*field == value) return false;
    level->*field = value;
    return true;
}

template <typename Field, typename Value>
bool GLevelMeter::SetAll(Field field, const Value& value) {
    bool changed = false;
    for (long i = 0; i < GetLevelCount(); ++i) changed |= SetOne(i, field, value);
    return changed;
}

bool GLevelMeter::SetShowHold(long index, bool show) { return SetOne(index, &GLevel::showHold, show); }
bool GLevelMeter::SetShowHold(bool show) { return SetAll(&GLevel::showHold, show); }
bool GLevelMeter::SetShowHold2(long index, bool show) { return SetOne(index, &GLevel::showHold2, show); }
bool GLevelMeter::SetShowHold2(bool show) { return SetAll(&GLevel::showHold2, show); }
bool GLevelMeter::SetHoldActive(long index, bool active) { return SetOne(index, &GLevel::holdActive, active); }
bool GLevelMeter::SetHoldActive(bool active) { return SetAll(&GLevel::holdActive, active); }
bool GLevelMeter::SetHold2Active(long index, bool active) { return SetOne(index, &GLevel::hold2Active, active); }
bool GLevelMeter::SetHold2Active(bool active) { return SetAll(&GLevel::hold2Active, active); }
bool GLevelMeter::SetHoldTime(long index, long ms) { return SetOne(index, &GLevel::holdTime, int32_t(ms)); }
bool GLevelMeter::SetHoldTime(long ms) { return SetAll(&GLevel::holdTime, int32_t(ms)); }
bool GLevelMeter::SetHold2Time(long index, long ms) { return SetOne(index, &GLevel::hold2Time, int32_t(ms)); }
bool GLevelMeter::SetHold2Time(long ms) { return SetAll(&GLevel::hold2Time, int32_t(ms)); }
bool GLevelMeter::SetHold2Width(long index, float pixels) { return SetOne(index, &GLevel::hold2Width, pixels); }
bool GLevelMeter::SetLevelHighlight(long index, uint8_t amount) { return SetOne(index, &GLevel::highlight, amount); }
bool GLevelMeter::SetLevelVisible(long index, bool visible) { return SetOne(index, &GLevel::visible, visible); }
bool GLevelMeter::SetHold2ResetsToHold(long index, bool resets) {
    return SetOne(index, &GLevel::hold2ResetsToHold, resets);
}
bool GLevelMeter::SetHold2ResetsToHold(bool resets) { return SetAll(&GLevel::hold2ResetsToHold, resets); }

bool GLevelMeter::SetHoldFallRate(long index, float pixelsPerSecond) {
    return SetOne(index, &GLevel::holdFallRate, PixelsToNormalized(pixelsPerSecond, true));
}
bool GLevelMeter::SetHoldFallRate(float pixelsPerSecond) {
    return SetAll(&GLevel::holdFallRate, PixelsToNormalized(pixelsPerSecond, true));
}
bool GLevelMeter::SetHold2FallRate(long index, float pixelsPerSecond) {
    return SetOne(index, &GLevel::hold2FallRate, PixelsToNormalized(pixelsPerSecond, true));
}
bool GLevelMeter::SetHold2FallRate(float pixelsPerSecond) {
    return SetAll(&GLevel::hold2FallRate, PixelsToNormalized(pixelsPerSecond, true));
}

bool GLevelMeter::GetShowHold(long index) const {
    const GLevel* level = GetLevelObject(index);
    return level && level->showHold;
}
bool GLevelMeter::GetShowHold2(long index) const {
    const GLevel* level = GetLevelObject(index);
    return level && level->showHold2;
}
bool GLevelMeter::GetHoldActive(long index) const {
    const GLevel* level = GetLevelObject(index);
    return level && level->holdActive;
}
bool GLevelMeter::GetHold2Active(long index) const {
    const GLevel* level = GetLevelObject(index);
    return level && level->hold2Active;
}
bool GLevelMeter::HasLevelHighlight(long index) const { return GetLevelHighlight(index) != 0.0f; }
float GLevelMeter::GetLevelHighlight(long index) const {
    const GLevel* level = GetLevelObject(index);
    return level ? float(level->highlight) : 0.0f;
}
bool GLevelMeter::GetLevelVisible(long index) const {
    const GLevel* level = GetLevelObject(index);
    return level && level->visible;
}
bool GLevelMeter::GetHold2ResetsToHold(long index) const {
    const GLevel* level = GetLevelObject(index);
    return level && level->hold2ResetsToHold;
}

// ---- Colours ----

bool GLevelMeter::SetColour(long index, int which, const GRGB& colour) {
    GLevel* level = GetLevelObject(index);
    if (!level || SameRGB(level->colours[which], colour)) return false;
    level->colours[which] = colour;
    return true;
}

bool GLevelMeter::SetColourAll(int which, const GRGB& colour) {
    bool changed = false;
    for (long i = 0; i < GetLevelCount(); ++i) changed |= SetColour(i, which, colour);
    return changed;
}

GRGB GLevelMeter::GetColour(long index, int which) const {
    const GLevel* level = GetLevelObject(index);
    return level ? level->colours[which] : GRGB();
}

bool GLevelMeter::SetLevelColor(long index, const GRGB& c) { return SetColour(index, GLevel::kBarColour, c); }
bool GLevelMeter::SetLevelColor(const GRGB& c) { return SetColourAll(GLevel::kBarColour, c); }
GRGB GLevelMeter::GetLevelColor(long index) const { return GetColour(index, GLevel::kBarColour); }
bool GLevelMeter::SetLevelColor2(long index, const GRGB& c) { return SetColour(index, GLevel::kBarColour2, c); }
bool GLevelMeter::SetLevelColor2(const GRGB& c) { return SetColourAll(GLevel::kBarColour2, c); }
GRGB GLevelMeter::GetLevelColor2(long index) const { return GetColour(index, GLevel::kBarColour2); }
bool GLevelMeter::SetLevelColor3(long index, const GRGB& c) { return SetColour(index, GLevel::kMarkerColour, c); }
bool GLevelMeter::SetLevelColor3(const GRGB& c) { return SetColourAll(GLevel::kMarkerColour, c); }
GRGB GLevelMeter::GetLevelColor3(long index) const { return GetColour(index, GLevel::kMarkerColour); }
bool GLevelMeter::SetLevelColor4(long index, const GRGB& c) { return SetColour(index, GLevel::kMarkerColour2, c); }
bool GLevelMeter::SetLevelColor4(const GRGB& c) { return SetColourAll(GLevel::kMarkerColour2, c); }
GRGB GLevelMeter::GetLevelColor4(long index) const { return GetColour(index, GLevel::kMarkerColour2); }

// ---- Visibility and resets ----

bool GLevelMeter::SetLevelsVisible(bool visible, bool redraw) {
    bool changed = false;
    for (long i = 0; i < GetLevelCount(); ++i) changed |= SetLevelVisible(i, visible);
    if (!changed) return false;
    if (visible) Activate(false);
    else Deactivate(false);
    if (redraw) Invalidate();
    return true;
}

bool GLevelMeter::ClearLevels() {
    for (auto& level : levels_) level->ClearLevel();
    return !levels_.empty();
}

bool GLevelMeter::ResetLevels() {
    for (auto& level : levels_) level->Reset();
    return !levels_.empty();
}

bool GLevelMeter::ResetHold2() {
    for (auto& level : levels_) level->ResetHold2();
    return !levels_.empty();
}

void GLevelMeter::RestartHolds() {
    for (auto& level : levels_) level->RestartHolds();
}

bool GLevelMeter::IsDrawable() const {
    const bool anyVisible = std::any_of(levels_.begin(), levels_.end(), [](const auto& l) { return l->visible; });
    return anyVisible && GetActiveState() == 2 && GetFrame().Width() != 0 && GetFrame().Height() != 0;
}

// ---- Helpers ----

float GLevelMeter::ClampBetween(float v, float a, float b) {
    const float lo = std::min(a, b), hi = std::max(a, b);
    return v < lo ? lo : (v > hi ? hi : v);
}

void GLevelMeter::TrackMouse(const GHotSpot& hotSpot, bool, bool) {
    if (hotSpot.part == 1) BroadcastValue(false, 0);
}
