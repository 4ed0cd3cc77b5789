// The convolution reverb's parameters as the DSP takes them: a table names
// the setter of every index, and each setter says what its values do.
#include <algorithm>
#include <cmath>

#include "plugin-framework/setter_table.h"
#include "plugins/reverb/convolution/convolution_reverb_dsp.h"

namespace {

float DecibelsToGain(float dB) { return dB == -100.0f ? 0.0f : std::pow(10.0f, dB * 0.05f); }

// The EQ's bands, low to high: where each band's gain, frequency and Q are.
// The outer bands have no Q.
constexpr long kBandGains[4] = {43, 45, 48, 51};
constexpr long kBandFrequencies[4] = {44, 46, 49, 52};
constexpr long kBandQs[4] = {-1, 47, 50, -1};
constexpr long kFirstBandSwitch = 39;

long BandOf(const long (&indices)[4], long index) {
    for (long band = 0; band < 4; ++band)
        if (indices[band] == index) return band;
    return 0;
}

}  // namespace

const CConvolutionReverbDSP::Setter* CConvolutionReverbDSP::Setters() {
    using C = CConvolutionReverbDSP;
    using Run = TSetterRun<Setter>;
    // 11..20 are the envelope's values, 22..35 the filter's; both are kept
    // for the response builder.
    static constexpr Run kRuns[] = {
        {0, 0, &C::SetDryGain},          {1, 1, &C::SetWetGain},
        {2, 2, &C::SetPreDelay},         {3, 3, &C::RebuildOnChange},
        {4, 4, &C::SetDryDelay},         {5, 5, &C::SetCrossfeed},
        {6, 6, &C::SetProcessMode},      {7, 7, &C::SetRateDivider},
        {8, 8, &C::Ignore},              {9, 9, &C::SetPreserveLength},
        {10, 10, &C::RebuildOnPercentChange},
        {11, 20, &C::RebuildOnChange},
        {21, 21, &C::StorePercentAndRebuild},
        {22, 22, &C::RebuildFilterOnPercentChange},
        {23, 27, &C::RebuildFilterOnChange},
        {28, 28, &C::RebuildFilterOnPercentChange},
        {29, 33, &C::RebuildFilterOnChange},
        {34, 34, &C::RebuildFilterOnPercentChange},
        {35, 35, &C::RebuildFilterOnChange},
        {36, 36, &C::SetFilterMode},     {37, 37, &C::RebuildFilterOnChange},
        {38, 38, &C::SetEQOn},           {39, 42, &C::SetBandOn},
        {43, 43, &C::SetBandGain},       {44, 44, &C::SetBandFrequency},
        {45, 45, &C::SetBandGain},       {46, 46, &C::SetBandFrequency},
        {47, 47, &C::SetBandQ},          {48, 48, &C::SetBandGain},
        {49, 49, &C::SetBandFrequency},  {50, 50, &C::SetBandQ},
        {51, 51, &C::SetBandGain},       {52, 52, &C::SetBandFrequency},
        {53, 53, &C::SetDefinition},     {54, 54, &C::Ignore},
        {55, 55, &C::SetBalance},        {56, 56, &C::SetCentreGain},
        {57, 57, &C::SetLfeToReverb},    {58, 58, &C::RebuildOnSwitchChange},
        {59, 59, &C::UseSampledSource},  {60, 60, &C::UseSynthesizedSource},
        {61, 61, &C::StoreAndRebuild},   {62, 63, &C::RebuildSynthesizedOnChange},
        {64, 64, &C::RebuildOnSwitchChange},
        {65, 65, &C::SetVolumeCompensation},
        {66, 67, &C::RebuildOnInvertedPercentChange},
        {68, 69, &C::RebuildOnChange},
    };
    static constexpr auto kSetters = SetterTable<Setter, std::size_t(kParameterCount)>(kRuns);
    static_assert(SetterTableIsWhole(kSetters), "every parameter has a setter");
    return kSetters.data();
}

long CConvolutionReverbDSP::SetParameter(long index, float value) {
    if (index < 0 || index >= kParameterCount) return 0;
    return (this->*Setters()[index])(index, value);
}

// ---- Values that the response is rebuilt for ----

long CConvolutionReverbDSP::Ignore(long, float) { return 0; }

long CConvolutionReverbDSP::RebuildOnChange(long index, float value) {
    if (StoreIfChanged(index, value)) RequestRebuild();
    return 0;
}

long CConvolutionReverbDSP::RebuildOnPercentChange(long index, float value) {
    if (StoreIfChanged(index, value * 0.01f)) RequestRebuild();
    return 0;
}

long CConvolutionReverbDSP::RebuildOnInvertedPercentChange(long index, float value) {
    if (StoreIfChanged(index, 100.0f - value)) RequestRebuild();
    return 0;
}

long CConvolutionReverbDSP::RebuildOnSwitchChange(long index, float value) {
    if (StoreIfChanged(index, value != 0.0f ? 1.0f : 0.0f)) RequestRebuild();
    return 0;
}

long CConvolutionReverbDSP::StoreAndRebuild(long index, float value) {
    values_[index] = value;
    RequestRebuild();
    return 0;
}

long CConvolutionReverbDSP::StorePercentAndRebuild(long index, float value) {
    values_[index] = static_cast<float>(static_cast<double>(value) * 0.01);
    RequestRebuild();
    return 0;
}

// The filter's values matter to the response only while the filter is on.
long CConvolutionReverbDSP::RebuildFilterOnChange(long index, float value) {
    if (StoreIfChanged(index, value) && filterOn_) RequestRebuild();
    return 0;
}

long CConvolutionReverbDSP::RebuildFilterOnPercentChange(long index, float value) {
    if (StoreIfChanged(index, value * 0.01f) && filterOn_) RequestRebuild();
    return 0;
}

// The synthesized response's values matter only while it is the source.
long CConvolutionReverbDSP::RebuildSynthesizedOnChange(long index, float value) {
    if (StoreIfChanged(index, value) && source_ == 1) RequestRebuild();
    return 0;
}

long CConvolutionReverbDSP::SetFilterMode(long index, float value) {
    const long mode = std::isfinite(value) ? static_cast<long>(value) : 0;
    static constexpr long kTypes[5] = {0, 0, 12, 4, 1};
    const bool on = mode >= 1 && mode <= 4;
    const long type = on ? kTypes[mode] : 0;
    if (type == filterType_ && on == filterOn_) return 1;
    filterType_ = type;
    filterOn_ = on;
    values_[index] = static_cast<float>(type);
    RequestRebuild();
    return 0;
}

long CConvolutionReverbDSP::SetProcessMode(long index, float value) {
    const long mode = std::isfinite(value) ? static_cast<long>(value) : 0;
    if (mode != requestedMode_) RequestRebuild();
    requestedMode_ = mode;
    values_[index] = value;
    return 0;
}

long CConvolutionReverbDSP::SetPreserveLength(long index, float value) {
    const bool on = value == 1.0f;
    if (on != preserveLength_) {
        preserveLength_ = on;
        values_[index] = value;
        RequestRebuild();
    }
    return 0;
}

long CConvolutionReverbDSP::SetDefinition(long index, float value) {
    values_[index] = value * 0.01f;
    definition_.store(values_[index]);
    RequestRebuild();
    return 0;
}

long CConvolutionReverbDSP::UseSampledSource(long, float) {
    source_ = 0;
    RequestRebuild();
    return 0;
}

// Asked again while it is the source, it makes another variation.
long CConvolutionReverbDSP::UseSynthesizedSource(long, float) {
    if (source_ == 1) ++variation_;
    else source_ = 1;
    RequestRebuild();
    return 0;
}

// ---- Gains, delays and routing, taken over by the audio thread ----

long CConvolutionReverbDSP::SetDryGain(long, float value) {
    dryGainRequest_.store(DecibelsToGain(value));
    return 0;
}

long CConvolutionReverbDSP::SetWetGain(long, float value) {
    wetGain_.store(DecibelsToGain(value));
    UpdateOutputGains();
    return 0;
}

long CConvolutionReverbDSP::SetCentreGain(long, float value) {
    centreGain_.store(DecibelsToGain(value));
    UpdateOutputGains();
    return 0;
}

long CConvolutionReverbDSP::SetBalance(long, float value) {
    balance_.store(outputs_ > 2 && std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.5f);
    UpdateOutputGains();
    return 0;
}

long CConvolutionReverbDSP::SetLfeToReverb(long, float value) {
    lfeToReverb_.store(std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f);
    return 0;
}

long CConvolutionReverbDSP::SetVolumeCompensation(long index, float value) {
    volumeCompensation_.store(value != 0.0f);
    values_[index] = value != 0.0f;
    return 0;
}

long CConvolutionReverbDSP::SetCrossfeed(long, float value) {
    const float v = std::isfinite(value) ? value : 1.0f;
    crossfeed_.store(std::clamp(1.0f - v, 0.0f, 1.0f));
    return 0;
}

// Milliseconds, 0 to 200, held to the line's capacity.
long CConvolutionReverbDSP::SetPreDelay(long index, float value) {
    if (StoreIfChanged(index, value)) {
        const float ms = std::isfinite(value) ? std::clamp(value, 0.0f, 200.0f) : 0.0f;
        requestedPreDelay_ = std::min(static_cast<long>(ms * 0.001f * hostRate_), preCapacity_);
        pending_.fetch_or(ePT_PreDelay);
    }
    return 0;
}

// Steps of kDryDelayStep samples, 0 to 32.
long CConvolutionReverbDSP::SetDryDelay(long index, float value) {
    const long steps = std::isfinite(value) ? std::clamp(static_cast<long>(value), 0L, 32L) : 0L;
    const long requested = std::min(steps * kDryDelayStep, kDryDelayLength);
    if (requested != requestedDryDelay_) {
        requestedDryDelay_ = requested;
        values_[index] = value;
        pending_.fetch_or(ePT_DryDelay);
    }
    return 0;
}

// 1, 2, 4 or 8; anything else is 1.
long CConvolutionReverbDSP::SetRateDivider(long index, float value) {
    long divider = std::isfinite(value) ? static_cast<long>(value) : 1;
    if (divider != 1 && divider != 2 && divider != 4 && divider != 8) divider = 1;
    if (divider != requestedDivider_) {
        requestedDivider_ = divider;
        values_[index] = value;
        pending_.fetch_or(ePT_RateDivider);
    }
    return 0;
}

// ---- The EQ ----

long CConvolutionReverbDSP::SetEQOn(long, float value) {
    eqOn_ = value > 0.0f;
    RequestEQActive();
    return 0;
}

long CConvolutionReverbDSP::SetBandOn(long index, float value) {
    bandOn_[index - kFirstBandSwitch] = value > 0.0f;
    RequestEQActive();
    return 0;
}

// Decibels, -24 to 24; a value that is not a number changes nothing.
long CConvolutionReverbDSP::SetBandGain(long index, float value) {
    if (std::isfinite(value)) {
        eqGain_[BandOf(kBandGains, index)].store(std::clamp(value, -24.0f, 24.0f));
        RequestEQ();
    }
    return 0;
}

// Hertz, held below 0.45 of the host's rate.
long CConvolutionReverbDSP::SetBandFrequency(long index, float value) {
    if (std::isfinite(value) && value > 0.0f) {
        const float nyquistSafe = std::min(value, 0.45f * hostRate_);
        eqFrequency_[BandOf(kBandFrequencies, index)].store(nyquistSafe);
        RequestEQ();
    }
    return 0;
}

long CConvolutionReverbDSP::SetBandQ(long index, float value) {
    if (std::isfinite(value) && value > 0.0f) {
        eqQ_[BandOf(kBandQs, index)].store(value);
        RequestEQ();
    }
    return 0;
}
