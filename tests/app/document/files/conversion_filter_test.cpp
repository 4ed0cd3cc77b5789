// What the audio choosers show: folders, packages, aliases to folders, audio
// files by Finder type and extension, and files whose sound can be
// converted, with the panel's cache of those answers.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "app/document/files/audio_file_kinds.h"
#include "app/document/files/conversion_filter.h"
#include "platform/carbon/finder_info.h"
#include "tests/platform/quicktime/media_tools.h"

using mediatest::Quoted;
namespace carbon = platform::carbon;
namespace fs = std::filesystem;

namespace {

// The files are made once for all tests; a test that changes one works on a
// copy.
class ChooserFilterTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!mediatest::HaveTool("sox") || !mediatest::HaveTool("ffmpeg")) return;
        folder_ = new mediatest::MediaFolder;
        fs::create_directory(At("Takes"));
        fs::create_directory(At("Album.sv3"));
        mediatest::Run("sox -n -r 44100 -c 2 -b 16 " + Quoted(At("song.AIF")) + " synth 0.2 sine 440");
        mediatest::Run("sox -n -r 44100 -c 2 -b 16 -t aiff " + Quoted(At("untyped")) + " synth 0.2 sine 440");
        fs::copy_file(At("untyped"), At("typed"));
        Type("typed", "AIFF");
        mediatest::Run("ffmpeg -v error -y -f lavfi -i sine=duration=0.2 -c:a libmp3lame " + Quoted(At("clip.mp3")));
        mediatest::Run("ffmpeg -v error -y -f lavfi -i sine=duration=0.2 -c:a aac " + Quoted(At("clip.m4a")));
        // The same sound under the names that are never converted.
        for (const char* name : {"clip.m4p", "clip.XML", "clip.mid"}) fs::copy_file(At("clip.mp3"), At(name));
        mediatest::Run("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=25:duration=0.2 -f lavfi -i "
                       "sine=duration=0.2 -c:v mpeg1video -c:a mp2 -f mpeg " + Quoted(At("system.mpg")));
        mediatest::Run("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=25:duration=0.2 -f lavfi -i "
                       "sine=duration=0.2 -c:v mpeg2video -c:a mp2 -f vob " + Quoted(At("program.mpg")));
        std::ofstream(At("notes.txt")) << "not sound";
        std::ofstream(At("Takes alias")) << "alias record";
        Type("Takes alias", "fdrp");
        std::ofstream(At("cd track")) << "audio-CD track";
        Type("cd track", "trak");
        EXPECT_EQ(::mkfifo(At("pipe").c_str(), 0600), 0);
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        if (folder_ == nullptr) GTEST_SKIP() << "needs sox and ffmpeg";
    }

    static fs::path At(const std::string& name) { return *folder_ / name; }
    static fs::path CopyOf(const std::string& name, const std::string& copy) {
        fs::copy_file(At(name), At(copy), fs::copy_options::overwrite_existing);
        return At(copy);
    }
    static void Type(const std::string& name, const char (&type)[5]) {
        EXPECT_EQ(carbon::setTypeAndCreator(At(name), {carbon::fourCharCode(type), 0}), carbon::Status::ok);
    }

    static mediatest::MediaFolder* folder_;
};

mediatest::MediaFolder* ChooserFilterTest::folder_ = nullptr;

TEST_F(ChooserFilterTest, ShowsByKindFolderFlagAndConversion) {
    struct Row {
        const char* name;
        bool foldersOnWithConversion;  // the audio chooser's own setting
        bool foldersOff;
        bool noConversion;
    } rows[] = {
        {"Takes", true, false, true},
        {"Album.sv3", false, false, false},  // a package
        {"Takes alias", true, false, true},  // an alias to a folder
        {"song.AIF", true, true, true},      // extension in any case
        {"typed", true, true, true},         // Finder type only
        {"untyped", true, true, false},      // an AIFF only its contents tell
        {"cd track", true, true, false},
        {"clip.mp3", true, true, false},
        {"clip.m4a", true, true, false},
        {"clip.m4p", false, false, false},
        {"clip.XML", false, false, false},
        {"clip.mid", false, false, false},
        {"system.mpg", false, false, false},  // sound inside an MPEG-1 system stream
        {"program.mpg", true, true, false},
        {"notes.txt", false, false, false},
        {"pipe", false, false, false},  // answered without waiting for a writer
        {"missing.wav", true, true, true},  // nothing there: the name decides
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = At(row.name).string();
        EXPECT_EQ(SvAudioChooserFilter(path, true, true, nullptr), row.foldersOnWithConversion);
        EXPECT_EQ(SvAudioChooserFilter(path, false, true, nullptr), row.foldersOff);
        EXPECT_EQ(SvAudioChooserFilter(path, true, false, nullptr), row.noConversion);
    }
    EXPECT_FALSE(SvAudioChooserFilter("", true, true, nullptr));
}

TEST_F(ChooserFilterTest, TheCacheAnswersAgainWithoutOpeningTheFile) {
    SvConvCache cache;
    const std::string mp3 = CopyOf("clip.mp3", "cached.mp3").string(), text = At("notes.txt").string();
    EXPECT_TRUE(SvAudioChooserFilter(mp3, true, true, &cache));
    EXPECT_FALSE(SvAudioChooserFilter(text, true, true, &cache));
    // Audio files by name and folders never reach the cache.
    EXPECT_TRUE(SvAudioChooserFilter(At("song.AIF").string(), true, true, &cache));
    EXPECT_TRUE(SvAudioChooserFilter(At("Takes").string(), true, true, &cache));
    ASSERT_EQ(cache.elements().size(), 2u);
    EXPECT_EQ(cache.elements()[0].path(), mp3);
    EXPECT_EQ(cache.elements()[0].uses(), 0u);

    // The file no longer holds sound, but the panel's answer stands.
    std::ofstream(mp3, std::ios::trunc) << "not sound any more";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SvAudioChooserFilter(mp3, true, true, &cache));
    EXPECT_FALSE(SvAudioChooserFilter(text, true, true, &cache));
    EXPECT_EQ(cache.elements()[0].uses(), 3u);
    EXPECT_EQ(cache.elements()[1].uses(), 1u);
    EXPECT_EQ(cache.elements().size(), 2u);
    EXPECT_FALSE(SvAudioChooserFilter(mp3, true, true, nullptr));
}

// A movie whose only sound track is switched off has nothing to convert.
TEST_F(ChooserFilterTest, AMovieWithItsSoundTrackDisabledIsNotConvertible) {
    const fs::path movie = CopyOf("clip.m4a", "disabled.m4a");
    EXPECT_TRUE(SvCanImportWithQuickTime(movie.string()));
    std::fstream file(movie, std::ios::in | std::ios::out | std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    const size_t header = bytes.find("tkhd");
    ASSERT_NE(header, std::string::npos);
    file.seekp(static_cast<std::streamoff>(header + 7));
    file.put(static_cast<char>(bytes[header + 7] & ~1));
    file.close();
    EXPECT_FALSE(SvCanImportWithQuickTime(movie.string()));
}

TEST_F(ChooserFilterTest, OpensHandedOverFilesByKindOrConversion) {
    EXPECT_TRUE(SvCanOpenAudioFile(At("song.AIF").string(), false));
    EXPECT_TRUE(SvCanOpenAudioFile(At("typed").string(), false));
    EXPECT_FALSE(SvCanOpenAudioFile(At("clip.mp3").string(), false));
    EXPECT_TRUE(SvCanOpenAudioFile(At("clip.mp3").string(), true));
    EXPECT_FALSE(SvCanOpenAudioFile(At("clip.m4p").string(), true));
    EXPECT_FALSE(SvCanOpenAudioFile(At("notes.txt").string(), true));
}

TEST(AudioFileKinds, ExtensionsAndFinderTypes) {
    for (const char* extension : {"aiff", "AIF", "sd2", "Wave", "wav", "CAF"})
        EXPECT_TRUE(SvIsAudioFileExtension(extension)) << extension;
    for (const char* extension : {"", "mp3", "aifc", "sv3", "wavx"})
        EXPECT_FALSE(SvIsAudioFileExtension(extension)) << extension;
    for (const char* type : {"Sd2f", "AIFF", "WAVE", ".WAV", "MooV", "Mp3 ", "caff"})
        EXPECT_TRUE(SvIsAudioFileType(type)) << type;
    for (const char* type : {"", "aiff", "Mp3", "AIFC", "CdrD"}) EXPECT_FALSE(SvIsAudioFileType(type)) << type;
    EXPECT_TRUE(SvIsDocumentFileType("CdrD"));
    EXPECT_FALSE(SvIsDocumentFileType("cdrd"));
    EXPECT_EQ(SvPathExtension("/a/b.c/song.AIF"), "AIF");
    EXPECT_EQ(SvPathExtension("/a/b.c/song"), "");
    EXPECT_EQ(SvPathExtension("/a/.hidden"), "");
}

}  // namespace
