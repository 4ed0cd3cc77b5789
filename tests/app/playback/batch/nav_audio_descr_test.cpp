// Bounce destinations: naming, numbering, split pairs, the size limit, the
// save panel runner and its overwrite checks, and placeholder files.
#include "app/playback/batch/nav_audio_descr.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/playback/batch/background_removal.h"
#include "app/playback/batch/batch_prefs.h"
#include "app/playback/batch/placeholder_file.h"
#include "tests/app/playback/batch/batch_host_fixture.h"

namespace fs = std::filesystem;
using batch_test::HostTest;
using batch_test::PanelScript;
using batch_test::touch;

namespace {

using DescrTest = HostTest;

TEST_F(DescrTest, DefaultFormatIsInterleavedSixteenBitAiffWithDither) {
  const SvNavAudioDescr descr;
  EXPECT_EQ(descr.fileMode(), 2);
  EXPECT_EQ(descr.fileType(), 0);
  EXPECT_EQ(descr.sampleSize(), 2);
  EXPECT_TRUE(descr.useDithering());
  EXPECT_TRUE(descr.filePath().empty());
  const SvNavAudioDescr fromNoSaver(nullptr);
  EXPECT_EQ(fromNoSaver.fileMode(), 2);
  EXPECT_TRUE(fromNoSaver.useDithering());
}

TEST_F(DescrTest, ExtensionFollowsTheFileTypeAndOnlyExactKnownExtensionsAreReplaced) {
  struct Case {
    const char* given;
    int fileType;
    const char* expected;
  };
  const Case cases[] = {
      {"Song.wav", 0, "Song.aiff"},     {"Song.mp3", 1, "Song.mp3.wav"}, {"Song.AIFF", 0, "Song.AIFF.aiff"},
      {"Song.aiff", 2, "Song.sd2"},     {"Song", 1, "Song.wav"},         {"Song.sd2", 0, "Song.aiff"},
  };
  for (const Case& c : cases) {
    auto descr = SvNavAudioDescr::withFormat(2, c.fileType, 2, false);
    descr->setFilePath((dir / c.given).string(), true);
    EXPECT_EQ(descr->fileName(), c.expected) << c.given;
    EXPECT_FALSE(descr->filePath_R().has_value());
    EXPECT_EQ(descr->fileDirectory(), dir.string());
  }
}

TEST_F(DescrTest, TakenNamesAreNumberedFromZero) {
  touch(dir / "Mix.aiff");
  touch(dir / "Mix-0.aiff");
  SvNavAudioDescr descr;
  descr.setFilePath((dir / "Mix.aiff").string());
  EXPECT_EQ(descr.fileName(), "Mix-1.aiff");
}

TEST_F(DescrTest, SplitStereoNamesAPairAndNumbersItWhileEitherSideExists) {
  auto descr = SvNavAudioDescr::withFormat(3, 0, 2, false);
  descr->setFilePath((dir / "Mix.aiff").string());
  EXPECT_EQ(descr->pathArray(), (std::vector<std::string>{(dir / "Mix.L.aiff").string(), (dir / "Mix.R.aiff").string()}));
  touch(dir / "Mix.R.aiff");
  descr->setFilePath((dir / "Mix.aiff").string());
  EXPECT_EQ(descr->fileName_L(), "Mix-0.L.aiff");
  EXPECT_EQ(descr->fileName_R(), "Mix-0.R.aiff");
  // A name that already names one side keeps that pair.
  descr->setFilePath((dir / "Take.R.wav").string());
  EXPECT_EQ(descr->fileName_L(), "Take.L.aiff");
  EXPECT_EQ(descr->fileName_R(), "Take.R.aiff");
}

TEST_F(DescrTest, CloneKeepsFolderAndFormatUnderTheNewName) {
  auto remembered = SvNavAudioDescr::withFormat(3, 0, 3, true);
  remembered->setFilePath((dir / "Take.L.aiff").string());
  EXPECT_EQ(remembered->fileName_L(), "Take.L.aiff");
  auto clone = remembered->cloneNavAudioDescrWithLastPathComponent("Verse");
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->pathArray(),
            (std::vector<std::string>{(dir / "Verse.L.aiff").string(), (dir / "Verse.R.aiff").string()}));
  EXPECT_EQ(clone->sampleSize(), 3);
  EXPECT_TRUE(clone->useDithering());
  touch(dir / "Verse.L.aiff");
  EXPECT_EQ(remembered->cloneNavAudioDescrWithLastPathComponent("Verse")->fileName_R(), "Verse-0.R.aiff");
  EXPECT_EQ(SvNavAudioDescr().cloneNavAudioDescrWithLastPathComponent("Verse"), nullptr);
}

TEST_F(DescrTest, DiscImagePathIsTakenUnchangedAndCleared) {
  touch(dir / "image.cache");
  SvNavAudioDescr descr;
  descr.setFilePath_forDiscImage((dir / "image.cache").string());
  EXPECT_EQ(descr.filePath(), (dir / "image.cache").string());
  EXPECT_FALSE(fs::exists(dir / "image.cache"));
}

// A file is renamed aside and removed behind the caller: its name is free
// at once, and once the removals end nothing of it is left, sidecar and
// aside name included. What is not a regular file is removed in place; a
// link goes, its target stays.
TEST_F(DescrTest, RemovedFilesFreeTheirNamesAtOnceAndLeaveNothingBehind) {
  const fs::path work = dir / "removals";
  fs::create_directory(work);
  touch(work / "target.wav");
  fs::create_directory(work / "empty folder");
  fs::create_symlink(work / "target.wav", work / "link.wav");
  {
    std::ofstream file(work / "bounce.wav", std::ios::binary);
    file << std::string(1 << 20, 'x');
  }
  touch(work / "._bounce.wav");
  for (const char* name : {"bounce.wav", "empty folder", "link.wav"}) {
    EXPECT_TRUE(SvBatch_RemoveFile((work / name).string())) << name;
    EXPECT_FALSE(fs::exists(fs::symlink_status(work / name))) << name;
  }
  SvBatch_WaitForBackgroundRemovals();
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(work)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"target.wav"});
}

TEST(NavAudioDescrSize, TwoGigabyteRuleCountsBytesPerFile) {
  struct Case {
    int fileMode, sampleSize;
    int64_t frames;
    bool tooLarge;
  };
  const Case cases[] = {
      {2, 2, 536870911, false}, {2, 2, 536870912, true},  // interleaved 16-bit
      {2, 3, 357913941, false}, {2, 3, 357913942, true},  // interleaved 24-bit
      {3, 3, 715827882, false}, {3, 3, 715827883, true},  // split 24-bit, per file
      {0, 1, 2147483647, false}, {0, 1, 2147483648, true},
      {4, 5, 536870911, false}, {4, 4, 536870912, true},
      {2, 0, 1, true}, {2, 6, 1, true}, {5, 2, 1, true},
      {2, 2, INT64_MAX, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SvNavAudioDescr::fileSizeLargerThan2GB(c.fileMode, c.sampleSize, c.frames), c.tooLarge)
        << c.fileMode << " " << c.sampleSize << " " << c.frames;
}

TEST(NavAudioSaver, PopUpPositionsMapToDescriptorValues) {
  const int fileTypes[] = {2, 0, 1, 0, 0};
  const int sampleSizes[] = {1, 2, 3, 2, 2};
  const int fileModes[] = {2, 3, 0, 1, 2};
  const char* required[] = {"sd2", "aiff", "wav", "aiff", "aiff"};
  for (int item = 0; item < 5; ++item) {
    EXPECT_EQ(SvNavAudioSaver::fileTypeFromItem(item), fileTypes[item]);
    EXPECT_EQ(SvNavAudioSaver::sampleSizeFromItem(item), sampleSizes[item]);
    EXPECT_EQ(SvNavAudioSaver::fileModeFromItem(item), fileModes[item]);
    EXPECT_STREQ(SvNavAudioSaver::requiredFileTypeForItem(item), required[item]);
  }
  EXPECT_EQ(SvNavAudioSaver::fileTypeFromItem(-1), 0);
  SvNavAudioSaverControls controls{2, 2, 1, true, true};
  const SvNavAudioDescr descr(&controls);
  EXPECT_EQ(descr.fileType(), 1);
  EXPECT_EQ(descr.sampleSize(), 3);
  EXPECT_EQ(descr.fileMode(), 3);
  EXPECT_TRUE(descr.useDithering());
}

TEST(NavAudioSaver, NamesOfOnlyWhiteSpaceAreRefused) {
  EXPECT_FALSE(SvNavAudioSaver::isValidFilename("   "));
  EXPECT_FALSE(SvNavAudioSaver::isValidFilename(" \t .aiff"));
  EXPECT_TRUE(SvNavAudioSaver::isValidFilename(" a .aiff"));
}

TEST_F(DescrTest, PanelConfirmedGivesTheSaversFormatAndRemembersTheFolder) {
  host->controls = SvNavAudioSaverControls{2, 2, 0, false, false};
  host->panels.push_back({"Bounce.wav", true, std::nullopt});
  bool applyToAll = false;
  auto descr = SvBatch_RunAudioSavePanel("Region", "Title", "Message", &applyToAll, SvSavePanelKind::bounce);
  ASSERT_NE(descr, nullptr);
  EXPECT_EQ(descr->filePath(), (dir / "Bounce.wav").string());
  EXPECT_EQ(descr->fileType(), 1);
  EXPECT_EQ(descr->sampleSize(), 3);
  EXPECT_TRUE(applyToAll);
  EXPECT_EQ(SvBatchPrefs_DirectoryAudioFiles(), dir.string());
  ASSERT_EQ(host->requests.size(), 1u);
  EXPECT_EQ(host->requests[0].defaultFileName, "Region");
  EXPECT_EQ(host->requests[0].requiredFileType, "wav");
  EXPECT_EQ(host->requests[0].minimumWidth, 650);
  EXPECT_TRUE(host->requests[0].applyToAllEnabled);
}

TEST_F(DescrTest, PanelCancelledStillReportsTheBoxButLeavesTheFolder) {
  host->panels.push_back({std::nullopt, true, std::nullopt});
  bool applyToAll = false;
  EXPECT_EQ(SvBatch_RunAudioSavePanel("R", "T", "M", &applyToAll, SvSavePanelKind::bounce), nullptr);
  EXPECT_TRUE(applyToAll);
  EXPECT_FALSE(SvBatchPrefs_DirectoryAudioFiles().has_value());
  // Without a pointer the box is not offered.
  host->panels.push_back({std::nullopt, true, std::nullopt});
  SvBatch_RunAudioSavePanel("R", "T", "M", nullptr, SvSavePanelKind::bounce);
  EXPECT_FALSE(host->requests.back().applyToAllEnabled);
}

TEST_F(DescrTest, PanelWithoutAccessoryAndConversionPanelGiveTheDefaultFormat) {
  host->accessoryMissing = true;
  host->panels.push_back({"A.aiff", false, std::nullopt});
  auto bounce = SvBatch_RunAudioSavePanel("A", "T", "M", nullptr, SvSavePanelKind::bounce);
  ASSERT_NE(bounce, nullptr);
  EXPECT_EQ(bounce->fileMode(), 2);
  host->accessoryMissing = false;
  host->controls.fileTypeItem = 2;
  host->panels.push_back({"B.aiff", false, std::nullopt});
  auto conversion = SvBatch_RunAudioSavePanel("B", "T", "M", nullptr, SvSavePanelKind::conversion);
  ASSERT_NE(conversion, nullptr);
  EXPECT_EQ(conversion->fileType(), 0);
  EXPECT_EQ(host->requests.back().requiredFileType, "aiff");
}

TEST_F(DescrTest, SplitPanelAsksForTheExistingPartAndStaysOpenWhenNotReplaced) {
  touch(dir / "Mix.R.aiff");
  const SvNavAudioSaverControls split{1, 1, 1, false, false};
  host->panels.push_back({"Mix.aiff", false, split});
  EXPECT_EQ(SvBatch_RunAudioSavePanel("Mix", "T", "M", nullptr, SvSavePanelKind::bounce), nullptr);
  EXPECT_TRUE(host->panelStayedOpen);
  ASSERT_EQ(host->replaceQuestions.size(), 1u);
  EXPECT_EQ(host->replaceQuestions[0],
            "The split stereo file part \"Mix.R.aiff\" already exists. Do you want to replace it? | "
            "A file with the same name already exists in \"" +
                dir.filename().string() + "\". Do you want to replace it?");
  EXPECT_TRUE(fs::exists(dir / "Mix.R.aiff"));

  host->replaceAnswer = true;
  host->panels.push_back({"Mix.aiff", false, split});
  auto descr = SvBatch_RunAudioSavePanel("Mix", "T", "M", nullptr, SvSavePanelKind::bounce);
  ASSERT_NE(descr, nullptr);
  EXPECT_FALSE(fs::exists(dir / "Mix.R.aiff"));
  EXPECT_EQ(descr->fileName_L(), "Mix.L.aiff");
  EXPECT_EQ(descr->fileName_R(), "Mix.R.aiff");
}

TEST_F(DescrTest, RegularOverwriteCheckAsksOnlyForAnExistingFile) {
  EXPECT_TRUE(SvNavAudioSaver::checkForOverwriteExistingRegularFile((dir / "none.aiff").string()));
  EXPECT_TRUE(host->replaceQuestions.empty());
  touch(dir / "old.aiff");
  EXPECT_FALSE(SvNavAudioSaver::checkForOverwriteExistingRegularFile((dir / "old.aiff").string()));
  EXPECT_EQ(host->replaceQuestions.at(0).substr(0, 44), "The file \"old.aiff\" already exists. Do you w");
  host->replaceAnswer = true;
  EXPECT_TRUE(SvNavAudioSaver::checkForOverwriteExistingRegularFile((dir / "old.aiff").string()));
  EXPECT_FALSE(fs::exists(dir / "old.aiff"));
}

TEST_F(DescrTest, PlaceholdersReserveTheNameOrReportWhy) {
  platform::carbon::FileRef ref;
  const fs::path path = dir / "Take.aiff";
  EXPECT_EQ(SvFile_CreatePlaceholder(path.string(), ref, 1000), kSvPlaceholderOk);
  EXPECT_TRUE(ref.isDefined());
  EXPECT_EQ(fs::file_size(path), 4u);
  EXPECT_EQ(SvFile_CreatePlaceholder(path.string(), ref, 1000), kSvPlaceholderNameExists);
  EXPECT_EQ(SvFile_CreatePlaceholder((dir / "Big.aiff").string(), ref, INT64_MAX / 2), kSvPlaceholderDiskFull);
  EXPECT_FALSE(fs::exists(dir / "Big.aiff"));
  EXPECT_EQ(SvFile_CreatePlaceholder((dir / std::string(300, 'n')).string(), ref, 4), kSvPlaceholderBadName);
  EXPECT_EQ(SvFile_CreatePlaceholder((dir / "missing" / "x.aiff").string(), ref, 4), kSvPlaceholderOtherError);

  struct Case {
    int code;
    const char* text;
  };
  const Case texts[] = {
      {2, "There is not enough space on the disk (1.50 MB needed). "},
      {3, "The volume is locked. "},
      {4, "The name already exists. "},
      {5, "The file name is not correct. "},
      {6, "There was a error creating the disk file. "},
      {9, "There was a error creating the disk file. "},
  };
  for (const Case& c : texts) EXPECT_EQ(SvPlaceholderAlertText(c.code, 1572864), c.text);
}

}  // namespace
