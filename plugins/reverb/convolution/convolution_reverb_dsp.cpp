#include "plugins/reverb/convolution/convolution_reverb_dsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <utility>

#include "dsp/denormal_guard.h"
#include "plugin-framework/sample_rate.h"

namespace {

constexpr float kFrontFactorScale = 1.33333f;

bool IsFrontKind(long kind) { return kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 9 || kind == 10; }
bool IsRearKind(long kind) { return kind == 4 || kind == 5 || kind == 6; }
bool IsCentreKind(long kind) { return kind == 7 || kind == 8; }
bool IsLeftKind(long kind) { return kind == 0 || kind == 2 || kind == 4 || kind == 9; }
bool IsRightKind(long kind) { return kind == 1 || kind == 3 || kind == 5 || kind == 10; }

long PreDelayCapacity(float rate) {
    const long wanted = static_cast<long>(0.2 * rate);
    if (wanted <= 0) return 1;
    long capacity = 1;
    while (capacity < wanted) capacity <<= 1;
    return capacity;
}

// Exchanges a block with a circular line of `length` cells: the block comes
// out `length` samples late.
void RunLine(float* samples, long n, float* line, long length, long& index) {
    for (long j = 0; j < n; ++j) {
        std::swap(samples[j], line[index]);
        if (++index >= length) index = 0;
    }
}

uint32_t Swap32(uint32_t v) { return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24); }

// The volume and filter envelopes' (attack, decay) value pairs.
constexpr std::pair<long, long> kAttackDecayPairs[] = {{11, 16}, {23, 29}};

// A decay set before its attack's end starts at that end. The editor moves
// the decay's controller there once it shows a finished build, which asks
// for another build: that one then gives the same response, so a render
// started before the editor caught up sounds as one started after it.
void HoldDecaysAfterAttacks(std::array<float, CConvolutionReverbDSP::kParameterCount>& values) {
    for (const auto& [attack, decay] : kAttackDecayPairs) values[decay] = std::max(values[decay], values[attack]);
}

}  // namespace

CConvolutionReverbDSP::CConvolutionReverbDSP(long maxBlock, float sampleRate, long inputs, long outputs,
                                             CPlugInShell* shell, const SOutputLayout& layout,
                                             CReverbMuteProtocol::Clock clock)
    // Host blocks beyond the maximum are cut into sub-blocks by the base.
    : CDSPObject(CDSPObject::RateWord(sampleRate), inputs, outputs, shell, std::max(1L, maxBlock)),
      CProcData(std::max(1L, maxBlock)),
      inputs_(std::clamp(inputs, 1L, 8L)),
      outputs_(std::clamp(outputs, 1L, 8L)),
      rows_(inputs_ + 1),
      maxBlock_(std::max(1L, maxBlock)),
      hostRate_(FiniteRateOrFallback(sampleRate)),
      layout_(layout),
      mute_(clock),
      targetGain_(static_cast<size_t>(outputs_)) {
    layout_.kinds.resize(outputs_, -1);
    layout_.positions.resize(outputs_, 0.0f);
    SetControlBlock(1);
    SetSampleRate(hostRate_);

    // Builder values at their initial state.
    for (long i : {10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25, 26, 27, 28, 30, 31, 32, 33, 34, 61})
        values_[i] = 1.0f;
    values_[37] = 0.7f;
    values_[62] = 1000.0f;
    values_[53] = 1.0f;

    conversion_ = std::make_unique<CProcData>(maxBlock_);
    conversion_->SetSampleRate(hostRate_);
    preCapacity_ = PreDelayCapacity(hostRate_);

    for (long r = 0; r < rows_; ++r) {
        rowConversion_.emplace_back(maxBlock_, 0.0f);
        pairs_.push_back(std::make_unique<CConvolverPair>(conversion_.get(), outputs_));
        down_.push_back(std::make_unique<CResampler>(this, conversion_.get(), nullptr, 7, 1));
        down_.back()->Update();
        down_.back()->SetOutput(0, rowConversion_.back().data());
        dryCopies_.emplace_back(std::max(maxBlock_, 2048L), 0.0f);
        inPlace_.emplace_back(maxBlock_, 0.0f);
    }
    for (long i = 0; i < inputs_; ++i) dryLines_.emplace_back(kDryDelayLength, 0.0f);
    dryIndex_.assign(inputs_, 0);
    for (long k = 0; k < outputs_; ++k) {
        outputConversion_.emplace_back(maxBlock_, 0.0f);
        up_.push_back(std::make_unique<CUpSampler>(conversion_.get(), this, nullptr, 7, 1));
        up_.back()->Update();
        up_.back()->SetInput(0, outputConversion_.back().data());
        preLines_.emplace_back(preCapacity_, 0.0f);
    }
    preIndex_.assign(outputs_, 0);
    for (auto& buffer : scratch_) buffer.assign(maxBlock_, 0.0f);
    for (auto& gains : decode_) gains.assign(outputs_, 0.0f);

    eq_ = std::make_unique<CBiquadChain>(outputs_, 4, this, true, false);
    eq_->Update();
    constexpr float kBandFrequencies[4] = {200.0f, 500.0f, 2000.0f, 5000.0f};
    for (long band = 0; band < 4; ++band) {
        eqFrequency_[band].store(kBandFrequencies[band]);
        eqQ_[band].store(0.7f);
    }
    constexpr long kBandTypes[4] = {8, 4, 4, 6};
    for (long band = 0; band < 4; ++band) {
        eq_->SetType(-1, band, kBandTypes[band], true);
        eq_->SetBandActive(-1, band, false, false);
    }

    dry_ = std::make_unique<CDryMixer>(this, inputs_, outputs_, layout_.kinds);
    for (long i = 0; i < inputs_; ++i) dry_->SetInput(i, dryCopies_[i].data());

    inputs_ptr_.assign(rows_, nullptr);
    outputs_ptr_.assign(outputs_, nullptr);
    currentGain_.assign(outputs_, 0.0f);
    lfeOutput_ = FindOutputOfKind(8);

    for (long r = 0; r < rows_; ++r) {
        pairs_[r]->SetInputBuffer(rowConversion_[r].data());
        for (long k = 0; k < outputs_; ++k) pairs_[r]->SetSlotOutput(outputConversion_[k].data(), k);
    }
}

CConvolutionReverbDSP::~CConvolutionReverbDSP() { WaitForLoader(); }

void CConvolutionReverbDSP::WaitForLoader() {
    if (loader_.joinable()) loader_.join();
}

long CConvolutionReverbDSP::FindOutputOfKind(long kind) const {
    for (long k = 0; k < outputs_; ++k)
        if (layout_.kinds[k] == kind) return k;
    return -1;
}

std::string CConvolutionReverbDSP::ModeText() const {
    std::lock_guard<std::mutex> lock(textMutex_);
    return modeText_;
}

bool CConvolutionReverbDSP::StoreIfChanged(long index, float value) {
    // A NaN never equals the stored value, so it counts as a change.
    if (values_[index] == value) return false;
    values_[index] = value;
    return true;
}

void CConvolutionReverbDSP::RequestEQActive() {
    uint32_t mask = 0;
    for (long band = 0; band < 4; ++band)
        if (eqOn_ && bandOn_[band]) mask |= 1u << band;
    eqActive_.store(mask);
    RequestEQ();
}

// Audio thread: line clears, gain resets and unmutes asked for by the main
// and loader threads.
void CConvolutionReverbDSP::ApplyAudioRequests() {
    const uint32_t bits = audioRequests_.exchange(0, std::memory_order_acq_rel);
    if (bits == 0) return;
    if (bits & kClearPreDelay) {
        for (auto& line : preLines_) std::fill(line.begin(), line.end(), 0.0f);
        std::fill(preIndex_.begin(), preIndex_.end(), 0);
        activePreDelay_.store(requestedPreDelayShared_.load(std::memory_order_acquire), std::memory_order_release);
    }
    if (bits & kClearDryDelay) {
        // The dry path was silent for a block: the change of length cannot click.
        for (auto& line : dryLines_) std::fill(line.begin(), line.end(), 0.0f);
        std::fill(dryIndex_.begin(), dryIndex_.end(), 0);
        activeDryDelay_.store(requestedDryDelayShared_.load(std::memory_order_acquire), std::memory_order_release);
        dryMuteRequest_.store(false, std::memory_order_release);
    }
    if (bits & kZeroGains) std::fill(currentGain_.begin(), currentGain_.end(), 0.0f);
    if (bits & kUnmuteAfter) mute_.Unmute();
}

// Audio thread: takes over the dry and EQ settings changed since the last block.
void CConvolutionReverbDSP::ApplyControlRequests() {
    ApplyAudioRequests();
    const float dryGain = dryGainRequest_.load(std::memory_order_relaxed);
    const bool dryMute = dryMuteRequest_.load(std::memory_order_acquire);
    if (dryGain != dryGainApplied_) {
        dryGainApplied_ = dryGain;
        dry_->SetGain(dryGain);
    }
    if (dryMute != dryMuteApplied_) {
        dryMuteApplied_ = dryMute;
        dry_->SetMute(dryMute);
    }
    const uint32_t version = eqVersion_.load(std::memory_order_acquire);
    if (version == eqApplied_) return;
    eqApplied_ = version;
    const uint32_t active = eqActive_.load(std::memory_order_relaxed);
    for (long band = 0; band < 4; ++band) {
        eq_->SetFrequency(-1, band, eqFrequency_[band].load(std::memory_order_relaxed), false);
        if (band == 1 || band == 2) eq_->SetResonance(-1, band, eqQ_[band].load(std::memory_order_relaxed), -3.0f, false);
        eq_->SetGain(-1, band, eqGain_[band].load(std::memory_order_relaxed), true);
        eq_->SetBandActive(-1, band, (active & (1u << band)) != 0, true);
    }
}

void CConvolutionReverbDSP::UpdateOutputGains() {
    const float b = balance_.load();
    const float front = kFrontFactorScale * (1.0f - (b - 1.0f) * (b - 1.0f));
    const float rear = kFrontFactorScale * (1.0f - b * b);
    const float wet = wetGain_.load();
    for (long k = 0; k < outputs_; ++k) {
        const long kind = layout_.kinds[k];
        if (IsFrontKind(kind)) targetGain_[k].store(wet * front);
        else if (IsRearKind(kind)) targetGain_[k].store(wet * rear);
        else if (IsCentreKind(kind)) targetGain_[k].store(wet * centreGain_.load());
        else if (kind < 0) targetGain_[k].store(wet);  // a layout without kinds: plain wet gain
    }
}

float CConvolutionReverbDSP::WetTarget(long k) const {
    const float target = targetGain_[k].load(std::memory_order_relaxed);
    return volumeCompensation_.load(std::memory_order_relaxed) ? target * normalization_.load(std::memory_order_relaxed)
                                                               : target;
}

long CConvolutionReverbDSP::ProcessList(TBufferList& list) {
    const long n = std::clamp(static_cast<long>(list.frameCount), 0L, maxBlock_);
    processing_.store(true, std::memory_order_release);
    CDenormalGuard denormals;
    const long inputs = GetInputChannels(), outputs = GetOutputChannels();
    for (long i = 0; i < inputs_; ++i) {
        float* in = i < inputs && list.inputs ? list.inputs[i] : nullptr;
        float* own = inPlace_[i].data();
        if (in) std::memcpy(own, in, sizeof(float) * n);
        else std::fill_n(own, n, 0.0f);
        // The reverb input is worked on in place, so it always runs on a copy.
        inputs_ptr_[i] = own;
    }
    for (long k = 0; k < outputs_; ++k) {
        float* out = k < outputs && list.outputs ? list.outputs[k] : nullptr;
        outputs_ptr_[k] = out ? out : scratch_[4].data();
    }
    ProcessCore(n, list.blockPosition);
    processing_.store(false, std::memory_order_release);
    return list.frameCount;
}

void CConvolutionReverbDSP::ProcessCore(long n, long position) {
    BeginBlock(n, position);
    ApplyControlRequests();
    for (long i = 0; i < inputs_; ++i) {
        float* in = inputs_ptr_[i];
        // NaN or infinity in the input would poison the convolvers for the
        // length of the response: such samples are taken as silence.
        for (long j = 0; j < n; ++j)
            if (!std::isfinite(in[j])) in[j] = 0.0f;
        std::memcpy(dryCopies_[i].data(), in, sizeof(float) * n);
    }

    const float lfeGain = lfeToReverb_.load(std::memory_order_relaxed);
    if (lfeGain > 0.0f && inputs_ > 5 && lfeOutput_ >= 0 && lfeOutput_ < inputs_) {
        const float* lfe = dryCopies_[lfeOutput_].data();
        for (long i = 0; i < inputs_; ++i)
            if (i != lfeOutput_)
                for (long j = 0; j < n; ++j) inputs_ptr_[i][j] += lfeGain * lfe[j];
    }

    CReverbMuteProtocol::State state = mute_.BeginBlock();
    // While a build runs the convolvers are the loader's, whatever an unmute
    // of the previous hand-over says (LoadIR checks the other side).
    if (irProcessing_.load(std::memory_order_seq_cst)) state = CReverbMuteProtocol::eCR_IsMuted;
    for (long i = 0; i < inputs_; ++i) {
        float* in = inputs_ptr_[i];
        if (state == CReverbMuteProtocol::eCR_Normal) continue;
        for (long j = 0; j < n; ++j) in[j] *= CReverbMuteProtocol::InputFade(state, j, n);
    }

    float* sum = dryCopies_[SumRow()].data();
    std::fill_n(sum, n, 0.0f);
    for (long i = 0; i < inputs_; ++i)
        for (long j = 0; j < n; ++j) sum[j] += inputs_ptr_[i][j];
    const float sumGain = sumRowGain_.load(std::memory_order_relaxed);
    for (long j = 0; j < n; ++j) sum[j] *= sumGain;
    inputs_ptr_[SumRow()] = sum;
    if (state != CReverbMuteProtocol::eCR_IsMuted && definition_.load(std::memory_order_relaxed) > 0.0f &&
        !sumLine_.empty())
        RunLine(sum, n, sumLine_.data(), tailStart_, sumIndex_);

    const float w = 1.0f - crossfeed_.load(std::memory_order_relaxed);
    if (w < 1.0f && inputs_ == 2) {
        float* left = inputs_ptr_[0];
        float* right = inputs_ptr_[1];
        for (long j = 0; j < n; ++j) {
            const float l = left[j], r = right[j];
            left[j] = w * l + (1.0f - w) * r;
            right[j] = (1.0f - w) * l + w * r;
        }
    }

    if (state != CReverbMuteProtocol::eCR_IsMuted) Convolve(n, position, state);

    // The decode runs only on a response that is not being replaced: a
    // muted block's wet gains are 0 anyway, and the loader writes the
    // decode gains only while muted.
    if (ProcessMode() == ePM_BFormat && state != CReverbMuteProtocol::eCR_IsMuted) {
        for (long k = 0; k < outputs_; ++k) {
            float* out = outputs_ptr_[k];
            for (long j = 0; j < n; ++j)
                out[j] = scratch_[0][j] * decode_[0][k] + scratch_[1][j] * decode_[1][k] +
                         scratch_[2][j] * decode_[2][k] + scratch_[3][j] * decode_[3][k];
        }
    } else if (state == CReverbMuteProtocol::eCR_IsMuted) {
        for (long k = 0; k < outputs_; ++k) std::fill_n(outputs_ptr_[k], n, 0.0f);
    }

    for (long k = 0; k < outputs_; ++k) {
        eq_->SetInput(k, outputs_ptr_[k]);
        eq_->SetOutput(k, outputs_ptr_[k]);
    }
    eq_->Process();

    ApplyWetGains(n, state);
    RunDelayLines(n);

    for (long k = 0; k < outputs_; ++k) dry_->SetOutput(k, outputs_ptr_[k]);
    dry_->Process();
    drySilent_.store(dry_->IsSilent(), std::memory_order_release);

    mute_.EndBlock(state, irProcessing_.load(std::memory_order_acquire));
}

void CConvolutionReverbDSP::Convolve(long n, long position, CReverbMuteProtocol::State) {
    const bool bFormat = ProcessMode() == ePM_BFormat;
    const long divider = currentDivider_.load(std::memory_order_acquire);
    if (divider == 1) {
        if (bFormat)
            for (long c = 0; c < 4; ++c) std::fill_n(scratch_[c].data(), n, 0.0f);
        else
            for (long k = 0; k < outputs_; ++k) std::fill_n(outputs_ptr_[k], n, 0.0f);
        conversion_->BeginBlock(n, position);
        for (long r = 0; r < rows_; ++r) {
            pairs_[r]->SetInputBuffer(inputs_ptr_[r]);
            for (long k = 0; k < outputs_; ++k) {
                float* slot = bFormat ? (k < 4 ? scratch_[k].data() : nullptr) : outputs_ptr_[k];
                pairs_[r]->SetSlotOutput(slot, k);
            }
            pairs_[r]->Process();
        }
        return;
    }
    for (long k = 0; k < outputs_; ++k) std::fill_n(outputConversion_[k].data(), n, 0.0f);
    for (long r = 0; r < rows_; ++r) {
        down_[r]->SetInput(0, inputs_ptr_[r]);
        const long m = down_[r]->Convert();
        conversion_->BeginBlock(m, 0);
        pairs_[r]->Process();
    }
    const long converted = bFormat ? std::min(outputs_, 4L) : outputs_;
    for (long k = 0; k < converted; ++k) {
        up_[k]->SetOutput(0, bFormat ? scratch_[k].data() : outputs_ptr_[k]);
        up_[k]->Convert();
    }
}

void CConvolutionReverbDSP::ApplyWetGains(long n, CReverbMuteProtocol::State state) {
    const bool silent = state == CReverbMuteProtocol::eCR_RequestMute || state == CReverbMuteProtocol::eCR_IsMuted;
    for (long k = 0; k < outputs_; ++k) {
        const float t = silent ? 0.0f : WetTarget(k);
        const float c = currentGain_[k];
        float* out = outputs_ptr_[k];
        if (t != c && n > 0) {
            const float step = (t - c) / static_cast<float>(n);
            for (long j = 0; j < n; ++j) out[j] *= c + static_cast<float>(j) * step;
            currentGain_[k] = t;
        } else {
            for (long j = 0; j < n; ++j) out[j] *= t;
        }
    }
}

void CConvolutionReverbDSP::RunDelayLines(long n) {
    const long dryDelay = activeDryDelay_.load(std::memory_order_acquire);
    if (dryDelay > 0)
        for (long i = 0; i < inputs_; ++i) RunLine(dryCopies_[i].data(), n, dryLines_[i].data(), dryDelay, dryIndex_[i]);
    const long preDelay = activePreDelay_.load(std::memory_order_acquire);
    if (preDelay > 0)
        for (long k = 0; k < outputs_; ++k) RunLine(outputs_ptr_[k], n, preLines_[k].data(), preDelay, preIndex_[k]);
}

long CConvolutionReverbDSP::Reset() {
    const bool loading = irProcessing_.load(std::memory_order_acquire);
    for (long r = 0; r < rows_; ++r) {
        if (!loading) {
            pairs_[r]->Reset(0);
            down_[r]->Reset();
            std::fill(rowConversion_[r].begin(), rowConversion_[r].end(), 0.0f);
        }
        std::fill(dryCopies_[r].begin(), dryCopies_[r].end(), 0.0f);
    }
    for (long i = 0; i < inputs_; ++i) {
        std::fill(dryLines_[i].begin(), dryLines_[i].end(), 0.0f);
        dryIndex_[i] = 0;
    }
    for (long k = 0; k < outputs_; ++k) {
        if (!loading) {
            up_[k]->Reset();
            std::fill(outputConversion_[k].begin(), outputConversion_[k].end(), 0.0f);
        }
        std::fill(preLines_[k].begin(), preLines_[k].end(), 0.0f);
        preIndex_[k] = 0;
        currentGain_[k] = WetTarget(k);
    }
    sumIndex_ = 0;
    if (!loading) std::fill(sumLine_.begin(), sumLine_.end(), 0.0f);
    // What was asked of the audio thread is done here, the audio being stopped.
    const uint32_t asked = audioRequests_.exchange(0);
    activePreDelay_.store(requestedPreDelayShared_.load());
    if (asked & kClearDryDelay) activeDryDelay_.store(requestedDryDelayShared_.load());
    eq_->Reset();
    dryMuteRequest_.store(false);
    dryGainApplied_ = dryGainRequest_.load();
    dryMuteApplied_ = false;
    dry_->SetGain(dryGainApplied_);
    dry_->ResetGains();
    mute_.Reset(loading);
    return 0;
}

void CConvolutionReverbDSP::PrepareConvolvers(long length) {
    for (long r = 0; r < rows_; ++r) {
        if (ProcessMode() == ePM_SharedTail)
            pairs_[r]->SetIRLength(r == SumRow() ? std::max(0L, length - tailStart_) : tailStart_);
        else
            pairs_[r]->SetIRLength(length);
        pairs_[r]->Reset(0);
    }
}

void CConvolutionReverbDSP::FeedPartitions(const SIRChannel& record) {
    const long L = std::min<long>(record.length, static_cast<long>(record.samples.size()));
    const long r = record.row, o = record.output;
    if (r < 0 || r >= rows_ || o < 0 || L <= 0) return;
    if (ProcessMode() != ePM_SharedTail) {
        pairs_[r]->AddIR(record.samples.data(), L, o);
        return;
    }
    const long T = tailStart_;
    if (r != SumRow()) pairs_[r]->AddIR(record.samples.data(), std::min(L, T), o);
    if (L - T <= 0) return;
    if (IsTailRecord(r, o)) pairs_[SumRow()]->AddIR(record.samples.data() + T, L - T, o);
}

// The records whose tail an output hears through the sum row: each output's
// own row, or with two inputs over more outputs the input on its side (the
// sum row for the centre).
bool CConvolutionReverbDSP::IsTailRecord(long row, long output) const {
    if (inputs_ == outputs_) return row == output;
    if (inputs_ != 2 || outputs_ <= 2) return false;
    const long kind = output >= 0 && output < outputs_ ? layout_.kinds[size_t(output)] : -1;
    if (IsLeftKind(kind)) return row == FindOutputOfKind(0);
    if (IsRightKind(kind)) return row == FindOutputOfKind(1);
    return row == SumRow();
}

void CConvolutionReverbDSP::EndFeedConvolvers() {
    // The convolvers and converters are idle while muted; the dry copies and
    // the pre-delay lines are not, and are left to the audio thread.
    for (long r = 0; r < rows_; ++r) {
        pairs_[r]->Reset(0);
        down_[r]->Reset();
        std::fill(rowConversion_[r].begin(), rowConversion_[r].end(), 0.0f);
    }
    for (long k = 0; k < outputs_; ++k) {
        up_[k]->Reset();
        std::fill(outputConversion_[k].begin(), outputConversion_[k].end(), 0.0f);
    }
    // Still ours: the first block boundary after the unmute then costs the
    // audio thread what every later one does, not the transforms' first use.
    for (long r = 0; r < rows_; ++r) pairs_[r]->WarmUp();
    // A pending pre-delay change keeps the mute; its own step unmutes.
    const bool preDelayPending = (pending_.load() & ePT_PreDelay) != 0;
    RequestFromAudio(kZeroGains | kClearPreDelay | (preDelayPending ? 0u : uint32_t(kUnmuteAfter)));
}

// Messages of the loader's hand-over. The records come from our own loader
// in this process; a record is still checked against the size it claims.
void CConvolutionReverbDSP::SetData(long id, const void* data, long size, long, bool swap) {
    if (id == 4) {
        EndFeedConvolvers();
        return;
    }
    if (!data) return;
    if (id == 2 && size >= 4) {
        uint32_t word;
        std::memcpy(&word, data, 4);
        if (swap) word = Swap32(word);
        PrepareConvolvers(static_cast<int32_t>(word));
    } else if (id == 3 && size >= 16) {
        int32_t header[4];
        std::memcpy(header, data, 16);
        if (swap)
            for (auto& word : header) word = static_cast<int32_t>(Swap32(static_cast<uint32_t>(word)));
        const long available = (size - 16) / 4;
        if (header[0] < 0 || header[0] > available) return;
        SIRChannel record;
        record.length = header[0];
        record.row = header[1];
        record.output = header[2];
        record.samples.resize(header[0]);
        std::memcpy(record.samples.data(), static_cast<const char*>(data) + 16, sizeof(float) * header[0]);
        if (swap)
            for (float& s : record.samples) {
                uint32_t word;
                std::memcpy(&word, &s, 4);
                word = Swap32(word);
                std::memcpy(&s, &word, 4);
            }
        FeedPartitions(record);
    }
}

void CConvolutionReverbDSP::ChangeSamplerate() {
    if (!mute_.RequestMute()) return;  // asked; a later idle call carries it out
    const long divider = requestedDivider_;
    conversion_->SetSampleRate(hostRate_ / static_cast<float>(divider));
    for (long r = 0; r < rows_; ++r) {
        down_[r]->Update();
        down_[r]->Reset();
        pairs_[r]->Reset(0);
        std::fill(rowConversion_[r].begin(), rowConversion_[r].end(), 0.0f);
        pairs_[r]->SetInputBuffer(rowConversion_[r].data());
        for (long k = 0; k < outputs_; ++k) pairs_[r]->SetSlotOutput(outputConversion_[k].data(), k);
    }
    for (long k = 0; k < outputs_; ++k) {
        up_[k]->Update();
        up_[k]->Reset();
        std::fill(outputConversion_[k].begin(), outputConversion_[k].end(), 0.0f);
    }
    currentDivider_.store(divider, std::memory_order_release);
    pending_.fetch_and(~ePT_RateDivider);
    if (preserveLength_) {
        // The response is rebuilt at the new rate; its hand-over unmutes.
        RequestRebuild();
    } else {
        RequestFromAudio(kZeroGains | kUnmuteAfter);
    }
}

void CConvolutionReverbDSP::SetIRSource(long source) {
    if (source != 0 && source != 1) return;
    source_ = source;
    RequestRebuild();
}

void CConvolutionReverbDSP::SetIRFile(const std::string& path, bool load) {
    file_ = path;
    {
        std::lock_guard<std::mutex> lock(statusMutex_);
        fileOverviewStale_ = true;
    }
    if (load) {
        source_ = 0;
        RequestRebuild();
    }
}

void CConvolutionReverbDSP::DoPendingTasks() {
    if (processing_.load(std::memory_order_acquire) || irProcessing_.load(std::memory_order_acquire)) return;
    if (loaderDone_.load(std::memory_order_acquire)) WaitForLoader();
    if (pending_.load() == 0) return;
    if (pending_.load() & ePT_RateDivider) ChangeSamplerate();
    if (pending_.load() & ePT_RebuildIR) {
        LoadIR();
        return;
    }
    if (pending_.load() & ePT_DryDelay) DoDryDelayTask();
    if (pending_.load() & ePT_PreDelay) DoPreDelayTask();
}

void CConvolutionReverbDSP::FinishPendingTasks() {
    mute_.AudioStopped();
    // Each round carries out at least one of the few kinds of task (a
    // build first, then the delays); a round more than there are kinds ends
    // a task that cannot be done.
    for (int round = 0; round < 6; ++round) {
        DoPendingTasks();
        WaitForLoader();
        if (pending_.load() == 0) break;
    }
    Reset();
}

void CConvolutionReverbDSP::DoDryDelayTask() {
    if (!drySilent_.load(std::memory_order_acquire)) {
        dryMuteRequest_.store(true, std::memory_order_release);
        // The audio thread reports silence after its next block; with no
        // audio running the path is silent already.
        if (!mute_.AudioIdle()) return;
    }
    requestedDryDelayShared_.store(requestedDryDelay_, std::memory_order_release);
    RequestFromAudio(kClearDryDelay);
    drySilent_.store(false, std::memory_order_release);
    pending_.fetch_and(~ePT_DryDelay);
}

void CConvolutionReverbDSP::DoPreDelayTask() {
    if (!mute_.RequestMute()) return;
    requestedPreDelayShared_.store(requestedPreDelay_, std::memory_order_release);
    pending_.fetch_and(~ePT_PreDelay);
    RequestFromAudio(kClearPreDelay | kZeroGains | kUnmuteAfter);
}

void CConvolutionReverbDSP::LoadIR() {
    if (!builder_) return;
    if (!mute_.RequestMute()) return;
    if (!loaderDone_.load(std::memory_order_acquire)) return;
    WaitForLoader();
    irProcessing_.store(true, std::memory_order_seq_cst);
    // The audio thread may have applied the previous hand-over's unmute
    // after RequestMute looked: then its blocks convolve, and the build waits.
    if (!mute_.StillMuted()) {
        irProcessing_.store(false, std::memory_order_seq_cst);
        return;
    }
    pending_.fetch_and(~ePT_RebuildIR);
    SBuildRequest request;
    request.values = values_;
    HoldDecaysAfterAttacks(request.values);
    request.source = source_;
    request.filterOn = filterOn_;
    request.filterType = filterType_;
    request.variation = variation_;
    request.file = file_;
    request.buildRate = preserveLength_ && requestedDivider_ != 1 ? hostRate_ / static_cast<float>(requestedDivider_)
                                                                  : hostRate_;
    request.inputs = inputs_;
    request.outputs = outputs_;
    request.layout = layout_;
    request.listener = &buildListener_;
    loaderDone_.store(false, std::memory_order_release);
    try {
        loader_ = std::thread(&CConvolutionReverbDSP::RunLoader, this, request);
    } catch (const std::exception&) {
        // No thread to be had: the build runs here, exactly as it would there.
        RunLoader(std::move(request));
    }
}

void CConvolutionReverbDSP::RunLoader(SBuildRequest request) {
    SBuiltResponse built;
    bool ok = false;
    try {
        SetProgress(0.1f);
        ok = builder_(request, built) && !built.records.empty();
        if (ok) {
            SetProgress(0.7f);
            ComputeOverview(built.records, 2, ContextOf(request));
            SetProgress(0.8f);
            HandOver(built, request.buildRate);
            StoreDisplayRange(request);
        }
    } catch (...) {
        // Whatever the build threw stays on this thread; the reverb goes on.
        ok = false;
    }
    SetProgress(0.0f);
    if (!ok) {
        // The convolvers were not touched: the previous response plays on.
        failedLoads_.fetch_add(1, std::memory_order_acq_rel);
        irProcessing_.store(false, std::memory_order_release);
        mute_.Unmute();
    } else {
        const long divider = request.buildRate < hostRate_ ? std::lround(hostRate_ / request.buildRate) : 1;
        long longest = 0;
        for (const auto& record : built.records) longest = std::max<long>(longest, record.length);
        blockDelayHostSamples_.store(CConvolverPair::kShortBlock * divider, std::memory_order_release);
        tailHostSamples_.store(longest * divider, std::memory_order_release);
        loads_.fetch_add(1, std::memory_order_acq_rel);
        irProcessing_.store(false, std::memory_order_release);
    }
    loaderDone_.store(true, std::memory_order_release);
}

// Runs on the loader thread while the audio path skips the convolvers.
void CConvolutionReverbDSP::HandOver(SBuiltResponse& built, float buildRate) {
    processMode_.store(built.mode, std::memory_order_release);
    tailStart_ = built.mode == ePM_SharedTail ? std::max(0L, built.tailStart) : 0;
    sumIndex_ = 0;
    sumLine_.assign(static_cast<size_t>(tailStart_), 0.0f);
    for (long c = 0; c < 4; ++c)
        if (static_cast<long>(built.decodeGains[c].size()) == outputs_) decode_[c] = built.decodeGains[c];
    if (!built.modeText.empty()) {
        std::lock_guard<std::mutex> lock(textMutex_);
        modeText_ = built.modeText;
    }
    fileChannels_.store(built.fileChannels, std::memory_order_relaxed);
    fileSeconds_.store(built.fileSeconds, std::memory_order_relaxed);

    for (auto& record : built.records)
        record.length = std::clamp<int32_t>(record.length, 0, static_cast<int32_t>(record.samples.size()));
    AnalyzeIR(built.records, buildRate);
    SetProgress(1.0f);

    const int32_t first = built.records.front().length;
    SetData(2, &first, 4, 0, false);
    for (const auto& record : built.records) FeedPartitions(record);
    SetData(4, nullptr, 4, 0, false);
}
