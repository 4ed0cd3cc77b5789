// Converting other formats into 16-bit stereo 44100 Hz AIFF files: the
// inputs are made by sox, lame and ffmpeg, the outputs read back with
// libsndfile and compared with the inputs as sox decodes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sys/stat.h>
#include <memory>

#include "app/document/files/import_conversion.h"
#include "platform/quicktime/movie.h"
#include "tests/platform/quicktime/media_tools.h"

using mediatest::Quoted;
namespace fs = std::filesystem;

namespace {

constexpr int kRateHz = 44100;

// Records what the conversion reports; answers false from the first
// percentage at or above cancelAt.
class RecordingProgress : public SvConversionProgress {
public:
    double cancelAt = 1000.0;
    int inits = 0;
    int cleanups = 0;
    std::vector<double> percentages;

    void doBatchElementBit_init() override { ++inits; }
    bool doBatchElementBit_one(double percent) override {
        percentages.push_back(percent);
        return percent < cancelAt;
    }
    void doBatchElementBit_cleanup() override { ++cleanups; }
};

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Pearson correlation of one channel of two sounds, the second shifted by
// lag frames, over the frames both hold.
double Correlation(const mediatest::Sound& a, const mediatest::Sound& b, int channel, int64_t lag, int64_t start = 0,
                   int64_t count = -1) {
    const int64_t first = std::max<int64_t>(start, -lag);
    int64_t last = std::min(a.frames, b.frames - lag);
    if (count >= 0) last = std::min(last, first + count);
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    const double n = static_cast<double>(last - first);
    if (n <= 1) return 0.0;
    for (int64_t i = first; i < last; ++i) {
        const double x = a.at(i, channel), y = b.at(i + lag, channel);
        sa += x, sb += y, saa += x * x, sbb += y * y, sab += x * y;
    }
    const double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0.0;
}

// The lag at which a window of the first channel lines up best.
int64_t BestLag(const mediatest::Sound& out, const mediatest::Sound& ref, int64_t maxLag) {
    int64_t best = 0;
    double bestCorrelation = -2.0;
    for (int64_t lag = -maxLag; lag <= maxLag; ++lag) {
        const double c = Correlation(out, ref, 0, lag, 20000, 4096);
        if (c > bestCorrelation) bestCorrelation = c, best = lag;
    }
    return best;
}

double Rms(const mediatest::Sound& sound, int channel) {
    double sum = 0;
    for (int64_t i = 0; i < sound.frames; ++i) sum += double(sound.at(i, channel)) * sound.at(i, channel);
    return std::sqrt(sum / static_cast<double>(std::max<int64_t>(sound.frames, 1)));
}

// The inputs, made once: 2 seconds of a sweep on the left and a steady tone
// on the right, so that both channels and their order can be checked.
class ConversionTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!mediatest::HaveTool("sox") || !mediatest::HaveTool("ffmpeg")) return;
        folder_ = new mediatest::MediaFolder;
        const std::string stereo = " synth 2 sine 200-3000 sine 660 gain -6";
        mediatest::Run("sox -n -r 44100 -c 2 -b 16 " + Quoted(In("source.wav")) + stereo);
        mediatest::Run("sox -n -r 48000 -c 2 -b 16 " + Quoted(In("high.wav")) + stereo);
        mediatest::Run("sox -n -r 22050 -c 1 -b 8 -e unsigned " + Quoted(In("mono8.wav")) +
                       " synth 2 sine 200-3000 gain -6");
        mediatest::Run("sox " + Quoted(In("source.wav")) + " " + Quoted(In("take.flac")));
        mediatest::Run("sox " + Quoted(In("source.wav")) + " -C 6 " + Quoted(In("take.ogg")));
        if (mediatest::HaveTool("lame"))
            mediatest::Run("lame --quiet -b 192 --tt Take --ta Band --add-id3v2 " + Quoted(In("source.wav")) + " " +
                           Quoted(In("take.mp3")));
        else
            mediatest::Run("ffmpeg -v error -y -i " + Quoted(In("source.wav")) +
                           " -c:a libmp3lame -b:a 192k -id3v2_version 3 -metadata title=Take " +
                           Quoted(In("take.mp3")));
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        if (folder_ == nullptr) GTEST_SKIP() << "needs sox and ffmpeg";
    }

    static fs::path In(const std::string& name) { return *folder_ / name; }
    fs::path Out(const std::string& name) const { return out_ / name; }

    // What sox makes of the input at 44100 Hz, 16 bits, two channels.
    mediatest::Sound Reference(const std::string& input) const {
        const fs::path path = Out("reference-" + input + ".wav");
        mediatest::Run("sox " + Quoted(In(input)) + " -r 44100 -c 2 -b 16 -e signed " + Quoted(path));
        mediatest::Sound sound;
        EXPECT_TRUE(mediatest::ReadSound(path, sound));
        fs::remove(path);
        return sound;
    }

    static int Convert(const std::string& input, const fs::path& destination, SvConversionProgress* progress) {
        int status = 0;
        const std::string converted = SvFile_ConvertToAudioFile(In(input).string(), destination.string(), progress,
                                                                &status);
        EXPECT_EQ(converted.empty(), status != kSvConvStatus_Done);
        if (status == kSvConvStatus_Done) {
            EXPECT_EQ(converted, destination.string());
        }
        return status;
    }

    static mediatest::MediaFolder* folder_;
    mediatest::MediaFolder out_;
};

mediatest::MediaFolder* ConversionTest::folder_ = nullptr;

struct Case {
    const char* input;
    double sourceRateHz;
    int sourceFrames;
    // How many frames the output may differ from the source's length at
    // 44100 Hz: the codec's priming and padding that its decoder may keep.
    int toleranceFrames;
};

// MP3: up to one frame (1152) of padding plus the decoder's delay (529)
// when the encoder's delay note is not honoured; Vorbis: half its longest
// block (1024); PCM and FLAC: the resampler's rounding.
constexpr int kMp3Tolerance = 1152 + 529;
const Case kCases[] = {
    {"take.mp3", 44100, 88200, kMp3Tolerance}, {"take.flac", 44100, 88200, 1},
    {"take.ogg", 44100, 88200, 1024},          {"high.wav", 48000, 96000, 2},
    {"mono8.wav", 22050, 44100, 2},
};

class EachFormat : public ConversionTest, public testing::WithParamInterface<Case> {};

TEST_P(EachFormat, ConvertsToSixteenBitStereoAt44100Hz) {
    const Case c = GetParam();
    const fs::path destination = Out("converted.aiff");
    RecordingProgress progress;
    ASSERT_EQ(Convert(c.input, destination, &progress), kSvConvStatus_Done);

    mediatest::Sound out;
    ASSERT_TRUE(mediatest::ReadSound(destination, out));
    EXPECT_EQ(out.format, SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
    EXPECT_EQ(out.channels, 2);
    EXPECT_EQ(out.rateHz, kRateHz);
    const double expectedFrames = static_cast<double>(c.sourceFrames) * kRateHz / c.sourceRateHz;
    EXPECT_NEAR(static_cast<double>(out.frames), expectedFrames, c.toleranceFrames);

    const mediatest::Sound reference = Reference(c.input);
    const int64_t lag = BestLag(out, reference, 3000);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_GT(Correlation(out, reference, channel, lag), 0.99) << "channel " << channel << " lag " << lag;

    EXPECT_EQ(progress.inits, 1);
    EXPECT_EQ(progress.cleanups, 1);
    ASSERT_FALSE(progress.percentages.empty());
    EXPECT_TRUE(std::is_sorted(progress.percentages.begin(), progress.percentages.end()));
    EXPECT_GE(progress.percentages.front(), 0.0);
    EXPECT_EQ(progress.percentages.back(), 100.0);
    EXPECT_EQ(FolderNames(out_.path()), std::vector<std::string>{"converted.aiff"});
}

INSTANTIATE_TEST_SUITE_P(Formats, EachFormat, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.input;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

// A mono source plays on both channels at its own level, not lowered as a
// centre channel would be by a downmix to stereo.
TEST_F(ConversionTest, MonoIsDuplicatedAtFullLevel) {
    const fs::path destination = Out("mono.aiff");
    ASSERT_EQ(Convert("mono8.wav", destination, nullptr), kSvConvStatus_Done);
    mediatest::Sound out;
    ASSERT_TRUE(mediatest::ReadSound(destination, out));
    for (int64_t i = 0; i < out.frames; ++i) ASSERT_EQ(out.at(i, 0), out.at(i, 1)) << "frame " << i;
    mediatest::Sound source;
    ASSERT_TRUE(mediatest::ReadSound(In("mono8.wav"), source));
    EXPECT_NEAR(Rms(out, 0) / Rms(source, 0), 1.0, 0.02);
}

TEST_F(ConversionTest, CancellingLeavesNoFile) {
    for (double at : {0.0, 30.0, 99.0}) {
        SCOPED_TRACE(at);
        RecordingProgress progress;
        progress.cancelAt = at;
        EXPECT_EQ(Convert("take.flac", Out("cancelled.aiff"), &progress), kSvConvStatus_Cancelled);
        EXPECT_EQ(progress.cleanups, 1);
        EXPECT_GE(progress.percentages.back(), at);
        EXPECT_TRUE(FolderNames(out_.path()).empty());
    }
}

// Files that hold no sound to convert fail with status 4 and leave nothing;
// a file that was at the destination before stays as it was.
TEST_F(ConversionTest, WhatCannotBeConvertedFailsAndKeepsTheDestination) {
    std::ofstream(In("noise.mp3"), std::ios::binary) << std::string(20000, '\x37') << "\xff\xfb\x90";
    std::ofstream(In("notes.txt")) << "Mastering notes\n";
    {
        std::ifstream flac(In("take.flac"), std::ios::binary);
        std::string head(200, '\0');
        flac.read(head.data(), 200);
        std::ofstream(In("cut.flac"), std::ios::binary) << head;
    }
    mediatest::Run("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=25:duration=0.5 -f lavfi -i "
                   "sine=duration=0.5 -c:v mpeg1video -c:a mp2 -f mpeg " + Quoted(In("system.mpg")));
    mediatest::Run("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=25:duration=0.5 -c:v mpeg1video " +
                   Quoted(In("pictures.mpg")));
    // A rate far below any sound's: a few bytes would resample to hours.
    mediatest::Run("sox -n -r 100 -c 1 -b 16 " + Quoted(In("slow.wav")) + " synth 2 sine 10");
    EXPECT_EQ(::mkfifo(In("pipe.mp3").c_str(), 0600), 0);
    const fs::path destination = Out("kept.aiff");
    for (const char* input :
         {"noise.mp3", "notes.txt", "cut.flac", "system.mpg", "pictures.mpg", "slow.wav", "pipe.mp3", "missing.wav"}) {
        SCOPED_TRACE(input);
        std::ofstream(destination) << "earlier take";
        EXPECT_EQ(Convert(input, destination, nullptr), kSvConvStatus_Failed);
        std::ifstream kept(destination);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "earlier take");
        EXPECT_EQ(FolderNames(out_.path()), std::vector<std::string>{"kept.aiff"});
    }
    int status = 0;
    EXPECT_FALSE(SvConvertToAiffForBatch(In("take.flac").string(), std::nullopt, nullptr, &status));
    EXPECT_EQ(status, kSvConvStatus_Failed);
    EXPECT_EQ(Convert("take.flac", Out("no-folder") / "x.aiff", nullptr), kSvConvStatus_Failed);
    EXPECT_EQ(Convert("take.flac", Out(std::string(1100, 'n')), nullptr), kSvConvStatus_Failed);
}

TEST_F(ConversionTest, ReplacesADestinationOnlyWithACompleteConversion) {
    const fs::path destination = Out("replaced.aiff");
    std::ofstream(destination) << "earlier take";
    ASSERT_EQ(Convert("take.flac", destination, nullptr), kSvConvStatus_Done);
    mediatest::Sound out;
    ASSERT_TRUE(mediatest::ReadSound(destination, out));
    EXPECT_EQ(out.frames, 88200);
}

// An ID3 tag: "ID3", version bytes other than FF, flags, and a size in four
// bytes of seven bits each.
std::string Id3Tag(size_t bodyBytes, char firstVersionByte = 3, char sizeTopByte = 0) {
    std::string tag = {'I', 'D', '3', firstVersionByte, 0, 0, sizeTopByte};
    tag += static_cast<char>((bodyBytes >> 14) & 0x7F);
    tag += static_cast<char>((bodyBytes >> 7) & 0x7F);
    tag += static_cast<char>(bodyBytes & 0x7F);
    return tag + std::string(bodyBytes, 'T');
}

TEST_F(ConversionTest, SkipsId3TagsAndTheZerosAfterThem) {
    const std::string first = Id3Tag(300), second = Id3Tag(20000);
    const std::string zeros(1500, '\0');
    const std::string frame = "\xff\xfb\x90\x64";
    struct Row {
        const char* name;
        std::string bytes;
        int64_t offset;
        bool found;
        int64_t after;
    } rows[] = {
        {"two tags", first + second + zeros + frame, 0, true, int64_t(first.size())},
        {"second tag", first + second + zeros + frame, int64_t(first.size()), true,
         int64_t(first.size() + second.size() + zeros.size())},
        {"no tag", frame + first, 0, false, 0},
        {"version FF", Id3Tag(10, '\xff') + frame, 0, false, 0},
        {"size byte of eight bits", Id3Tag(10, 3, '\x80') + frame, 0, false, 0},
        {"only zeros after the tag", first + zeros, 0, false, 0},
        {"short file", "ID3", 0, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path path = Out("tagged.mp3");
        std::ofstream(path, std::ios::binary) << row.bytes;
        int64_t offset = row.offset;
        EXPECT_EQ(SvSkipId3Tag(*SvFSSpecFromPath(path.string()), &offset), row.found);
        EXPECT_EQ(offset, row.found ? row.after : row.offset);
    }
}

// A raw MP3 stream behind two tags and zero bytes converts from its first
// frame on.
TEST_F(ConversionTest, ConvertsRawMp3BehindTwoTags) {
    std::ifstream mp3(In("take.mp3"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(mp3)), {});
    int64_t offset = 0;
    const auto spec = *SvFSSpecFromPath(In("take.mp3").string());
    while (SvSkipId3Tag(spec, &offset)) {
    }
    const std::string stream = bytes.substr(static_cast<size_t>(offset));
    std::ofstream(In("raw.mp3"), std::ios::binary) << Id3Tag(100) << Id3Tag(4000) << std::string(2 << 20, '\0')
                                                   << stream;
    // Too many zeros for the format to be recognised from the start.
    std::unique_ptr<platform::quicktime::Movie> movie;
    EXPECT_NE(platform::quicktime::Movie::open(In("raw.mp3"), movie), platform::quicktime::Status::ok);
    const fs::path destination = Out("raw.aiff");
    ASSERT_EQ(Convert("raw.mp3", destination, nullptr), kSvConvStatus_Done);
    mediatest::Sound out;
    ASSERT_TRUE(mediatest::ReadSound(destination, out));
    EXPECT_NEAR(static_cast<double>(out.frames), 88200, 2 * 1152 + 529 + 576);
    const mediatest::Sound reference = Reference("take.mp3");
    const int64_t lag = BestLag(out, reference, 3000);
    EXPECT_GT(Correlation(out, reference, 0, lag), 0.99);
    EXPECT_GT(Correlation(out, reference, 1, lag), 0.99);
}

TEST_F(ConversionTest, SizeEstimateAndSpace) {
    // 2 seconds of 16-bit stereo at 44100 Hz.
    EXPECT_EQ(SvConvertedSizeEstimate(In("take.flac").string()), 2 * 44100 * 2 * 2);
    EXPECT_EQ(SvConvertedSizeEstimate(In("notes.none").string()), -1);
    mediatest::Run("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=25:duration=0.5 -f lavfi -i "
                   "sine=duration=0.5 -c:v mpeg1video -c:a mp2 -f mpeg " + Quoted(Out("system.mpg")));
    EXPECT_EQ(SvConvertedSizeEstimate(Out("system.mpg").string()), -1);

    EXPECT_EQ(SvBytesNeededForSeconds(1.0), 176400u + 65536u);
    std::unique_ptr<platform::quicktime::Movie> movie;
    ASSERT_EQ(platform::quicktime::Movie::open(In("take.flac"), movie), platform::quicktime::Status::ok);
    EXPECT_EQ(SvCheckSpaceForMovie(*movie, *SvFSSpecFromPath(Out("x.aiff").string())), 0);
    EXPECT_TRUE(SvStartQuickTime());
}

TEST(ConversionSpace, ComparesTheWholeNeed) {
    constexpr uint64_t kGiB = uint64_t(1) << 30;
    struct Row {
        uint64_t need, free;
        bool enough;
    } rows[] = {
        {1000, 1000, true},
        {1001, 1000, false},
        // Beyond 4 GiB the need must not wrap to its low 32 bits, and a
        // volume with more than 4 GiB free may still be too small.
        {4 * kGiB + 1000, 2000, false},
        {9 * kGiB, 5 * kGiB, false},
        {9 * kGiB, 10 * kGiB, true},
    };
    for (const Row& row : rows) EXPECT_EQ(SvSpaceSuffices(row.need, row.free), row.enough) << row.need;
}

TEST(ConversionProgressProc, PassesPercentagesAndCancels) {
    RecordingProgress progress;
    progress.cancelAt = 50.0;
    EXPECT_EQ(SvConversionProgressProc(SvMovieProgressMessage::open, 0.0, &progress), 0);
    EXPECT_EQ(SvConversionProgressProc(SvMovieProgressMessage::percentUpdate, 0.25, &progress), 0);
    EXPECT_EQ(SvConversionProgressProc(SvMovieProgressMessage::percentUpdate, 0.5, &progress), kSvConvErr_UserCancelled);
    EXPECT_EQ(SvConversionProgressProc(SvMovieProgressMessage::close, 1.0, &progress), 0);
    EXPECT_EQ(SvConversionProgressProc(SvMovieProgressMessage::other, 1.0, &progress), -1);
    EXPECT_EQ(SvConversionProgressProc(SvMovieProgressMessage::percentUpdate, 0.9, nullptr), 0);
    EXPECT_EQ(progress.percentages, (std::vector<double>{25.0, 50.0}));
}

}  // namespace
