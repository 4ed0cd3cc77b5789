#include "toolkit/views/controls/preset_button.h"

#include <algorithm>

#include "toolkit/drawing/port.h"

namespace {

// Half-transparent black.
constexpr GRGB kLevelColour(128, 0, 0, 0);
// A drawbar's nine positions are 0..8 of 9.
constexpr float kLevelSteps = 9.0f;

}  // namespace

GPresetButton::GPresetButton(GView* parent, const TInfo& info, long tag, long kind)
    : GImageButton(parent, info, tag, kind), levelRect_(GetBounds()) {}

void GPresetButton::SetLevels(const long* values, long count) {
    if (!values) return;
    const long n = std::min(count, kLevelCount);
    for (long i = 0; i < n; ++i) levels_[static_cast<size_t>(i)] = static_cast<float>(values[i]) / kLevelSteps;
}

float GPresetButton::GetLevel(long index) const {
    if (index < 0 || index >= kLevelCount) return 0.0f;
    return levels_[static_cast<size_t>(index)];
}

void GPresetButton::Draw(GPort* port) {
    GImageButton::Draw(port);
    if (!port) return;
    Rect r = levelRect_;
    if (GetButtonState() != kStateOff) r = {r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    const float columnWidth = (r.right - r.left - 1) / kLevelSteps;
    GPortSaver saver(port);
    port->GILine::SetColor(kLevelColour);
    for (long i = 0; i < kLevelCount; ++i) {
        const float x = r.left + static_cast<float>(i) * columnWidth;
        port->DrawLine(x, r.top, x, r.top + (r.bottom - r.top - 2) * levels_[static_cast<size_t>(i)], false);
    }
}
