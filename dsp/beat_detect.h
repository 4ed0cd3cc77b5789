#pragma once
// Tempo from onsets: the newest strong marker of each channel is compared
// with the channel's 32 previous ones; an older marker at a whole multiple of
// the newest interval gives a tempo, folded into one octave (80 to 160 beats
// per minute), that votes into five candidates. The margin between the best
// and the second-best candidate decides the shown tempo and the lock state.
//
// Analysis runs on the audio thread. The tempo, the state and their changed
// flags are single atomic words that the display reads and clears; a restart
// or reset asked for from another thread is carried out by the audio thread
// at its next analysis.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "dsp/marker_history.h"
#include "dsp/transient_band.h"

// A marker of the offline analysis.
struct BeatMarker {
    uint64_t position = 0;
    float strength = 0.0f;
};

class CBeatDetect : public CTransientDetect {
public:
    enum State : long { kNothing = 0, kSearching = 1, kLocked = 2 };
    static constexpr long kHistoryLength = CMarkerHistory::kLength;
    static constexpr long kCandidates = 5;
    static constexpr long kSaturatedScore = 1000;

    struct TCandidate {
        long score = 0;
        long bestVote = 0;
        float tempo = 0.0f;
    };

    CBeatDetect(CProcData* context, bool filterbank, long bands, bool wide);
    ~CBeatDetect() override;

    // Keeps the histories and the current tempo.
    void Reset() override;
    // With markers null: processes the context's current block and analyses
    // the markers every channel found in it; else the given markers, as one
    // channel's.
    virtual void Analyse(const TMarker* markers, long count);

    // Clears everything, histories and current tempo included.
    void Restart();
    // Thread-safe requests, carried out at the start of the next Analyse.
    void RequestRestart() { restartRequest_.store(true, std::memory_order_release); }
    void RequestReset() { resetRequest_.store(true, std::memory_order_release); }

    bool HasActivity() const { return holdCountdown_.load(std::memory_order_relaxed) > 0; }
    // The tempo of the best margin since the reset and that margin; true when
    // a tempo was kept.
    bool GetTempo(float* tempo, float* confidence) const;
    void Lock();

    void AnalyseMarkers(const std::vector<BeatMarker>& markers, float minimumStrength);
    // The kept tempo of the markers, halved or doubled towards `near`
    // (unchanged when either is 0).
    float EstimateTempo(const std::vector<BeatMarker>& markers, float minimumStrength, float near);

    float GetCurrentTempo() const { return currentTempo_.load(std::memory_order_relaxed); }
    long GetState() const { return state_.load(std::memory_order_relaxed); }
    // Reads a changed flag and clears it.
    bool TakeTempoChanged() { return tempoChanged_.exchange(false, std::memory_order_acq_rel); }
    bool TakeStateChanged() { return stateChanged_.exchange(false, std::memory_order_acq_rel); }
    bool IsTempoChanged() const { return tempoChanged_.load(std::memory_order_relaxed); }
    bool IsStateChanged() const { return stateChanged_.load(std::memory_order_relaxed); }
    long GetCurrentMargin() const { return currentMargin_; }
    long GetBestMargin() const { return bestMargin_; }
    float GetKeptTempo() const { return keptTempo_; }
    long GetHoldTime() const { return holdTime_; }
    long GetHoldCountdown() const { return holdCountdown_.load(std::memory_order_relaxed); }
    const TCandidate& GetCandidate(long index) const { return candidates_[index]; }
    TMarker GetHistory(long channel, long entry) const { return histories_[channel][entry]; }

private:
    struct TMatch {
        long multiple = 0;
        int64_t interval = 0;
        long vote = 0;
        bool found = false;
    };

    void CarryOutRequests();
    // Steps of one marker; true when it voted.
    bool AnalyseMarker(long channel, const TMarker& marker, float channelTolerance);
    TMatch FindMatch(long channel, const TMarker& marker, float threshold, float tolerance);
    bool FoldTempo(float& tempo) const;
    void Vote(float tempo, long vote);
    void UpdateTempoAndState();
    void SetState(long state);

    std::array<CMarkerHistory, kMaxChannels> histories_{};
    std::array<TCandidate, kCandidates> candidates_{};
    float tolerance_ = 0.01f;
    std::atomic<float> currentTempo_{0.0f};
    float keptTempo_ = 0.0f;
    long previousMargin_ = 0;
    long currentMargin_ = 0;
    long bestMargin_ = 0;
    long minimumTempo_ = 80;
    std::atomic<long> state_{kNothing};
    std::atomic<bool> tempoChanged_{true};
    std::atomic<bool> stateChanged_{true};
    std::atomic<long> holdCountdown_{0};
    long holdTime_ = 0;
    float samplesPerMinute_ = 0.0f;
    std::atomic<bool> restartRequest_{false};
    std::atomic<bool> resetRequest_{false};
};
