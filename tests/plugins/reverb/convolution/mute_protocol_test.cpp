#include "plugins/reverb/convolution/mute_protocol.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using P = CReverbMuteProtocol;

std::atomic<int64_t> fakeNow{1000000000};
int64_t FakeClock() { return fakeNow.load(); }

TEST(MuteProtocol, OneProcessedBlockMutesAndTheChangeUnmutes) {
    P protocol(&FakeClock);
    EXPECT_EQ(protocol.BeginBlock(), P::eCR_Normal);
    protocol.EndBlock(P::eCR_Normal, false);
    fakeNow += 1000;
    // Running audio: the request waits for the audio thread.
    EXPECT_FALSE(protocol.RequestMute());
    EXPECT_EQ(protocol.Current(), P::eCR_RequestMute);
    EXPECT_FALSE(protocol.RequestMute());
    const P::State fading = protocol.BeginBlock();
    EXPECT_EQ(fading, P::eCR_RequestMute);
    const float ramp[4] = {1.0f, 0.75f, 0.5f, 0.25f};
    for (long j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(P::InputFade(fading, j, 4), ramp[j]);
    EXPECT_FALSE(protocol.RequestMute());  // that block is still running
    protocol.EndBlock(fading, false);
    EXPECT_EQ(protocol.Current(), P::eCR_IsMuted);
    EXPECT_TRUE(protocol.RequestMute());
    EXPECT_EQ(P::InputFade(P::eCR_IsMuted, 2, 4), 0.0f);

    protocol.Unmute();
    const P::State rising = protocol.BeginBlock();
    EXPECT_EQ(rising, P::eCR_UnMute);
    EXPECT_FLOAT_EQ(P::InputFade(rising, 1, 4), 0.25f);
    EXPECT_FALSE(protocol.RequestMute());  // a fade in runs: wait
    protocol.EndBlock(rising, true);       // still loading: stays unmuting
    EXPECT_EQ(protocol.Current(), P::eCR_UnMute);
    protocol.EndBlock(protocol.BeginBlock(), false);
    EXPECT_EQ(protocol.Current(), P::eCR_Normal);
}

TEST(MuteProtocol, IdleAudioMutesAtOnce) {
    P protocol(&FakeClock);
    EXPECT_TRUE(protocol.RequestMute());  // nothing ever processed
    protocol.Reset(false);
    protocol.EndBlock(protocol.BeginBlock(), false);
    fakeNow += P::kIdleMicroseconds - 1;
    EXPECT_FALSE(protocol.RequestMute());
    protocol.Reset(false);
    fakeNow += 1;
    EXPECT_TRUE(protocol.RequestMute());
    EXPECT_EQ(protocol.Current(), P::eCR_IsMuted);

    // A block that began on the old state and outlasts the idle time keeps
    // the change waiting until it ends.
    protocol.Reset(false);
    const P::State running = protocol.BeginBlock();
    fakeNow += P::kIdleMicroseconds;
    EXPECT_FALSE(protocol.RequestMute());
    protocol.EndBlock(running, false);
    EXPECT_TRUE(protocol.RequestMute());
    protocol.Reset(true);
    EXPECT_EQ(protocol.Current(), P::eCR_IsMuted);
}

// The audio thread reads the "convolver" whenever it is not muted; the other
// thread rewrites it only when the protocol allows. Under the thread
// sanitizer an unprotected rewrite is a reported race; here it also counts.
TEST(MuteProtocol, ChangesNeverMeetARunningBlock) {
    P protocol;
    std::vector<float> convolver(256, 1.0f);
    std::atomic<bool> rewriting{false}, stop{false};
    std::atomic<long> clashes{0}, blocks{0};
    std::thread audio([&] {
        float sink = 0.0f;
        while (!stop.load()) {
            const P::State s = protocol.BeginBlock();
            if (s != P::eCR_IsMuted) {
                if (rewriting.load()) ++clashes;
                for (float v : convolver) sink += v;
            }
            protocol.EndBlock(s, false);
            ++blocks;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        EXPECT_GT(sink, 0.0f);
    });
    for (int change = 0; change < 50; ++change) {
        while (!protocol.RequestMute()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        rewriting = true;
        for (float& v : convolver) v = float(change + 1);
        rewriting = false;
        protocol.Unmute();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    stop = true;
    audio.join();
    EXPECT_EQ(clashes.load(), 0);
    EXPECT_GT(blocks.load(), 50);
}

}  // namespace
