#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/audio_file.h"
#include "engine/files/sector_cache.h"
#include "tests/engine/test_support.h"

namespace {

using namespace engine_test;
namespace fs = std::filesystem;

// The first frames of a file as libsndfile reads them, scaled to +-1.
std::vector<float> ReadWithSndfile(const fs::path& path, int frames, int* channels, int64_t* total = nullptr) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
  if (!f) return {};
  *channels = info.channels;
  if (total) *total = info.frames;
  std::vector<float> samples(static_cast<size_t>(frames * info.channels));
  sf_readf_float(f, samples.data(), frames);
  sf_close(f);
  return samples;
}

struct Fixture {
  const char* name;
  const char* soxOptions;  // before the output file name
  int32_t channels, bytesPerSample, rate, appType;
  bool littleEndian;
};

class ReadsFilesOfAnotherProgram : public testing::TestWithParam<Fixture> {};

TEST_P(ReadsFilesOfAnotherProgram, FormatAndSamplesMatchLibsndfile) {
  const Fixture& fx = GetParam();
  const fs::path dir = MakeTempDir();
  const fs::path path = dir / fx.name;
  ASSERT_EQ(RunCommand(std::string("sox -n ") + fx.soxOptions + " " + path.string() + " synth 0.05 sine 440 gain -3"), 0);
  CZEPTAudioFile* file = CZEPTAudioFile::FromFile(path);
  ASSERT_TRUE(file->IsValid());
  ASSERT_TRUE(file->Open(true));
  EXPECT_FALSE(file->Open(true));  // already open
  const SFileFormat& f = file->Format();
  EXPECT_EQ(f.channels, fx.channels);
  EXPECT_EQ(f.bytesPerSample, fx.bytesPerSample);
  EXPECT_EQ(f.storedRate, fx.rate);
  EXPECT_EQ(file->ApplicationFileType(), fx.appType);
  EXPECT_EQ(!f.bigEndianSamples, fx.littleEndian);

  int channels = 0;
  int64_t total = 0;
  const std::vector<float> expected = ReadWithSndfile(path, 300, &channels, &total);
  EXPECT_EQ(f.frames, total);
  SFileRead left, right;
  ASSERT_TRUE(file->Read(0, false, &left, &right));
  ASSERT_GE(left.frames, 300);
  const float tolerance = fx.bytesPerSample == 1 ? 1.0f / 100 : 1e-6f;
  for (int i = 0; i < 300; ++i) {
    EXPECT_NEAR(static_cast<float*>(left.left.data)[i], expected[static_cast<size_t>(i * channels)], tolerance);
    if (channels == 2) {
      EXPECT_NEAR(static_cast<float*>(left.right.data)[i], expected[static_cast<size_t>(i * 2 + 1)], tolerance);
    }
  }
  file->ReleaseRead(&left, nullptr);
  EXPECT_TRUE(file->Close());
  file->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Sox, ReadsFilesOfAnotherProgram,
    testing::Values(Fixture{"a16.aiff", "-r 44100 -b 16 -c 2", 2, 2, 44100, 0, false},
                    Fixture{"a24.aiff", "-r 48000 -b 24 -c 1", 1, 3, 48000, 0, false},
                    Fixture{"a8.aiff", "-r 22050 -b 8 -c 1", 1, 1, 22050, 0, false},
                    Fixture{"c16.aifc", "-r 44100 -b 16 -c 2 -t aifc", 2, 2, 44100, 0, false},
                    Fixture{"w16.wav", "-r 44100 -b 16 -c 2 -t wavpcm", 2, 2, 44100, 1, true},
                    Fixture{"w24.wav", "-r 96000 -b 24 -c 2 -t wavpcm", 2, 3, 96000, 1, true},
                    Fixture{"w8.wav", "-r 11025 -b 8 -c 1 -t wavpcm", 1, 1, 11025, 1, true},
                    Fixture{"f16.caf", "-r 44100 -b 16 -c 2", 2, 2, 44100, 4, false},
                    Fixture{"f24.caf", "-r 32000 -b 24 -c 1", 1, 3, 32000, 4, false}),
    [](const testing::TestParamInfo<Fixture>& info) {
      std::string name = info.param.name;
      for (char& c : name) if (c == '.') c = '_';
      return name;
    });

// A read serves one render block (512 frames), or more when the caller wants
// more, never past the end of its 49152-byte cache block or of the file; the
// samples are the file's whichever way they are read.
TEST(FileHeader, AReadTakesARenderBlockOrTheWantedFramesUpToTheCacheBlockEnd) {
  const fs::path path = MakeTempDir() / "long.wav";
  ASSERT_EQ(RunCommand("sox -n -r 44100 -b 16 -c 2 -t wavpcm " + path.string() + " synth 1 whitenoise gain -6"), 0);
  int channels = 0;
  int64_t total = 0;
  const std::vector<float> expected = ReadWithSndfile(path, 44100, &channels, &total);
  ASSERT_EQ(total, 44100);
  CZEPTAudioFile* file = CZEPTAudioFile::FromFile(path);
  ASSERT_TRUE(file->Open(true));
  constexpr int32_t kBlockFrames = CZEPTSector::kBytes / 4;  // 12288 stereo 16-bit frames
  struct Case {
    int32_t start, wanted, frames;
  } cases[] = {{0, 0, 512},
               {0, 300, 512},
               {0, 20000, kBlockFrames},
               {100, 8192, 8192},
               {kBlockFrames - 288, 5000, 288},
               {kBlockFrames, kBlockFrames, kBlockFrames},
               {43100, 5000, 1000}};
  for (const Case& c : cases) {
    SFileRead read;
    ASSERT_TRUE(file->Read(c.start, false, &read, nullptr, c.wanted)) << c.start;
    ASSERT_EQ(read.frames, c.frames) << c.start << " wanting " << c.wanted;
    const auto* left = static_cast<const float*>(read.left.data);
    const auto* right = static_cast<const float*>(read.right.data);
    for (int32_t i = 0; i < c.frames; ++i) {
      const size_t at = static_cast<size_t>(c.start + i) * 2;
      ASSERT_EQ(left[i], expected[at]) << "frame " << c.start + i;
      ASSERT_EQ(right[i], expected[at + 1]) << "frame " << c.start + i;
    }
    file->ReleaseRead(&read, nullptr);
  }
  EXPECT_TRUE(file->Close());
  file->Release();
}

// A 16-bit AIFF or AIFC made by hand, with a chosen rate and sample order.
std::vector<uint8_t> HandAiff(uint16_t exponent, uint16_t mantissa, const char* compression,
                              const std::vector<int16_t>& samples, bool littleSamples) {
  ByteWriter w;
  const bool aifc = compression != nullptr;
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  const uint32_t comm = aifc ? 22 : 18;
  w.Text("FORM").Be(4 + 8 + comm + 8 + 8 + data, 4).Text(aifc ? "AIFC" : "AIFF");
  w.Text("COMM").Be(comm, 4).Be(1, 2).Be(samples.size(), 4).Be(16, 2).Be(exponent, 2).Be(mantissa, 2).Zeros(6);
  if (aifc) w.Text(compression);
  w.Text("SSND").Be(data + 8, 4).Be(0, 4).Be(0, 4);
  for (int16_t s : samples) littleSamples ? w.Le(static_cast<uint16_t>(s), 2) : w.Be(static_cast<uint16_t>(s), 2);
  return w.bytes;
}

TEST(FileHeader, RatesOutsideTheKnownListPlayAt44100) {
  struct Case {
    uint16_t exponent, mantissa;
    int32_t stored, rate;
  } cases[] = {{16398, 44100, 44100, 44100}, {16398, 44099, 44099, 44100}, {16398, 50000, 50000, 44100},
               {16399, 48000, 96000, 96000}, {16398 + 40, 1, 0, 44100},    {16398 - 40, 1, 0, 44100}};
  const fs::path dir = MakeTempDir();
  for (const Case& c : cases) {
    const fs::path path = dir / "rate.aiff";
    WriteBytes(path, HandAiff(c.exponent, c.mantissa, nullptr, {1, 2, 3}, false));
    CZEPTAudioFile* file = CZEPTAudioFile::FromFile(path);
    ASSERT_TRUE(file->Exists());
    EXPECT_EQ(file->Format().storedRate, c.stored);
    EXPECT_EQ(file->Format().rate, c.rate);
    file->Release();
  }
}

TEST(FileHeader, AifcSowtReadsLittleEndianSamplesAndReportsAiff) {
  const fs::path path = MakeTempDir() / "sowt.aifc";
  WriteBytes(path, HandAiff(16398, 44100, "sowt", {0x1234, -2}, true));
  CZEPTAudioFile* file = CZEPTAudioFile::FromFile(path);
  ASSERT_TRUE(file->Open(true));
  EXPECT_FALSE(file->Format().bigEndianSamples);
  EXPECT_EQ(file->ApplicationFileType(), 0);
  SFileRead read;
  ASSERT_TRUE(file->Read(0, false, &read, nullptr));
  EXPECT_FLOAT_EQ(static_cast<float*>(read.left.data)[0], 0x1234 / 32768.0f);
  EXPECT_FLOAT_EQ(static_cast<float*>(read.left.data)[1], -2 / 32768.0f);
  file->ReleaseRead(&read, nullptr);
  file->Close();
  file->Release();
}

// A WAVE with a chunk before "data" and samples of the given container.
std::vector<uint8_t> HandWave(uint16_t bits, uint16_t blockAlign, const char* extraId,
                              const std::vector<uint8_t>& extra, const std::vector<uint8_t>& data) {
  ByteWriter w;
  w.Text("RIFF").Le(0, 4).Text("WAVE");
  w.Text("fmt ").Le(16, 4).Le(1, 2).Le(1, 2).Le(44100, 4).Le(44100 * blockAlign, 4).Le(blockAlign, 2).Le(bits, 2);
  if (extraId) {
    w.Text(extraId).Le(extra.size(), 4);
    w.bytes.insert(w.bytes.end(), extra.begin(), extra.end());
    if (extra.size() % 2) w.bytes.push_back(0);  // the pad byte of an odd chunk
  }
  w.Text("data").Le(data.size(), 4);
  w.bytes.insert(w.bytes.end(), data.begin(), data.end());
  return w.bytes;
}

TEST(FileHeader, WaveContainersComeFromTheBlockAlignment) {
  const fs::path dir = MakeTempDir();
  // 12-bit samples, left-justified in 16-bit words: 0x7FF0 is just below full scale.
  WriteBytes(dir / "12.wav", HandWave(12, 2, nullptr, {}, {0xF0, 0x7F, 0x10, 0x80}));
  CZEPTAudioFile* file = CZEPTAudioFile::FromFile(dir / "12.wav");
  ASSERT_TRUE(file->Open(true));
  EXPECT_EQ(file->Format().bytesPerSample, 2);
  EXPECT_EQ(file->Format().frames, 2);
  SFileRead read;
  ASSERT_TRUE(file->Read(0, false, &read, nullptr));
  EXPECT_FLOAT_EQ(static_cast<float*>(read.left.data)[0], 0x7FF0 / 32768.0f);
  EXPECT_FLOAT_EQ(static_cast<float*>(read.left.data)[1], -0x7FF0 / 32768.0f);
  file->ReleaseRead(&read, nullptr);
  file->Close();
  file->Release();

  struct Refused {
    const char* name;
    uint16_t bits, blockAlign;
  } refused[] = {{"bits-exceed-container.wav", 20, 2}, {"32-bit.wav", 32, 4}, {"no-align.wav", 16, 0}};
  for (const Refused& r : refused) {
    WriteBytes(dir / r.name, HandWave(r.bits, r.blockAlign, nullptr, {}, {0, 0, 0, 0, 0, 0}));
    CZEPTAudioFile* bad = CZEPTAudioFile::FromFile(dir / r.name);
    EXPECT_FALSE(bad->Exists()) << r.name;
    EXPECT_FALSE(bad->Open(true));
    bad->Release();
  }
}

TEST(FileHeader, OddChunksBeforeTheDataAreSkippedWithTheirPadByte) {
  const fs::path dir = MakeTempDir();
  for (const char* id : {"inst", "LIST"}) {
    WriteBytes(dir / "odd.wav", HandWave(16, 2, id, {1, 2, 3, 4, 5, 6, 7}, {1, 0, 2, 0}));
    CZEPTAudioFile* file = CZEPTAudioFile::FromFile(dir / "odd.wav");
    EXPECT_TRUE(file->Exists()) << id;
    EXPECT_EQ(file->Format().frames, 2) << id;
    file->Release();
  }
}

TEST(FileHeader, DamagedHeadersAreRefusedWithoutTrustingTheirLengths) {
  const fs::path dir = MakeTempDir();
  std::vector<uint8_t> good = HandWave(16, 2, nullptr, {}, {1, 0, 2, 0, 3, 0});
  // The data size claims far more than the file holds: the frames are cut.
  std::vector<uint8_t> long_data = good;
  long_data[40] = 0xFF, long_data[41] = 0xFF, long_data[42] = 0xFF, long_data[43] = 0x7F;
  WriteBytes(dir / "long.wav", long_data);
  CZEPTAudioFile* file = CZEPTAudioFile::FromFile(dir / "long.wav");
  ASSERT_TRUE(file->Exists());
  EXPECT_EQ(file->Format().frames, 3);
  file->Release();

  const std::vector<std::vector<uint8_t>> damaged = {
      {},                                                      // empty
      std::vector<uint8_t>(good.begin(), good.begin() + 30),   // cut inside "fmt "
      [&] { auto b = good; b[16] = 0xFF; b[17] = 0xFF; b[18] = 0xFF; b[19] = 0xFF; return b; }(),
      [&] { auto b = good; b[22] = 0; return b; }(),            // no channels
      HandAiff(16398, 44100, "ima4", {1}, false),               // compressed
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    WriteBytes(dir / "bad", damaged[i]);
    CZEPTAudioFile* bad = CZEPTAudioFile::FromFile(dir / "bad");
    EXPECT_FALSE(bad->Exists()) << i;
    bad->Release();
  }
  CZEPTAudioFile* missing = CZEPTAudioFile::FromFile(dir / "missing.wav");
  EXPECT_FALSE(missing->IsValid());
  EXPECT_FALSE(missing->Open(true));
  missing->Release();
}

std::vector<uint8_t> HandCaf(uint32_t flags, uint32_t bits, uint64_t dataSize, size_t dataBytes,
                             double rate = 44100.0) {
  ByteWriter w;
  w.Text("caff").Be(1, 2).Be(0, 2);
  uint64_t rateBits;
  std::memcpy(&rateBits, &rate, 8);
  w.Text("desc").Be(32, 8).Be(rateBits, 8).Text("lpcm").Be(flags, 4).Be((bits / 8) * 2, 4).Be(1, 4).Be(2, 4).Be(bits, 4);
  w.Text("data").Be(dataSize, 8).Be(0, 4).Zeros(dataBytes);
  return w.bytes;
}

// A file cut off after it was written says so, and only its whole frames
// are read; a size a streaming writer left as a placeholder (ffmpeg writes
// FFFFFFFF through a pipe, sox 7FFFF000) or never filled in is no
// shortfall.
TEST(FileHeader, ASoundChunkLongerThanTheFileIsReportedUnlessItsSizeIsAPlaceholder) {
  const fs::path dir = MakeTempDir();
  constexpr int32_t kFrames = 100, kFrameBytes = 4;
  constexpr size_t kWaveDataSizeAt = 12 + 8 + 16 + 4;  // after the RIFF header, "fmt " chunk and "data"
  struct Case {
    const char* name;
    bool aiff;
    std::optional<uint32_t> dataSize;  // written over the data chunk's size
    uintmax_t bytesCut;
    bool shorter;
  };
  const Case cases[] = {
      {"whole.wav", false, std::nullopt, 0, false},
      {"cut.wav", false, std::nullopt, 41, true},
      {"cut.aif", true, std::nullopt, 41, true},
      {"ffmpeg-piped.wav", false, 0xFFFFFFFF, 0, false},
      {"sox-piped.wav", false, 0x7FFFF000, 0, false},
      {"never-filled.wav", false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir / c.name;
    ASSERT_TRUE(c.aiff ? WriteAiffFile(path, 2, 2, kFrames, 44100) : WriteWaveFile(path, 2, 2, kFrames, 44100));
    if (c.dataSize) {
      std::vector<uint8_t> bytes = ReadBytes(path);
      for (int i = 0; i < 4; ++i) bytes[kWaveDataSizeAt + i] = static_cast<uint8_t>(*c.dataSize >> (8 * i));
      WriteBytes(path, bytes);
    }
    fs::resize_file(path, fs::file_size(path) - c.bytesCut);
    CZEPTAudioFile* file = CZEPTAudioFile::FromFile(path);
    ASSERT_TRUE(file->Exists());
    EXPECT_EQ(file->Format().shorterThanHeader, c.shorter);
    EXPECT_EQ(file->Format().frames, (kFrames * kFrameBytes - static_cast<int32_t>(c.bytesCut)) / kFrameBytes);
    file->Release();
  }
}

TEST(FileHeader, CafDataOfUnknownSizeRunsToTheEndAndFloatIsRefused) {
  const fs::path dir = MakeTempDir();
  WriteBytes(dir / "open.caf", HandCaf(2, 16, ~0ull, 400));
  CZEPTAudioFile* file = CZEPTAudioFile::FromFile(dir / "open.caf");
  ASSERT_TRUE(file->Exists());
  EXPECT_EQ(file->Format().frames, 100);
  EXPECT_FALSE(file->Format().bigEndianSamples);
  file->Release();
  for (auto bytes : {HandCaf(1, 32, 404, 400), HandCaf(0, 32, 404, 400)}) {
    WriteBytes(dir / "bad.caf", bytes);
    CZEPTAudioFile* bad = CZEPTAudioFile::FromFile(dir / "bad.caf");
    EXPECT_FALSE(bad->Exists());
    bad->Release();
  }
}

TEST(FileHeader, CafRatesThatAreNotAFiniteInt32AreRefused) {
  const fs::path dir = MakeTempDir();
  struct Case {
    double rate;
    bool accepted;
    int32_t stored;
  } cases[] = {{44100.0, true, 44100},
               {44100.9, true, 44100},  // truncated
               {0.0, true, 0},
               {2147483647.0, true, 2147483647},
               {std::nan(""), false, 0},
               {INFINITY, false, 0},
               {-INFINITY, false, 0},
               {-1.0, false, 0},
               {2147483648.0, false, 0},
               {1e300, false, 0}};
  for (const Case& c : cases) {
    WriteBytes(dir / "rate.caf", HandCaf(0, 16, 404, 400, c.rate));
    CZEPTAudioFile* file = CZEPTAudioFile::FromFile(dir / "rate.caf");
    EXPECT_EQ(file->Exists(), c.accepted) << c.rate;
    if (c.accepted) {
      EXPECT_EQ(file->Format().storedRate, c.stored) << c.rate;
    }
    file->Release();
  }
}

TEST(FileWriting, WaveAndAiffHeadersHaveTheirExactBytesAndSizes) {
  const fs::path dir = MakeTempDir();
  CZEPTAudioFile* wave = CZEPTAudioFile::ForNewFile(dir / "out.wav");
  ASSERT_TRUE(wave->CreateFile(2, 0, CZEPTAudioFile::kCreateWave, 2, 44100));
  std::vector<uint8_t> b = ReadBytes(dir / "out.wav");
  ASSERT_EQ(b.size(), 44u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(Le32(b, 4), 36u);
  EXPECT_EQ(Le32(b, 24), 44100u);
  EXPECT_EQ(Le32(b, 28), 44100u * 4);
  EXPECT_EQ(Le32(b, 40), 0u);
  ASSERT_TRUE(wave->FinishHeader(1000));
  b = ReadBytes(dir / "out.wav");
  EXPECT_EQ(b.size(), 4044u);
  EXPECT_EQ(Le32(b, 4), 4036u);
  EXPECT_EQ(Le32(b, 40), 4000u);
  EXPECT_EQ(wave->Format().frames, 1000);
  wave->Release();

  CZEPTAudioFile* aiff = CZEPTAudioFile::ForNewFile(dir / "out.aiff");
  ASSERT_TRUE(aiff->CreateFile(2, 0, CZEPTAudioFile::kCreateAiff, 2, 44100));
  b = ReadBytes(dir / "out.aiff");
  ASSERT_EQ(b.size(), 54u);
  EXPECT_EQ(Be32(b, 4), 46u);  // consistent with what was written
  const std::vector<uint8_t> rate44100 = {0x40, 0x0F, 0x56, 0x22, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 28, b.begin() + 38), rate44100);
  ASSERT_TRUE(aiff->FinishHeader(1000));
  b = ReadBytes(dir / "out.aiff");
  EXPECT_EQ(b.size(), 4054u);
  EXPECT_EQ(Be32(b, 4), 4046u);
  EXPECT_EQ(Be32(b, 42), 4008u);
  EXPECT_EQ(Be32(b, 22), 1000u);
  aiff->Release();

  // Another program agrees on rate, channels, sample size and length.
  struct Expect {
    const char* name;
    const char* encoding;
  } files[] = {{"out.wav", "16-bit Signed Integer PCM"}, {"out.aiff", "16-bit Signed Integer PCM"}};
  for (const Expect& e : files) {
    SF_INFO info{};
    SNDFILE* f = sf_open((dir / e.name).c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << e.name;
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.frames, 1000);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
    sf_close(f);
    EXPECT_EQ(RunCommand("sox --i -b " + (dir / e.name).string() + " | grep -qx 16"), 0) << e.encoding;
  }
}

TEST(FileWriting, SoundDesignerFilesKeepTheirFormatInTheResourceFork) {
  const fs::path dir = MakeTempDir();
  CZEPTAudioFile* sd2 = CZEPTAudioFile::ForNewFile(dir / "take.sd2");
  ASSERT_TRUE(sd2->CreateFile(1, 10, CZEPTAudioFile::kCreateSd2, 3, 48000));
  EXPECT_EQ(sd2->Format().fileType, kHeaderSd2);
  EXPECT_EQ(sd2->Format().frames, 10);
  EXPECT_EQ(fs::file_size(dir / "take.sd2"), 30u);
  ASSERT_TRUE(sd2->FinishHeader(500));
  EXPECT_EQ(fs::file_size(dir / "take.sd2"), 1500u);
  sd2->Release();
  CZEPTAudioFile* again = CZEPTAudioFile::FromFile(dir / "take.sd2");
  ASSERT_TRUE(again->Exists());
  EXPECT_EQ(again->Format().channels, 1);
  EXPECT_EQ(again->Format().bytesPerSample, 3);
  EXPECT_EQ(again->Format().storedRate, 48000);
  EXPECT_EQ(again->Format().frames, 500);
  EXPECT_EQ(again->ApplicationFileType(), 2);
  again->Release();
}

// Samples appended to a new file read back through libsndfile as the
// rounded value of each float; the chunks the file converts in join up.
TEST(FileWriting, AppendedSamplesReadBackAsTheirRoundedValues) {
  const fs::path dir = MakeTempDir();
  CZEPTAudioFile* file = CZEPTAudioFile::ForNewFile(dir / "appended.aif");
  float stray = 0.5f;
  EXPECT_FALSE(file->WriteSamples(&stray, 1, 1)) << "nothing is written before the fork is open";
  ASSERT_TRUE(file->CreateFile(1, 0, CZEPTAudioFile::kCreateAiff, 2, 44100));
  ASSERT_TRUE(file->OpenForAppending(file->Format().dataOffset));
  EXPECT_FALSE(file->OpenForAppending(file->Format().dataOffset)) << "open already";
  // Interleaved pairs: only every second float is this file's.
  const int32_t frames = 9000;
  std::vector<float> interleaved(2 * frames);
  for (int32_t i = 0; i < frames; ++i) {
    interleaved[2 * i] = std::sin(static_cast<float>(i) * 0.01f) * 0.9f;
    interleaved[2 * i + 1] = 7.0f;  // would clip if it were written
  }
  ASSERT_TRUE(file->WriteSamples(interleaved.data(), frames, 2));
  ASSERT_TRUE(file->CloseWriteFork());
  EXPECT_FALSE(file->CloseWriteFork());
  // Reopened at the end, the file grows.
  ASSERT_TRUE(file->OpenForAppending(-1));
  const float tail[2] = {-1.0f, 1.0f};
  ASSERT_TRUE(file->WriteSamples(tail, 2, 1));
  ASSERT_TRUE(file->CloseWriteFork());
  ASSERT_TRUE(file->FinishHeader(frames + 2));
  file->Release();

  int channels = 0;
  int64_t total = 0;
  const std::vector<float> got = ReadWithSndfile(dir / "appended.aif", frames + 2, &channels, &total);
  ASSERT_EQ(channels, 1);
  ASSERT_EQ(total, frames + 2);
  for (int32_t i = 0; i < frames; ++i) {
    const double expected = std::round(static_cast<double>(interleaved[2 * i]) * 32768.0) / 32768.0;
    ASSERT_NEAR(got[static_cast<size_t>(i)], expected, 1e-9) << i;
  }
  EXPECT_EQ(got[frames], -1.0f);
  EXPECT_NEAR(got[frames + 1], 32767.0 / 32768.0, 1e-9) << "full scale clips to the largest sample";
}

TEST(Fork, SwapBytesReversesEachGroup) {
  uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7};
  SwapBytes(bytes, 3, 6);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 7), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 7}));
  SwapBytes(bytes, 2, 4);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{2, 3, 6, 1}));
  SwapBytes(bytes, 1, 4);
  EXPECT_EQ(bytes[0], 2);
}

}  // namespace
