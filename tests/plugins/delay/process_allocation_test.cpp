// The delay shells' processing allocates nothing: blocks, parameter changes
// applied between blocks, a tempo change and a reset are counted on this
// thread through a replaced operator new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "dsp/pitch_shift.h"
#include "engine/plugins/host_tables.h"
#include "plugins/delay/dual_delay_shell.h"
#include "plugins/delay/multitap/multi_tap_delay_fx.h"
#include "plugins/delay/multitap/multi_tap_delay_shell.h"
#include "plugin-framework/multi_tap_layout.h"
#include "plugins/delay/sample_delay_shell.h"
#include "plugins/delay/tape_echo_shell.h"
#include "tests/plugins/delay/delay_test_support.h"
#include "tests/allocation_counter.h"

namespace {

using namespace delay_test;

// Processes 8 blocks of noise through the buffers it was given, changing a
// parameter before every other block; answers the allocations counted.
template <typename Shell>
int AllocationsWhileProcessing(Shell& shell, long parameter, float a, float b, long channels = 2) {
  std::vector<std::vector<float>> inputs(size_t(channels), std::vector<float>(512));
  std::vector<std::vector<float>> outputs(size_t(channels), std::vector<float>(512));
  std::vector<float*> ins, outs;
  for (auto& in : inputs) {
    for (size_t i = 0; i < 512; ++i) in[i] = (i % 17) / 17.0f - 0.5f;
    ins.push_back(in.data());
  }
  for (auto& out : outputs) outs.push_back(out.data());
  allocation_counter::Start();
  for (int block = 0; block < 8; ++block) {
    if (block % 2 == 0) shell.SetParameter(parameter, block % 4 == 0 ? a : b);
    if (block == 5) shell.SetTempo(97.0f);
    if (block == 6) shell.Reset();
    TBufferList list{block * 512, 512, ins.data(), outs.data()};
    shell.Process(list);
  }
  allocation_counter::Stop();
  return allocation_counter::Count();
}

class DelayProcessAllocation : public ::testing::Test {
 protected:
  void SetUp() override { RegisterFamily(); }
  void TearDown() override { CPlugTab::ReplaceRows({}); }
  CTestHost host;
};

TEST_F(DelayProcessAllocation, ShellsProcessAndTakeChangesWithoutAllocating) {
  auto tape = Start<CTapeEchoShell>(host, 2, 2);
  ASSERT_NE(tape, nullptr);
  tape->SetParameter(CTapeEchoShell::kSync, 1.0f);
  EXPECT_EQ(AllocationsWhileProcessing(*tape, CTapeEchoShell::kFeedback, 20.0f, 80.0f), 0);
  auto stereo = Start<CDualDelayShell>(host, 2, 2);
  ASSERT_NE(stereo, nullptr);
  EXPECT_EQ(AllocationsWhileProcessing(*stereo, CDualDelayShell::kLeftDelay, 300.0f, 900.0f), 0);
  auto sample = Start<CSampleDelayShell>(host, 2, 2);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(AllocationsWhileProcessing(*sample, CSampleDelayShell::kDelayLeft, 10.0f, 4000.0f), 0);
  auto multi = Start<CMultiTapDelayShell>(host, 2, 2);
  ASSERT_NE(multi, nullptr);
  multi->SetParameter(CMultiTapDelayShell::TapIndex(0, 20), 1.0f);  // a pitched tap
  multi->SetParameter(CMultiTapDelayShell::TapIndex(0, 16), 1.0f);  // and filtered
  multi->SetParameter(multitap::kFeedbackTapMenu, 0.0f);
  multi->SetParameter(multitap::kFeedbackSwitch, 1.0f);
  EXPECT_EQ(AllocationsWhileProcessing(*multi, CMultiTapDelayShell::kDrySignal, -20.0f, 0.0f), 0);
}

// In surround the taps are placed and balanced on the parameter thread; the
// audio thread only mixes by the gains it finds.
TEST_F(DelayProcessAllocation, MultiTapSurroundShellsProcessWithoutAllocating) {
  host.channelPosition = [](long layout, long channel) { return SpeakerAngle(layout, channel); };
  for (long inputs : {1L, 2L, 6L}) {
    auto multi = Start<CMultiTapDelayShell>(host, inputs, 6);
    ASSERT_NE(multi, nullptr) << inputs;
    multi->SetParameter(CMultiTapDelayShell::TapIndex(0, 20), 1.0f);
    multi->SetParameter(CMultiTapDelayShell::TapIndex(0, 9), 50.0f);
    multi->SetParameter(multitap::kFeedbackTapMenu, 0.0f);
    multi->SetParameter(multitap::kFeedbackSwitch, 1.0f);
    EXPECT_EQ(AllocationsWhileProcessing(*multi, CMultiTapDelayShell::TapIndex(0, 7), -150.0f, 60.0f, 6), 0)
        << inputs;
  }
}

// The multi-tap engine fades to new tap times, a new feedback tap and taps
// switched on and off within its own buffers. (The shell's tap menus follow
// a new time on the parameter thread and may allocate there.)
TEST_F(DelayProcessAllocation, MultiTapEngineFadesWithoutAllocating) {
  CMultiTapDelayFX fx(44100.0f, 2, 2);
  CMultiTapDelayFX::TapSettings tap;
  tap.use = tap.pitchOn = tap.filterOn = true;
  tap.timeMs = 30.0f;
  fx.SetTap(0, tap);
  fx.SetTap(1, tap);
  fx.SetFeedback(true, 0, -6.0f);
  fx.Reset();
  std::vector<float> inL(512, 0.25f), outL(512), outR(512);
  float* ins[2] = {inL.data(), inL.data()};
  float* outs[2] = {outL.data(), outR.data()};
  allocation_counter::Start();
  for (int block = 0; block < 8; ++block) {
    tap.timeMs = block % 2 ? 30.0f : 700.0f;
    tap.use = block != 5;
    fx.SetTap(0, tap);
    fx.SetFeedback(true, block % 2, -6.0f);
    TBufferList list{block * 512, 512, ins, outs};
    fx.ProcessBlock(list);
  }
  allocation_counter::Stop();
  EXPECT_EQ(allocation_counter::Count(), 0);
}

TEST_F(DelayProcessAllocation, PitchShifterProcessesWithoutAllocating) {
  CPitchShiftDSP dsp(44100.0f, 2, 2);
  std::vector<float> l(512, 0.25f), r(512, -0.25f);
  float* ins[2] = {l.data(), r.data()};
  float* outs[2] = {l.data(), r.data()};
  allocation_counter::Start();
  for (int block = 0; block < 8; ++block) {
    dsp.SetParameters(100.0f, block % 2 ? 7.0f : -5.0f, 30.0f, 40.0f, static_cast<float>(block % 3), block > 4);
    TBufferList list{0, 512, ins, outs};
    dsp.ProcessBlock(list);
  }
  allocation_counter::Stop();
  EXPECT_EQ(allocation_counter::Count(), 0);
}

}  // namespace
