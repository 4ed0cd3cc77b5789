#include "app/document/files/audio_format.h"

#include <gtest/gtest.h>

#include "tests/app/document/test_support.h"

namespace {

using doctest::cdFormat;
using doctest::DocumentTest;

TEST(SplitStereoNaming, CompanionPathsFollowTheSideSuffixes) {
    struct Case {
        const char* path;
        const char* companion;  // nullptr: no companion
        bool isLeft;
    };
    const Case cases[] = {
        {"/a/Take 1.L.aif", "/a/Take 1.R.aif", true},
        {"/a/Take 1.R.aif", "/a/Take 1.L.aif", false},
        {"/a/Mix L.aif", "/a/Mix R.aif", true},
        {"/a/Mix l.aif", "/a/Mix r.aif", true},
        {"/a/Mix(L).aif", "/a/Mix(R).aif", true},
        {"/a/Song.L", "/a/Song.R", true},
        {"/a/Song.ail", "/a/Song.air", true},
        {"/a/Song.air", "/a/Song.ail", false},
        {"/a/Song.1.wav", "/a/Song.2.wav", true},
        {"/a/Song 1.wav", nullptr, false},   // " 1" counts only as an extension
        {"/a/Song. 1", "/a/Song. 2", true},  // ... like this
        {"/a/Mix.wav", nullptr, false},
        {"/a/Mix R.aif", "/a/Mix L.aif", false},
        {"/a/Mix r.aif", "/a/Mix l.aif", false},
        {"/a/Mix (2).aif", "/a/Mix (1).aif", false},
        {"/a/Mix.(2)", "/a/Mix.(1)", false},
        {"xL.aif", nullptr, false},          // names not longer than the suffix are not tested
        {" L.aif", nullptr, false},
        {"(L).aif", nullptr, false},
        {"a(L).aif", "a(R).aif", true},
    };
    for (const auto& c : cases) {
        bool isLeft = !c.isLeft;
        const auto companion = SvSplitCompanionPath(c.path, isLeft);
        if (c.companion == nullptr) {
            EXPECT_FALSE(companion) << c.path;
        } else {
            ASSERT_TRUE(companion) << c.path;
            EXPECT_EQ(*companion, c.companion) << c.path;
            EXPECT_EQ(isLeft, c.isLeft) << c.path;
        }
    }
}

TEST(SplitStereoNaming, LeftRightAndNumberedPaths) {
    EXPECT_EQ(SvLeftSplitPath("/b/Mix.aif"), "/b/Mix.L.aif");
    EXPECT_EQ(SvRightSplitPath("/b/Mix.aif"), "/b/Mix.R.aif");
    EXPECT_EQ(SvLeftSplitPath("/b/Mix R.aif"), "/b/Mix L.aif");
    EXPECT_EQ(SvRightSplitPath("/b/Mix R.aif"), "/b/Mix R.aif");
    EXPECT_EQ(SvNumberedSplitPath("/b/Mix L.aif", 3), "/b/Mix-3 L.aif");
    EXPECT_EQ(SvNumberedSplitPath("/b/Mix.aif", 3), "/b/Mix-3.aif");
    EXPECT_EQ(SvNumberedSplitPath("/b/Mix(R).aif", 12), "/b/Mix-12(R).aif");
    EXPECT_EQ(SvNumberedSplitPath("/b/Mix", 1), "/b/Mix-1");
    EXPECT_EQ(SvInsertBeforeExtension("/b/Mix", ".L"), "/b/Mix.L");
    EXPECT_EQ(SvInsertBeforeExtension("/b.d/Mix", "x"), "/b.d/Mixx");
}

TEST(SplitStereoNaming, PathArraysAreComparedAfterStandardising) {
    const std::vector<std::vector<std::string>> list{{"/a/b.wav"}, {"/a/L.wav", "/a/R.wav"}};
    EXPECT_FALSE(SvPathArrayIsNew({"/a/./b.wav"}, list));
    EXPECT_FALSE(SvPathArrayIsNew({"/a/x/../L.wav", "/a/R.wav"}, list));
    EXPECT_TRUE(SvPathArrayIsNew({"/a/L.wav"}, list));
}

class AudioFormatTest : public DocumentTest {};

TEST_F(AudioFormatTest, AcceptedFormatsAndDiscImages) {
    struct Case {
        SvEngineFileFormat format;
        bool accepted;
        bool discImage;
    };
    auto with = [](SvEngineFileFormat f, auto change) {
        change(f);
        return f;
    };
    const Case cases[] = {
        {cdFormat(100), true, true},
        {cdFormat(100, 1, 11025, 1), true, false},
        {cdFormat(100, 2, 44056), false, false},
        {cdFormat(100, 2, 48000), true, false},
        {cdFormat(100, 2, 44100, 3), true, false},
        {cdFormat(100, 2, 44100, 4), false, false},
        {cdFormat(100, 3), false, false},
        {with(cdFormat(100), [](auto& f) { f.fileType = 5; }), false, false},
        {with(cdFormat(100), [](auto& f) { f.fileType = 4; }), true, true},
    };
    int i = 0;
    for (const auto& c : cases) {
        const std::string path = makeAudioFile("f" + std::to_string(i++) + ".wav", c.format);
        const auto format = SvAudioFormat::audioFormatWithPath(path);
        ASSERT_TRUE(format);
        EXPECT_EQ(format->isAcceptedFormat(), c.accepted) << i;
        EXPECT_EQ(format->isDiscImageFormat(), c.discImage) << i;
    }
    EXPECT_FALSE(SvAudioFormat::audioFormatWithPath((folder / "missing.wav").string()));
}

TEST_F(AudioFormatTest, DisplayTexts) {
    const auto format = SvAudioFormat::audioFormatWithPath(makeAudioFile("t.wav", cdFormat(10, 1, 22050, 3)));
    ASSERT_TRUE(format);
    EXPECT_EQ(format->sampleRateString(), "22.05 kHz");
    EXPECT_EQ(format->sampleSizeString(), "24 bit");
    EXPECT_EQ(format->sampleEndianString(), "Little Endian");
    EXPECT_EQ(format->fileTypeString(), "WAVE");
    EXPECT_EQ(format->audioFileModeString(), "mono");
    EXPECT_EQ(format->getTheoreticalSize(), 3u * 10u * 1u + 44u);
    EXPECT_EQ(SvAudioFormat().sampleRateString(), "-");
}

TEST_F(AudioFormatTest, CompanionProblemsAskToOpenAsMono) {
    struct Case {
        const char* name;
        SvEngineFileFormat right;
        bool createRight;
        const char* message;
    };
    const Case cases[] = {
        {"missing", cdFormat(1000, 1), false,
         "The file name suggests that it is part of a split stereo pair but a companion file couldn't be found in "
         "the same directory. "},
        {"rate", cdFormat(1000, 1, 48000), true, "Both sides of a split stereo file must have the same audio format. "},
        {"stereo", cdFormat(1000, 2), true, "Both sides of a split stereo file must have the same audio format. "},
        {"length", cdFormat(999, 1), true, "Both sides of a split stereo file must have the same length. "},
    };
    for (const auto& c : cases) {
        alerts.monoQuestions.clear();
        const std::string stem = std::string("case-") + c.name;
        const std::string left = makeAudioFile(stem + ".L.wav", cdFormat(1000, 1));
        if (c.createRight) makeAudioFile(stem + ".R.wav", c.right);
        const auto paths = SvAudioPathArrayForPath(left);
        ASSERT_TRUE(paths) << c.name;
        EXPECT_EQ(*paths, std::vector<std::string>{left}) << c.name;
        ASSERT_EQ(alerts.monoQuestions.size(), 1u) << c.name;
        EXPECT_EQ(alerts.monoQuestions[0], c.message) << c.name;
    }
    alerts.cancelOpenAsMono = true;
    EXPECT_FALSE(SvAudioPathArrayForPath((folder / "case-length.L.wav").string()));
}

TEST_F(AudioFormatTest, PathArrayForOneFile) {
    const std::string left = makeAudioFile("Pair L.aif", cdFormat(500, 1));
    const std::string right = makeAudioFile("Pair R.aif", cdFormat(500, 1));
    EXPECT_EQ(SvAudioPathArrayForPath(right), (std::vector<std::string>{left, right}));
    const std::string stereo = makeAudioFile("Stereo L.aif", cdFormat(500, 2));
    makeAudioFile("Stereo R.aif", cdFormat(500, 2));
    EXPECT_EQ(SvAudioPathArrayForPath(stereo), std::vector<std::string>{stereo});

    const std::string empty = makeAudioFile("empty.wav", cdFormat(0));
    const std::string odd = makeAudioFile("odd.wav", cdFormat(5, 2, 44056));
    EXPECT_FALSE(SvAudioPathArrayForPath(empty));
    EXPECT_FALSE(SvAudioPathArrayForPath(odd));
    EXPECT_FALSE(SvAudioPathArrayForPath((folder / "gone.wav").string()));
    EXPECT_EQ(alerts.shown, (std::vector<std::string>{"The audio file \"empty.wav\" is empty. ",
                                                      "The file \"odd.wav\" has an unsupported audio format. ",
                                                      "Couldn't open the file \"gone.wav\". "}));
}

}  // namespace
