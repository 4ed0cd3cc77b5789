// One band of the band graph and its meter: a new value holds for the hold
// time, then falls in a straight line to the rest value, reaching it at the
// end of the fall.

#include "toolkit/editors/graphs/fx_graph_brenzara.h"

GFXGraphBrenzara::TBand::TBand(GFXGraphBrenzara* owner, long on, long level, long left, long right, float restValue)
    : onId(on),
      levelId(level),
      defaultLeftId(left),
      defaultRightId(right),
      leftId(left),
      rightId(right),
      owner_(owner),
      restValue_(restValue) {}

GFXGraphBrenzara::TBand::TBand(const TBand& other)
    : GIdlerHelper(),
      GLineInfoMixin(),
      GFillInfoMixin(),
      onId(other.onId),
      levelId(other.levelId),
      defaultLeftId(other.leftId),
      defaultRightId(other.rightId),
      leftId(other.leftId),
      rightId(other.rightId),
      owner_(other.owner_),
      meterValue_(other.meterValue_),
      restValue_(other.restValue_),
      startValue_(other.startValue_),
      duration_(other.duration_),
      holdFraction_(other.holdFraction_) {
    SetLineInfo(other.GetLineInfoConst(0, 0), 0, 0);
    SetFillInfo(other.GetFillInfoConst(0, 0), 0, 0);
}

bool GFXGraphBrenzara::TBand::SetMeterValue(float value, bool animate) {
    const float old = meterValue_;
    if (animate) Finish();
    meterValue_ = value;
    if (animate) Start(duration_, 0);
    return meterValue_ != old;
}

void GFXGraphBrenzara::TBand::SetMeterTiming(long holdMs, long fallMs) {
    duration_ = holdMs + fallMs;
    holdFraction_ = duration_ != 0 ? static_cast<float>(holdMs) / static_cast<float>(duration_) : 0.0f;
}

bool GFXGraphBrenzara::TBand::OnBegin() {
    startValue_ = meterValue_;
    return true;
}

void GFXGraphBrenzara::TBand::OnStep() {
    const float p = GetProgress();
    if (p <= holdFraction_) return;
    const float fallen = (p - holdFraction_) / (1.0f - holdFraction_);
    const float value = restValue_ + (startValue_ - restValue_) * (1.0f - fallen);
    if (value == meterValue_) return;
    meterValue_ = value;
    if (owner_) owner_->RequestRedraw();
}

void GFXGraphBrenzara::TBand::OnEnd() {
    const bool changed = meterValue_ != restValue_;
    meterValue_ = startValue_ = restValue_;
    if (changed && owner_) owner_->RequestRedraw();
}
