#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/buffer.h"
#include "engine/engine_globals.h"
#include "engine/plugin_processor.h"
#include "engine/process.h"
#include "engine/processors.h"

namespace {

// A float buffer with its own storage, holding `values` when given.
CZEPTBuffer* MakeBuffer(const std::vector<float>& values = {}) {
  auto* b = new CZEPTBuffer;
  b->OwnFloatStorage();
  if (!values.empty()) {
    std::memcpy(b->FloatBase(), values.data(), values.size() * sizeof(float));
    b->view.data = b->view.base;
    b->view.frames = static_cast<int32_t>(values.size());
  }
  return b;
}

struct SliceGuard {
  explicit SliceGuard(int32_t slice, int32_t position = 0, int32_t loopStart = 0, int32_t loopLength = 0) {
    EngineGlobals().sliceLength = slice;
    EngineGlobals().position = position;
    EngineGlobals().loopStart = loopStart;
    EngineGlobals().loopLength = loopLength;
  }
  ~SliceGuard() {
    EngineGlobals().sliceLength = 512;
    EngineGlobals().position = 0;
    EngineGlobals().loopStart = 0;
    EngineGlobals().loopLength = 0;
  }
};

TEST(Buffer, AdvanceMovesBySamplesOfItsType) {
  struct Case {
    int32_t type, stride, frames;
    std::ptrdiff_t bytes;
  } cases[] = {{kSampleInt8, 1, 4, 4},  {kSampleInt16, 2, 3, 12},   {kSampleInt24, 1, 2, 6},
               {kSampleInt32, 1, 2, 8}, {kSampleFloat32, 2, 5, 40}, {kSampleFloat64, 1, 2, 16},
               {kSampleNone, 1, 5, 0},  {kBufferVirtual, 1, 5, 0}};
  char storage[64];
  for (const Case& c : cases) {
    CZEPTBuffer* b = new CZEPTBuffer;
    b->view.type = c.type;
    b->view.stride = c.stride;
    b->view.data = storage;
    b->Advance(c.frames);
    EXPECT_EQ(static_cast<char*>(b->view.data) - storage, c.bytes) << "type " << c.type;
    b->view.data = nullptr;
    b->Advance(c.frames);
    EXPECT_EQ(b->view.data, nullptr);
    b->Release();
  }
}

TEST(Process, SlotsCountOneReferenceAndIgnoreBadIndexes) {
  CZEPTProcessor* gain = new CZEPTGain(2);
  auto* process = new CZEPTProcess(gain);
  CZEPTBuffer* b = MakeBuffer();
  process->SetInput(0, b);
  process->SetInput(0, b);
  EXPECT_EQ(b->RefCount(), 2);
  process->SetInput(2, b);
  process->SetOutput(2, b);
  EXPECT_EQ(b->RefCount(), 2);
  EXPECT_EQ(process->Input(2), nullptr);
  gain->AddRef();
  process->Release();
  EXPECT_EQ(b->RefCount(), 1);
  EXPECT_EQ(gain->RefCount(), 1);
  gain->Release();
  b->Release();
}

TEST(ProcessList, RunsInOrderSkipsNullProcessorsAndFreesAtLastRelease) {
  SliceGuard slice(4);
  CZEPTBuffer* in = MakeBuffer({1, 2, 3, 4});
  CZEPTBuffer* mid = MakeBuffer();
  CZEPTBuffer* out = MakeBuffer();
  auto* first = new CZEPTGain(1);
  first->SetGain(0, 2.0f);
  auto* second = new CZEPTGain(1);
  second->SetGain(0, 0.5f);
  auto* list = new CZEPTProcessList;
  auto* p1 = new CZEPTProcess(first);
  p1->SetInput(0, in);
  p1->SetOutput(0, mid);
  auto* p2 = new CZEPTProcess(second);
  p2->SetInput(0, mid);
  p2->SetOutput(0, out);
  list->Append(p1);
  list->Append(new CZEPTProcess(nullptr));
  list->Append(p2);
  EXPECT_EQ(list->Processor(1), nullptr);
  EXPECT_EQ(list->Process(3), nullptr);
  list->Run();
  EXPECT_EQ(std::vector<float>(out->FloatData(), out->FloatData() + 4), (std::vector<float>{1, 2, 3, 4}));

  // The render side holds the last reference: the list lives until it lets go.
  CZEPTProcessListExchange exchange;
  list->AddRef();
  exchange.Install(list);
  EXPECT_EQ(exchange.Acquire(), list);
  list->Release();
  EXPECT_EQ(out->RefCount(), 2);
  exchange.Install(nullptr);
  EXPECT_EQ(exchange.Acquire(), nullptr);
  exchange.CollectRetired();
  EXPECT_EQ(out->RefCount(), 1);
  in->Release();
  mid->Release();
  out->Release();
}

TEST(Gain, UnityCopiesExactlyZeroSilencesAndMixModeAdds) {
  SliceGuard slice(4);
  CZEPTGain gain(1);
  CZEPTBuffer* in = MakeBuffer({0.1f, -0.3f, 0.7f, 1e-7f});
  CZEPTBuffer* out = MakeBuffer();
  CZEPTBuffer* ins[] = {in};
  CZEPTBuffer* outs[] = {out};
  gain.Process(ins, outs);
  EXPECT_EQ(std::memcmp(out->FloatData(), in->FloatData(), 4 * sizeof(float)), 0);
  gain.SetGain(0, 0.0f);
  out->mix = false;
  gain.Process(ins, outs);
  EXPECT_EQ(out->view.data, nullptr);
  gain.SetGain(0, 2.0f);
  gain.SetGain(5, 9.0f);  // no such channel
  out->mix = true;
  gain.Process(ins, outs);  // overwrites: data was null
  gain.Process(ins, outs);  // adds into what is there now
  EXPECT_FLOAT_EQ(out->FloatData()[2], 0.7f * 2 * 2);
  in->Release();
  out->Release();
}

TEST(Switch, RoutesByPositionSplittingSlicesAndWrappingIntoTheLoop) {
  CZEPTSwitch sw(2);
  CZEPTBuffer* in = MakeBuffer({1, 2, 3, 4, 5, 6, 7, 8});
  CZEPTBuffer* a = MakeBuffer();
  CZEPTBuffer* b = MakeBuffer();
  CZEPTBuffer* ins[] = {in};
  CZEPTBuffer* outs[] = {a, b};
  {
    SliceGuard slice(8, 0);
    sw.Process(ins, outs);  // no points: silence
    EXPECT_EQ(a->view.data, nullptr);
    EXPECT_EQ(b->view.data, nullptr);
  }
  sw.AddSwitchPoint(100, 1);
  sw.AddSwitchPoint(104, 1);
  sw.AddSwitchPoint(104, 0);  // same position: the later output wins
  EXPECT_EQ(sw.PointCount(), 2);
  {
    SliceGuard slice(8, 90);
    sw.Process(ins, outs);  // before the first point
    EXPECT_EQ(a->view.data, nullptr);
    EXPECT_EQ(b->view.data, nullptr);
  }
  {
    SliceGuard slice(8, 100);
    sw.Process(ins, outs);
    EXPECT_EQ(std::vector<float>(b->FloatData(), b->FloatData() + 8), (std::vector<float>{1, 2, 3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<float>(a->FloatData(), a->FloatData() + 8), (std::vector<float>{0, 0, 0, 0, 5, 6, 7, 8}));
  }
  {
    // Position 1102 in a loop of 1000 from 0: wraps to 102.
    SliceGuard slice(8, 1102, 0, 1000);
    sw.Process(ins, outs);
    EXPECT_EQ(std::vector<float>(b->FloatData(), b->FloatData() + 8), (std::vector<float>{1, 2, 0, 0, 0, 0, 0, 0}));
  }
  in->Release();
  a->Release();
  b->Release();
}

TEST(MonoMix, ScalesBothOrTheOneInputBySevenTenths) {
  SliceGuard slice(2);
  CZEPTMonoMix mix;
  CZEPTBuffer* a = MakeBuffer({1.0f, 0.5f});
  CZEPTBuffer* b = MakeBuffer({0.25f, -0.5f});
  CZEPTBuffer* o = MakeBuffer();
  CZEPTBuffer* ins[] = {a, b};
  CZEPTBuffer* outs[] = {o};
  mix.Process(ins, outs);
  EXPECT_FLOAT_EQ(o->FloatData()[0], 0.7f * 1.0f + 0.7f * 0.25f);
  EXPECT_FLOAT_EQ(o->FloatData()[1], 0.0f);
  b->view.data = nullptr;
  mix.Process(ins, outs);
  EXPECT_FLOAT_EQ(o->FloatData()[0], 0.7f);
  a->Release();
  b->Release();
  o->Release();
}

class PassPlugin : public CZEPTPlugInProcessor {
 public:
  PassPlugin(int32_t ins, int32_t outs) : CZEPTPlugInProcessor(ins, outs, 0) {}
  void Process(CZEPTBuffer** inputs, CZEPTBuffer** outputs) override { ProcessBypassed(inputs, outputs); }
};

struct FakeMeter : CZEPTLevelMeter {
  float peak = 0.0f;
  float Peak(int32_t) const override { return peak; }
};

int g_bypassChanges = 0;
void CountBypass() { ++g_bypassChanges; }

TEST(PlugInProcessor, BypassFaderSettingDataAndPassThrough) {
  SliceGuard slice(2);
  auto* plugin = new PassPlugin(2, 1);
  ASSERT_EQ(plugin->ParameterCount(), 1);
  EXPECT_EQ(plugin->Parameter(0)->GetCFName(), "Bypass");
  EXPECT_EQ(plugin->Parameter(1), nullptr);
  EXPECT_NE(CZEPTPlugInProcessor::SharedSilence(), nullptr);
  plugin->SetCallback(&CountBypass);
  const int32_t on = 1;
  EXPECT_EQ(plugin->SetSettingData(&on, 3), 0);  // too short
  EXPECT_FALSE(plugin->Bypassed());
  EXPECT_EQ(plugin->SetSettingData(&on, 4), 1);
  EXPECT_TRUE(plugin->Bypassed());
  EXPECT_EQ(g_bypassChanges, 1);
  int32_t stored = 0;
  EXPECT_EQ(plugin->GetSettingData(nullptr), 4);
  EXPECT_EQ(plugin->GetSettingData(&stored), 4);
  EXPECT_EQ(stored, 1);

  CZEPTBuffer* a = MakeBuffer({1.0f, 2.0f});
  CZEPTBuffer* b = MakeBuffer({10.0f, 20.0f});
  CZEPTBuffer* o = MakeBuffer();
  CZEPTBuffer* ins[] = {a, b};
  CZEPTBuffer* outs[] = {o};
  EXPECT_EQ(plugin->ProcessBypassed(ins, outs), 2);
  EXPECT_FLOAT_EQ(o->FloatData()[1], 22.0f);
  a->Release();
  b->Release();
  o->Release();
  plugin->Release();
  EXPECT_EQ(CZEPTPlugInProcessor::SharedSilence(), nullptr);
}

TEST(PlugInProcessor, TailsRunForFramesOrWhileLoud) {
  PassPlugin* plugin = new PassPlugin(1, 1);
  plugin->Prepare();
  plugin->SetTail(1000, 0.0f);
  plugin->SetTailActive(true);
  plugin->AfterProcess(600);
  EXPECT_TRUE(plugin->TailRunning());
  plugin->AfterProcess(400);
  EXPECT_FALSE(plugin->TailRunning());

  FakeMeter meter;
  plugin->SetMeter(&meter);
  plugin->SetTail(-1, 0.5f);
  plugin->SetTailActive(true);
  {
    SliceGuard loud(512, 10000);
    meter.peak = 0.6f;
    plugin->AfterProcess(512);  // loud at 10000
  }
  meter.peak = 0.1f;
  {
    SliceGuard later(512, 10000 + CZEPTPlugInProcessor::kLoudTailFrames - 1);
    plugin->AfterProcess(512);
    EXPECT_TRUE(plugin->TailRunning());
  }
  {
    SliceGuard later(512, 10000 + CZEPTPlugInProcessor::kLoudTailFrames);
    EXPECT_FALSE(plugin->TailRunning());
  }
  plugin->SetTail(0, 0.0f);
  plugin->SetTailActive(true);
  EXPECT_FALSE(plugin->TailRunning());
  plugin->Release();
}

}  // namespace
