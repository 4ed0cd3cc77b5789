#include "app/document/files/engine_disk_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/document/doc_data.h"
#include "app/document/files/audio_file.h"
#include "app/document/files/disk_file_engine.h"
#include "tests/app/document/test_support.h"

namespace {

namespace fs = std::filesystem;

// Where the samples of a sox-made WAVE or AIFF start, read from its chunks
// as the formats define them: after the "data" chunk header, or after the
// "SSND" chunk header, its offset and block size fields and the offset.
int64_t sampleStart(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool aiff = bytes.size() >= 4 && std::string(bytes.begin(), bytes.begin() + 4) == "FORM";
    const auto size32 = [&](size_t at) {
        return aiff ? (uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3])
                    : (uint32_t{bytes[at + 3]} << 24 | uint32_t{bytes[at + 2]} << 16 | uint32_t{bytes[at + 1]} << 8 | bytes[at]);
    };
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        if (!aiff && id == "data") return static_cast<int64_t>(at + 8);
        if (aiff && id == "SSND") return static_cast<int64_t>(at + 16 + size32(at + 8));
        const uint32_t size = size32(at + 4);
        at += 8 + size + (size & 1);
    }
    return -1;
}

// Audio files made by sox, opened through the engine itself.
class EngineDiskFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "svdoc-engine-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        SvInstallEngineDiskFiles();
        SvSetAlerts(&alerts);
    }
    void TearDown() override {
        EXPECT_EQ(SvAudioFile::numOpenAudioFiles(), 0u);
        SvSetDiskFileEngine(nullptr);
        SvSetAlerts(nullptr);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    std::string makeTone(const std::string& name, int rate, int channels, double seconds) {
        const std::string path = (folder / name).string();
        const std::string command = "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                                    " -b 16 '" + path + "' synth " + std::to_string(seconds) +
                                    " sine 440 >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }

    fs::path folder;
    doctest::RecordingAlerts alerts;
};

TEST_F(EngineDiskFilesTest, OpensFilesAndSplitPairsThroughTheEngine) {
    const std::string stereo = makeTone("Mix.wav", 44100, 2, 0.5);
    const std::string left = makeTone("Take.L.aif", 44100, 1, 0.25);
    const std::string right = makeTone("Take.R.aif", 44100, 1, 0.25);
    SvDocData doc;
    std::vector<std::unique_ptr<SvRegion>> regions;
    regions.push_back(SvRegion::fileRegion(SvAudioFile::audioFileFromSinglePath(stereo), &doc, 88200));
    regions.push_back(SvRegion::fileRegion(SvAudioFile::audioFileFromSinglePath(right), &doc, 0));
    ASSERT_NE(regions[0], nullptr);
    ASSERT_NE(regions[1], nullptr);
    const SvAudioFile& mix = *regions[0]->audioFile();
    EXPECT_EQ(mix.audioLength(), 44100 / 2);
    EXPECT_EQ(mix.audioFileMode(), 2);
    EXPECT_TRUE(mix.isDiscImageFormat());
    EXPECT_EQ(mix.audioFormat().fileTypeString(), "WAVE");
    const SvAudioFile& take = *regions[1]->audioFile();
    EXPECT_EQ(take.audioFileMode(), 3);
    EXPECT_EQ(take.audioLength(), 44100 / 4);
    EXPECT_EQ(take.filePath(0), left);
    EXPECT_EQ(take.filePath(1), right);
    EXPECT_EQ(take.audioFormat().fileTypeString(), "AIFF");
    EXPECT_FALSE(take.isDiscImageFormat());
    doc.setRgnArray(std::move(regions));
    doc.dataChange_structure();
    EXPECT_EQ(doc.audioLength(), 88200 + 22050 + 11025);
    EXPECT_TRUE(alerts.shown.empty());
}

TEST_F(EngineDiskFilesTest, RefusesWhatIsNoAudioAndRatesItDoesNotKnow) {
    const std::string text = (folder / "notes.wav").string();
    std::ofstream(text) << "these are no samples";
    EXPECT_EQ(SvAudioFile::audioFileFromPathArray({text}), nullptr);
    const std::string odd = makeTone("odd.wav", 44056, 2, 0.1);
    EXPECT_EQ(SvAudioFile::audioFileFromPathArray({odd}), nullptr);
    EXPECT_EQ(alerts.shown, (std::vector<std::string>{"Couldn't open the audio file \"notes.wav\". ",
                                                      "The file \"odd.wav\" has an unsupported audio format. "}));
}

// Files whose container is known but whose samples the engine does not play
// name their format as the reason, not damage.
TEST_F(EngineDiskFilesTest, EncodingsTheEngineDoesNotPlayAreAnUnsupportedFormat) {
    const char* const kinds[][2] = {{"float.wav", "-e floating-point -b 32 -c 2"},
                                    {"int32.wav", "-e signed-integer -b 32 -c 2"},
                                    {"surround.wav", "-b 16 -c 6"},
                                    {"float.caf", "-e floating-point -b 32 -c 1"}};
    std::vector<std::string> expected;
    for (const auto& kind : kinds) {
        const std::string path = (folder / kind[0]).string();
        const std::string command =
            "sox -n -r 44100 " + std::string(kind[1]) + " '" + path + "' synth 0.1 sine 440 >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(SvAudioFile::audioFileFromPathArray({path}), nullptr) << kind[0];
        expected.push_back("The file \"" + std::string(kind[0]) + "\" has an unsupported audio format. ");
    }
    EXPECT_EQ(alerts.shown, expected);
}

// A file cut off after it was written (a copy that stopped, a full disk)
// still comes in with what it holds, and the user is told once.
TEST_F(EngineDiskFilesTest, FilesShorterThanTheirHeaderImportWhatTheyHoldWithOneWarning) {
    for (const char* name : {"Cut.wav", "Cut.aif"}) {
        SCOPED_TRACE(name);
        alerts.shown.clear();
        const std::string path = makeTone(name, 44100, 2, 1.0);
        const int64_t start = sampleStart(path);
        ASSERT_GT(start, 0);
        // Cut in the middle of a frame, as a stopped copy leaves it.
        const int64_t cutSize = start + 4 * 10000 + 3;
        const std::string cut = "truncate -s " + std::to_string(cutSize) + " '" + path + "'";
        ASSERT_EQ(std::system(cut.c_str()), 0);
        const int64_t framesThere = (cutSize - start) / 4;

        SvDocData doc;
        ASSERT_EQ(doc.addRgnsAtEnd_withSinglePaths({path}), 1u);
        EXPECT_EQ(doc.rgnArray().front()->audioLength(), framesThere);
        EXPECT_EQ(alerts.shown, (std::vector<std::string>{"The audio file \"" + std::string(name) +
                                                          "\" is shorter than its header says. Only the audio it "
                                                          "holds is used. "}));
        // A second region of the same file is no second warning.
        ASSERT_EQ(doc.addRgnsAtEnd_withSinglePaths({path}), 1u);
        EXPECT_EQ(alerts.shown.size(), 1u);
    }
}

TEST_F(EngineDiskFilesTest, WholeFilesImportWithoutAWarning) {
    for (const char* name : {"Whole.wav", "Whole.aif"}) {
        const std::string path = makeTone(name, 44100, 2, 0.5);
        SvDocData doc;
        ASSERT_EQ(doc.addRgnsAtEnd_withSinglePaths({path}), 1u) << name;
        EXPECT_EQ(doc.rgnArray().front()->audioLength(), 22050) << name;
    }
    EXPECT_TRUE(alerts.shown.empty());
}

}  // namespace
