#include "plugins/modulation-pitch/organ_vibrato_dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

#include "dsp/denormal_guard.h"
#include "plugin-framework/proc_data.h"
#include "plugin-framework/sample_rate.h"
#include "toolkit/foundation/exceptions.h"

namespace {

long BlockLimit(long maxBlock) {
    return maxBlock > 0 && maxBlock <= COrganVibratoDSP::kLargestBlock ? maxBlock : COrganVibratoDSP::kLargestBlock;
}

}  // namespace

COrganVibratoDSP::COrganVibratoDSP(float sampleRate, long inputs, long outputs, long maxBlock)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), inputs, outputs, nullptr, BlockLimit(maxBlock)),
      inputs_(inputs),
      outputs_(outputs),
      blockLimit_(BlockLimit(maxBlock)) {
    if (inputs < 1 || outputs < 1 || outputs > 2 || inputs > outputs) throw GSysMemoryException();
    context_ = std::make_unique<CProcData>(blockLimit_);
    context_->SetSampleRate(FiniteRateOrFallback(sampleRate));
    context_->SetControlBlock(1);
    left_.reset(GCheckAlloc(new (std::nothrow) COrganVibratoCore(context_.get())));
    right_.reset(GCheckAlloc(new (std::nothrow) COrganVibratoCore(context_.get())));
    clean_.assign(static_cast<size_t>(inputs_ * blockLimit_), 0.0f);
    shared_.Fill(TScannerSettings{});
}

COrganVibratoDSP::~COrganVibratoDSP() = default;

void COrganVibratoDSP::SetSettings(const TScannerSettings& settings) {
    shared_.Back() = settings;
    shared_.Publish();
}

long COrganVibratoDSP::Reset() {
    left_->Reset();
    right_->Reset();
    return 0;
}

// A locked right channel runs at the left rate; a free one at its own.
void COrganVibratoDSP::Apply(const TScannerSettings& s) {
    const long mode = static_cast<long>(s.mode);
    for (COrganVibratoCore* core : {left_.get(), right_.get()}) {
        core->SetMode(mode);
        core->SetChorusIntensity(s.intensity);
    }
    left_->SetRate(s.rateLeft);
    right_->SetRate(s.phaseOffset >= 0.0f ? s.rateLeft : s.rateRight);
    applied_ = s;
    anyApplied_ = true;
}

long COrganVibratoDSP::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    const long n = std::min(std::max(0L, static_cast<long>(list.frameCount)), blockLimit_);
    if (n == 0 || !list.outputs) return 0;
    const TScannerSettings& next = shared_.Front();
    if (!anyApplied_ || !(next == applied_)) Apply(next);
    // The cores read clean copies: a bad sample or a missing buffer is
    // silence, and a channel written in place cannot change the other's input.
    for (long i = 0; i < inputs_; ++i) {
        float* copy = clean_.data() + i * blockLimit_;
        const float* in = list.inputs ? list.inputs[i] : nullptr;
        for (long f = 0; f < n; ++f) copy[f] = in && std::isfinite(in[f]) ? in[f] : 0.0f;
    }
    const float phase = left_->GetPhase();
    context_->BeginBlock(n, 0);
    if (list.outputs[0]) {
        left_->SetInput(0, clean_.data());
        left_->SetOutput(0, list.outputs[0]);
        left_->Process();
    }
    if (outputs_ == 2 && list.outputs[1]) {
        right_->SetInput(0, clean_.data() + (inputs_ == 2 ? blockLimit_ : 0));
        right_->SetOutput(0, list.outputs[1]);
        if (applied_.phaseOffset >= 0.0f) {
            float locked = phase + applied_.phaseOffset;
            if (locked > 1.0f) locked -= 1.0f;
            right_->SetPhase(locked);
        }
        right_->Process();
    }
    return n;
}
