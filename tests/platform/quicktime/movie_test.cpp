// The media layer opens files for their sound, says which tracks it can
// export, and exports them as 16-bit stereo 44100 Hz AIFF files.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/quicktime/movie.h"
#include "platform/quicktime/sound_export.h"
#include "tests/platform/quicktime/media_tools.h"

namespace quicktime = platform::quicktime;
using mediatest::Quoted;

namespace {

class MovieTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!mediatest::HaveTool("ffmpeg") || !mediatest::HaveTool("sox")) GTEST_SKIP() << "needs ffmpeg and sox";
  }

  std::filesystem::path ffmpeg(const std::string& name, const std::string& arguments) {
    const auto path = folder_ / name;
    mediatest::Run("ffmpeg -v error -y " + arguments + " " + Quoted(path));
    return path;
  }

  mediatest::MediaFolder folder_;
};

TEST_F(MovieTest, DescribesTheSoundTracksOfAPlainFile) {
  const auto path = folder_ / "take.wav";
  mediatest::Run("sox -n -r 48000 -c 1 -b 16 " + Quoted(path) + " synth 0.5 sine 440");
  std::unique_ptr<quicktime::Movie> movie;
  ASSERT_EQ(quicktime::Movie::open(path, movie), quicktime::Status::ok);
  ASSERT_EQ(movie->soundTracks().size(), 1u);
  const auto& track = movie->soundTracks()[0];
  EXPECT_TRUE(track.enabled);
  EXPECT_TRUE(track.decodable);
  EXPECT_FALSE(track.inMpeg1SystemStream);
  EXPECT_EQ(track.channels, 1);
  EXPECT_EQ(track.rateHz, 48000);
  EXPECT_NEAR(movie->durationSeconds(), 0.5, 0.001);
}

// The movie container's track header says whether a track is enabled (bit 0
// of its flags); a file whose flag was cleared has its one sound track off.
TEST_F(MovieTest, ATrackDisabledInAMovieContainerIsNotEnabled) {
  const auto path = ffmpeg("take.m4a", "-f lavfi -i sine=duration=0.5 -c:a aac");
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), {});
  const size_t header = bytes.find("tkhd");
  ASSERT_NE(header, std::string::npos);
  std::unique_ptr<quicktime::Movie> movie;
  ASSERT_EQ(quicktime::Movie::open(path, movie), quicktime::Status::ok);
  ASSERT_EQ(movie->soundTracks().size(), 1u);
  EXPECT_TRUE(movie->soundTracks()[0].enabled);

  file.seekp(static_cast<std::streamoff>(header + 7));
  file.put(static_cast<char>(bytes[header + 7] & ~1));
  file.close();
  ASSERT_EQ(quicktime::Movie::open(path, movie), quicktime::Status::ok);
  EXPECT_FALSE(movie->soundTracks()[0].enabled);
  EXPECT_EQ(quicktime::exportSoundAsAiff(*movie, folder_ / "out.aiff", nullptr), quicktime::Status::noSound);
}

// The pack header tells an MPEG-1 system stream (0010 in the high bits after
// the start code) from an MPEG-2 program stream (01).
TEST_F(MovieTest, MarksSoundInAnMpeg1SystemStreamOnly) {
  const std::string input = "-f lavfi -i testsrc=size=64x48:rate=25:duration=0.5 -f lavfi -i sine=duration=0.5 ";
  const auto mpeg1 = ffmpeg("system.mpg", input + "-c:v mpeg1video -c:a mp2 -f mpeg");
  const auto mpeg2 = ffmpeg("program.mpg", input + "-c:v mpeg2video -c:a mp2 -f vob");
  std::unique_ptr<quicktime::Movie> movie;
  ASSERT_EQ(quicktime::Movie::open(mpeg1, movie), quicktime::Status::ok);
  ASSERT_EQ(movie->soundTracks().size(), 1u);
  EXPECT_TRUE(movie->soundTracks()[0].inMpeg1SystemStream);
  ASSERT_EQ(quicktime::Movie::open(mpeg2, movie), quicktime::Status::ok);
  ASSERT_EQ(movie->soundTracks().size(), 1u);
  EXPECT_FALSE(movie->soundTracks()[0].inMpeg1SystemStream);
}

// A playlist names other files; the layer reads only the file it was given.
TEST_F(MovieTest, APlaylistDeliversNoOtherFile) {
  const auto target = folder_ / "target.wav";
  mediatest::Run("sox -n -r 44100 -c 2 -b 16 " + Quoted(target) + " synth 1 sine 440");
  const auto playlist = folder_ / "list.m3u8";
  std::ofstream(playlist) << "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n" << target.string()
                          << "\n#EXTINF:1.0,\nfile:" << target.string() << "\n#EXT-X-ENDLIST\n";
  // A name relative to the working folder, which the joining format takes.
  const auto concat = folder_ / "list.ffconcat";
  std::ofstream(concat) << "ffconcat version 1.0\nfile 'target.wav'\n";
  const auto workingFolder = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
  for (const auto& path : {playlist, concat}) {
    SCOPED_TRACE(path.filename().string());
    std::unique_ptr<quicktime::Movie> movie;
    const quicktime::Status opened = quicktime::Movie::open(path, movie);
    if (opened != quicktime::Status::ok) continue;
    EXPECT_NE(quicktime::exportSoundAsAiff(*movie, folder_ / "out.aiff", nullptr), quicktime::Status::ok);
  }
  std::filesystem::current_path(workingFolder);
}

// FLAC at the export's own rate and channels is lossless all the way: the
// AIFF holds the source's samples unchanged, as libsndfile reads both. The
// few seconds of noise are many frames for the decoder's threads, and more
// than one block of the writer's with a part block at the end.
TEST_F(MovieTest, ExportsALosslessFileSampleForSample) {
  const auto source = folder_ / "source.wav";
  const auto flac = folder_ / "take.flac";
  mediatest::Run("sox -n -r 44100 -c 2 -b 16 " + Quoted(source) + " synth 4.3 pinknoise sine 660 gain -6");
  mediatest::Run("sox " + Quoted(source) + " " + Quoted(flac));
  std::unique_ptr<quicktime::Movie> movie;
  ASSERT_EQ(quicktime::Movie::open(flac, movie), quicktime::Status::ok);
  ASSERT_EQ(quicktime::exportSoundAsAiff(*movie, folder_ / "out.aiff", nullptr), quicktime::Status::ok);
  mediatest::Sound expected, exported;
  ASSERT_TRUE(mediatest::ReadSound(source, expected));
  ASSERT_TRUE(mediatest::ReadSound(folder_ / "out.aiff", exported));
  EXPECT_EQ(exported.format, SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
  ASSERT_EQ(exported.frames, expected.frames);
  EXPECT_EQ(exported.samples, expected.samples);
}

TEST_F(MovieTest, RefusesWhatIsNoMediaFile) {
  const auto text = folder_ / "notes.bin";
  std::ofstream(text) << std::string(3000, '\x5a');
  std::unique_ptr<quicktime::Movie> movie;
  EXPECT_EQ(quicktime::Movie::open(text, movie), quicktime::Status::notAMovie);
  EXPECT_EQ(quicktime::Movie::open(folder_ / "missing.wav", movie), quicktime::Status::fileNotFound);
  EXPECT_EQ(quicktime::Movie::open(folder_.path(), movie), quicktime::Status::notAMovie);
}

}  // namespace
