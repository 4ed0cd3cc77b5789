#include "plugins/eq-filter/wah/wah_filter_network.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "dsp/envelope_modules.h"
#include "dsp/filter_module.h"
#include "dsp/multi_mode_filter.h"
#include "dsp/param_smoother.h"
#include "plugin-framework/proc_data.h"
#include "plugins/eq-filter/wah/wah_models.h"
#include "toolkit/foundation/exceptions.h"

namespace {

enum Lane : long {
    kGainLane = 0,
    kPitchLane = 1,
    kDampingLane = 2,
    kPitch2Lane = 3,
    kDamping2Lane = 4,
    kPedalLane = 5,
    kEnvelopeLane = 6,
    kDepthLane = 7,
    kInputLevelLane = 8,
    kOutputLevelLane = 9,
    kLevelLane = 10,
};

// Control inputs of CMultiModeFilter and CGainModule.
constexpr long kFilterPitch = 0, kFilterDamping = 1, kFilterGain = 2;
constexpr long kGainNumerator = 0, kGainDivisor = 1;

constexpr long kBandMode = 4;
constexpr long kSecondMode = 0;
constexpr float kStabilityScale = 0.7f;
constexpr float kSecondQ = 0.7f;
constexpr long kBandDampingLaw = 0;     // 1.4 - 1.39 (q + x)^2
constexpr long kSecondDampingLaw = 2;   // 1 / (q + x)
constexpr float kSmoothingMs = 20.0f;
constexpr float kLevelFollowerAttackMs = 100.0f;
constexpr float kLevelFollowerReleaseMs = 200.0f;
constexpr float kFirstHighPassHz = 20.0f;
constexpr long kUnset = -2;

template <typename T, typename... Args>
std::unique_ptr<T> Make(Args&&... args) {
    return std::unique_ptr<T>(GCheckAlloc(new (std::nothrow) T(std::forward<Args>(args)...)));
}

std::unique_ptr<CParamSmoother> MakeSmoother(CProcData* context, float* lane) {
    auto smoother = Make<CParamSmoother>(context);
    smoother->SetMode(true);
    smoother->SetTime(kSmoothingMs);
    smoother->SetOutput(0, lane);
    return smoother;
}

}  // namespace

CWahFilterNetwork::CWahFilterNetwork(CProcData* context)
    : CDSPModule(context),
      inputL_(ZeroBuffer()),
      inputR_(ZeroBuffer()),
      outputL_(ScratchBuffer()),
      outputR_(ScratchBuffer()) {}

CWahFilterNetwork::~CWahFilterNetwork() = default;

float* CWahFilterNetwork::Lane(long lane) const { return lanes_.get() + lane * laneLength_; }

float CWahFilterNetwork::GetLaneValue(long lane, long step) const {
    if (!lanes_ || lane < 0 || lane >= kLaneCount || step < 0 || step >= laneLength_) return 0.0f;
    return Lane(lane)[step];
}

void CWahFilterNetwork::Build() {
    // One value per control step of the longest block, for every lane.
    laneLength_ = std::max(1L, context_->GetControlSteps(context_->GetMaxBlock()));
    lanes_.reset(GCheckAlloc(new (std::nothrow) float[static_cast<size_t>(kLaneCount * laneLength_)]()));

    levelSmoother_ = MakeSmoother(context_, Lane(kLevelLane));
    pedalSmoother_ = MakeSmoother(context_, Lane(kPedalLane));
    depthSmoother_ = MakeSmoother(context_, Lane(kDepthLane));

    // Lane 5 += envelope x depth: the envelope pushes the pedal.
    envelopeMixer_ = Make<CRampModule>(context_);
    envelopeMixer_->SetInput(0, Lane(kEnvelopeLane));
    envelopeMixer_->SetOutput(0, Lane(kPedalLane));
    envelopeMixer_->SetControlInput(0, Lane(kDepthLane));
    envelopeMixer_->SetMode(2);
    envelopeMixer_->SetStart(0.0f);
    envelopeMixer_->SetEnd(1.0f);

    map_ = Make<CBreakpointTable>(context_, 5, TWahModel::kBreakpoints);
    map_->SetUniformBreakpoints(TWahModel::kFirstBreakpoint, TWahModel::kBreakpointStep, false);
    map_->SetInput(0, Lane(kPedalLane));
    for (long output = 0; output < 5; ++output) map_->SetOutput(output, Lane(kGainLane + output));

    BuildChain(left_, inputL_, outputL_);

    wahFollower_ = Make<CEnvelopeFollower>(context_);
    inputFollower_ = Make<CEnvelopeFollower>(context_);
    outputFollower_ = Make<CEnvelopeFollower>(context_);
    wahFollower_->SetOutput(0, Lane(kEnvelopeLane));
    inputFollower_->SetOutput(0, Lane(kInputLevelLane));
    outputFollower_->SetOutput(0, Lane(kOutputLevelLane));
    for (CEnvelopeFollower* follower : {inputFollower_.get(), outputFollower_.get()}) {
        follower->SetAttack(kLevelFollowerAttackMs);
        follower->SetRelease(kLevelFollowerReleaseMs);
    }
    for (CEnvelopeFollower* follower : {wahFollower_.get(), inputFollower_.get(), outputFollower_.get()}) {
        follower->Update();  // the hold's release
        follower->SetInput(1, nullptr);
    }

    autoGain_ = Make<CGainModule>(context_);
    autoGain_->SetControlInput(kGainNumerator, Lane(kInputLevelLane));
    autoGain_->SetControlInput(kGainDivisor, Lane(kOutputLevelLane));
    levelStage_ = Make<CGainModule>(context_);
    levelStage_->SetControlInput(kGainNumerator, Lane(kLevelLane));
    for (CGainModule* stage : {autoGain_.get(), levelStage_.get()}) stage->SetOutput(1, nullptr);

    BuildChain(right_, inputR_, outputR_);
    SetInput(0, inputL_);
    SetOutput(0, outputL_);

    model_ = kUnset;
    SetModel(kOff);
}

void CWahFilterNetwork::BuildChain(Chain& chain, float* input, float* output) {
    chain.band = Make<CMultiModeFilter>(context_, false);
    chain.band->SetControlInput(kFilterPitch, Lane(kPitchLane));
    chain.band->SetControlInput(kFilterDamping, Lane(kDampingLane));
    chain.band->SetControlInput(kFilterGain, Lane(kGainLane));
    chain.band->SetMode(kBandMode);
    chain.band->SetStabilityCompensation(1);
    chain.band->SetFrequencyLimit(kStabilityScale);
    chain.band->SetQ(0.0f);
    chain.band->SetGainOffset(0.0f);  // the gain is lane 0 itself
    chain.band->SetResonanceLaw(kBandDampingLaw);

    chain.second = Make<CMultiModeFilter>(context_, false);
    chain.second->SetControlInput(kFilterPitch, Lane(kPitch2Lane));
    chain.second->SetControlInput(kFilterDamping, Lane(kDamping2Lane));
    chain.second->SetMode(kSecondMode);
    chain.second->SetStabilityCompensation(1);
    chain.second->SetFrequencyLimit(kStabilityScale);
    chain.second->SetQ(kSecondQ);
    chain.second->SetResonanceLaw(kSecondDampingLaw);

    chain.highPass = Make<CFilterModule>(context_);
    chain.highPass->SetType(CFilterModule::kFirstOrderHighPass);
    chain.highPass->SetFrequency(kFirstHighPassHz);

    RouteChain(chain, input, output);
}

// The band filter reads the input; the second filter and the high pass work
// in place on the output after it.
void CWahFilterNetwork::RouteChain(Chain& chain, float* input, float* output) {
    chain.band->SetInput(0, input);
    chain.band->SetOutput(0, output);
    chain.second->SetInput(0, output);
    chain.second->SetOutput(0, output);
    chain.highPass->SetInput(0, output);
    chain.highPass->SetOutput(0, output);
}

float* CWahFilterNetwork::SetInput(long index, float* buffer) {
    float* effective = buffer ? buffer : ZeroBuffer();
    if (!lanes_) return effective;  // not built yet
    switch (index) {
        case 0:
            inputL_ = effective;
            left_.band->SetInput(0, effective);
            wahFollower_->SetInput(0, effective);
            inputFollower_->SetInput(0, effective);
            break;
        case 1:
            inputR_ = effective;
            right_.band->SetInput(0, effective);
            wahFollower_->SetInput(1, effective);
            inputFollower_->SetInput(1, effective);
            break;
        // A side chain drives the wah's envelope in place of the main input;
        // the automatic gain keeps following the main input.
        case 2: wahFollower_->SetInput(0, effective); break;
        case 3: wahFollower_->SetInput(1, effective); break;
        default: break;
    }
    return effective;
}

float* CWahFilterNetwork::SetOutput(long index, float* buffer) {
    if (!lanes_) return buffer;
    if (index == 0) {
        outputL_ = buffer ? buffer : ScratchBuffer();
        RouteChain(left_, inputL_, outputL_);
        outputFollower_->SetInput(0, outputL_);
        for (CGainModule* stage : {autoGain_.get(), levelStage_.get()}) {
            stage->SetInput(0, outputL_);
            stage->SetOutput(0, outputL_);
        }
        return outputL_;
    }
    if (index != 1) return buffer;
    if (!buffer || buffer == ScratchBuffer()) {
        // No right output: the right filters listen to silence and write to
        // the scratch buffer, which makes them skip their work.
        channels_ = 1;
        inputR_ = ZeroBuffer();
        outputR_ = ScratchBuffer();
        RouteChain(right_, inputR_, outputR_);
        outputFollower_->SetInput(1, nullptr);
        for (CGainModule* stage : {autoGain_.get(), levelStage_.get()}) stage->SetOutput(1, nullptr);
        return outputR_;
    }
    channels_ = 2;
    outputR_ = buffer;
    RouteChain(right_, inputR_, outputR_);
    outputFollower_->SetInput(1, outputR_);
    for (CGainModule* stage : {autoGain_.get(), levelStage_.get()}) {
        stage->SetInput(1, outputR_);
        stage->SetOutput(1, outputR_);
    }
    return outputR_;
}

void CWahFilterNetwork::Reset() {
    if (!lanes_) return;
    for (Chain* chain : {&left_, &right_}) {
        chain->band->Reset();
        chain->second->Reset();
        chain->highPass->Reset();
    }
    levelSmoother_->Reset();
    pedalSmoother_->Reset();
    envelopeMixer_->Reset();
    depthSmoother_->Reset();
    autoGain_->Reset();
    levelStage_->Reset();
    wahFollower_->Reset();
    inputFollower_->Reset();
    outputFollower_->Reset();
}

void CWahFilterNetwork::ResetPedal() {
    if (pedalSmoother_) pedalSmoother_->Reset();
}

void CWahFilterNetwork::ResetFilters() {
    for (Chain* chain : {&left_, &right_}) {
        chain->band->Reset();
        chain->second->Reset();
        chain->highPass->Reset();
    }
}

void CWahFilterNetwork::LoadChain(Chain& chain, const TWahModel& row) {
    chain.band->SetEnabled(row.bandOn);
    chain.second->SetEnabled(row.secondOn);
    chain.highPass->SetEnabled(row.highPassOn);
    chain.highPass->SetFrequency(row.highPassHz);
    chain.highPass->Reset();
    chain.band->Reset();
    chain.band->SetMode(row.bandMode);
    chain.second->Reset();
    chain.second->SetMode(row.secondMode);
}

void CWahFilterNetwork::SetModel(long model) {
    if (!lanes_ || model == model_ || model < kOff || model >= kWahModelCount) return;
    model_ = model;
    const TWahModel* row = FindWahModel(model);
    if (!row) {
        for (Chain* chain : {&left_, &right_}) {
            chain->band->SetEnabled(false);
            chain->second->SetEnabled(false);
            chain->highPass->SetEnabled(false);
        }
    } else {
        LoadChain(left_, *row);
        LoadChain(right_, *row);
        map_->SetColumn(0, row->gain, false);
        map_->SetColumn(1, row->pitch, false);
        LoadDamping();
        map_->SetColumn(3, row->pitch2, false);
        map_->SetColumn(4, row->damping2, false);
    }
    UpdatePedal();
    SetEnabled(row != nullptr);
}

void CWahFilterNetwork::SetRelativeQ(float factor) {
    // The factor is 4^(relative Q): anything not positive has no meaning.
    if (!(factor > 0.0f) || !std::isfinite(factor)) return;
    qExponent_ = 1.0f / factor;
    LoadDamping();
}

void CWahFilterNetwork::LoadDamping() {
    const TWahModel* row = FindWahModel(model_);
    if (!row || !map_) return;
    if (qExponent_ == 1.0f) {
        map_->SetColumn(2, row->damping, false);
        return;
    }
    float raised[TWahModel::kBreakpoints];
    for (long i = 0; i < TWahModel::kBreakpoints; ++i) raised[i] = std::pow(row->damping[i], qExponent_);
    map_->SetColumn(2, raised, false);
}

void CWahFilterNetwork::UpdatePedal() {
    if (!pedalSmoother_) return;
    // An inactive network starts afresh: clean filters, and the pedal jumps.
    if (!Active()) ResetFilters();
    pedalSmoother_->SetTarget(rangeSpan_ * pedalPosition_ + rangeStart_, !Active());
}

void CWahFilterNetwork::SetPedalPosition(float position) {
    if (!std::isfinite(position)) return;
    pedalPosition_ = position;
    UpdatePedal();
}

void CWahFilterNetwork::SetRangeStart(float start) {
    if (!std::isfinite(start)) return;
    rangeStart_ = start;
    UpdatePedal();
}

void CWahFilterNetwork::SetRangeSpan(float span) {
    if (!std::isfinite(span)) return;
    rangeSpan_ = span;
    UpdatePedal();
}

void CWahFilterNetwork::SetLevel(float dB) {
    if (!levelSmoother_ || !std::isfinite(dB)) return;
    levelSmoother_->SetTarget(std::pow(10.0f, dB / 20.0f), !Active());
}

void CWahFilterNetwork::SetDepth(float depth) {
    if (!depthSmoother_ || !std::isfinite(depth)) return;
    depthSmoother_->SetTarget(depth, !Active());
    autoWahOn_ = depth != 0.0f;
}

void CWahFilterNetwork::SetAutoGain(float exponent) {
    if (!autoGain_ || !std::isfinite(exponent)) return;
    autoGain_->SetExponent(exponent);
    autoGainOn_ = exponent != 0.0f;
}

void CWahFilterNetwork::SetFollowerAttack(float ms) {
    if (wahFollower_ && ms >= 0.0f) wahFollower_->SetAttack(ms);
}

void CWahFilterNetwork::SetFollowerRelease(float ms) {
    if (wahFollower_ && ms >= 0.0f) wahFollower_->SetRelease(ms);
}

void CWahFilterNetwork::Process() {
    if (!lanes_) return;
    const long frames = context_->GetBlockLength();
    if (model_ == kOff) {
        if (inputL_ != outputL_ && outputL_ != ScratchBuffer()) std::memmove(outputL_, inputL_, sizeof(float) * frames);
        if (channels_ == 2 && inputR_ != outputR_) std::memmove(outputR_, inputR_, sizeof(float) * frames);
        return;
    }
    std::fill(lanes_.get(), lanes_.get() + kLaneCount * laneLength_, 0.0f);
    pedalSmoother_->Process();
    if (autoGainOn_ && autoWahOn_) {
        CEnvelopeFollower::ProcessPair(*inputFollower_, *wahFollower_);
    } else if (autoGainOn_) {
        inputFollower_->Process();
    } else if (autoWahOn_) {
        wahFollower_->Process();
    }
    if (autoWahOn_) {
        depthSmoother_->Process();
        envelopeMixer_->Process();
    }
    map_->Process();
    if (channels_ == 2) {
        // The channels' buffers are apart, so each stage runs both at once.
        CMultiModeFilter::ProcessPair(*left_.band, *right_.band);
        CMultiModeFilter::ProcessPair(*left_.second, *right_.second);
        CFilterModule::ProcessPair(*left_.highPass, *right_.highPass);
    } else {
        left_.band->Process();
        left_.second->Process();
        left_.highPass->Process();
    }
    if (autoGainOn_) {
        outputFollower_->Process();
        autoGain_->Process();
    }
    levelSmoother_->Process();
    levelStage_->Process();
}
