#include "dsp/meter_value.h"

#include <algorithm>
#include <cmath>

void CMeterValue::Set(float x) {
    held_ = x;
    // The offset lets silence read as -100 dB instead of minus infinity.
    last_ = x + 1e-5f;
    newValue_ = true;
}

void CMeterValue::Reset() {
    newValue_ = false;
    position_ = 0.0f;
    readsSinceNew_ = 1.0f;
    positionStep_ = 0.0f;
    readsInPreviousInterval_ = 1.0f;
    held_ = resetValue_;
    last_ = resetValue_;
}

float CMeterValue::ToDecibels(float x) { return x > 0.0f ? 20.0f * std::log10(x) : -100.0f; }

double CMeterValue::ReadDecibels() {
    held_ = resetValue_;
    return last_ > 0.0f ? 20.0 * std::log10(static_cast<double>(last_)) : -100.0;
}

float CMeterValue::DecibelsToPosition(float x) const {
    if (x > 0.0f) return 0.0f;
    if (x > -1.0f) return 2.0f * (-12.0f * x);
    if (x > -6.0f) return 2.0f * (-6.0f * x + 6.0f);
    if (x > -13.3f) return 2.0f * (-3.0f * x + 24.0f);
    if (x > -50.0f) return 2.0f * (-1.2f * x + 48.0f);
    return kMaxPosition;
}

long CMeterValue::ReadPosition() {
    float value;
    if (newValue_) {
        const float target = DecibelsToPosition(ToDecibels(last_));
        newValue_ = false;
        positionStep_ = (target - position_) / (readsSinceNew_ + 1.0f);
        position_ = target;
        readsInPreviousInterval_ = readsSinceNew_;
        readsSinceNew_ = 0.0f;
        value = target;
    } else {
        readsSinceNew_ += 1.0f;
        value = std::min(readsSinceNew_, readsInPreviousInterval_) * positionStep_ + position_;
    }
    const float max = GetMaxPosition();
    if (value > max) value = max + 0.5f;
    else if (value < 0.0f) value = 0.5f;
    else value += 0.5f;
    held_ = resetValue_;
    return static_cast<long>(value);
}
