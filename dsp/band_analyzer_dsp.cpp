#include "dsp/band_analyzer_dsp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

#include "dsp/parameter_guards.h"
#include "dsp/rate_converters.h"
#include "toolkit/foundation/exceptions.h"

namespace {

// The decimators: a 128-tap anti-alias FIR, window design.
constexpr long kFirExponent = 7;
constexpr long kDesignMode = 1;
// A band runs at a reduced rate when its upper neighbourhood, the centre
// times ratio^3, stays below this fraction of that rate.
constexpr float kStageHeadroom = 0.3f;
// +120 dB: far above any real signal, far below a float's overflow.
constexpr float kLargestInput = 1.0e6f;

}  // namespace

CBandAnalyzerDSP::Layout CBandAnalyzerDSP::LayoutFor(long bands) {
    switch (bands) {
        case 10: return {31.5f, 2.0f, -1.0f};
        case 30: case 31: return {20.0f, float(std::cbrt(2.0)), -3.0f};
        case 60: case 61: return {20.0f, float(std::pow(2.0, 1.0 / 6.0)), -6.0f};
        case 62: case 63: return {15.874f, float(std::pow(2.0, 1.0 / 6.0)), -6.0f};
        default: {
            const float ratio = bands > 1 ? float(std::pow(1000.0, 1.0 / double(bands - 1))) : 1000.0f;
            return {20.0f, ratio, ratio};
        }
    }
}

CBandAnalyzerDSP::CBandAnalyzerDSP(float sampleRate, long channels, long maxBlock, long bands)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), channels, channels, nullptr, maxBlock),
      channels_(channels),
      bandCount_(bands) {
    if (channels < 1 || channels > kMaxChannels || bands < 1 || maxBlock < 1) GCheckAlloc(nullptr);
    const long quarterMax = maxBlock / 4 + 1;
    const long sixteenthMax = quarterMax / 4 + 2;
    const struct {
        long maxBlock;
        float rate;
        long controlBlock;
    } stages[3] = {{sixteenthMax, sampleRate * 0.0625f, 4}, {quarterMax, sampleRate * 0.25f, 16}, {maxBlock, sampleRate, 64}};
    for (int s = 0; s < 3; ++s) {
        contexts_[s] = std::make_unique<CProcData>(stages[s].maxBlock);
        contexts_[s]->SetSampleRate(stages[s].rate);
        contexts_[s]->SetControlBlock(stages[s].controlBlock);
    }
    sum_.reset(GCheckAlloc(new (std::nothrow) float[maxBlock]()));
    for (long c = 0; c < channels_; ++c) {
        enabled_[c].store(1, std::memory_order_relaxed);
        tamed_[c].reset(GCheckAlloc(new (std::nothrow) float[maxBlock]()));
        scratch_[c].reset(GCheckAlloc(new (std::nothrow) float[maxBlock]()));
        quarter_[c].reset(GCheckAlloc(new (std::nothrow) float[quarterMax]()));
        sixteenth_[c].reset(GCheckAlloc(new (std::nothrow) float[sixteenthMax]()));
        firstDecimators_[c].reset(GCheckAlloc(new (std::nothrow) CResampler(
            contexts_[kFull].get(), contexts_[kQuarter].get(), scratch_[c].get(), kFirExponent, kDesignMode)));
        secondDecimators_[c].reset(GCheckAlloc(new (std::nothrow) CResampler(
            contexts_[kQuarter].get(), contexts_[kSixteenth].get(), scratch_[c].get(), kFirExponent, kDesignMode)));
        firstDecimators_[c]->Update();
        secondDecimators_[c]->Update();
        firstDecimators_[c]->SetOutput(0, quarter_[c].get());
        secondDecimators_[c]->SetInput(0, quarter_[c].get());
        secondDecimators_[c]->SetOutput(0, sixteenth_[c].get());
    }
    BuildBands(LayoutFor(bands));
}

// The bands go before the contexts they run on.
CBandAnalyzerDSP::~CBandAnalyzerDSP() {
    bands_.reset();
    for (auto& d : firstDecimators_) d.reset();
    for (auto& d : secondDecimators_) d.reset();
}

void CBandAnalyzerDSP::BuildBands(const Layout& layout) {
    bands_.reset(GCheckAlloc(new (std::nothrow) std::unique_ptr<CBandAnalyzerBand>[bandCount_]));
    stages_.reset(GCheckAlloc(new (std::nothrow) Stage[bandCount_]));
    const float reach = kStageHeadroom / (layout.ratio * layout.ratio * layout.ratio);
    for (long k = 0; k < bandCount_; ++k) {
        const float centre = float(layout.startHz * std::pow(double(layout.ratio), double(k)));
        Stage stage = kFull;
        if (reach * contexts_[kSixteenth]->GetSampleRate() > centre) {
            stage = kSixteenth;
            lastSixteenthBand_ = k;
        } else if (centre < reach * contexts_[kQuarter]->GetSampleRate()) {
            stage = kQuarter;
            lastQuarterBand_ = k;
        }
        stages_[k] = stage;
        bands_[k] = std::make_unique<CBandAnalyzerBand>(contexts_[stage].get(), channels_);
        bands_[k]->Init();
        bands_[k]->SetFrequency(centre);
        bands_[k]->SetBandwidth(layout.bandwidth);
        bands_[k]->SetInputMode(CBandAnalyzerBand::kFirstChannel);
    }
}

CBandAnalyzerBand* CBandAnalyzerDSP::Band(long band) const {
    return band >= 0 && band < bandCount_ ? bands_[band].get() : nullptr;
}

float CBandAnalyzerDSP::BandRate(long band) const {
    return band >= 0 && band < bandCount_ ? contexts_[stages_[band]]->GetSampleRate() : 0.0f;
}

float CBandAnalyzerDSP::GetBandFrequency(long band) const {
    const CBandAnalyzerBand* b = Band(band);
    return b ? b->GetFrequency() : -1.0f;
}

float CBandAnalyzerDSP::GetBandLevel(long band) {
    CBandAnalyzerBand* b = Band(band);
    return b ? b->GetLevel() : kNoBandDb;
}

float CBandAnalyzerDSP::GetBandPeak(long band) {
    CBandAnalyzerBand* b = Band(band);
    return b ? b->GetPeak() : kNoBandDb;
}

float CBandAnalyzerDSP::GetBandHold(long band) {
    CBandAnalyzerBand* b = Band(band);
    return b ? b->PeekHold() : kNoBandDb;
}

void CBandAnalyzerDSP::SetChannelEnabled(long channel, char on) {
    if (channel >= 0 && channel < channels_) enabled_[channel].store(on, std::memory_order_relaxed);
}

void CBandAnalyzerDSP::SetInputMode(long mode) {
    inputMode_.store(channels_ == 1 ? 0 : mode, std::memory_order_relaxed);
}

void CBandAnalyzerDSP::SetIntegration(long integration) {
    if (integration == 0 || integration == 1) integrationRequest_.store(integration, std::memory_order_relaxed);
}

void CBandAnalyzerDSP::ResetLevels() { resetLevelsRequest_.store(true, std::memory_order_relaxed); }
void CBandAnalyzerDSP::ResetHolds() { resetHoldsRequest_.store(true, std::memory_order_relaxed); }
void CBandAnalyzerDSP::Reset() { resetRequest_.store(true, std::memory_order_relaxed); }

void CBandAnalyzerDSP::CarryOutRequests() {
    const long integration = integrationRequest_.exchange(-1, std::memory_order_relaxed);
    const long bandMode = GetInputMode() == 3 ? CBandAnalyzerBand::kEveryChannel : CBandAnalyzerBand::kFirstChannel;
    const bool reset = resetRequest_.exchange(false, std::memory_order_relaxed);
    const bool resetLevels = resetLevelsRequest_.exchange(false, std::memory_order_relaxed);
    const bool resetHolds = resetHoldsRequest_.exchange(false, std::memory_order_relaxed);
    for (long k = 0; k < bandCount_; ++k) {
        CBandAnalyzerBand& band = *bands_[k];
        if (band.GetInputMode() != bandMode) band.SetInputMode(bandMode);
        if (integration >= 0) band.SetIntegration(integration);
        if (reset) band.Reset();
        if (resetLevels) band.ResetLevels();
        if (resetHolds) band.ResetHold();
    }
    if (!reset) return;
    for (long c = 0; c < channels_; ++c) {
        firstDecimators_[c]->Reset();
        secondDecimators_[c]->Reset();
    }
}

// Fills `signals` with the inputs the bands measure and answers their count.
long CBandAnalyzerDSP::ChooseSignals(TBufferList& list, long frames, const float** signals) {
    // The bands measure tamed copies: a NaN, an infinity or a huge sample
    // would otherwise stay in the band filters' state for good.
    const float* inputs[kMaxChannels] = {};
    for (long c = 0; c < channels_; ++c) {
        const float* in = list.inputs ? list.inputs[c] : nullptr;
        if (!enabled_[c].load(std::memory_order_relaxed) || !in) continue;
        float* tamed = tamed_[c].get();
        for (long i = 0; i < frames; ++i) tamed[i] = FiniteWithin(in[i], kLargestInput);
        inputs[c] = tamed;
    }
    const float* silence = CDSPModule::ZeroBuffer();
    switch (GetInputMode()) {
        case 0: signals[0] = inputs[0] ? inputs[0] : silence; return 1;
        case 1: signals[0] = inputs[1] ? inputs[1] : silence; return 1;
        case 2: {
            long count = 0;
            for (long c = 0; c < channels_; ++c) {
                if (!inputs[c]) continue;
                if (count++ == 0) std::copy_n(inputs[c], frames, sum_.get());
                else
                    for (long i = 0; i < frames; ++i) sum_[i] += inputs[c][i];
            }
            if (count == 0) std::fill_n(sum_.get(), frames, 0.0f);
            else if (count > 1) {
                const float scale = 1.0f / float(count);
                for (long i = 0; i < frames; ++i) sum_[i] *= scale;
            }
            signals[0] = sum_.get();
            return 1;
        }
        case 3: {
            long count = 0;
            for (long c = 0; c < channels_; ++c)
                if (inputs[c]) signals[count++] = inputs[c];
            if (count == 0) {
                signals[0] = silence;
                count = 1;
            }
            for (long k = 0; k < bandCount_; ++k) bands_[k]->SetChannelCount(count);
            return count;
        }
        default: signals[0] = silence; return 1;
    }
}

void CBandAnalyzerDSP::Decimate(const float* const* signals, long count) {
    for (long i = 0; i < count; ++i) {
        firstDecimators_[i]->SetInput(0, const_cast<float*>(signals[i]));
        const long quarterFrames = firstDecimators_[i]->Convert();
        if (i == 0) contexts_[kQuarter]->SetBlockLength(quarterFrames);
        const long sixteenthFrames = secondDecimators_[i]->Convert();
        if (i == 0) contexts_[kSixteenth]->SetBlockLength(sixteenthFrames);
    }
}

void CBandAnalyzerDSP::RunStage(long firstBand, long lastBand, float* const* signals, long count) {
    for (long k = firstBand; k <= lastBand; ++k) {
        for (long i = 0; i < count; ++i) bands_[k]->SetInput(i, signals[i]);
        bands_[k]->Process();
    }
}

long CBandAnalyzerDSP::ProcessList(TBufferList& list) {
    const long frames = std::clamp(long(list.frameCount), 0L, contexts_[kFull]->GetMaxBlock());
    CarryOutRequests();
    contexts_[kFull]->BeginBlock(frames, list.blockPosition);
    const float* signals[kMaxChannels] = {};
    const long count = ChooseSignals(list, frames, signals);
    Decimate(signals, count);
    float* full[kMaxChannels];
    float* quarter[kMaxChannels];
    float* sixteenth[kMaxChannels];
    for (long i = 0; i < count; ++i) {
        full[i] = const_cast<float*>(signals[i]);
        quarter[i] = quarter_[i].get();
        sixteenth[i] = sixteenth_[i].get();
    }
    RunStage(0, lastSixteenthBand_, sixteenth, count);
    RunStage(std::max(0L, lastSixteenthBand_ + 1), lastQuarterBand_, quarter, count);
    RunStage(std::max({0L, lastSixteenthBand_ + 1, lastQuarterBand_ + 1}), bandCount_ - 1, full, count);
    BypassCopy(list, -1);
    return frames;
}
