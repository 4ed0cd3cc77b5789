#include "plugins/reverb/convolution/mute_protocol.h"

#include <chrono>
#include <cstdint>

namespace {

int64_t SteadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

CReverbMuteProtocol::CReverbMuteProtocol(Clock clock)
    : clock_(clock ? clock : &SteadyMicroseconds), lastBlock_(kNeverProcessed) {}

CReverbMuteProtocol::State CReverbMuteProtocol::BeginBlock() {
    lastBlock_.store(clock_(), std::memory_order_seq_cst);
    audio_.store(kInBlock | kUnknown, std::memory_order_seq_cst);
    const int32_t state = state_.load(std::memory_order_seq_cst);
    audio_.store(kInBlock | state, std::memory_order_seq_cst);
    return static_cast<State>(state);
}

void CReverbMuteProtocol::EndBlock(State state, bool loading) {
    int32_t expected = state;
    if (state == eCR_RequestMute)
        state_.compare_exchange_strong(expected, eCR_IsMuted, std::memory_order_acq_rel);
    else if (state == eCR_UnMute && !loading)
        state_.compare_exchange_strong(expected, eCR_Normal, std::memory_order_acq_rel);
    audio_.store(kUnknown, std::memory_order_seq_cst);
}

bool CReverbMuteProtocol::AudioAgreesMuted() const {
    const int32_t audio = audio_.load(std::memory_order_seq_cst);
    return (audio & kInBlock) == 0 || (audio & kUnknown) == eCR_IsMuted;
}

bool CReverbMuteProtocol::AudioIdle() const {
    return clock_() - lastBlock_.load(std::memory_order_acquire) >= kIdleMicroseconds;
}

bool CReverbMuteProtocol::RequestMute() {
    if (AudioIdle()) {
        state_.store(eCR_IsMuted, std::memory_order_seq_cst);
    } else {
        int32_t expected = eCR_Normal;
        if (state_.compare_exchange_strong(expected, eCR_RequestMute, std::memory_order_seq_cst)) return false;
    }
    return state_.load(std::memory_order_seq_cst) == eCR_IsMuted && AudioAgreesMuted();
}

float CReverbMuteProtocol::InputFade(State state, long j, long n) {
    switch (state) {
        case eCR_RequestMute: return n > 0 ? static_cast<float>(n - j) / static_cast<float>(n) : 0.0f;
        case eCR_UnMute: return n > 0 ? static_cast<float>(j) / static_cast<float>(n) : 0.0f;
        case eCR_IsMuted: return 0.0f;
        default: return 1.0f;
    }
}
