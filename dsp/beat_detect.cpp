#include "dsp/beat_detect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plugin-framework/proc_data.h"

namespace {

constexpr float kLastChannelTolerance = 0.003f;
// Multiples of the newest interval beyond this are too far apart to trust.
constexpr float kLargestMultiple = 17.0f;
constexpr long kFoldSteps = 4;
// Margins between the best two candidates that show a tempo and that keep a
// lock through a falling margin.
constexpr long kShownMargin = 200;
constexpr long kFirmMargin = 599;

}  // namespace

CBeatDetect::CBeatDetect(CProcData* context, bool filterbank, long bands, bool wide)
    : CTransientDetect(context, filterbank, bands, wide) {
    SetPeakWindow(60.0f);
    SetMarkerOffset(300.0f);
    tempoChanged_.store(false);
    state_.store(kNothing);
    stateChanged_.store(true);
    holdTime_ = long(2.0f * context_->GetSampleRate());
    Restart();
    tolerance_ = 0.01f;
    SetFrequencyRange(250.0f, 12500.0f);
    previousMargin_ = 0;
}

CBeatDetect::~CBeatDetect() = default;

void CBeatDetect::Restart() {
    currentTempo_.store(0.0f, std::memory_order_relaxed);
    tempoChanged_.store(true, std::memory_order_release);
    for (CMarkerHistory& history : histories_) history.Clear();
    Reset();
}

void CBeatDetect::Reset() {
    minimumTempo_ = 80;
    CTransientDetect::Reset();
    SetState(kNothing);
    candidates_.fill(TCandidate{});
    bestMargin_ = 0;
    holdCountdown_.store(holdTime_, std::memory_order_relaxed);
    currentMargin_ = 0;
    keptTempo_ = 0.0f;
}

void CBeatDetect::SetState(long state) {
    state_.store(state, std::memory_order_relaxed);
    stateChanged_.store(true, std::memory_order_release);
}

bool CBeatDetect::GetTempo(float* tempo, float* confidence) const {
    if (tempo) *tempo = keptTempo_;
    if (confidence) *confidence = float(bestMargin_);
    return keptTempo_ > 0.0f;
}

void CBeatDetect::Lock() {
    if (GetState() == kSearching) SetState(kLocked);
}

void CBeatDetect::CarryOutRequests() {
    if (restartRequest_.exchange(false, std::memory_order_acq_rel)) {
        resetRequest_.store(false, std::memory_order_relaxed);
        Restart();
    } else if (resetRequest_.exchange(false, std::memory_order_acq_rel)) {
        Reset();
    }
}

CBeatDetect::TMatch CBeatDetect::FindMatch(long channel, const TMarker& marker, float threshold, float tolerance) {
    const CMarkerHistory& history = histories_[channel];
    TMatch match;
    long newest = 0;
    for (long j = 1; j < kHistoryLength - 1 && newest == 0; ++j)
        if (history.Strength(j) >= threshold) newest = j;
    if (newest == 0) return match;
    const int64_t d1 = marker.position - history.Position(newest);
    if (d1 <= 0) {
        Restart();
        return match;
    }
    const float rate = context_->GetSampleRate();
    for (long j = newest + 1; j < kHistoryLength; ++j) {
        if (history.Strength(j) < threshold) continue;
        const int64_t d = marker.position - history.Position(j);
        if (d <= 0) {
            // Positions went backwards: start over; a match found so far still votes.
            Restart();
            break;
        }
        const double ratio = double(d) / double(d1);
        if (ratio > kLargestMultiple) break;
        const double multiple = std::round(ratio);
        if (multiple < 2.0 || std::fabs(ratio - multiple) >= tolerance) continue;
        match.vote = long(double(d) / rate * (double(d1) / rate) * 128.0);
        if (match.vote != 0) {
            match.multiple = long(multiple);
            match.interval = d;
            match.found = true;
        }
    }
    return match;
}

bool CBeatDetect::FoldTempo(float& tempo) const {
    const float minimum = float(minimumTempo_);
    for (long i = 0; i < kFoldSteps && tempo < minimum; ++i) tempo *= 2.0f;
    for (long i = 0; i < kFoldSteps && tempo > 2.0f * minimum; ++i) tempo *= 0.5f;
    return tempo >= minimum && tempo <= 2.0f * minimum;
}

void CBeatDetect::Vote(float tempo, long vote) {
    for (TCandidate& candidate : candidates_) {
        if (candidate.score == 0 || !((1.0f - tolerance_) * candidate.tempo < tempo) ||
            !(tempo < (1.0f + tolerance_) * candidate.tempo))
            continue;
        candidate.score += vote;
        if (candidate.score <= kSaturatedScore) return;
        const long excess = candidate.score - kSaturatedScore;
        if (vote >= candidate.bestVote) {
            candidate.tempo = tempo;
            candidate.bestVote = vote;
            currentTempo_.store(tempo, std::memory_order_relaxed);
            tempoChanged_.store(true, std::memory_order_release);
        }
        // Saturation keeps the distances between the candidates.
        for (TCandidate& other : candidates_) {
            if (other.score <= 0) continue;
            other.score -= excess;
            if (other.score < 0) other = TCandidate{0, 0, other.tempo};
        }
        return;
    }
    TCandidate* weakest = nullptr;
    for (TCandidate& candidate : candidates_)
        if (candidate.score < kSaturatedScore && (!weakest || candidate.score < weakest->score)) weakest = &candidate;
    if (weakest) *weakest = TCandidate{vote, vote, tempo};
}

bool CBeatDetect::AnalyseMarker(long channel, const TMarker& marker, float tolerance) {
    holdCountdown_.store(holdTime_, std::memory_order_relaxed);
    if (GetState() == kNothing) SetState(kSearching);
    const float threshold = histories_[channel].Push(marker);
    if (marker.strength < threshold) return false;
    const TMatch match = FindMatch(channel, marker, threshold, tolerance);
    if (!match.found) return false;
    float tempo = float(match.multiple) * samplesPerMinute_ / float(match.interval);
    if (!FoldTempo(tempo)) return false;
    Vote(tempo, match.vote);
    return true;
}

void CBeatDetect::UpdateTempoAndState() {
    long best = 0;
    for (long i = 1; i < kCandidates; ++i)
        if (candidates_[i].score > candidates_[best].score) best = i;
    long second = candidates_[(best + 1) % kCandidates].score;
    for (long i = 0; i < kCandidates; ++i)
        if (i != best && candidates_[i].score > second) second = candidates_[i].score;
    const long margin = candidates_[best].score - second;
    currentMargin_ = margin;
    if (margin >= bestMargin_) {
        bestMargin_ = margin;
        keptTempo_ = candidates_[best].tempo;
    }
    if (margin > kShownMargin) {
        currentTempo_.store(candidates_[best].tempo, std::memory_order_relaxed);
        const long state = GetState();
        if (state == kSearching && margin > previousMargin_) state_.store(kLocked, std::memory_order_relaxed);
        else if (state == kLocked && margin < previousMargin_ && margin <= kFirmMargin)
            state_.store(kSearching, std::memory_order_relaxed);
        previousMargin_ = margin;
        stateChanged_.store(true, std::memory_order_release);
        tempoChanged_.store(true, std::memory_order_release);
    } else if (GetState() == kLocked) {
        state_.store(kSearching, std::memory_order_relaxed);
    }
}

void CBeatDetect::Analyse(const TMarker* markers, long count) {
    if (!IsEnabled()) return;
    CarryOutRequests();
    const long frames = context_->GetBlockLength();
    samplesPerMinute_ = 60.0f * context_->GetSampleRate();
    if (markers == nullptr) Process();
    if (channels_ <= 0) return;
    bool changed = false;
    if (markers != nullptr) {
        const long channel = GetFirstChannel();
        for (long m = 0; m < count; ++m) changed |= AnalyseMarker(channel, markers[m], kLastChannelTolerance);
    } else {
        const long last = WideChannel() >= 0 ? WideChannel() : GetLastChannel();
        for (long channel = GetFirstChannel(); channel <= last; ++channel) {
            const float tolerance = channel == last ? kLastChannelTolerance
                                                    : (1.0f - float(channel) / float(channels_)) * kLastChannelTolerance;
            long found = 0;
            const TMarker* list = GetMarkers(&found, channel);
            for (long m = 0; list && m < found; ++m) changed |= AnalyseMarker(channel, list[m], tolerance);
        }
    }
    if (changed) UpdateTempoAndState();
    const long hold = holdCountdown_.load(std::memory_order_relaxed);
    if (hold > 0) holdCountdown_.store(hold - frames, std::memory_order_relaxed);
}

void CBeatDetect::AnalyseMarkers(const std::vector<BeatMarker>& markers, float minimumStrength) {
    for (size_t i = 0; i < markers.size(); ++i) {
        const BeatMarker& record = markers[i];
        if (i > 0 && (record.position <= markers[i - 1].position || record.strength < minimumStrength)) continue;
        const uint64_t largest = uint64_t(std::numeric_limits<int64_t>::max());
        const TMarker marker{int64_t(std::min(record.position, largest)), record.strength};
        Analyse(&marker, 1);
    }
}

float CBeatDetect::EstimateTempo(const std::vector<BeatMarker>& markers, float minimumStrength, float near) {
    if (markers.empty()) return 0.0f;
    Restart();
    AnalyseMarkers(markers, minimumStrength);
    float tempo = keptTempo_;
    // A negative or non-finite aim has no octave to fold towards.
    if (tempo == 0.0f || !(near > 0.0f) || !std::isfinite(near)) return tempo;
    if (near < tempo)
        while (tempo >= 2.0f * near) tempo *= 0.5f;
    else
        while (tempo < near * 0.5f) tempo *= 2.0f;
    return tempo;
}
