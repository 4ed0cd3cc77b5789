// The media library is loaded when a file first needs it, not linked: a
// process that opens no such file never maps it, and a process without it
// gets a clear error from every open instead of failing to start.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/quicktime/media_library.h"
#include "platform/quicktime/movie.h"
#include "platform/quicktime/sound_export.h"
#include "tests/platform/quicktime/media_tools.h"

namespace quicktime = platform::quicktime;
using mediatest::Quoted;

namespace {

std::string MappedFiles() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str();
}

bool Maps(const std::string& fileName) { return MappedFiles().find(fileName) != std::string::npos; }

// Each case runs in a fresh process (the binary started again for this test
// alone), since the library is loaded at most once per process and other
// tests of this binary load it. The child reports what went wrong on its
// standard error and exits with 1.
class MediaLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!mediatest::HaveTool("sox") || !mediatest::HaveTool("ffmpeg")) GTEST_SKIP() << "needs sox and ffmpeg";
    mediatest::Run("sox -n -r 44100 -c 2 -b 16 " + Quoted(wave_) + " synth 0.5 sine 440");
    mediatest::Run("ffmpeg -v error -y -f lavfi -i sine=duration=0.5 -c:a libmp3lame " + Quoted(mp3_));
  }

  mediatest::MediaFolder folder_;
  const std::filesystem::path wave_ = folder_ / "take.wav";
  const std::filesystem::path mp3_ = folder_ / "take.mp3";
};

[[noreturn]] void ExitWith(bool passed, const std::string& failure) {
  if (!passed) std::cerr << failure << std::endl;
  std::exit(passed ? 0 : 1);
}

TEST_F(MediaLibraryTest, IsMappedOnlyOnceAFileIsOpened) {
  EXPECT_EXIT(
      {
        const auto names = quicktime::mediaLibraryFileNames();
        for (const auto& name : names)
          if (Maps(name)) ExitWith(false, name + " is mapped before any file was opened");
        std::unique_ptr<quicktime::Movie> movie;
        if (quicktime::Movie::open(mp3_, movie) != quicktime::Status::ok) ExitWith(false, "the MP3 did not open");
        for (const auto& name : names)
          if (!Maps(name)) ExitWith(false, name + " is not mapped after the MP3 was opened");
        ExitWith(true, "");
      },
      testing::ExitedWithCode(0), "");
}

// Opening fails the same way each time, naming the file; nothing is read and
// the destination of an export is never made.
TEST_F(MediaLibraryTest, AMissingLibraryFailsEveryOpenNamingIt) {
  EXPECT_EXIT(
      {
        auto names = quicktime::mediaLibraryFileNames();
        names[quicktime::kCodecs] = "libavcodec.so.0-not-installed";
        quicktime::setMediaLibraryFileNamesForTesting(names);
        for (const auto& path : {mp3_, wave_}) {
          std::unique_ptr<quicktime::Movie> movie;
          const quicktime::Status opened = quicktime::Movie::open(path, movie);
          if (opened != quicktime::Status::mediaLibraryMissing)
            ExitWith(false, path.string() + ": " + quicktime::describe(opened));
          if (movie != nullptr) ExitWith(false, "a movie was made");
        }
        std::unique_ptr<quicktime::Movie> movie;
        if (quicktime::Movie::openRawMp3(mp3_, 0, movie) != quicktime::Status::mediaLibraryMissing)
          ExitWith(false, "the raw MP3 open did not fail");
        // A file that cannot be opened at all still says so.
        if (quicktime::Movie::open(folder_ / "missing.mp3", movie) != quicktime::Status::fileNotFound)
          ExitWith(false, "a missing file is not reported as missing");
        std::cerr << quicktime::describe(quicktime::Status::mediaLibraryMissing) << ": "
                  << quicktime::mediaLibraryFailure() << std::endl;
        std::exit(3);
      },
      testing::ExitedWithCode(3),
      "the file cannot be read: its decoder library is missing: libavcodec.so.0-not-installed: cannot open");
}

}  // namespace
