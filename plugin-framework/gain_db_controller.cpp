#include "plugin-framework/gain_db_controller.h"

#include <cmath>

namespace {

// The top step: the segment step counts summed unrounded, then truncated.
long TopStep(float a, float b, float c, float d, float e, float f) {
    return static_cast<long>((b - a) * 0.5f + (c - b) + (d - c) * 2.0f + (e - d) * 5.0f + (f - e) * 10.0f) + 1;
}

// Values typed or stored as decimal text ("-0.2") are a hair off in binary;
// without this a value exactly on a step could truncate to the one below.
constexpr float kStepTolerance = 1.0e-3f;

long Truncated(float position) { return static_cast<long>(position + kStepTolerance); }

}  // namespace

CCTRLGainDB::CCTRLGainDB(const char* name, const char* shortName, float mute, float a, float b, float c, float d,
                         float e, float f, CPlugInShell* shell)
    : CCTRLController(name, shortName, "dB", TopStep(a, b, c, d, e, f), shell, f > 0.0f ? 1 : 0, "%2.1f", 0),
      mute_(mute), a_(a), b_(b), c_(c), d_(d), e_(e), f_(f) {
    const long m1 = static_cast<long>((b - a) * 0.5f);
    const long m2 = static_cast<long>(c - b);
    const long m3 = static_cast<long>((d - c) * 2.0f);
    const long m4 = static_cast<long>((e - d) * 5.0f);
    const long m5 = static_cast<long>((f - e) * 10.0f);
    p2_ = m1 + 1;
    p3_ = p2_ + m2;
    p4_ = p3_ + m3;
    p5_ = p4_ + m4;
    end_ = p5_ + m5;
    SetDefault(0.0f, nullptr);
    SetSpecial(mute, "mute");
}

bool CCTRLGainDB::StepToValue(long step, float* value) {
    if (step <= 0) {
        *value = mute_;
        return step == 0;
    }
    if (step >= GetStepCount()) {
        *value = f_;
        return step == GetStepCount();
    }
    if (step < p2_) *value = a_ + 2.0f * static_cast<float>(step - 1);
    else if (step < p3_) *value = b_ + static_cast<float>(step - p2_);
    else if (step < p4_) *value = c_ + 0.5f * static_cast<float>(step - p3_);
    else if (step < p5_) *value = d_ + 0.2f * static_cast<float>(step - p4_);
    else if (step < end_) *value = e_ + 0.1f * static_cast<float>(step - p5_);
    else return false;
    return true;
}

bool CCTRLGainDB::ValueToStep(float value, long* step) {
    if (!(value > mute_)) *step = 0;
    else if (value < b_) *step = Truncated((value - a_) * 0.5f + 1.0f);
    else if (value < c_) *step = Truncated(value - b_ + static_cast<float>(p2_));
    else if (value < d_) *step = Truncated((value - c_) * 2.0f + static_cast<float>(p3_));
    else if (value < e_) *step = Truncated((value - d_) * 5.0f + static_cast<float>(p4_));
    else if (value < f_) *step = Truncated((value - e_) * 10.0f + static_cast<float>(p5_));
    else *step = GetStepCount();
    // Between the mute value and a no step is produced: the nearest is the
    // mute step itself.
    if (*step < 0) *step = 0;
    return true;
}
