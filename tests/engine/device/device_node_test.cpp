#include "engine/device/device_node.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/device/adaption_loader.h"
#include "engine/device/render_job.h"
#include "engine/engine_globals.h"
#include "engine/locks.h"
#include "engine/output/output_stage.h"
#include "engine/regions/region_track.h"
#include "platform/coreaudio/device_list.h"
#include "platform/coreaudio/offline_device.h"
#include "tests/engine/regions/test_region.h"

namespace {

using platform::coreaudio::OfflineDevice;
using platform::coreaudio::StreamFormat;

StreamFormat Format(double rate, int channels, bool isFloat, int bits, bool bigEndian = false) {
  StreamFormat f;
  f.rateHz = rate;
  f.channelsPerFrame = channels;
  f.isFloat = isFloat;
  f.bitsPerChannel = bits;
  f.bytesPerFrame = channels * (bits / 8);
  f.bigEndian = bigEndian;
  return f;
}

// Offline devices that only this test's loader sees.
class DeviceNodeTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::coreaudio::setSystemDevicesHidden(true); }
  void TearDown() override {
    for (auto& d : added_) platform::coreaudio::removeDevice(d);
    platform::coreaudio::setSystemDevicesHidden(false);
  }
  std::shared_ptr<OfflineDevice> Add(const std::string& name, std::vector<StreamFormat> out,
                                     std::vector<StreamFormat> in = {}) {
    auto d = std::make_shared<OfflineDevice>(name, std::move(out), std::move(in));
    platform::coreaudio::addDevice(d);
    added_.push_back(d);
    return d;
  }
  const CAdaptionDescriptor* Find(const CAdaptionLoader& loader, const std::string& name) {
    for (int32_t i = 0; i < loader.Count(); ++i)
      if (*loader.Name(i) == name) return loader.Descriptor(i);
    return nullptr;
  }
  // Opens the driver of that name.
  std::unique_ptr<CKestinDevice> Open(CAdaptionLoader& loader, const std::string& name) {
    for (int32_t i = 0; i < loader.Count(); ++i)
      if (*loader.Name(i) == name) return loader.Open(i);
    return nullptr;
  }
  std::vector<std::shared_ptr<OfflineDevice>> added_;
};

TEST_F(DeviceNodeTest, DriverListOffersUsableOutputsWithTheirBestFormatAndPairedInputs) {
  Add("Both", {Format(44100, 2, false, 16), Format(44100, 2, true, 32)});
  Add("Only48k", {Format(48000, 2, true, 32)});
  Add("BigEndianOnly", {Format(44100, 2, false, 16, true)});
  Add("MonoOnly", {Format(44100, 1, true, 32)});
  Add("Wide", {Format(44100, 2, false, 16), Format(44100, 8, false, 16), Format(44100, 2, false, 24)});
  Add("Pair", {Format(44100, 2, true, 32)});
  Add("PAIR", {}, {Format(44100, 2, false, 16)});
  CAdaptionLoader loader;
  EXPECT_EQ(loader.GetCFName(), "CoreAudio adaption loader");

  const CAdaptionDescriptor* both = Find(loader, "Both");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->outputCode, 5) << "float is preferred to 16-bit";
  EXPECT_EQ(both->inputChannels, 0) << "an output-only device gets no input channels";
  EXPECT_EQ(Find(loader, "Only48k"), nullptr);
  EXPECT_EQ(Find(loader, "BigEndianOnly"), nullptr);
  EXPECT_EQ(Find(loader, "MonoOnly"), nullptr);
  const CAdaptionDescriptor* wide = Find(loader, "Wide");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->outputCode, 2) << "16-bit before 24-bit";
  EXPECT_EQ(wide->outputChannels, 8) << "among equals the one with more channels";
  const CAdaptionDescriptor* pair = Find(loader, "Pair");
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->inputChannels, 2) << "the input side of the device of the same name";
  EXPECT_EQ(pair->inputCode, 2);
  EXPECT_EQ(pair->inputDevice->name(), "PAIR");
  EXPECT_EQ(Find(loader, "PAIR"), nullptr) << "a device without output is no driver";
}

TEST_F(DeviceNodeTest, AdaptionKeepsItsPositionAndDefendsItsRate) {
  auto device = Add("Dev", {Format(44100, 2, true, 32), Format(48000, 2, true, 32)});
  CAdaptionLoader loader;
  auto node = Open(loader, "Dev");
  ASSERT_NE(node, nullptr);
  node->SetClock(1000);
  EXPECT_EQ(node->Clock(), 1000) << "position while not running is the offset";
  ASSERT_TRUE(node->Start(3, 0));
  EXPECT_EQ(node->Clock(), 1000);
  device->runCycle(512);
  device->runCycle(512);
  EXPECT_EQ(node->Clock(), 1000 + 512);
  node->SetClock(0);
  EXPECT_EQ(node->Clock(), 1000 + 512) << "setting a position while running is refused";

  device->changeNominalRateExternally(48000);
  EXPECT_FALSE(device->isRunning()) << "another program's rate change stops the device";
  EXPECT_EQ(device->nominalRate(), 44100);
  node->Stop();
}

TEST_F(DeviceNodeTest, TracksMapToDeviceChannelsInPairs) {
  Add("Eight", {Format(44100, 8, true, 32)});
  CAdaptionLoader loader;
  auto device = Open(loader, "Eight");
  auto* node = dynamic_cast<CZEPTDeviceNode*>(device.get());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->ChannelCount(0), 8);
  EXPECT_EQ(node->Track(1)->Map(CZEPTChannelMap::kOutputSide, 0), 2);
  EXPECT_EQ(node->Track(1)->Map(CZEPTChannelMap::kOutputSide, 1), 3);
  EXPECT_EQ(node->Track(4)->Map(CZEPTChannelMap::kOutputSide, 0), 0);
  EXPECT_EQ(node->Track(4)->Map(CZEPTChannelMap::kOutputSide, 1), 1);
  EXPECT_EQ(node->Track(64), nullptr);
}

// Records the slices it is run with.
class SliceRecorder : public CZEPTProcessor {
 public:
  SliceRecorder() : CZEPTProcessor(0, 0) {}
  void Process(CZEPTBuffer**, CZEPTBuffer**) override {
    slices.push_back({EngineGlobals().position.load(), EngineGlobals().sliceLength.load()});
  }
  std::vector<std::pair<int32_t, int32_t>> slices;
};

CZEPTBuffer* Placeholder(int32_t type, int32_t index) {
  auto* b = new CZEPTBuffer;
  b->view.type = type;
  b->index = index;
  return b;
}

// A list of the recorder and an output stage from track 0 to outputs 0 and 1.
CZEPTProcessList* MakeList(SliceRecorder*& recorder) {
  auto* list = new CZEPTProcessList;
  recorder = new SliceRecorder;
  recorder->AddRef();
  list->Append(new CZEPTProcess(recorder));
  auto* stage = new CZEPTProcess(new CZEPTOutputStage(2));
  for (int32_t c = 0; c < 2; ++c) {
    CZEPTBuffer* in = Placeholder(kBufferGraphInput, c);
    CZEPTBuffer* out = Placeholder(kBufferGraphOutput, c);
    stage->SetInput(c, in);
    stage->SetOutput(c, out);
    in->Release();
    out->Release();
  }
  list->Append(stage);
  return list;
}

std::vector<float> Floats(const std::vector<uint8_t>& bytes) {
  std::vector<float> f(bytes.size() / 4);
  std::memcpy(f.data(), bytes.data(), f.size() * 4);
  return f;
}

int g_endCalls = 0;
void CountEnd(int32_t, void*) { ++g_endCalls; }

TEST_F(DeviceNodeTest, APlaylistEndingInsideACycleEndsOnceAndTheRestStaysSilent) {
  auto device = Add("Dev", {Format(44100, 2, true, 32)});
  CAdaptionLoader loader;
  auto opened = Open(loader, "Dev");
  auto* node = dynamic_cast<CZEPTDeviceNode*>(opened.get());
  SliceRecorder* recorder = nullptr;
  node->InstallProcessList(MakeList(recorder));
  auto* region = new TestRegion(0, 100000);  // its samples clip to full scale
  node->Track(0)->InsertRegion(region);
  node->SetEndPosition(700);
  g_endCalls = 0;
  node->SetEndCallback(CountEnd, nullptr);
  ASSERT_TRUE(node->Start(3, 0));

  device->runCycle(512);
  std::vector<float> out = Floats(device->outputBytes());
  EXPECT_EQ(out[2 * 10], 1.0f);
  EXPECT_EQ(node->Finished(), 0);
  device->runCycle(512);
  out = Floats(device->outputBytes());
  EXPECT_EQ(out[2 * 187], 1.0f) << "the frames before the end play";
  EXPECT_EQ(out[2 * 188], 0.0f) << "the rest of the cycle is silent";
  EXPECT_EQ(out[2 * 511 + 1], 0.0f);
  EXPECT_EQ(node->Finished(), 1);
  EXPECT_EQ(g_endCalls, 1);
  device->runCycle(512);
  EXPECT_EQ(Floats(device->outputBytes())[0], 0.0f);
  EXPECT_EQ(g_endCalls, 1) << "the end is reported once";
  node->Stop();
  region->Release();
  recorder->Release();
}

TEST_F(DeviceNodeTest, ACycleThatFindsTheRenderGateBusyOutputsSilenceAndLeavesTheGate) {
  auto device = Add("Dev", {Format(44100, 2, true, 32)});
  CAdaptionLoader loader;
  auto opened = Open(loader, "Dev");
  auto* node = dynamic_cast<CZEPTDeviceNode*>(opened.get());
  SliceRecorder* recorder = nullptr;
  node->InstallProcessList(MakeList(recorder));
  auto* region = new TestRegion(0, 100000);
  node->Track(0)->InsertRegion(region);
  ASSERT_TRUE(node->Start(3, 0));
  ASSERT_TRUE(RenderGateEnter());
  device->runCycle(512);
  EXPECT_TRUE(recorder->slices.empty()) << "the list did not run";
  for (float v : Floats(device->outputBytes())) ASSERT_EQ(v, 0.0f);
  EXPECT_FALSE(RenderGateTry()) << "the gate is still ours";
  RenderGateLeave();
  device->runCycle(512);
  EXPECT_EQ(recorder->slices.size(), 1u);

  // A null list: later cycles run nothing.
  node->InstallProcessList(nullptr);
  device->runCycle(512);
  EXPECT_EQ(recorder->slices.size(), 1u);
  node->Stop();
  region->Release();
  recorder->Release();
}

// Reads the given tracks and does nothing else.
class TrackListener : public CZEPTProcessor {
 public:
  explicit TrackListener(int inputs) : CZEPTProcessor(inputs, 0) {}
  void Process(CZEPTBuffer**, CZEPTBuffer**) override {}
};

// On its first run, hands a new list to the node from another thread, as a
// playlist hand-over would in the middle of a cycle, and gives it a moment.
class MidCycleInstaller : public CZEPTProcessor {
 public:
  MidCycleInstaller(CZEPTDeviceNode* node, CZEPTProcessList* next)
      : CZEPTProcessor(0, 0), node_(node), next_(next) {}
  void Process(CZEPTBuffer**, CZEPTBuffer**) override {
    if (installer.joinable()) return;
    installer = std::thread([this] {
      node_->InstallProcessList(next_);
      installed = true;
    });
    for (int i = 0; i < 200 && !installed.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::thread installer;
  std::atomic<bool> installed{false};

 private:
  CZEPTDeviceNode* node_;
  CZEPTProcessList* next_;
};

TEST_F(DeviceNodeTest, AListHandedOverMidCycleLeavesTheRunningListItsTracks) {
  auto device = Add("Dev", {Format(44100, 2, true, 32)});
  CAdaptionLoader loader;
  auto opened = Open(loader, "Dev");
  auto* node = dynamic_cast<CZEPTDeviceNode*>(opened.get());
  // The next list reads track 1 only.
  auto* next = new CZEPTProcessList;
  auto* listener = new CZEPTProcess(new TrackListener(1));
  CZEPTBuffer* in = Placeholder(kBufferGraphInput, 2);
  listener->SetInput(0, in);
  in->Release();
  next->Append(listener);
  // The running list plays track 0, whose two regions split the cycle into
  // two reads; the hand-over comes during the first.
  SliceRecorder* recorder = nullptr;
  CZEPTProcessList* running = MakeList(recorder);
  auto* installer = new MidCycleInstaller(node, next);
  installer->AddRef();
  running->Append(new CZEPTProcess(installer));
  node->InstallProcessList(running);
  auto* early = new TestRegion(0, 300);
  auto* late = new TestRegion(300, 100000);
  node->Track(0)->InsertRegion(early);
  node->Track(0)->InsertRegion(late);
  ASSERT_TRUE(node->Start(3, 0));

  device->runCycle(512);
  installer->installer.join();
  EXPECT_TRUE(installer->installed.load());
  const std::vector<float> out = Floats(device->outputBytes());
  for (int32_t k = 1; k < 512; ++k) ASSERT_EQ(out[2 * static_cast<size_t>(k)], 1.0f) << "frame " << k;
  node->Stop();
  early->Release();
  late->Release();
  recorder->Release();
  installer->Release();
}

std::vector<int32_t> g_endReasons;
void RecordEnd(int32_t reason, void*) { g_endReasons.push_back(reason); }

// A render is late when another one is still running (renders nest): the
// guard of end mode 0 stops at the first late cycle, that of mode 1 lets
// late cycles pass while the device moves on, and mode 2 has no guard.
TEST_F(DeviceNodeTest, TheOverrunGuardStopsLateCyclesByTheEndMode) {
  struct Case {
    int endMode;
    int lateCycles;         // late cycles clocked one after another
    bool repeatPosition;    // then one more late render at the same position
    int32_t expectedEndAt;  // the late cycle that ends playback (1-based); 0 none
  } cases[] = {{0, 3, false, 1}, {1, 3, false, 0}, {1, 3, true, 4}, {2, 3, false, 0}};
  for (const Case& c : cases) {
    auto device = Add("Dev", {Format(44100, 2, true, 32)});
    CAdaptionLoader loader;
    auto opened = Open(loader, "Dev");
    auto* node = dynamic_cast<CZEPTDeviceNode*>(opened.get());
    SliceRecorder* recorder = nullptr;
    node->InstallProcessList(MakeList(recorder));
    auto* region = new TestRegion(0, 100000);
    node->Track(0)->InsertRegion(region);
    node->SetEndMode(c.endMode);
    g_endReasons.clear();
    node->SetEndCallback(RecordEnd, nullptr);
    ASSERT_TRUE(node->Start(3, 0));
    device->runCycle(512);  // on time
    EXPECT_TRUE(g_endReasons.empty());

    int32_t endedAt = 0;
    EngineGlobals().renderNesting.fetch_add(1);
    for (int i = 1; i <= c.lateCycles && endedAt == 0; ++i) {
      device->runCycle(512);
      if (node->Finished()) endedAt = i;
    }
    if (c.repeatPosition && endedAt == 0) {
      node->Process(0);
      if (node->Finished()) endedAt = c.lateCycles + 1;
    }
    EngineGlobals().renderNesting.fetch_sub(1);
    EXPECT_EQ(endedAt, c.expectedEndAt) << "end mode " << c.endMode;
    if (c.expectedEndAt != 0) {
      EXPECT_EQ(g_endReasons, std::vector<int32_t>{CZEPTDeviceNode::kStoppedAfterOverruns});
      device->runCycle(512);
      for (float v : Floats(device->outputBytes())) ASSERT_EQ(v, 0.0f) << "after the stop only silence";
      EXPECT_EQ(g_endReasons.size(), 1u);
    } else {
      EXPECT_TRUE(g_endReasons.empty());
    }
    node->Stop();
    region->Release();
    recorder->Release();
    opened.reset();
    platform::coreaudio::removeDevice(device);
  }
}

TEST_F(DeviceNodeTest, AFailingDeviceSendsTheNodeToTheErrorStateUntilUnpreparedOrClosed) {
  auto device = Add("Dev", {Format(44100, 2, true, 32)});
  CAdaptionLoader loader;
  auto opened = Open(loader, "Dev");
  auto* node = dynamic_cast<CZEPTDeviceNode*>(opened.get());
  ASSERT_EQ(node->State(), CZEPTDeviceNode::kOpen);
  // Steps that do not belong to the state are refused and change nothing.
  EXPECT_EQ(node->StartNode(), CZEPTDeviceNode::kFailed);
  EXPECT_EQ(node->StopNode(), CZEPTDeviceNode::kFailed);
  EXPECT_EQ(node->UnprepareNode(), CZEPTDeviceNode::kFailed);
  EXPECT_EQ(node->OpenNode(), CZEPTDeviceNode::kOk);
  EXPECT_EQ(node->State(), CZEPTDeviceNode::kOpen);

  device->setStartFails(true);
  ASSERT_EQ(node->PrepareNode(3, 0), CZEPTDeviceNode::kOk);
  EXPECT_EQ(node->CloseDeviceKeepingState(), CZEPTDeviceNode::kFailed) << "only while open";
  EXPECT_EQ(node->StartNode(), CZEPTDeviceNode::kFailed);
  EXPECT_EQ(node->State(), CZEPTDeviceNode::kDeviceError);
  EXPECT_EQ(node->PrepareNode(3, 0), CZEPTDeviceNode::kOk) << "prepare answers 0 and stays";
  EXPECT_EQ(node->State(), CZEPTDeviceNode::kDeviceError);
  EXPECT_EQ(node->UnprepareNode(), CZEPTDeviceNode::kOk);
  EXPECT_EQ(node->State(), CZEPTDeviceNode::kOpen);

  // From the error state, closing leads straight to closed.
  ASSERT_EQ(node->PrepareNode(3, 0), CZEPTDeviceNode::kOk);
  EXPECT_EQ(node->StartNode(), CZEPTDeviceNode::kFailed);
  EXPECT_EQ(node->CloseNode(), CZEPTDeviceNode::kOk);
  EXPECT_EQ(node->State(), CZEPTDeviceNode::kClosed);
  device->setStartFails(false);
  EXPECT_EQ(node->OpenNode(), CZEPTDeviceNode::kOk);
  EXPECT_TRUE(node->Start(3, 0));
  EXPECT_EQ(node->State(), CZEPTDeviceNode::kRunning);
  node->Stop();
  EXPECT_EQ(node->State(), CZEPTDeviceNode::kOpen);
}

TEST_F(DeviceNodeTest, OfflineRenderTakesTheShortestViewInSlicesOf512) {
  Add("Dev", {Format(44100, 2, true, 32)});
  CAdaptionLoader loader;
  auto opened = Open(loader, "Dev");
  auto* node = dynamic_cast<CZEPTDeviceNode*>(opened.get());
  SliceRecorder* recorder = nullptr;
  node->InstallProcessList(MakeList(recorder));
  std::vector<float> left(700, -1.0f), right(600, -1.0f);
  SSampleView views[2];
  views[0] = SSampleView{left.data(), left.data(), 1, 700, kSampleFloat32, 1.0f};
  views[1] = SSampleView{right.data(), right.data(), 1, 600, kSampleFloat32, 1.0f};
  const int32_t channels[2] = {0, 1};
  EXPECT_EQ(node->OfflineRender(5000, 700, views, channels, 2), 1);
  ASSERT_EQ(recorder->slices.size(), 2u);
  EXPECT_EQ(recorder->slices[0], std::make_pair(5000, 512));
  EXPECT_EQ(recorder->slices[1], std::make_pair(5512, 88));
  EXPECT_EQ(left[599], 0.0f) << "no region: silence was written";
  EXPECT_EQ(left[600], -1.0f) << "nothing beyond the shortest view";
  EXPECT_EQ(node->OfflineRender(0, 0, views, channels, 2), 0);
  recorder->Release();
}

// A record region: its destination is two float arrays that the device
// node fills with the inputs of the frames the region covers.
class RecordRegion : public CZEPTRegion {
 public:
  RecordRegion(int32_t start, int32_t length)
      : CZEPTRegion(kRecordLane, start, length), left(static_cast<size_t>(length), -9.0f),
        right(static_cast<size_t>(length), -9.0f) {}
  int Hint(int32_t, int32_t) override {
    ++hints;
    return 0;
  }
  int Unhint(int32_t, int32_t) override { return 0; }
  int Read(SSampleView* l, SSampleView* r, int32_t position, bool) override {
    const int32_t offset = position - Start();
    l->data = left.data() + offset;
    r->data = right.data() + offset;
    l->frames = r->frames = Length() - offset;
    l->stride = r->stride = 1;
    l->type = r->type = kSampleFloat32;
    return 0;
  }
  int EndRead(SSampleView*, SSampleView*, bool) override { return 0; }
  std::vector<float> left, right;
  int hints = 0;
};

// Interleaved stereo input bytes of a device format whose sample k of
// channel c is the integer Value(k, c) (for floats: that over full scale).
int32_t Value(int32_t k, int32_t c, int32_t bits) {
  const int64_t full = (int64_t{1} << (bits - 1)) - 1;
  return static_cast<int32_t>((k * 37 % 201 - 100) * full / 100 * (c == 0 ? 1 : -1) / (c == 0 ? 1 : 2));
}
std::vector<uint8_t> InputBytes(int32_t frames, int32_t bits, bool isFloat) {
  std::vector<uint8_t> bytes;
  for (int32_t k = 0; k < frames; ++k)
    for (int32_t c = 0; c < 2; ++c) {
      const int32_t v = Value(k, c, isFloat ? 24 : bits);
      if (isFloat) {
        const float f = static_cast<float>(v) / 8388607.0f;
        uint8_t b[4];
        std::memcpy(b, &f, 4);
        bytes.insert(bytes.end(), b, b + 4);
      } else {
        for (int32_t i = 0; i < bits / 8; ++i) bytes.push_back(static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
      }
    }
  return bytes;
}

struct InputFormatCase {
  const char* name;
  int bits;
  bool isFloat;
  double full;  // the format's full scale
};

TEST_F(DeviceNodeTest, RecordingConvertsEveryInputFormatIntoTheRecordRegions) {
  const InputFormatCase cases[] = {
      {"In16", 16, false, 32767.0}, {"In24", 24, false, 8388607.0}, {"In32", 32, false, 2147483648.0},
      {"InFloat", 32, true, 8388607.0}, {"In8", 8, false, 127.0}};
  for (const InputFormatCase& fc : cases) {
    SCOPED_TRACE(fc.name);
    auto device = Add(fc.name, {Format(44100, 2, true, 32)}, {Format(44100, 2, fc.isFloat, fc.bits)});
    CAdaptionLoader loader;
    auto opened = Open(loader, fc.name);
    auto* node = dynamic_cast<CZEPTDeviceNode*>(opened.get());
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->ChannelCount(1), 2);
    // The region starts inside the first cycle: the frames before it are
    // not recorded, the rest of both cycles are.
    auto* region = new RecordRegion(100, 2000);
    node->Track(0)->InsertRegion(region);
    const int32_t frames = 1024;
    device->setInputBytes(InputBytes(frames, fc.bits, fc.isFloat));
    ASSERT_TRUE(node->Start(3, 3));
    EXPECT_GT(region->hints, 0) << "a record region is hinted while recording";
    // The device hands out the same bytes every cycle, from their start.
    device->runCycle(512);
    device->runCycle(512);
    const int32_t bits = fc.isFloat ? 24 : fc.bits;
    for (int32_t k = 0; k < 412; ++k) {
      const int32_t frame = 100 + k;  // input frame of the first cycle
      ASSERT_NEAR(region->left[k], Value(frame, 0, bits) / fc.full, 1e-6) << k;
      ASSERT_NEAR(region->right[k], Value(frame, 1, bits) / fc.full, 1e-6) << k;
    }
    for (int32_t k = 412; k < 924; ++k)
      ASSERT_NEAR(region->left[k], Value(k - 412, 0, bits) / fc.full, 1e-6) << k;
    EXPECT_EQ(region->left[924], -9.0f) << "nothing past what was recorded";
    EXPECT_EQ(node->HighestInputPosition(), 512);
    node->Stop();
    region->Release();
  }
}

struct TapLog {
  int calls = 0;
  int32_t channel = -1, code = 0, stride = 0, frames = 0;
};
void Tap(int32_t channel, const SSampleView*, int32_t code, int32_t stride, int32_t frames, void* user) {
  auto* log = static_cast<TapLog*>(user);
  ++log->calls;
  log->channel = channel;
  log->code = code;
  log->stride = stride;
  log->frames = frames;
}

TEST_F(DeviceNodeTest, TheInputPassTapsCopiesAndMetersIntegerInputs) {
  auto device = Add("Sixteen", {Format(44100, 2, false, 16)}, {Format(44100, 2, false, 16)});
  CAdaptionLoader loader;
  auto opened = Open(loader, "Sixteen");
  auto* node = dynamic_cast<CZEPTDeviceNode*>(opened.get());
  ASSERT_NE(node, nullptr);
  TapLog log;
  node->SetInputTap(Tap, &log);
  node->RouteInput(1, 0, -1.0f);  // channel 1 plays on output 0; -1 keeps the gain
  const std::vector<uint8_t> input = InputBytes(256, 16, false);
  device->setInputBytes(input);
  ASSERT_TRUE(node->Start(3, 2));  // only input 1 is monitored
  device->runCycle(256);
  EXPECT_EQ(log.calls, 1);
  EXPECT_EQ(log.channel, 1);
  EXPECT_EQ(log.code, 2);
  EXPECT_EQ(log.stride, 2);
  EXPECT_EQ(log.frames, 256);
  const std::vector<uint8_t>& out = device->outputBytes();
  int32_t largest = 0;
  for (int32_t k = 0; k < 256; ++k) {
    int16_t got;
    std::memcpy(&got, out.data() + 4 * k, 2);
    ASSERT_EQ(got, Value(k, 1, 16)) << "integer samples are copied as they are, k=" << k;
    largest = std::max(largest, Value(k, 1, 16));
  }
  EXPECT_NEAR(node->InputPeak(1), largest / 32767.0, 1e-6);
  EXPECT_EQ(node->InputPeak(0), 0.0f) << "channel 0 is not monitored";
  EXPECT_EQ(node->InputPeak(7), 0.0f);
  node->Stop();
}

TEST_F(DeviceNodeTest, AMonitoredInputOfAnotherFormatIsMeteredNotCopied) {
  auto device = Add("Mixed", {Format(44100, 2, true, 32)}, {Format(44100, 2, false, 24)});
  CAdaptionLoader loader;
  auto opened = Open(loader, "Mixed");
  auto* node = dynamic_cast<CZEPTDeviceNode*>(opened.get());
  ASSERT_NE(node, nullptr);
  device->setInputBytes(InputBytes(128, 24, false));
  ASSERT_TRUE(node->Start(3, 1));
  device->runCycle(128);
  for (float v : Floats(device->outputBytes())) ASSERT_EQ(v, 0.0f);
  int32_t largest = 0;
  for (int32_t k = 0; k < 128; ++k) largest = std::max(largest, Value(k, 0, 24));
  EXPECT_NEAR(node->InputPeak(0), largest / 8388607.0, 1e-6);
  node->Stop();
}

// Remembers where each hint starts.
class HintLogRegion : public TestRegion {
 public:
  HintLogRegion() : TestRegion(0, 400000) {}
  int Hint(int32_t start, int32_t length) override {
    starts.push_back(start);
    return TestRegion::Hint(start, length);
  }
  std::vector<int32_t> starts;
};

TEST_F(DeviceNodeTest, ReadAheadRenewsOneGroupOfTracksPerBlock) {
  auto device = Add("Dev", {Format(44100, 2, true, 32)});
  CAdaptionLoader loader;
  auto opened = Open(loader, "Dev");
  auto* node = dynamic_cast<CZEPTDeviceNode*>(opened.get());
  ASSERT_NE(node, nullptr);
  // Tracks 0, 20 and 63 are in the first group (cursors 0, 0 and 3), track
  // 4 in the second, track 19 in the last; track 5 has a region nobody hears.
  const int32_t tracks[] = {0, 20, 63, 4, 19, 5};
  const int32_t groupOf[] = {0, 0, 0, 1, 4, -1};
  auto* listener = new TrackListener(5);
  auto* process = new CZEPTProcess(listener);
  for (int32_t i = 0; i < 5; ++i) {
    CZEPTBuffer* in = Placeholder(kBufferGraphInput, 2 * tracks[i]);
    process->SetInput(i, in);
    in->Release();
  }
  auto* list = new CZEPTProcessList;
  list->Append(process);
  node->InstallProcessList(list);
  std::vector<HintLogRegion*> regions;
  for (int32_t t : tracks) {
    regions.push_back(new HintLogRegion);
    node->Track(t)->InsertRegion(regions.back());
  }
  const int32_t block = 16384, cycle = 512, start = 100000;
  node->SetClock(start);
  ASSERT_TRUE(node->Start(3, 0));
  // Before running, every group is hinted at once, reaching back from the
  // start position; group p lies p blocks further.
  for (size_t i = 0; i < 6; ++i) {
    if (groupOf[i] < 0) {
      EXPECT_TRUE(regions[i]->starts.empty());
      continue;
    }
    ASSERT_EQ(regions[i]->starts.size(), 1u) << tracks[i];
    EXPECT_EQ(regions[i]->starts[0], start - block - 4096 + groupOf[i] * block) << tracks[i];
  }
  for (auto* r : regions) r->starts.clear();
  // Running: group p is renewed in cycle p x 32 of every round of 160
  // cycles (counting from 0), at the position it is then rendering.
  const int32_t cyclesPerBlock = block / cycle;
  for (int32_t c = 0; c < 5 * cyclesPerBlock + 1; ++c) {
    device->runCycle(cycle);
    for (size_t i = 0; i < 6; ++i) {
      const bool due = groupOf[i] >= 0 && c % (5 * cyclesPerBlock) == groupOf[i] * cyclesPerBlock;
      ASSERT_EQ(regions[i]->starts.empty(), !due) << "track " << tracks[i] << " cycle " << c;
      if (!due) continue;
      EXPECT_EQ(regions[i]->starts.back(), start + c * cycle) << "track " << tracks[i] << " cycle " << c;
      regions[i]->starts.clear();
    }
  }
  node->Stop();
  for (auto* r : regions) r->Release();
}

// Notes every render cycle it is asked for and the thread that asked.
struct CycleLog : CPDALCallbacks {
  int32_t State() override { return CZEPTDeviceNode::kRunning; }
  int32_t Process(int32_t cycle) override {
    std::lock_guard<std::mutex> lock(mutex);
    cycles.push_back(cycle);
    threads.push_back(std::this_thread::get_id());
    return 0;
  }
  int32_t Monitor(int32_t) override { return 0; }
  std::mutex mutex;
  std::vector<int32_t> cycles;
  std::vector<std::thread::id> threads;
};

TEST(RenderJob, RunsTheNodesRenderCycleWithItsArgumentOnTheWorker) {
  CycleLog node;
  EngineWorker().Post(new CZEPTRenderJob(&node, 7));
  EngineWorker().Post(new CZEPTRenderJob(&node, 8));
  EngineWorker().Post(new CZEPTRenderJob(nullptr, 9));  // does nothing
  EngineWorker().RunAndWait(new CZEPTRenderJob(&node, 10));
  std::lock_guard<std::mutex> lock(node.mutex);
  EXPECT_EQ(node.cycles, (std::vector<int32_t>{7, 8, 10}));
  for (std::thread::id id : node.threads) EXPECT_NE(id, std::this_thread::get_id());
}

}  // namespace
