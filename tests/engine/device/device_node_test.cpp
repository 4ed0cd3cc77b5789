#include "engine/device/device_node.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/device/adaption_loader.h"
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

}  // namespace
