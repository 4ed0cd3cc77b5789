#include "dsp/correlation_dsp.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "plugin-framework/proc_data.h"

CCorrelationAnalyser::CCorrelationAnalyser(CProcData* context) : CDSPModule(context) {
    inputs_[0] = inputs_[1] = ZeroBuffer();
    SetIntegrationTime(integrationMs_);
}

float* CCorrelationAnalyser::SetInput(long index, float* buffer) {
    if (index < 0 || index > 1) return buffer;
    return inputs_[index] = buffer ? buffer : ZeroBuffer();
}

void CCorrelationAnalyser::SetIntegrationTime(float ms) {
    integrationMs_ = ms;
    decay_ = std::pow(10.0f, -1000.0f / (ms * context_->GetSampleRate()));
}

void CCorrelationAnalyser::SetHoldTime(float ms) {
    const double length = std::trunc(0.001 * context_->GetSampleRate() * ms);
    holdLength_ = length < 0.0 ? INT32_MAX : static_cast<int32_t>(std::min(length, double(INT32_MAX)));
    holding_ = holdLength_ != 0;
}

void CCorrelationAnalyser::SetReleaseTime(float ms) {
    release_ = 1.0f - std::pow(10.0f, -1000.0f / (ms * context_->GetSampleRate()));
}

void CCorrelationAnalyser::ResetHold() {
    holdCounterMax_ = holdCounterMin_ = holdLength_;
    heldMax_ = heldMin_ = value_;
}

void CCorrelationAnalyser::ResetLowest() { lowest_ = heldMin_; }

void CCorrelationAnalyser::ClearMeasurement() {
    holdCounterMax_ = holdCounterMin_ = holdLength_;
    energyA_ = energyB_ = 1.0f;
    cross_ = value_ = heldMax_ = heldMin_ = 0.0f;
}

float CCorrelationAnalyser::GetBalance() const {
    const float total = energyA_ + energyB_;
    return total > 0.0f ? (energyB_ - energyA_) / total : 0.0f;
}

// Integrated energies and cross term; the value is the squared correlation
// with its sign, so the read-outs take a signed root.
void CCorrelationAnalyser::Process() {
    if (!IsEnabled()) return;
    const long frames = context_->GetBlockLength();
    const float keep = decay_, take = 1.0f - decay_;
    for (long i = 0; i < frames; ++i) {
        const float a = inputs_[0][i], b = inputs_[1][i];
        energyA_ = keep * energyA_ + take * a * a;
        energyB_ = keep * energyB_ + take * b * b;
        cross_ = keep * cross_ + take * a * b;
    }
    const float denominator = energyA_ * energyB_;
    value_ = denominator > 1e-20f ? cross_ * std::fabs(cross_) / denominator : 0.0f;
    display_ += (value_ - display_) * std::min(1.0f, release_ * static_cast<float>(frames));
    if (value_ >= heldMax_ || (holding_ && (holdCounterMax_ -= frames) <= 0)) {
        heldMax_ = value_;
        holdCounterMax_ = holdLength_;
    }
    if (value_ <= heldMin_ || (holding_ && (holdCounterMin_ -= frames) <= 0)) {
        heldMin_ = value_;
        holdCounterMin_ = holdLength_;
    }
    lowest_ = std::min(lowest_, heldMin_);
}

CCorrelationDSP::CCorrelationDSP(float sampleRate, long inputs, long elements, long maxBlock)
    : CDSPObject(static_cast<long>(sampleRate), inputs, inputs, nullptr, maxBlock),
      elements_(static_cast<int32_t>(std::max(1L, elements))),
      inputCount_(static_cast<int32_t>(inputs)) {
    context_ = std::make_unique<CProcData>(maxBlock > 0 ? maxBlock : CDSPModule::kMaxBlock);
    context_->SetSampleRate(sampleRate);
    analysers_ = std::make_unique<std::unique_ptr<CCorrelationAnalyser>[]>(elements_);
    first_ = std::make_unique<int32_t[]>(elements_);
    second_ = std::make_unique<int32_t[]>(elements_);
    for (int32_t e = 0; e < elements_; ++e) {
        analysers_[e] = std::make_unique<CCorrelationAnalyser>(context_.get());
        first_[e] = second_[e] = -1;
    }
    if (elements_ == 1) {
        first_[0] = 0;
        second_[0] = 1;
    }
    if (inputCount_ > 2) selected_ = std::make_unique<uint8_t[]>(inputCount_);
    mix_ = std::make_unique<float[]>(context_->GetMaxBlock());
}

CCorrelationDSP::~CCorrelationDSP() = default;

void CCorrelationDSP::SetIntegrationTime(float ms) { ForEach([ms](CCorrelationAnalyser& a) { a.SetIntegrationTime(ms); }); }
void CCorrelationDSP::SetHoldTime(float ms) { ForEach([ms](CCorrelationAnalyser& a) { a.SetHoldTime(ms); }); }
void CCorrelationDSP::SetReleaseTime(float ms) { ForEach([ms](CCorrelationAnalyser& a) { a.SetReleaseTime(ms); }); }
void CCorrelationDSP::ResetHold() { ForEach([](CCorrelationAnalyser& a) { a.ResetHold(); }); }
void CCorrelationDSP::ResetLowest() { ForEach([](CCorrelationAnalyser& a) { a.ResetLowest(); }); }
void CCorrelationDSP::ClearMeasurement() { ForEach([](CCorrelationAnalyser& a) { a.ClearMeasurement(); }); }

void CCorrelationDSP::SetElementInputs(long element, long first, long second) {
    if (element < 0 || element >= elements_) return;
    first_[element] = static_cast<int32_t>(first);
    second_[element] = static_cast<int32_t>(second);
}

void CCorrelationDSP::SetChannelSelected(long channel, bool selected) {
    if (selected_ && channel >= 0 && channel < inputCount_) selected_[channel] = selected ? 1 : 0;
}

long CCorrelationDSP::ProcessList(TBufferList& list) {
    const long frames = std::min<long>(list.frameCount, context_->GetMaxBlock());
    context_->BeginBlock(frames, list.blockPosition);
    if (selected_) {
        std::fill_n(mix_.get(), frames, 0.0f);
        for (int32_t c = 0; c < inputCount_; ++c)
            if (selected_[c] && list.inputs[c])
                for (long i = 0; i < frames; ++i) mix_[i] += list.inputs[c][i];
    }
    auto source = [&](int32_t index) -> float* {
        if (index == -2) return mix_.get();
        if (index >= 0 && index < inputCount_) return list.inputs[index];
        return nullptr;
    };
    const int32_t running = inputCount_ == 2 ? 1 : elements_;
    for (int32_t e = 0; e < running; ++e) {
        float* a = source(first_[e]);
        float* b = source(second_[e]);
        if (!a || !b) continue;
        analysers_[e]->SetInput(0, a);
        analysers_[e]->SetInput(1, b);
        analysers_[e]->Process();
    }
    return list.frameCount;
}
