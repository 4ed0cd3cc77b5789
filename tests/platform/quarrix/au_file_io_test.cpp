#include "platform/quarrix/au_file_io.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::quarrix::CAuFileIO;
using platform::quarrix::CChunkData;

constexpr uint32_t kCVIR = 0x43564952;  // 'CVIR'

class AuFileIOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("au_file_io_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes frames of `channels` channels where sample (n, c) = (n + 1) / 64 x
  // (c % 2 ? -1 : 1) / (c + 1); 16-bit files keep it within 2^-14.
  std::string WriteWithLibsndfile(const char* name, int format, int channels, int rate, long frames) {
    const std::string path = (dir_ / name).string();
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<float> data(frames * channels);
    for (long n = 0; n < frames; ++n)
      for (int c = 0; c < channels; ++c) data[n * channels + c] = Expected(n, c);
    sf_writef_float(f, data.data(), frames);
    sf_close(f);
    return path;
  }
  static float Expected(long n, int c) { return (n + 1) / 64.0f * (c % 2 ? -1.0f : 1.0f) / (c + 1); }

  std::string WriteBytes(const char* name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path dir_;
};

std::string LE32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string BE32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string LE16(uint16_t v) { return {char(v), char(v >> 8)}; }

std::string RiffChunk(const std::string& id, const std::string& body) {
  return id + LE32(uint32_t(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// A 16-bit mono WAVE of two frames with the given extra chunks before 'data'.
std::string WaveWith(const std::string& extraChunks) {
  const std::string fmt = LE16(1) + LE16(1) + LE32(44100) + LE32(88200) + LE16(2) + LE16(16);
  const std::string body = "WAVE" + RiffChunk("fmt ", fmt) + extraChunks + RiffChunk("data", LE16(100) + LE16(200));
  return "RIFF" + LE32(uint32_t(body.size())) + body;
}

TEST_F(AuFileIOTest, DescribesAndReadsInterleavedFrames) {
  struct Case { const char* name; int format, channels, rate; } cases[] = {
      {"f4.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 4, 48000},
      {"s2.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, 44100},
      {"m1.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 96000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const long frames = 40;
    CAuFileIO file;
    ASSERT_EQ(file.Open(WriteWithLibsndfile(c.name, c.format, c.channels, c.rate, frames)), 0);
    EXPECT_EQ(file.NumChannels(), c.channels);
    EXPECT_EQ(file.NumFrames(), frames);
    EXPECT_EQ(file.SampleRate(), c.rate);
    // A read from the middle, reaching the very end.
    std::vector<float> got(10 * c.channels, -9.0f);
    ASSERT_EQ(file.ReadFloat(got.data(), frames - 10, 10), 0);
    for (long n = 0; n < 10; ++n)
      for (int ch = 0; ch < c.channels; ++ch) EXPECT_NEAR(got[n * c.channels + ch], Expected(frames - 10 + n, ch), 1.0 / 16384);
    // Ranges that leave the file are refused.
    EXPECT_NE(file.ReadFloat(got.data(), frames - 9, 10), 0);
    EXPECT_NE(file.ReadFloat(got.data(), -1, 1), 0);
    EXPECT_NE(file.ReadFloat(got.data(), frames + 1, 0), 0);
    EXPECT_EQ(file.ReadFloat(got.data(), frames, 0), 0);
    file.Close();
    EXPECT_NE(file.ReadFloat(got.data(), 0, 1), 0);
    EXPECT_EQ(file.NumChannels(), 0);
  }
}

TEST_F(AuFileIOTest, RefusesWhatIsNotARegularSoundFile) {
  const std::string fifo = (dir_ / "pipe.wav").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string paths[] = {(dir_ / "missing.wav").string(), dir_.string(), fifo,
                               WriteBytes("text.wav", "not a sound file at all"), WriteBytes("empty.aiff", "")};
  for (const auto& path : paths) {
    CAuFileIO file;
    EXPECT_NE(file.Open(path), 0) << path;
    EXPECT_FALSE(file.IsOpen());
    CChunkData chunk;
    EXPECT_FALSE(file.FindChunk(kCVIR, chunk));
  }
}

TEST_F(AuFileIOTest, FindsATopLevelChunkInWaveAndAiff) {
  const std::string body = "<plist>odd</plist>x";  // odd length: padded in the file
  const std::string wave = WaveWith(RiffChunk("LIST", "abc") + RiffChunk("CVIR", body));

  // An AIFF made by libsndfile, with the chunk appended and FORM's size fixed.
  std::string aiff;
  {
    const std::string path = WriteWithLibsndfile("base.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 3, 44100, 8);
    std::ifstream in(path, std::ios::binary);
    aiff.assign(std::istreambuf_iterator<char>(in), {});
    aiff += "CVIR" + BE32(uint32_t(body.size())) + body + std::string(1, '\0');
    const std::string size = BE32(uint32_t(aiff.size() - 8));
    aiff.replace(4, 4, size);
  }
  for (const auto& [name, bytes] : {std::pair{"cvir.wav", wave}, std::pair{"cvir.aiff", aiff}}) {
    SCOPED_TRACE(name);
    CAuFileIO file;
    ASSERT_EQ(file.Open(WriteBytes(name, bytes)), 0);
    CChunkData chunk;
    ASSERT_TRUE(file.FindChunk(kCVIR, chunk));
    ASSERT_NE(chunk.data, nullptr);
    EXPECT_EQ(std::string(chunk.data.get(), chunk.size), body);
    EXPECT_FALSE(file.FindChunk(0x6E6F6E65 /* 'none' */, chunk));
    EXPECT_EQ(chunk.data, nullptr);
  }
}

TEST_F(AuFileIOTest, ChunksPastTheFileOrTooLargeAreNotHandedOut) {
  // A chunk whose size runs past the end of the file, placed after 'data'.
  std::string truncated = WaveWith("") + "CVIR" + LE32(1000) + "short";
  // A complete chunk, but larger than any chunk the reader trusts.
  const std::string huge = WaveWith(RiffChunk("CVIR", std::string(CAuFileIO::kMaxChunkBytes + 2, 'a')));
  for (const auto& [name, bytes] : {std::pair{"cut.wav", truncated}, std::pair{"huge.wav", huge}}) {
    SCOPED_TRACE(name);
    CAuFileIO file;
    ASSERT_EQ(file.Open(WriteBytes(name, bytes)), 0);
    CChunkData chunk;
    EXPECT_FALSE(file.FindChunk(kCVIR, chunk));
    EXPECT_EQ(chunk.data, nullptr);
    std::vector<float> samples(2);
    ASSERT_EQ(file.ReadFloat(samples.data(), 0, 2), 0);
    EXPECT_FLOAT_EQ(samples[1], 200.0f / 32768.0f);
  }
}

}  // namespace
