#pragma once
// Documents over audio files that sox makes at test time, behind the
// stand-in engine of glue_fixture.h.

#include <cstdlib>

#include "app/document/doc_data.h"
#include "app/document/files/engine_disk_files.h"
#include "app/document/region.h"
#include "app/playback/playlist.h"
#include "engine/playlist/playlist_net.h"
#include "platform/coreaudio/device_list.h"
#include "tests/app/playback/glue_fixture.h"

namespace playback_test {

class DocTest : public GlueTest {
 protected:
  void SetUp() override {
    GlueTest::SetUp();
    SvInstallEngineDiskFiles();
    ASSERT_TRUE(SvEngine_Init());
    dir_ = tempDir();
  }
  // SetUp with the real playback nets on the null audio device in place of
  // the stand-in engine's (the system's own devices stay hidden).
  void setUpOnTheNullDevice() {
    platform::coreaudio::setSystemDevicesHidden(true);
    GlueTest::SetUp();
    UsePlaybackNetsAndDevices();
    SvInstallEngineDiskFiles();
    ASSERT_TRUE(SvEngine_Init());
    dir_ = tempDir();
  }
  void TearDown() override {
    SvPi_SetMainLevelMeter(nullptr);
    SvEngine_Release();
    GlueTest::TearDown();
  }

  // A region over a new file of `frames` frames at 44100 Hz, stereo
  // unless told.
  std::unique_ptr<SvRegion> makeRegion(SvDocData& doc, int64_t frames, int64_t offsetToPrev, int channels = 2) {
    const std::string path = (dir_ / ("r" + std::to_string(++files_) + ".wav")).string();
    const std::string command = "sox -R -r 44100 -n -r 44100 -b 16 -c " + std::to_string(channels) + " " + path +
                                " synth " +
                                std::to_string(frames) + "s sine 440 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return SvRegion::fileRegionWithPathArray({path}, &doc, offsetToPrev);
  }
  void fill(SvDocData& doc, const std::vector<std::pair<int64_t, int64_t>>& framesAndOffsets) {
    std::vector<std::unique_ptr<SvRegion>> regions;
    for (auto [frames, offset] : framesAndOffsets) {
      regions.push_back(makeRegion(doc, frames, offset));
      ASSERT_NE(regions.back(), nullptr);
    }
    doc.setRgnArray(std::move(regions));
    doc.updateMakingCddaCompliantNO();
  }

  std::filesystem::path dir_;
  int files_ = 0;
};

}  // namespace playback_test
