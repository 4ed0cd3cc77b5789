#include <gtest/gtest.h>
#include <sndfile.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/bounce/direct_mapped_reader.h"
#include "engine/bounce/engine_output.h"
#include "engine/files/audio_file.h"
#include "tests/engine/output/reference_dither.h"
#include "tests/engine/playback/demo_playlist.h"

namespace {

struct ConversionCase {
  float x;
  int32_t bytes;
  bool bigEndian;
  bool unsigned8;
  std::vector<uint8_t> expected;
};

TEST(BounceSamples, AreRoundedToTheFilesWordAndClipped) {
  // round(x * 2^(bits - 1)), clipped: a sample read from a file of the same
  // size comes back unchanged.
  const ConversionCase cases[] = {
      {1.0f, 2, false, false, {0xFF, 0x7F}},     {-1.0f, 2, false, false, {0x00, 0x80}},
      {0.5f, 2, false, false, {0x00, 0x40}},     {1.5f, 2, true, false, {0x7F, 0xFF}},
      {-3.0f / 32768, 2, true, false, {0xFF, 0xFD}}, {0.4f / 32768, 2, false, false, {0x00, 0x00}},
      {0.5f, 3, true, false, {0x40, 0x00, 0x00}}, {-1.0f, 3, false, false, {0x00, 0x00, 0x80}},
      {0.0f, 1, false, true, {0x80}},            {-1.0f, 1, false, true, {0x00}},
      {1.0f, 1, false, true, {0xFF}},            {-0.5f, 1, false, false, {0xC0}},
      // Halves round away from zero.
      {80.5f / 128, 1, false, false, {81}},      {-80.5f / 128, 1, false, false, {0xAF}},
  };
  for (const ConversionCase& c : cases) {
    uint8_t out[4] = {};
    ASSERT_EQ(ConvertForFile(&c.x, 1, 1, c.bytes, c.bigEndian, c.unsigned8, out), c.expected.size());
    EXPECT_EQ(std::vector<uint8_t>(out, out + c.expected.size()), c.expected) << c.x << " in " << c.bytes << " bytes";
  }
}

class BounceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = playback_test::MakeTempDir();
    ASSERT_TRUE(playback_test::MakeSourceFiles(dir_));
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

TEST_F(BounceTest, TwoFileModeWritesEachChannelToItsFile) {
  playback_test::EngineWithPlaylist setup;
  ASSERT_TRUE(setup.Build(dir_, 1));
  const std::string left = Path("left.aif"), right = Path("right.aif");
  const char* specs[2] = {left.c_str(), right.c_str()};
  ASSERT_TRUE(KestinOpenBounce(setup.engine, 3, 0, 2, specs, 0));
  EXPECT_FALSE(KestinStart(setup.engine, 0, 0, 0)) << "no playing while bouncing";
  ASSERT_TRUE(KestinBounceBlock(setup.engine, 0, 10000));
  ASSERT_TRUE(KestinFinishBounce(setup.engine));
  EXPECT_TRUE(KestinFinishBounce(setup.engine)) << "a second finish does nothing";

  SF_INFO plainInfo{};
  SNDFILE* plain = sf_open(Path("plain.wav").c_str(), SFM_READ, &plainInfo);
  ASSERT_NE(plain, nullptr);
  std::vector<int16_t> source(20000);
  sf_seek(plain, playback_test::Plan()[0].trim, SEEK_SET);
  sf_readf_short(plain, source.data(), 10000);
  sf_close(plain);
  for (int c = 0; c < 2; ++c) {
    SF_INFO info{};
    SNDFILE* file = sf_open((c == 0 ? left : right).c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.frames, 10000) << "20000 bytes of 16-bit samples";
    EXPECT_EQ(std::filesystem::file_size(c == 0 ? left : right), 54u + 20000u);
    std::vector<int16_t> samples(10000);
    sf_readf_short(file, samples.data(), 10000);
    sf_close(file);
    for (int f = 0; f < 10000; ++f) ASSERT_EQ(samples[f], source[2 * f + c]) << "channel " << c << " frame " << f;
  }
}

TEST_F(BounceTest, EverySampleSizeAndFileTypeHoldsTheRoundedSamples) {
  struct Case {
    int fileType;
    int sampleSize;
    int fileMode;  // 0 the left, 1 the right channel
    const char* name;
  };
  const Case cases[] = {
      {1, 3, 0, "left24.wav"}, {0, 3, 1, "right24.aif"}, {1, 1, 0, "left8.wav"},
      {0, 1, 1, "right8.aif"}, {2, 2, 0, "left16.sd2"},
  };
  SF_INFO plainInfo{};
  SNDFILE* plain = sf_open(Path("plain.wav").c_str(), SFM_READ, &plainInfo);
  ASSERT_NE(plain, nullptr);
  std::vector<int16_t> source(2 * 4000);
  sf_seek(plain, playback_test::Plan()[0].trim, SEEK_SET);
  sf_readf_short(plain, source.data(), 4000);
  sf_close(plain);
  for (const Case& c : cases) {
    playback_test::EngineWithPlaylist setup;
    ASSERT_TRUE(setup.Build(dir_, 1));
    const std::string out = Path(c.name);
    const char* specs[2] = {out.c_str(), nullptr};
    ASSERT_TRUE(KestinOpenBounce(setup.engine, c.fileMode, c.fileType, c.sampleSize, specs, 0)) << c.name;
    ASSERT_TRUE(KestinBounceBlock(setup.engine, 0, 4000));
    ASSERT_TRUE(KestinFinishBounce(setup.engine));
    std::vector<int32_t> got(4000);
    if (c.fileType == 2) {
      // Sound Designer II: big-endian samples in the data fork, nothing else.
      const std::vector<uint8_t> bytes = [&] {
        std::ifstream in(out, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      }();
      ASSERT_EQ(bytes.size(), 4000u * 2) << c.name;
      for (int f = 0; f < 4000; ++f) got[f] = static_cast<int16_t>((bytes[2 * f] << 8) | bytes[2 * f + 1]) << 16;
    } else {
      SF_INFO info{};
      SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
      ASSERT_NE(file, nullptr) << c.name;
      EXPECT_EQ(info.channels, 1);
      ASSERT_EQ(info.frames, 4000);
      sf_readf_int(file, got.data(), 4000);  // every size scaled to 32 bits
      sf_close(file);
    }
    for (int f = 0; f < 4000; ++f) {
      const int32_t s = source[2 * f + c.fileMode];
      int64_t expected = 0;
      if (c.sampleSize == 3) expected = static_cast<int64_t>(s) * 256;
      if (c.sampleSize == 2) expected = s;
      if (c.sampleSize == 1) expected = std::clamp<int64_t>(std::llround(s / 256.0), -128, 127);
      ASSERT_EQ(got[f] >> (32 - 8 * c.sampleSize), expected) << c.name << " frame " << f;
    }
  }
}

TEST_F(BounceTest, DitheredStereoBouncesHoldTheDefinedWordsForEverySizeAndMode) {
  // The first region plays its file untouched, so the output stage sees
  // sample / 2^15; each channel is dithered from its own seed down to the
  // file's word, which the file then holds unchanged.
  constexpr int32_t kFrames = 20000;  // several render blocks
  SF_INFO plainInfo{};
  SNDFILE* plain = sf_open(Path("plain.wav").c_str(), SFM_READ, &plainInfo);
  ASSERT_NE(plain, nullptr);
  std::vector<int16_t> source(2 * kFrames);
  sf_seek(plain, playback_test::Plan()[0].trim, SEEK_SET);
  ASSERT_EQ(sf_readf_short(plain, source.data(), kFrames), kFrames);
  sf_close(plain);
  for (int sampleSize : {1, 2, 3}) {
    for (int mode : {1, 2, 3}) {
      const int32_t w = 8 * sampleSize;
      playback_test::EngineWithPlaylist setup;
      ASSERT_TRUE(setup.Build(dir_, 1));
      KestinSetDitherMode(setup.engine, mode);
      const std::string out = Path(("dithered" + std::to_string(w) + "-" + std::to_string(mode) + ".wav").c_str());
      const char* specs[2] = {out.c_str(), nullptr};
      ASSERT_TRUE(KestinOpenBounce(setup.engine, 2, 1, sampleSize, specs, 0));
      ASSERT_TRUE(KestinBounceBlock(setup.engine, 0, 12345));
      ASSERT_TRUE(KestinBounceBlock(setup.engine, 12345, kFrames - 12345));
      ASSERT_TRUE(KestinFinishBounce(setup.engine));
      SF_INFO info{};
      SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
      ASSERT_NE(file, nullptr) << out;
      ASSERT_EQ(info.channels, 2);
      ASSERT_EQ(info.frames, kFrames);
      std::vector<int32_t> got(2 * kFrames);
      sf_readf_int(file, got.data(), kFrames);  // every size scaled to 32 bits
      sf_close(file);
      for (int ch = 0; ch < 2; ++ch) {
        std::vector<int32_t> full(kFrames);
        for (int f = 0; f < kFrames; ++f) full[f] = reference::ToFullScale(source[2 * f + ch] / 32768.0f);
        const std::vector<int32_t> want = reference::Dither(mode, w, ch).Block(full);
        for (int f = 0; f < kFrames; ++f)
          ASSERT_EQ(got[2 * f + ch] >> (32 - w), want[f] >> (32 - w))
              << w << " bits, mode " << mode << ", channel " << ch << ", frame " << f;
      }
    }
  }
}

TEST_F(BounceTest, RefusedBouncesLeaveTheEngineIdleAndATestBounceOnlyMeasures) {
  playback_test::EngineWithPlaylist setup;
  ASSERT_TRUE(setup.Build(dir_, 3));
  const std::string out = Path("out.wav");
  const char* specs[2] = {out.c_str(), nullptr};
  EXPECT_FALSE(KestinOpenBounce(setup.engine, 2, 3, 2, specs, 0)) << "file type 3";
  EXPECT_FALSE(KestinOpenBounce(setup.engine, 3, 1, 2, specs, 0)) << "two files need two specs";
  EXPECT_FALSE(KestinOpenBounce(setup.engine, 2, 1, 2, nullptr, 0));
  const std::string missing = Path("no-such-folder/out.wav");
  const char* badSpecs[2] = {missing.c_str(), nullptr};
  EXPECT_FALSE(KestinOpenBounce(setup.engine, 2, 1, 2, badSpecs, 0)) << "a file that cannot be made";
  EXPECT_FALSE(KestinBounceBlock(setup.engine, 0, 100)) << "no bounce is open";

  ASSERT_TRUE(KestinOpenBounce(setup.engine, 4, 1, 2, nullptr, 0));
  // sox made the plain file at -4 dB; the faded one at -2 dB plays at gain 0.8.
  ASSERT_TRUE(KestinBounceBlock(setup.engine, 0, 44100));
  EXPECT_NEAR(KestinGetBouncePeak(setup.engine), std::pow(10.0, -4.0 / 20), 0.002);
  EXPECT_LT(KestinGetBouncePeakPosition(setup.engine), 44100);
  ASSERT_TRUE(KestinBounceBlock(setup.engine, 44100, 2 * 44100));
  EXPECT_NEAR(KestinGetBouncePeak(setup.engine), 0.8 * std::pow(10.0, -2.0 / 20), 0.002);
  EXPECT_GE(KestinGetBouncePeakPosition(setup.engine), playback_test::Plan()[1].start - 8192);
  EXPECT_TRUE(KestinFinishBounce(setup.engine));
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(BounceTest, DiscImageIsSilentBeforeTheFirstTrackAndZeroPastItsEnd) {
  // 0.1 s of 16-bit stereo noise, as an image would hold it; and the same as
  // a big-endian file.
  ASSERT_EQ(playback_test::Run("cd '" + dir_.string() +
                               "' && sox -n -r 44100 -b 16 -c 2 image.wav synth 0.1 whitenoise && "
                               "sox image.wav image.aiff"),
            0);
  SF_INFO info{};
  SNDFILE* file = sf_open(Path("image.wav").c_str(), SFM_READ, &info);
  ASSERT_NE(file, nullptr);
  std::vector<int16_t> image(static_cast<size_t>(info.frames * 2));
  sf_readf_short(file, image.data(), info.frames);
  sf_close(file);

  SKestinEngine* engine = KestinNewEngine();
  std::vector<int16_t> buffer(2 * 588, 1);
  EXPECT_TRUE(KestinReadDiscImage(engine, buffer.data(), 0, 588)) << "nothing open: nothing to do";
  for (const char* name : {"image.wav", "image.aiff"}) {
    ASSERT_TRUE(KestinOpenDiscImage(engine, Path(name).c_str())) << name;
    ASSERT_TRUE(KestinReadDiscImage(engine, buffer.data(), 87612, 588));
    for (int16_t s : buffer) ASSERT_EQ(s, 0);
    ASSERT_TRUE(KestinReadDiscImage(engine, buffer.data(), 87906, 588));
    for (int i = 0; i < 2 * 294; ++i) ASSERT_EQ(buffer[i], 0) << i;
    for (int i = 0; i < 2 * 294; ++i) ASSERT_EQ(buffer[2 * 294 + i], image[i]) << name << " sample " << i;
    const int64_t nearEnd = 88200 + info.frames - 100;
    ASSERT_TRUE(KestinReadDiscImage(engine, buffer.data(), nearEnd, 588));
    for (int i = 0; i < 200; ++i) ASSERT_EQ(buffer[i], image[image.size() - 200 + i]);
    for (int i = 200; i < 2 * 588; ++i) ASSERT_EQ(buffer[i], 0) << "past the end";
  }
  EXPECT_TRUE(KestinOpenDiscImage(engine, nullptr));
  EXPECT_FALSE(KestinOpenDiscImage(engine, Path("missing.wav").c_str()));
  KestinDeleteEngine(engine);
}

TEST_F(BounceTest, DirectReaderCopiesCoveredFramesAndReportsWhatMustBeRendered) {
  ASSERT_EQ(playback_test::Run("cd '" + dir_.string() + "' && sox plain.wav plain.aiff"), 0);
  SF_INFO info{};
  SNDFILE* file = sf_open(Path("plain.wav").c_str(), SFM_READ, &info);
  std::vector<int16_t> source(static_cast<size_t>(info.frames * 2));
  sf_readf_short(file, source.data(), info.frames);
  sf_close(file);

  SDiskFile wave{CZEPTAudioFile::FromFile(Path("plain.wav"))};
  SDiskFile aiff{CZEPTAudioFile::FromFile(Path("plain.aiff"))};
  SRegion first, second;
  first.start = 1000;
  first.length = 500;
  first.trim = 10;
  first.file = &wave;
  second.start = 1500;  // directly after the first, from the big-endian copy
  second.length = 300;
  second.trim = 0;
  second.file = &aiff;
  CSVDirectMappedReader reader;
  reader.Add(&first);
  reader.Add(&second);
  reader.Add(nullptr);
  EXPECT_EQ(reader.Count(), 2);

  std::vector<int16_t> buffer(2 * 2000);
  int64_t position = 1100, count = 100, render = -1;
  EXPECT_EQ(reader.Read(buffer.data(), position, count, render), 100);
  EXPECT_EQ(render, 0);
  EXPECT_EQ(buffer[0], source[2 * 110]);

  position = 900, count = 300;
  EXPECT_EQ(reader.Read(buffer.data(), position, count, render), 0) << "a request starting in a gap";
  EXPECT_EQ(render, 100);

  position = 1400, count = 400;
  EXPECT_EQ(reader.Read(buffer.data(), position, count, render), 400);
  EXPECT_EQ(render, 0);
  for (int i = 0; i < 2 * 100; ++i) ASSERT_EQ(buffer[i], source[2 * 410 + i]);
  for (int i = 0; i < 2 * 300; ++i) ASSERT_EQ(buffer[2 * 100 + i], source[i]) << "swapped from big-endian, " << i;

  position = 1800, count = 50;
  EXPECT_EQ(reader.Read(buffer.data(), position, count, render), 0);
  EXPECT_EQ(render, 50) << "after the last entry";
  reader.Clear();
  EXPECT_EQ(reader.Count(), 0);
  wave.file->Release();
  aiff.file->Release();
}

TEST_F(BounceTest, CdAudioOfRawRegionsCopiesThemAndLeavesGapsExactlySilent) {
  playback_test::EngineWithPlaylist setup;
  ASSERT_TRUE(setup.Build(dir_, 2));
  KestinSetDitherMode(setup.engine, 3);
  // Only region 0 is raw; region 1 renders through the net, with dither.
  std::vector<int16_t> cd(2 * 88200, 1);
  ASSERT_TRUE(KestinRenderCdda(setup.engine, cd.data(), 0, 88200));
  SF_INFO info{};
  SNDFILE* file = sf_open((dir_ / "plain.wav").c_str(), SFM_READ, &info);
  std::vector<int16_t> source(static_cast<size_t>(info.frames * 2));
  sf_readf_short(file, source.data(), info.frames);
  sf_close(file);
  const int32_t trim = playback_test::Plan()[0].trim;
  for (int i = 0; i < 2 * 44100; ++i) ASSERT_EQ(cd[i], source[2 * trim + i]) << i;
  bool rendered = false;
  for (int i = 2 * 66150; i < 2 * 88200; ++i) rendered = rendered || cd[i] != 0;
  EXPECT_TRUE(rendered) << "region 1 is rendered through the net";

  // A playlist of raw regions only: its gaps are exact zeros.
  playback_test::EngineWithPlaylist rawOnly;
  rawOnly.only = 1;
  ASSERT_TRUE(rawOnly.Build(dir_, 2));
  KestinSetDitherMode(rawOnly.engine, 3);
  std::vector<int16_t> gap(2 * 10000, 1);
  ASSERT_TRUE(KestinRenderCdda(rawOnly.engine, gap.data(), 44100, 10000));
  for (int16_t s : gap) ASSERT_EQ(s, 0);
}

TEST_F(BounceTest, ASourceFileCutShortAfterOpeningFailsTheBounceWithItsName) {
  playback_test::EngineWithPlaylist setup;
  ASSERT_TRUE(setup.Build(dir_, 1));
  // A quarter of the file is left: region 0 needs frames 4410 to 48510 of
  // its 97020.
  const std::filesystem::path plain = dir_ / "plain.wav";
  std::filesystem::resize_file(plain, std::filesystem::file_size(plain) / 4);
  ASSERT_TRUE(KestinOpenBounce(setup.engine, 4, 1, 2, nullptr, 0));
  bool rendered = true;
  for (int64_t at = 0; rendered && at < 44100; at += 8192) rendered = KestinBounceBlock(setup.engine, at, 8192);
  EXPECT_FALSE(rendered) << "silence in place of the file's audio";
  EXPECT_EQ(std::string(KestinGetReadFailurePath(setup.engine)), plain.string());
  EXPECT_TRUE(KestinFinishBounce(setup.engine));
}

TEST_F(BounceTest, CdAudioFailsWithTheNameOfASourceFileRemovedOrCutShort) {
  // Region 0 is copied raw from its file, region 1 rendered through the net.
  for (const bool removed : {true, false}) {
    ASSERT_TRUE(playback_test::MakeSourceFiles(dir_));
    playback_test::EngineWithPlaylist setup;
    ASSERT_TRUE(setup.Build(dir_, 2));
    const std::filesystem::path plain = dir_ / "plain.wav";
    if (removed)
      std::filesystem::remove(plain);
    else
      std::filesystem::resize_file(plain, std::filesystem::file_size(plain) / 4);
    std::vector<int16_t> cd(2 * 44100);
    EXPECT_FALSE(KestinRenderCdda(setup.engine, cd.data(), 0, 44100)) << (removed ? "removed" : "cut short");
    EXPECT_EQ(std::string(KestinGetReadFailurePath(setup.engine)), plain.string());
  }
  // The faded file, read through the net, cut short.
  playback_test::EngineWithPlaylist setup;
  ASSERT_TRUE(setup.Build(dir_, 2));
  const std::filesystem::path faded = dir_ / "faded.aiff";
  std::filesystem::resize_file(faded, std::filesystem::file_size(faded) / 4);
  std::vector<int16_t> cd(2 * 8192);
  bool rendered = true;
  for (int64_t at = 44100; rendered && at < 2 * 44100 + 22050; at += 8192)
    rendered = KestinRenderCdda(setup.engine, cd.data(), at, 8192);
  EXPECT_FALSE(rendered);
  EXPECT_EQ(std::string(KestinGetReadFailurePath(setup.engine)), faded.string());
}

TEST_F(BounceTest, FinishingAFileThatCannotBeCompletedReportsTheFailure) {
  playback_test::EngineWithPlaylist setup;
  ASSERT_TRUE(setup.Build(dir_, 1));
  const std::string out = Path("out.wav");
  const char* specs[2] = {out.c_str(), nullptr};
  ASSERT_TRUE(KestinOpenBounce(setup.engine, 2, 1, 2, specs, 0));
  ASSERT_TRUE(KestinBounceBlock(setup.engine, 0, 4000));
  // The file's place is taken by a folder: its header cannot be finished.
  std::filesystem::remove(out);
  std::filesystem::create_directory(out);
  EXPECT_FALSE(KestinFinishBounce(setup.engine));
  EXPECT_FALSE(KestinBounceBlock(setup.engine, 4000, 100)) << "the bounce is over all the same";
}

// The property-list, database and plug-in description libraries are loaded
// when first called: a process that only bounces never maps them. The case
// runs in a fresh process, so that no other test has loaded them.
TEST_F(BounceTest, ABounceMapsNoneOfTheLibrariesLoadedOnFirstUse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto mapped = [] {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    std::string found;
    for (const char* library : {"libplist", "libsqlite3", "liblilv"})
      if (text.str().find(library) != std::string::npos) found += std::string(" ") + library;
    return found;
  };
  const auto bounceAlone = [&] {
    playback_test::EngineWithPlaylist setup;
    const std::string out = Path("alone.wav");
    const char* specs[2] = {out.c_str(), nullptr};
    const bool bounced = setup.Build(dir_, 1) && KestinOpenBounce(setup.engine, 2, 1, 2, specs, 0) &&
                         KestinBounceBlock(setup.engine, 0, 4000) && KestinFinishBounce(setup.engine);
    const std::string found = mapped();
    if (!bounced || !found.empty()) std::fprintf(stderr, "bounced %d, mapped:%s\n", bounced, found.c_str());
    std::exit(bounced && found.empty() ? 0 : 1);
  };
  EXPECT_EXIT(bounceAlone(), testing::ExitedWithCode(0), "");
}

// Holds every file this process writes to a size, as a full disk would;
// a write past it is refused with an error instead of a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    set_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedSignal_);
  }
  bool Set() const { return set_; }

 private:
  rlimit saved_{};
  void (*savedSignal_)(int) = SIG_DFL;
  bool set_ = false;
};

TEST_F(BounceTest, AWriteTheDiskRefusesFailsItsBlock) {
  // Stereo 16-bit WAVE: a 44-byte header, then 4 bytes a frame; every block
  // reaches the disk before its call returns.
  constexpr int32_t kBlock = 4000;
  struct Case {
    rlim_t limit;
    int refusedBlock;
  } cases[] = {
      {44 + 1000, 0},                // within the first block
      {44 + 4 * kBlock, 1},          // the first block fills the file to the limit
      {44 + 4 * kBlock + 2, 1},      // the second block's write is cut short
  };
  for (const Case& c : cases) {
    playback_test::EngineWithPlaylist setup;
    ASSERT_TRUE(setup.Build(dir_, 1));
    const std::string out = Path("refused.wav");
    const char* specs[2] = {out.c_str(), nullptr};
    ASSERT_TRUE(KestinOpenBounce(setup.engine, 2, 1, 2, specs, 0));
    std::vector<bool> written;
    {
      FileSizeLimit limit(c.limit);
      ASSERT_TRUE(limit.Set());
      for (int block = 0; block <= c.refusedBlock; ++block)
        written.push_back(KestinBounceBlock(setup.engine, int64_t{block} * kBlock, kBlock));
    }
    for (int block = 0; block < c.refusedBlock; ++block) EXPECT_TRUE(written[block]) << c.limit << " block " << block;
    EXPECT_FALSE(written[c.refusedBlock]) << c.limit;
    // The finish reports it again, and the header counts only the blocks
    // that reached the disk in full.
    EXPECT_FALSE(KestinFinishBounce(setup.engine)) << c.limit;
    EXPECT_EQ(std::filesystem::file_size(out), 44u + 4u * kBlock * c.refusedBlock) << c.limit;
  }
}

}  // namespace

namespace {

// Whether this process's flushes are refused, as the test below has strace
// make them: a flush of a file of our own tells.
bool FlushesAreRefused(const std::filesystem::path& folder) {
  const std::string probe = (folder / "flush-probe").string();
  const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool refused = ::write(fd, "x", 1) == 1 && ::fdatasync(fd) != 0 && errno == EIO;
  ::close(fd);
  std::filesystem::remove(probe);
  return refused;
}

}  // namespace

// On its own, a finished bounce file is flushed and the finish succeeds;
// run by the next test with every flush refused by the disk, the finish
// reports the failure instead of a bounce that is not on the disk.
TEST_F(BounceTest, AFinishReportsAFlushTheDiskRefuses) {
  playback_test::EngineWithPlaylist setup;
  ASSERT_TRUE(setup.Build(dir_, 1));
  const std::string out = Path("flushed.wav");
  const char* specs[2] = {out.c_str(), nullptr};
  ASSERT_TRUE(KestinOpenBounce(setup.engine, 2, 1, 2, specs, 0));
  ASSERT_TRUE(KestinBounceBlock(setup.engine, 0, 4000));
  const bool refused = FlushesAreRefused(dir_);
  EXPECT_EQ(KestinFinishBounce(setup.engine), !refused) << (refused ? "flushes refused" : "flushes taken");
}

TEST(BounceFlush, AFlushTheDiskRefusesFailsTheFinish) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  const std::filesystem::path folder = playback_test::MakeTempDir();
  const std::filesystem::path log = folder / "trace.log";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // The leak check stops threads by tracing them, which it cannot do in a
  // process that strace traces already.
  const std::string command =
      "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" strace -f -qq -e trace=fdatasync -e inject=fdatasync:error=EIO -o '" +
      log.string() + "' '" + self + "' --gtest_filter=BounceTest.AFinishReportsAFlushTheDiskRefuses >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  if (status != 0 && !std::filesystem::exists(log)) GTEST_SKIP() << "strace cannot trace here";
  std::ifstream in(log);
  const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The probe's flush and the bounce file's were both refused.
  size_t injected = 0;
  for (size_t at = trace.find("(INJECTED)"); at != std::string::npos; at = trace.find("(INJECTED)", at + 1)) ++injected;
  EXPECT_GE(injected, 2u) << trace;
  EXPECT_EQ(status, 0) << "the traced finish did not report the refused flush";
  std::filesystem::remove_all(folder);
}
