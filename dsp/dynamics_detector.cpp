#include "dsp/dynamics_detector.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "dsp/compressor_class_a.h"
#include "dsp/compressor_feedback.h"
#include "dsp/compressor_lp.h"
#include "dsp/denormal_guard.h"
#include "dsp/dynamics_kernels.h"
#include "dsp/float_vec.h"
#include "platform/accelerate/vector_ops.h"

namespace {

long EffectiveMaxBlock(long maxBlock) {
    return maxBlock <= 0 || maxBlock > CDSPModule::kMaxBlock ? CDSPModule::kMaxBlock : maxBlock;
}

std::unique_ptr<CCompressorBase> MakeModel(long kind, CProcData* context) {
    switch (kind) {
    case CDynamicsDetector::kClassASet1: return std::make_unique<CCompressorClassA>(context, 1);
    case CDynamicsDetector::kClassASet0: return std::make_unique<CCompressorClassA>(context, 0);
    case CDynamicsDetector::kClassASet2: return std::make_unique<CCompressorClassA>(context, 2);
    case CDynamicsDetector::kVCA: return std::make_unique<CCompressorVCA>(context);
    case CDynamicsDetector::kFET: return std::make_unique<CCompressorFET>(context);
    case CDynamicsDetector::kOpto: return std::make_unique<CCompressorOpto>(context);
    default: return std::make_unique<CCompressorLP>(context);
    }
}

}  // namespace

CDynamicsDetector::CDynamicsDetector(float sampleRate, long sideChainChannels, long channels,
                                     CPlugInShell* shell, long maxBlock)
    : CDSPObject(long(std::bit_cast<int32_t>(sampleRate)), std::max(0L, sideChainChannels) + std::max(1L, channels),
                 std::max(1L, channels), shell, EffectiveMaxBlock(maxBlock)),
      CProcData(EffectiveMaxBlock(maxBlock)),
      channels_(std::max(1L, channels)),
      sideChains_(std::max(0L, sideChainChannels)) {
    SetSampleRate(sampleRate);
    const long block = CProcData::GetMaxBlock();
    const size_t cells = static_cast<size_t>(channels_ * channels_);
    links_.assign(cells, 0);
    work_.assign(cells, 0);
    groups_.assign(cells, 0);
    publishedGroups_.Fill(groups_);
    linkMode_.assign(channels_, kLinkMax);
    filterMode_.assign(channels_, kFilterOff);
    bypass_.assign(channels_, 0);
    detector_.assign(channels_, std::vector<float>(block, 0.0f));
    key_.assign(channels_, std::vector<float>(block, 0.0f));
    gain_.assign(channels_, std::vector<float>(block, 1.0f));
    staticDistortion_.assign(channels_, 0.0f);
    dynamicDistortion_.assign(channels_, 0.0f);
    mix_.assign(channels_, 1.0f);
    previousMix_.assign(channels_, 1.0f);
    thresholdGain_.assign(channels_, 1.0f);
    thresholdDb_.assign(channels_, 0.0f);
    groupThresholdGain_.assign(channels_, 1.0f);
    makeUp_.assign(channels_, 1.0f);
    inputMeter_.resize(channels_);
    outputMeter_.resize(channels_);
    for (auto& s : scratch_) s.assign(block, 0.0f);
    chunkInputs_.assign(sideChains_ + channels_, nullptr);
    chunkOutputs_.assign(channels_, nullptr);
    kind_ = std::make_unique<std::atomic<int32_t>[]>(channels_);
    previousKind_ = std::make_unique<std::atomic<int32_t>[]>(channels_);
    detectorPeak_ = std::make_unique<std::atomic<float>[]>(channels_);
    for (long c = 0; c < channels_; ++c) {
        kind_[c] = 0;
        previousKind_[c] = 0;
        detectorPeak_[c] = 0.0f;
        auto filter = std::make_unique<CBiquadChain>(1, 1, static_cast<CProcData*>(this), true, false);
        filter->Update();
        filter->SetOutput(0, detector_[c].data());
        filters_.push_back(std::move(filter));
    }
    for (long kind = 0; kind < kModelKinds; ++kind) {
        for (long c = 0; c < channels_; ++c) {
            auto model = MakeModel(kind, this);
            model->Init();
            model->SetDetectorInput(detector_[c].data());
            model->SetGainOutput(gain_[c].data());
            model->Reset();
            models_[kind].push_back(std::move(model));
        }
    }
    for (long c = 0; c < channels_; ++c) {
        inputMeter_[c].Reset();
        outputMeter_[c].Reset();
    }
    BuildLinkGroups();
}

// Models and filters go before the processing context they point to.
CDynamicsDetector::~CDynamicsDetector() {
    for (auto& kind : models_) kind.clear();
    filters_.clear();
}

long CDynamicsDetector::SetParameter(long channel, long type, float value) {
    if (!std::isfinite(value) || channel < -1 || channel >= channels_) return 0;
    const long first = channel == -1 ? 0 : channel;
    const long last = channel == -1 ? channels_ - 1 : channel;
    for (long c = first; c <= last; ++c) ApplyParameter(c, type, value);
    if (type == CCompressorBase::kThreshold) AverageGroupThresholds();
    return 0;
}

void CDynamicsDetector::ApplyParameter(long c, long type, float value) {
    switch (type) {
    case 0:
        break;
    case CCompressorBase::kBypass:
        bypass_[c] = static_cast<long>(value) != 0;
        break;
    case CCompressorBase::kThreshold:
        thresholdGain_[c] = std::pow(10.0f, -value / 20.0f);
        thresholdDb_[c] = value;
        break;
    case CCompressorBase::kMakeUp:
        makeUp_[c] = std::pow(10.0f, value / 20.0f);
        ForwardToModels(c, type, value);
        break;
    case CCompressorBase::kFilterMode: {
        const long mode = std::clamp(static_cast<long>(value), 0L, 2L);
        filterMode_[c] = static_cast<int8_t>(mode);
        float* key = mode != kFilterOff ? key_[c].data() : detector_[c].data();
        for (auto& kind : models_) kind[c]->SetKeyInput(key);
        break;
    }
    case CCompressorBase::kFilterType:
        filters_[c]->SetType(-1, 0, std::clamp(static_cast<long>(value), 0L, 14L), true);
        break;
    case CCompressorBase::kFilterFrequency:
        filters_[c]->SetFrequency(-1, 0, std::max(value, 1.0f), true);
        break;
    case CCompressorBase::kFilterQ:
        filters_[c]->SetResonance(-1, 0, std::max(value, 0.01f), -3.0f, true);
        break;
    case CCompressorBase::kFilterGain:
        filters_[c]->SetGain(-1, 0, value, true);
        break;
    case CCompressorBase::kStaticDistortion:
        staticDistortion_[c] = value;
        break;
    case CCompressorBase::kDynamicDistortion:
        dynamicDistortion_[c] = value;
        break;
    case CCompressorBase::kMix:
        mix_[c] = std::clamp(value * 0.01f, 0.0f, 1.0f);
        break;
    default:
        ForwardToModels(c, type, value);
        break;
    }
}

void CDynamicsDetector::ForwardToModels(long c, long type, float value) {
    for (auto& kind : models_) kind[c]->SetParameter(type, value);
}

long CDynamicsDetector::SetCircuitModel(long channel, long kind) {
    if (kind < 0 || kind >= kModelKinds) return 0;
    if (channel >= channels_) channel = channels_ - 1;
    if (channel < -1) return 0;
    const long first = channel == -1 ? 0 : channel;
    const long last = channel == -1 ? channels_ - 1 : channel;
    for (long c = first; c <= last; ++c) {
        previousKind_[c].store(kind_[c].load(std::memory_order_relaxed), std::memory_order_relaxed);
        kind_[c].store(static_cast<int32_t>(kind), std::memory_order_relaxed);
    }
    modelChanged_.store(true);
    return 0;
}

void CDynamicsDetector::SetLink(long a, long b, int8_t value, bool rebuild) {
    if (a < 0 || b < 0 || a >= channels_ || b >= channels_) return;
    links_[a * channels_ + b] = value;
    links_[b * channels_ + a] = value;
    if (rebuild) BuildLinkGroups();
}

void CDynamicsDetector::ClearLinks() { std::fill(links_.begin(), links_.end(), int8_t{0}); }

void CDynamicsDetector::SetLinkMode(long channel, int8_t mode) {
    if (mode != kLinkMax && mode != kLinkSum) return;
    if (channel == -1) std::fill(linkMode_.begin(), linkMode_.end(), mode);
    else if (channel >= 0 && channel < channels_) linkMode_[channel] = mode;
    else return;
    BuildLinkGroups();
}

void CDynamicsDetector::BuildLinkGroups() {
    if (channels_ == 1) {
        groups_[0] = 1;
    } else {
        std::fill(groups_.begin(), groups_.end(), int8_t{0});
        work_ = links_;
        for (long c = 0; c < channels_; ++c) groups_[c * channels_ + c] = linkMode_[c];
        for (long c = 0; c < channels_; ++c) CollectLinkGroup(c, c);
    }
    publishedGroups_.Back() = groups_;
    publishedGroups_.Publish();
    AverageGroupThresholds();
}

// Walks the link graph from `current`, moving every reached channel into the
// leader's group; cleared work cells keep the walk from going round a cycle.
void CDynamicsDetector::CollectLinkGroup(long leader, long current) {
    for (long k = 0; k < channels_; ++k) {
        int8_t& cell = work_[k * channels_ + current];
        if (cell == 0) continue;
        const int8_t value = cell;
        cell = 0;
        work_[current * channels_ + k] = 0;
        if (k != leader) {
            groups_[leader * channels_ + k] = value;
            groups_[k * channels_ + k] = 0;
        }
        CollectLinkGroup(leader, k);
    }
}

void CDynamicsDetector::AverageGroupThresholds() {
    for (long j = 0; j < channels_; ++j) {
        if (groups_[j * channels_ + j] <= 0) continue;
        float sum = 0.0f;
        long members = 0;
        for (long k = 0; k < channels_; ++k) {
            if (groups_[j * channels_ + k] > 0) {
                sum += thresholdDb_[k];
                ++members;
            }
        }
        const float average = sum / static_cast<float>(std::max(1L, members));
        groupThresholdGain_[j] = std::pow(10.0f, -average / 20.0f);
        for (long k = 0; k < channels_; ++k)
            if (groups_[j * channels_ + k] > 0) ForwardToModels(k, CCompressorBase::kThreshold, average);
    }
}

void CDynamicsDetector::Reset() {
    for (auto& kind : models_)
        for (auto& model : kind) model->Reset();
    modelChanged_.store(false);
    for (long c = 0; c < channels_; ++c) {
        // Start at the set mix: a fade from the dry signal would let the
        // first block after every reset through uncompressed.
        previousMix_[c] = mix_[c];
        filters_[c]->Reset();
        previousKind_[c].store(kind_[c].load(std::memory_order_relaxed), std::memory_order_relaxed);
        detectorPeak_[c].store(0.0f, std::memory_order_relaxed);
        inputMeter_[c].Reset();
        outputMeter_[c].Reset();
    }
}

long CDynamicsDetector::GetStaticCurve(long channel, float* gains, const float* levels, long count) {
    if (channel < 0 || channel >= channels_ || count <= 0) return 0;
    CCompressorBase* model = models_[CurrentModel(channel)][channel].get();
    return model ? model->GetStaticGain(gains, levels, count) : 0;
}

float CDynamicsDetector::DetectorPosition(long channel) const {
    const std::vector<int8_t>& g = groups_;
    for (long leader = 0; leader < channels_; ++leader) {
        if (g[leader * channels_ + channel] <= 0) continue;
        float lowest = FLT_MAX, highest = FLT_MIN;
        for (long k = 0; k < channels_; ++k) {
            if (g[leader * channels_ + k] <= 0) continue;
            const float peak = GetDetectorPeak(k);
            lowest = std::min(lowest, peak);
            highest = std::max(highest, peak);
        }
        if (lowest == highest) return 1.0f;
        if (highest == 0.0f) return -1.0f;
        return (GetDetectorPeak(channel) - lowest) / (highest - lowest);
    }
    return 1.0f;
}

const void* CDynamicsDetector::GetData(long type, long, long channel, bool swap) {
    if (type == kDetectorPosition && channel == channels_) {
        for (long c = 0; c < channels_; ++c) detectorPeak_[c].store(0.0f, std::memory_order_relaxed);
        answer_.asFloat = -1.0f;
        return &answer_;
    }
    if (channel < 0 || channel >= channels_) return nullptr;
    CCompressorBase* model = models_[CurrentModel(channel)][channel].get();
    switch (type) {
    case kReductionPosition: answer_.asLong = static_cast<int32_t>(model->GetReductionPosition()); break;
    case kReductionDecibels: answer_.asFloat = static_cast<float>(model->GetReductionDecibels()); break;
    case kSecondsSinceBlock: answer_.asFloat = GetSecondsSinceTimeStamp(); break;
    case kLimiterActivity: answer_.asFloat = model->ReadLimiterActivity(); break;
    case kDetectorPosition: answer_.asFloat = DetectorPosition(channel); break;
    case kInputPeakDecibels: answer_.asFloat = static_cast<float>(inputMeter_[channel].ReadDecibels()); break;
    case kOutputPeakDecibels: answer_.asFloat = static_cast<float>(outputMeter_[channel].ReadDecibels()); break;
    default: return nullptr;
    }
    answer_.SwapIf(swap && type != kDetectorPosition);
    return &answer_;
}

const float* CDynamicsDetector::DetectorSource(const TBufferList& list, long c) const {
    if (sideChains_ > 0 && list.inputs[channels_]) {
        if (c < sideChains_ && list.inputs[channels_ + c]) return list.inputs[channels_ + c];
        return list.inputs[channels_];
    }
    return list.inputs[c] ? list.inputs[c] : CDSPModule::ZeroBuffer();
}

long CDynamicsDetector::ProcessList(TBufferList& list) {
    CDenormalGuard flushDenormals;
    const long frames = std::max(0L, static_cast<long>(list.frameCount));
    if (!list.inputs || !list.outputs) return frames;
    // A host that does not split its blocks may hand more frames than the
    // buffers hold: process in parts.
    const long block = CProcData::GetMaxBlock();
    const long inputs = sideChains_ + channels_;
    for (long done = 0; done < frames; done += block) {
        TBufferList part = list;
        part.frameCount = static_cast<int32_t>(std::min(block, frames - done));
        part.blockPosition = static_cast<int32_t>(list.blockPosition + done);
        for (long i = 0; i < inputs; ++i) chunkInputs_[i] = list.inputs[i] ? list.inputs[i] + done : nullptr;
        for (long c = 0; c < channels_; ++c) chunkOutputs_[c] = list.outputs[c] ? list.outputs[c] + done : nullptr;
        part.inputs = chunkInputs_.data();
        part.outputs = chunkOutputs_.data();
        ProcessChunk(part);
    }
    return frames;
}

long CDynamicsDetector::Process(TBufferList& list) {
    ProcessList(list);
    return 0;
}

void CDynamicsDetector::HandOverModels() {
    if (!modelChanged_.exchange(false)) return;
    for (long c = 0; c < channels_; ++c) {
        CCompressorBase* from = models_[PreviousModel(c)][c].get();
        CCompressorBase* to = models_[CurrentModel(c)][c].get();
        if (from != to) to->SetGain(from->GetGain());
    }
}

long CDynamicsDetector::ProcessChunk(TBufferList& list) {
    const long n = list.frameCount;
    BeginBlock(n, list.blockPosition);
    for (long c = 0; c < channels_; ++c) {
        const float* x = list.inputs[c] ? list.inputs[c] : CDSPModule::ZeroBuffer();
        inputMeter_[c].Set(std::max(inputMeter_[c].Get(), dsp::PeakMagnitude(x, n)));
    }
    HandOverModels();
    const std::vector<int8_t>& groups = publishedGroups_.Front();
    for (long p = 0; p < channels_; ++p)
        if (groups[p * channels_ + p] > 0) ComputeGroupDetector(list, groups.data(), p, n);
    for (long p = 0; p < channels_; ++p) {
        if (groups[p * channels_ + p] <= 0) continue;
        ApplyGain(list, p, p, n);
        const long kind = CurrentModel(p);
        const float reduction = models_[kind][p]->GetReductionValue();
        for (long i = p + 1; i < channels_; ++i) {
            if (groups[p * channels_ + i] <= 0) continue;
            ApplyGain(list, p, i, n);
            models_[kind][i]->SetReductionValue(reduction);
        }
    }
    for (long c = 0; c < channels_; ++c) {
        float* y = list.outputs[c];
        if (!y) continue;
        // Whatever arrived, nothing non-finite leaves.
        outputMeter_[c].Set(std::max(outputMeter_[c].Get(), dsp::ClearNonFiniteWithPeak(y, n)));
    }
    return 0;
}

void CDynamicsDetector::ComputeGroupDetector(const TBufferList& list, const int8_t* groups, long p, long n) {
    const int8_t mode = groups[p * channels_ + p];
    float* det = detector_[p].data();
    const float* source = DetectorSource(list, p);
    if (filterMode_[p] != kFilterOff) {
        const float* own = list.inputs[p] ? list.inputs[p] : CDSPModule::ZeroBuffer();
        std::copy_n(own, n, key_[p].data());
        filters_[p]->SetInput(0, const_cast<float*>(source));
        filters_[p]->Process();
        source = det;
    }
    const float peak = dsp::ScaleWithPeak(source, thresholdGain_[p], det, n);
    if (peak > GetDetectorPeak(p)) detectorPeak_[p].store(peak, std::memory_order_relaxed);

    float count = 1.0f;
    for (long i = p + 1; i < channels_; ++i) {
        if (groups[p * channels_ + i] <= 0) continue;
        const float* src = DetectorSource(list, i);
        if (filterMode_[i] == kFilterOff) {
            AccumulateDetector(src, det, n, mode, i);
        } else {
            filters_[i]->SetInput(0, const_cast<float*>(src));
            filters_[i]->Process();
            if (filterMode_[i] == kFilterOn) {
                AccumulateDetector(detector_[i].data(), det, n, mode, i);
                const float* own = list.inputs[i] ? list.inputs[i] : CDSPModule::ZeroBuffer();
                float* key = key_[p].data();
                for (long j = 0; j < n; ++j) key[j] = std::max(std::fabs(own[j]), std::fabs(key[j]));
            }
        }
        if (mode == kLinkSum) count += 1.0f;
    }
    const float s = count * groupThresholdGain_[p];
    if (s != 1.0f) platform::accelerate::ScalarMultiply(det, 1.0f / s, det, static_cast<std::size_t>(n));
    models_[CurrentModel(p)][p]->Process();
}

void CDynamicsDetector::AccumulateDetector(const float* src, float* dst, long n, int8_t mode, long channel) {
    float* weighted = scratch_[3].data();
    const float peak = dsp::ScaleWithPeak(src, thresholdGain_[channel], weighted, n);
    if (peak > GetDetectorPeak(channel)) detectorPeak_[channel].store(peak, std::memory_order_relaxed);
    if (mode == kLinkSum) {
        for (long j = 0; j < n; ++j) dst[j] += weighted[j];
    } else {
        dsp::MaxMagnitude(weighted, dst, n);
    }
}

void CDynamicsDetector::DistortedGain(long p, long c, const float* x, long n) {
    float* g = gain_[c].data();
    float* curve = scratch_[0].data();
    const float sd = staticDistortion_[p], dd = dynamicDistortion_[p];
    for (long j = 0; j < n; ++j) curve[j] = g[j] + sd * x[j] + dd * x[j] * (1.0f - g[j]);
}

void CDynamicsDetector::ApplyGain(const TBufferList& list, long p, long c, long n) {
    float* y = list.outputs[c] ? list.outputs[c] : scratch_[1].data();
    const float* x = list.inputs[c] ? list.inputs[c] : CDSPModule::ZeroBuffer();
    float* dry = scratch_[2].data();
    const float a = mix_[c], b = previousMix_[c];
    if (a < 1.0f || b < 1.0f) std::copy_n(x, n, dry);

    const bool listening = filterMode_[c] == kFilterListen;
    const bool bypassed = bypass_[c] != 0;
    if (listening) {
        std::copy_n(detector_[c].data(), n, y);
    } else if (bypassed) {
        if (y != x) std::copy_n(x, n, y);
    } else {
        float* g = gain_[c].data();
        const float* leaderGain = gain_[p].data();
        const float ratio = makeUp_[c] / makeUp_[p];
        // The leader's own curve scaled by 1 stays as it is.
        if (g != leaderGain || ratio != 1.0f) platform::accelerate::ScalarMultiply(leaderGain, ratio, g, static_cast<std::size_t>(n));
        if (staticDistortion_[p] == 0.0f && dynamicDistortion_[p] == 0.0f) {
            platform::accelerate::Multiply(x, g, y, static_cast<std::size_t>(n));
        } else {
            DistortedGain(p, c, x, n);
            const float* curve = scratch_[0].data();
            for (long j = 0; j < n; ++j) y[j] = x[j] * curve[j];
        }
        models_[CurrentModel(p)][c]->ProcessOutput(y);
    }

    if (a >= 1.0f && b >= 1.0f) {
        previousMix_[c] = a;
        return;
    }
    if (a != b) {
        float* ramp = scratch_[0].data();
        CFloatVec::Ramp(1.0f - b, 1.0f - a, ramp, static_cast<unsigned long>(n));
        for (long j = 0; j < n; ++j) dry[j] *= ramp[j];
        CFloatVec::Ramp(b, a, ramp, static_cast<unsigned long>(n));
        for (long j = 0; j < n; ++j) y[j] = y[j] * ramp[j] + dry[j];
    } else {
        for (long j = 0; j < n; ++j) y[j] = y[j] * a + dry[j] * (1.0f - a);
    }
    previousMix_[c] = a;
}
