#include "plugins/modulation-pitch/rotary_cabinet_dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "dsp/denormal_guard.h"
#include "plugin-framework/proc_data.h"
#include "plugin-framework/sample_rate.h"
#include "plugins/modulation-pitch/rotary_cabinet_core.h"

namespace {

long BlockLimit(long maxBlock) {
    return maxBlock > 0 && maxBlock <= CRotorCabinetDSP::kLargestBlock ? maxBlock : CRotorCabinetDSP::kLargestBlock;
}

}  // namespace

CRotorCabinetDSP::CRotorCabinetDSP(long maxBlock, float sampleRate, long inputs)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), std::max(1L, inputs), 2, nullptr, BlockLimit(maxBlock)),
      blockLimit_(BlockLimit(maxBlock)) {
    context_ = std::make_unique<CProcData>(blockLimit_);
    context_->SetSampleRate(FiniteRateOrFallback(sampleRate));
    context_->SetControlBlock(1);
    core_ = std::make_unique<CRotorCabinetCore>(context_.get());
    core_->Update();
    input_.assign(static_cast<size_t>(blockLimit_), 0.0f);
    shared_.Fill(TRotarySettings{});
}

CRotorCabinetDSP::~CRotorCabinetDSP() = default;

void CRotorCabinetDSP::SetSettings(const TRotarySettings& settings) {
    shared_.Back() = settings;
    shared_.Publish();
}

long CRotorCabinetDSP::Reset() {
    core_->Reset();
    return 0;
}

// The cabinet first: its preset resets the network and re-applies the mic
// distance; then whatever else changed.
void CRotorCabinetDSP::ApplySettings(const TRotarySettings& next) {
    const TRotarySettings& was = applied_;
    const bool all = !anyApplied_;
    if (all || next.cabinet != was.cabinet) core_->SetCabinet(std::lround(next.cabinet));
    if (all || next.deflector != was.deflector) core_->SetDeflector(std::lround(next.deflector));
    if (all || next.motorControl != was.motorControl) core_->SetMotorControl(std::lround(next.motorControl));
    if (all || next.speed != was.speed) core_->SetSpeed(std::lround(next.speed));
    if (all || next.fastRate != was.fastRate) {
        core_->SetHornFastRate(1.01f * next.fastRate);
        core_->SetDrumFastRate(0.99f * next.fastRate);
    }
    if (all || next.inertiaScale != was.inertiaScale) core_->SetInertiaScale(next.inertiaScale);
    if (all || next.micDistance != was.micDistance) core_->SetMicDistance(next.micDistance);
    if (all || next.micAngle != was.micAngle) core_->SetMicAngle(next.micAngle);
    // A first setting starts the rotors at their target speeds.
    if (all) core_->Reset();
    applied_ = next;
    anyApplied_ = true;
}

long CRotorCabinetDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    const long n = std::min(std::max(0L, static_cast<long>(list.frameCount)), blockLimit_);
    if (!list.outputs || n == 0) return n;
    const TRotarySettings& next = shared_.Front();
    if (!anyApplied_ || !(next == applied_)) ApplySettings(next);
    // The network reads a private copy: the host may hand the input as an
    // output buffer, and a bad sample must not reach the rotors' rings.
    const float* in = list.inputs ? list.inputs[0] : nullptr;
    for (long i = 0; i < n; ++i) {
        const float x = in ? in[i] : 0.0f;
        input_[i] = std::isfinite(x) ? x : 0.0f;
    }
    float* left = list.outputs[0];
    float* right = list.outputs[1];
    if (!left || !right) return n;
    std::fill_n(left, n, 0.0f);
    std::fill_n(right, n, 0.0f);
    context_->BeginBlock(n, list.blockPosition);
    core_->SetInput(0, input_.data());
    core_->SetOutput(0, left);
    core_->SetOutput(1, right);
    core_->Process();
    return n;
}
