// Files as other programs and recorders really write them: each is read
// through the engine and compared sample by sample with libsndfile's reading
// of the same file, or of a clean copy where the layout is one libsndfile
// does not follow.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_interface.h"
#include "engine/files/audio_file.h"
#include "tests/engine/test_support.h"

namespace {

using namespace engine_test;
namespace fs = std::filesystem;

struct Samples {
  int channels = 0;
  std::vector<float> interleaved;
  int64_t Frames() const { return channels ? static_cast<int64_t>(interleaved.size()) / channels : 0; }
};

Samples ReadWithSndfile(const fs::path& path) {
  Samples out;
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  EXPECT_NE(f, nullptr) << path << ": " << sf_strerror(nullptr);
  if (!f) return out;
  out.channels = info.channels;
  out.interleaved.resize(static_cast<size_t>(info.frames * info.channels));
  EXPECT_EQ(sf_readf_float(f, out.interleaved.data(), info.frames), info.frames);
  sf_close(f);
  return out;
}

// Every frame the engine reads from the file, interleaved.
Samples ReadWithEngine(const fs::path& path) {
  Samples out;
  CZEPTAudioFile* file = CZEPTAudioFile::FromFile(path);
  if (!file->Open(true)) {
    ADD_FAILURE() << path << " does not open";
    file->Release();
    return out;
  }
  out.channels = file->Format().channels;
  for (int32_t at = 0; at < file->FramesAsStored();) {
    SFileRead read;
    if (!file->Read(at, false, &read, nullptr)) {
      ADD_FAILURE() << "read failed at frame " << at;
      break;
    }
    const float* left = static_cast<const float*>(read.left.data);
    const float* right = static_cast<const float*>(read.right.data);
    for (int32_t i = 0; i < read.frames; ++i) {
      out.interleaved.push_back(left[i]);
      if (out.channels == 2) out.interleaved.push_back(right[i]);
    }
    at += read.frames;
    file->ReleaseRead(&read, nullptr);
  }
  file->Close();
  file->Release();
  return out;
}

void ExpectSameSamples(const Samples& got, const Samples& expected) {
  ASSERT_EQ(got.channels, expected.channels);
  ASSERT_EQ(got.Frames(), expected.Frames());
  for (size_t i = 0; i < got.interleaved.size(); ++i)
    ASSERT_FLOAT_EQ(got.interleaved[i], expected.interleaved[i]) << "sample " << i;
}

// Changes a file's bytes in place: a little- or big-endian field.
void Patch(std::vector<uint8_t>& bytes, size_t at, uint32_t value, bool bigEndian) {
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<uint8_t>(value >> (bigEndian ? 24 - 8 * i : 8 * i));
}

size_t Find(const std::vector<uint8_t>& bytes, const char* id) {
  for (size_t i = 12; i + 4 <= bytes.size(); ++i)
    if (std::memcmp(&bytes[i], id, 4) == 0) return i;
  ADD_FAILURE() << "no " << id << " chunk";
  return 0;
}

// Variants made by hand from a clean file: (clean path, damaged path).
using Damage = void (*)(std::vector<uint8_t>&);

void ZeroWaveSizes(std::vector<uint8_t>& b) {
  Patch(b, 4, 0, false);
  Patch(b, Find(b, "data") + 4, 0, false);
}
void ZeroAiffSizes(std::vector<uint8_t>& b) {
  Patch(b, 4, 0, true);
  Patch(b, Find(b, "SSND") + 4, 0, true);
}
void WaveSizesPastTheEnd(std::vector<uint8_t>& b) {
  Patch(b, 4, 0xFFFFFFFF, false);
  Patch(b, Find(b, "data") + 4, 0xFFFFFFFF, false);
}
// Eight bytes of offset before the first sample, as the chunk allows.
void SsndOffsetOfEight(std::vector<uint8_t>& b) {
  const size_t ssnd = Find(b, "SSND");
  const uint32_t size = (uint32_t(b[ssnd + 4]) << 24) | (b[ssnd + 5] << 16) | (b[ssnd + 6] << 8) | b[ssnd + 7];
  Patch(b, ssnd + 4, size + 8, true);
  Patch(b, ssnd + 8, 8, true);
  b.insert(b.begin() + static_cast<long>(ssnd + 16), 8, 0xA5);
  const uint32_t form = (uint32_t(b[4]) << 24) | (b[5] << 16) | (b[6] << 8) | b[7];
  Patch(b, 4, form + 8, true);
}
// A recorder that stopped early: the sizes were never filled in and the
// last frame is cut short.
void ZeroSizesAndAPartFrame(std::vector<uint8_t>& b) {
  ZeroWaveSizes(b);
  b.resize(b.size() - 3);
}

struct Case {
  const char* name;
  const char* command;  // makes $OUT (the file read) and, where given, $CLEAN
  Damage damage;        // applied to a copy of $CLEAN to make $OUT
  int64_t framesCut;    // frames the damaged copy holds fewer than the clean one
};

const Case kCases[] = {
    {"sox_wave24_extensible", "sox -n -r 44100 -b 24 -c 2 $OUT synth 0.3 sine 440 gain -3", nullptr, 0},
    {"ffmpeg_wave24_extensible",
     "ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=0.3 -ac 2 -c:a pcm_s24le $OUT", nullptr, 0},
    {"ffmpeg_wave16_96k_extensible",
     "ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=0.3:sample_rate=96000 -c:a pcm_s16le $OUT",
     nullptr, 0},
    {"ffmpeg_wave_through_a_pipe",
     "ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=0.3 -ac 2 -c:a pcm_s16le -f wav - | cat > $OUT",
     nullptr, 0},
    {"sox_wave_through_a_pipe", "sox -n -t wav -b 16 -c 2 - synth 0.3 sine 440 | cat > $OUT", nullptr, 0},
    {"sndfile_sd2_bare_fork", "sox -n -r 44100 -b 16 -c 2 $CLEAN.wav synth 0.3 sine 440 && sndfile-convert $CLEAN.wav $OUT",
     nullptr, 0},
    {"python_wave_module",
     "python3 -c \"import wave,struct,math; w=wave.open('$OUT','wb'); w.setnchannels(2); w.setsampwidth(2); "
     "w.setframerate(44100); w.writeframes(b''.join(struct.pack('<hh', int(9000*math.sin(i/7)), -i) for i in range(5000))); "
     "w.close()\"",
     nullptr, 0},
    {"wave_sizes_never_filled", "sox -n -r 44100 -b 16 -c 2 $CLEAN synth 0.3 sine 440", ZeroWaveSizes, 0},
    {"wave_sizes_past_the_end", "sox -n -r 44100 -b 24 -c 1 -t wavpcm $CLEAN synth 0.3 sine 440", WaveSizesPastTheEnd, 0},
    {"wave_recorder_stopped_mid_frame", "sox -n -r 44100 -b 16 -c 2 $CLEAN synth 0.3 sine 440", ZeroSizesAndAPartFrame, 1},
    {"aiff_sizes_never_filled", "sox -n -r 44100 -b 16 -c 2 $CLEAN synth 0.3 sine 440", ZeroAiffSizes, 0},
    {"aiff_ssnd_offset", "sox -n -r 44100 -b 16 -c 2 $CLEAN synth 0.3 sine 440", SsndOffsetOfEight, 0},
};

std::string Substitute(std::string text, const std::string& key, const std::string& value) {
  for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
  return text;
}

class RealWorldFile : public testing::TestWithParam<Case> {};

TEST_P(RealWorldFile, ReadsEverySampleAsLibsndfileReadsIt) {
  const Case& c = GetParam();
  const fs::path dir = MakeTempDir();
  const bool aiff = std::string(c.name).find("aiff") == 0;
  const bool sd2 = std::string(c.name).find("sd2") != std::string::npos;
  const fs::path out = dir / (std::string("out") + (aiff ? ".aiff" : sd2 ? ".sd2" : ".wav"));
  const fs::path clean = dir / (std::string("clean") + (aiff ? ".aiff" : ".wav"));
  std::string command = Substitute(Substitute(c.command, "$OUT", out.string()), "$CLEAN", clean.string());
  ASSERT_EQ(std::system(("(" + command + ") 2>/dev/null").c_str()), 0) << command;

  Samples expected;
  if (c.damage) {
    std::vector<uint8_t> bytes = ReadBytes(clean);
    c.damage(bytes);
    WriteBytes(out, bytes);
    expected = ReadWithSndfile(clean);
    expected.interleaved.resize(expected.interleaved.size() - static_cast<size_t>(c.framesCut * expected.channels));
  } else {
    expected = ReadWithSndfile(out);
  }
  ASSERT_GT(expected.Frames(), 0);
  ExpectSameSamples(ReadWithEngine(out), expected);
}

INSTANTIATE_TEST_SUITE_P(Programs, RealWorldFile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Containers the engine recognises but does not play answer their format
// with a sample size and channel count that say why.
TEST(UnplayableFile, AnswersItsFormatWithoutOpening) {
  struct Unplayable {
    const char* name;
    const char* soxOptions;
    int16_t bytesPerSample, channels;
    int32_t fileType;
  } cases[] = {
      {"float.wav", "-b 32 -e floating-point -c 2", 0, 2, 1},
      {"int32.wav", "-b 32 -e signed-integer -c 2", 4, 2, 1},
      {"six.wav", "-b 16 -c 6", 2, 6, 1},
      {"float.aifc", "-b 32 -e floating-point -c 1", 0, 1, 0},
      {"int32.aiff", "-b 32 -c 1", 4, 1, 0},
      {"float.caf", "-b 32 -e floating-point -c 2", 0, 2, 4},
      {"ulaw.wav", "-e u-law -c 1", 0, 1, 1},
  };
  const fs::path dir = MakeTempDir();
  for (const Unplayable& u : cases) {
    SCOPED_TRACE(u.name);
    const fs::path path = dir / u.name;
    ASSERT_EQ(RunCommand(std::string("sox -n -r 48000 ") + u.soxOptions + " " + path.string() + " synth 0.05 sine 440"), 0);
    CZEPTAudioFile* file = CZEPTAudioFile::FromFile(path);
    EXPECT_FALSE(file->Open(true));
    file->Release();
    SKestinFileFormat format{};
    ASSERT_TRUE(KestinGetFileFormat(path, &format));
    EXPECT_EQ(format.bytesPerSample, u.bytesPerSample);
    EXPECT_EQ(format.channels, u.channels);
    EXPECT_EQ(format.fileType, u.fileType);
    EXPECT_EQ(format.storedRate, 48000);
    EXPECT_EQ(format.framesStored, 0);
  }
  // Bytes that are no audio container at all are still not recognised.
  WriteBytes(dir / "text.wav", {'h', 'e', 'l', 'l', 'o'});
  SKestinFileFormat format{};
  EXPECT_FALSE(KestinGetFileFormat(dir / "text.wav", &format));
}

}  // namespace
