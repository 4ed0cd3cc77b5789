#pragma once
// The protocol that lets the main and loader threads replace what the audio
// thread convolves. A change asks for a mute; the audio thread fades the
// reverb input and the wet gains out within its next block and acknowledges
// with "muted"; only then may the convolvers, converters or delay lengths
// change, and the audio path skips them until the change unmutes. When no
// block has been processed for 0.3 s the audio is idle and the change goes
// ahead at once. The state is atomic: the audio thread only reads it once
// per block and makes the two acknowledging transitions with a
// compare-and-swap, so that it never overwrites a newer decision.

#include <atomic>
#include <cstdint>

class CReverbMuteProtocol {
public:
    enum State : int32_t { eCR_Normal = 0, eCR_RequestMute = 1, eCR_IsMuted = 2, eCR_UnMute = 3 };
    // Microseconds on a monotonic clock; tests give a fake one.
    using Clock = int64_t (*)();
    static constexpr int64_t kIdleMicroseconds = 300000;

    explicit CReverbMuteProtocol(Clock clock = nullptr);

    // Audio thread, at the start of a block: stamps the time, answers the
    // state the block runs in.
    State BeginBlock();
    // Audio thread, at the end of the block that ran in `state`.
    void EndBlock(State state, bool loading);

    // Main or loader thread: asks for the convolvers. True when they may be
    // changed now: muted already, or idle audio (then muted at once). In
    // normal state with running audio the mute is requested and the caller
    // asks again later; while a fade runs it just waits.
    bool RequestMute();
    // Main thread, once it has marked a change as running (a mark the audio
    // thread reads at every block start): true when the mute still holds.
    // An unmute the audio thread applied since RequestMute cancels it.
    bool StillMuted() const { return state_.load(std::memory_order_seq_cst) == eCR_IsMuted && AudioAgreesMuted(); }
    // Main or loader thread, after the change: fade back in.
    void Unmute() { state_.store(eCR_UnMute, std::memory_order_release); }
    // The shell's reset: muted while a response is being built, else normal.
    void Reset(bool loading) { state_.store(loading ? eCR_IsMuted : eCR_Normal, std::memory_order_release); }

    // The audio has stopped and the render that follows starts afresh (an
    // offline render): changes need not wait for its blocks.
    void AudioStopped() { lastBlock_.store(kNeverProcessed, std::memory_order_release); }

    State Current() const { return static_cast<State>(state_.load(std::memory_order_acquire)); }
    bool AudioIdle() const;

    // The block's gain on the reverb input at frame j of n: falling while a
    // mute is requested, rising while unmuting, 0 when muted.
    static float InputFade(State state, long j, long n);

private:
    // What the audio thread is doing: inside a block or not, and the state
    // that block runs in (unknown while it is being read). A change after an
    // idle-time mute may go ahead only when no block is running on an older
    // state.
    static constexpr int32_t kInBlock = 0x100, kUnknown = 0xFF;
    // Before the first block the audio counts as idle.
    static constexpr int64_t kNeverProcessed = INT64_MIN / 2;
    bool AudioAgreesMuted() const;

    Clock clock_;
    std::atomic<int32_t> state_{eCR_Normal};
    std::atomic<int32_t> audio_{kUnknown};
    std::atomic<int64_t> lastBlock_;
};
