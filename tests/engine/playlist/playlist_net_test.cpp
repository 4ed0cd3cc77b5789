#include "engine/playlist/playlist_net.h"

#include <gtest/gtest.h>

#include "engine/device/adaption_loader.h"
#include "engine/device/device_node.h"
#include "engine/files/audio_file.h"
#include "engine/plugin_processor.h"
#include "engine/process.h"
#include "engine/processors.h"
#include "engine/region_entry.h"
#include "engine/regions/file_region.h"
#include "engine/regions/region.h"
#include "engine/regions/region_track.h"
#include "platform/coreaudio/device_list.h"
#include "platform/coreaudio/offline_device.h"
#include "tests/engine/playback/demo_playlist.h"

namespace {

// A plug-in that passes its input on, with a latency and channel counts of choice.
class PassThrough : public CZEPTPlugInProcessor {
 public:
  PassThrough(int32_t inputs, int32_t outputs, int32_t latency)
      : CZEPTPlugInProcessor(inputs, outputs, 0), latency_(latency) {}
  void Process(CZEPTBuffer**, CZEPTBuffer**) override {}
  int32_t Latency() const override { return latency_; }

 private:
  int32_t latency_;
};

// Small files of each kind a region can play, made by sox.
class PlaylistNetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new std::filesystem::path(playback_test::MakeTempDir());
    const char* commands[] = {
        "-r 44100 -b 16 -c 2 plain.wav synth 1 sine 440",  "-r 44100 -b 24 -c 2 deep.wav synth 1 sine 440",
        "-r 48000 -b 16 -c 2 rate48.wav synth 1 sine 440", "-r 44100 -b 16 -c 1 mono.wav synth 1 sine 440",
        "-r 44100 -b 16 -c 2 long.wav synth 11 sine 440",
    };
    for (const char* c : commands) ASSERT_EQ(playback_test::Run("cd '" + dir_->string() + "' && sox -n " + c), 0);
  }
  static void TearDownTestSuite() { delete dir_; }

  void TearDown() override {
    for (SRegion* r : regions_) delete r;
    for (SDiskFile* f : files_) {
      f->file->Close();
      f->file->Release();
      delete f;
    }
  }

  SRegion* Region(const char* file, int64_t start, int32_t length) {
    auto* disk = new SDiskFile{CZEPTAudioFile::FromFile(*dir_ / file)};
    disk->file->Open(true);
    files_.push_back(disk);
    auto* r = new SRegion;
    r->start = start;
    r->length = length;
    r->file = disk;
    regions_.push_back(r);
    return r;
  }

  std::unique_ptr<CZEPTPlaylistNet> Net(int mode = 0, float tail = 0.0f, CKestinDevice* device = nullptr,
                                        const std::vector<CZEPTPlugInProcessor*>* mix = nullptr) {
    SNetRequest request;
    request.device = device;
    request.outputChannels = 2;
    request.playlist = &playlist_;
    request.mixChain = mix ? mix : &noChain_;
    request.mode = mode;
    request.tailSeconds = tail;
    return std::make_unique<CZEPTPlaylistNet>(request);
  }

  static std::filesystem::path* dir_;
  std::vector<SRegion*> regions_;
  std::vector<SDiskFile*> files_;
  std::vector<SRegion*> playlist_;
  std::vector<CZEPTPlugInProcessor*> noChain_;
};
std::filesystem::path* PlaylistNetTest::dir_ = nullptr;

TEST_F(PlaylistNetTest, SegmentsFollowFadesBodiesAndGaps) {
  SRegion* a = Region("plain.wav", 0, 20000);
  SRegion* b = Region("plain.wav", 20000, 10000);  // adjacent: no gap between
  b->fadeIn = {6000, 0.5f, 0.5f, 0.5f, 0.5f};
  b->fadeOut = {6000, 0.5f, 0.5f, 0.5f, 0.5f};  // fades longer than the region: no body
  b->trim = 100;
  playlist_ = {a, b};
  auto net = Net(0, 1.0f);
  const auto& s = net->Segments();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(net->Region(0).segmentCount, 1) << "one body, no gap";
  EXPECT_EQ(s[0].start, 0);
  EXPECT_EQ(s[0].length, 20000);
  // Region 1: fade-in, fade-out, then the tail of one second.
  EXPECT_EQ(s[1].start, 20000);
  EXPECT_EQ(s[1].length, 6000);
  EXPECT_EQ(s[1].fileOffset, 100);
  EXPECT_EQ(s[1].startGain[0], 0.0f);
  EXPECT_EQ(s[1].endGain[0], 1.0f);
  EXPECT_EQ(s[2].start, 20000 + 10000 - 6000);
  EXPECT_EQ(s[2].fileOffset, 100 + 10000 - 6000);
  EXPECT_TRUE(s[2].reverse);
  EXPECT_EQ(s[2].endGain[1], 0.0f);
  EXPECT_EQ(s[3].file, nullptr);
  EXPECT_EQ(s[3].start, 30000);
  EXPECT_EQ(s[3].length, 44100);
  for (const SSegment& seg : s) EXPECT_EQ(seg.side, seg.region % 2);
  EXPECT_EQ(net->Length(), 30000);
}

TEST_F(PlaylistNetTest, OnlyUntouchedSixteenBitStereoRegionsAreCopiedRaw) {
  struct Case {
    const char* what;
    void (*change)(SRegion*);
    const char* file;
    bool raw;
  };
  const Case cases[] = {
      {"plain", [](SRegion*) {}, "plain.wav", true},
      {"48000 Hz", [](SRegion*) {}, "rate48.wav", false},
      {"24-bit", [](SRegion*) {}, "deep.wav", false},
      {"mono", [](SRegion*) {}, "mono.wav", false},
      {"gain 0.99", [](SRegion* r) { r->rightGain = 0.99f; }, "plain.wav", false},
      {"fade-in", [](SRegion* r) { r->fadeIn.length = 10; }, "plain.wav", false},
      {"fade-out", [](SRegion* r) { r->fadeOut.length = 10; }, "plain.wav", false},
  };
  for (const Case& c : cases) {
    SRegion* r = Region(c.file, 0, 10000);
    c.change(r);
    playlist_ = {r};
    EXPECT_EQ(Net()->IsRawCopyable(0), c.raw) << c.what;
  }
  SRegion* r = Region("plain.wav", 0, 10000);
  playlist_ = {r, Region("plain.wav", 9000, 10000), Region("plain.wav", 30000, 100)};
  auto overlapping = Net();
  EXPECT_FALSE(overlapping->IsRawCopyable(0));
  EXPECT_FALSE(overlapping->IsRawCopyable(1));
  EXPECT_TRUE(overlapping->IsRawCopyable(2));
  EXPECT_FALSE(overlapping->IsRawCopyable(3));

  auto* plugIn = new PassThrough(2, 2, 0);
  std::vector<CZEPTPlugInProcessor*> chain{plugIn};
  playlist_ = {Region("plain.wav", 0, 10000), Region("plain.wav", 20000, 10000)};
  playlist_[0]->chain = &chain;
  auto withRegionPlugIn = Net();
  EXPECT_FALSE(withRegionPlugIn->IsRawCopyable(0));
  EXPECT_TRUE(withRegionPlugIn->IsRawCopyable(1));
  playlist_[0]->chain = nullptr;
  EXPECT_FALSE(Net(0, 0.0f, nullptr, &chain)->IsRawCopyable(1)) << "a mix plug-in touches every region";
  plugIn->Release();
}

TEST_F(PlaylistNetTest, LatenciesMoveRegionsEarlierAndAMonoPlugInHearsTheMixdown) {
  auto* regionPlugIn = new PassThrough(1, 1, 10);  // mono: the rest of the chain is mono
  auto* mixPlugIn = new PassThrough(2, 2, 5);
  std::vector<CZEPTPlugInProcessor*> chain{regionPlugIn}, mix{mixPlugIn};
  playlist_ = {Region("plain.wav", 1000, 10000)};
  playlist_[0]->chain = &chain;
  auto net = Net(0, 0.0f, nullptr, &mix);
  EXPECT_EQ(net->MixLatency(), 5);
  EXPECT_EQ(net->LeadLatency(), 15);
  EXPECT_EQ(net->Region(0).chainLatency, 10);

  CZEPTProcessList* list = net->TakeProcessList();
  ASSERT_NE(list, nullptr);
  int32_t mixdown = -1, plugIn = -1;
  for (int32_t i = 0; i < list->Count(); ++i) {
    if (dynamic_cast<CZEPTMonoMix*>(list->Processor(i))) mixdown = i;
    if (list->Processor(i) == regionPlugIn) plugIn = i;
  }
  ASSERT_GE(mixdown, 0);
  ASSERT_GE(plugIn, 0);
  EXPECT_LT(mixdown, plugIn) << "the mixdown runs before the mono plug-in";
  EXPECT_EQ(list->Process(plugIn)->Input(0), list->Process(mixdown)->Output(0));
  list->Release();
  net.reset();
  regionPlugIn->Release();
  mixPlugIn->Release();
}

// Every region's own processors form one group that may sit out its silent
// slices; the switches that feed them clear their outputs themselves.
TEST_F(PlaylistNetTest, EachRegionsProcessorsSitOutTogetherAndSwitchesNeedNoClearing) {
  auto* plugIn = new PassThrough(2, 2, 0);
  std::vector<CZEPTPlugInProcessor*> chain{plugIn};
  for (int32_t i = 0; i < 6; ++i) playlist_.push_back(Region("plain.wav", 10000 * i, 8000));
  playlist_[2]->chain = &chain;
  auto net = Net();
  CZEPTProcessList* list = net->TakeProcessList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GateCount(), 6);
  for (int32_t i = 1; i < list->Count(); ++i)
    if (dynamic_cast<CZEPTSwitch*>(list->Processor(i)))
      EXPECT_EQ(dynamic_cast<CZEPTSilence*>(list->Processor(i - 1)), nullptr) << "process " << i;
  list->Release();
  net.reset();
  plugIn->Release();
}

// A device node on an offline device, for nets that fill tracks.
struct OfflineNode {
  OfflineNode() {
    platform::coreaudio::setSystemDevicesHidden(true);
    platform::coreaudio::StreamFormat f;
    f.rateHz = 44100;
    f.channelsPerFrame = 2;
    f.isFloat = true;
    f.bitsPerChannel = 32;
    f.bytesPerFrame = 8;
    device = std::make_shared<platform::coreaudio::OfflineDevice>("Offline net device", std::vector{f});
    platform::coreaudio::addDevice(device);
    CAdaptionLoader loader;
    for (int32_t i = 0; i < loader.Count(); ++i)
      if (*loader.Name(i) == "Offline net device") node = loader.Open(i);
  }
  ~OfflineNode() {
    node.reset();
    platform::coreaudio::removeDevice(device);
    platform::coreaudio::setSystemDevicesHidden(false);
  }
  CZEPTRegionTrack* Track(int32_t i) const { return dynamic_cast<CZEPTDeviceNode*>(node.get())->Track(i); }
  std::shared_ptr<platform::coreaudio::OfflineDevice> device;
  std::unique_ptr<CKestinDevice> node;
};

TEST_F(PlaylistNetTest, ALoopFillsCopiesOfTheRangeTwentySecondsAheadAndAsksAgainInTen) {
  OfflineNode offline;
  ASSERT_NE(offline.node, nullptr);
  SRegion* r = Region("long.wav", 0, 44100);
  r->trim = 500;
  playlist_ = {r};
  auto net = Net(0, 0.0f, offline.node.get());
  EXPECT_EQ(net->Prepare(0, 11025, 11025), 441000);
  int32_t copies = 0;
  for (CZEPTRegion* region = offline.Track(0)->Head(CZEPTRegion::kPlaybackLane); region; region = region->Next()) {
    auto* play = static_cast<CZEPTPlayRegion*>(region);
    EXPECT_EQ(play->Start(), copies * 11025) << "copy " << copies;
    EXPECT_EQ(play->Length(), 11025);
    EXPECT_EQ(play->FileOffset(), 500 + 11025);
    // The gain curve still spans the whole segment: the body is flat at 1.
    EXPECT_FLOAT_EQ(play->GainAt(play->Start() + 100, 0), 1.0f);
    ++copies;
  }
  EXPECT_EQ(copies, 882000 / 11025);
  // Asked again later, it drops what has played and adds what now lies ahead.
  EXPECT_EQ(net->Prepare(441000, 11025, 11025), 882000);
  EXPECT_EQ(offline.Track(0)->FirstStart(CZEPTRegion::kPlaybackLane), 441000 - 11025);
  EXPECT_EQ(offline.Track(0)->End(CZEPTRegion::kPlaybackLane), 441000 + 882000);
  net.reset();
}

TEST_F(PlaylistNetTest, FastForwardPlaysOneSnippetOfEveryStretchAtASixthOfItsPosition) {
  OfflineNode offline;
  ASSERT_NE(offline.node, nullptr);
  playlist_ = {Region("long.wav", 0, 441000)};  // ten seconds
  auto net = Net(CZEPTPlaylistNet::kFastForward, 0.0f, offline.node.get());
  net->Prepare(0, 0, 0);
  int32_t count = 0;
  int32_t expectedStart = 0;
  for (CZEPTRegion* r = offline.Track(0)->Head(CZEPTRegion::kPlaybackLane); r; r = r->Next(), ++count) {
    EXPECT_EQ(r->Start(), expectedStart) << "snippet " << count;
    EXPECT_EQ(r->Length(), 4410) << "snippet " << count;
    expectedStart += 4410;  // back to back: 26460 / 6
  }
  EXPECT_EQ(count, (441000 + 26460 - 1) / 26460);
  net.reset();
}

}  // namespace
