#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/document/time_format.h"
#include "app/shell/dialogs/mastering_info_form.h"
#include "app/shell/dialogs/mastering_notes.h"
#include "tests/app/shell/dialogs/dialog_fixture.h"

namespace {

using dialogtest::DialogTest;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;
using Form = SvMasteringInfoForm;

class MasteringNotesTest : public DialogTest {
 protected:
  // Two tracks: the first after the default 2 s pause, the second right
  // after it without a pause.
  void fillTwoTracks() {
    fill({{441000, 88200}, {220500, 0}});
    ASSERT_EQ(doc.numTracks(), 2u);
    ASSERT_EQ(doc.tracksArray()[0]->pauseLength(), 88200);
    ASSERT_EQ(doc.tracksArray()[1]->pauseLength(), 0);
    ASSERT_EQ(doc.tracksArray()[0]->trackLength(), 441000);
    ASSERT_EQ(doc.tracksArray()[1]->trackLength(), 220500);
  }
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  static SvNotesColumns onlyColumns(bool start, bool name, bool indexes) {
    SvNotesColumns columns;
    columns = {start, name, false, false, false, false, false, false, false, indexes};
    return columns;
  }
};

PropertyList infoWith(PlistDictionary master, PlistDictionary source) {
  PlistDictionary info;
  info["InfoVersion"] = 1;
  info["MasterInfo"] = std::move(master);
  info["SourceInfo"] = std::move(source);
  return info;
}

TEST(MasteringInfoFormTest, WritingBuildsAFreshDictionaryThatReadsBack) {
  Form form;
  form.texts[Form::kSessionID] = "S-1";
  form.include[Form::kSessionID] = true;
  form.texts[Form::kClientComment] = "note";
  form.texts[Form::kSourceMedia] = "DAT";
  form.include[Form::kSourceMedia] = true;
  form.texts[Form::kDithering] = "not kept";
  form.include[Form::kDithering] = true;
  form.toc[9] = true;
  const PropertyList info = form.writeToDict();

  EXPECT_EQ(*info.find("InfoVersion")->asInteger(), 1);
  const PropertyList* master = info.find("MasterInfo");
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(master->asDictionary()->size(), 24u);
  EXPECT_EQ(*master->find("SessionID")->asString(), "S-1");
  EXPECT_TRUE(*master->find("SessionID_p")->asBoolean());
  EXPECT_EQ(*master->find("Comment1")->asString(), "note");
  EXPECT_FALSE(*master->find("Comment1_p")->asBoolean());
  EXPECT_EQ(*info.find("SourceInfo")->find("Media")->asString(), "DAT");
  const PropertyList* processing = info.find("Processing");
  EXPECT_EQ(processing->asDictionary()->size(), 2u);  // only the two flags
  EXPECT_TRUE(*processing->find("Dither_p")->asBoolean());
  EXPECT_TRUE(*info.find("TocInfo")->find("IndxPnts_p")->asBoolean());
  EXPECT_FALSE(*info.find("TocInfo")->find("TrStart_p")->asBoolean());

  Form back;
  back.readFromDict(info);
  EXPECT_EQ(back.texts[Form::kSessionID], "S-1");
  EXPECT_TRUE(back.include[Form::kSessionID]);
  EXPECT_EQ(back.texts[Form::kClientComment], "note");
  EXPECT_TRUE(back.include[Form::kDithering]);
  EXPECT_TRUE(back.toc[9]);
}

TEST(MasteringInfoFormTest, MissingEntriesClearButMissingGroupsLeaveTheTab) {
  Form form;
  form.texts[Form::kStudio] = "old studio";
  form.include[Form::kStudio] = true;
  form.texts[Form::kSourceBitSr] = "kept";
  form.include[Form::kSourceBitSr] = true;
  PlistDictionary info;
  info["MasterInfo"] = PlistDictionary{{"Artist", "A"}, {"Artist_p", 1}};
  form.readFromDict(info);
  EXPECT_EQ(form.texts[Form::kStudio], "");
  EXPECT_FALSE(form.include[Form::kStudio]);
  EXPECT_EQ(form.texts[Form::kArtist], "A");
  EXPECT_TRUE(form.include[Form::kArtist]);
  EXPECT_EQ(form.texts[Form::kSourceBitSr], "kept");  // no "SourceInfo" at all
  EXPECT_TRUE(form.include[Form::kSourceBitSr]);
}

TEST(MasteringInfoFormTest, TypingAndTheTimeButtonsTickTheIncludeBox) {
  Form form;
  form.textEditingBegan(Form::kEngineer);
  EXPECT_TRUE(form.include[Form::kEngineer]);
  EXPECT_EQ(form.texts[Form::kEngineer], "");
  form.setNow(std::chrono::system_clock::now());
  form.setToday(std::chrono::system_clock::now());
  EXPECT_TRUE(form.include[Form::kTime]);
  EXPECT_TRUE(form.include[Form::kDate]);
  EXPECT_FALSE(form.texts[Form::kTime].empty());
  EXPECT_FALSE(form.texts[Form::kDate].empty());
}

TEST(MasteringNotesLineTest, AppendsTheValueAfterATabOnlyWhenThereIsOne) {
  std::string text;
  SvMasteringNotes_AppendLine("Date:", std::string("today"), text);
  SvMasteringNotes_AppendLine("Source", std::nullopt, text);
  SvMasteringNotes_AppendLine("Studio:", std::string(), text);
  EXPECT_EQ(text, "Date:\ttoday\nSource\nStudio:\t\n");
}

TEST_F(MasteringNotesTest, HeaderSectionsFollowTheIncludeFlags) {
  fillTwoTracks();
  const SvNotesColumns columns = onlyColumns(false, false, false);
  const struct {
    PropertyList info;
    std::string begins;
  } cases[] = {
      // Nothing included: an empty line, then the TOC.
      {infoWith({}, {}), "\nTOC Info\n"},
      {PropertyList(), "\nTOC Info\n"},
      // Master items in their order; an absent text gives the label alone.
      {infoWith({{"Producer", "P"}, {"Producer_p", true}, {"SessionID_p", true}, {"Date", "D"}}, {}),
       "Session ID:\nProducer:\tP\n\nTOC Info\n"},
      {infoWith({}, {{"Media", "CD-R"}, {"Media_p", true}, {"BitSR", "16/44"}, {"BitSR_p", false}}),
       "\nSource\nMedia:\tCD-R\n\nTOC Info\n"},
      {infoWith({}, {{"BitSR", "24/96"}, {"BitSR_p", true}}), "\nSource\nBit/SR:\t24/96\n\nTOC Info\n"},
  };
  for (const auto& c : cases) {
    const std::string text = SvMasteringNotes_BuildText(c.info, doc, columns);
    EXPECT_EQ(text.substr(0, c.begins.size()), c.begins);
  }
}

TEST_F(MasteringNotesTest, TocHeaderShowsCountDurationAndTheCodeOfAValidLength) {
  fillTwoTracks();
  for (const auto& [code, shown] : std::vector<std::pair<std::string, std::string>>{
           {"1234567890123", "1234567890123"}, {"123456789012", "123456789012"}, {"", "none"}}) {
    doc.setUpcEanCode(code.empty() ? std::nullopt : std::optional<std::string>(code));
    const auto all = lines(SvMasteringNotes_BuildText(PropertyList(), doc, onlyColumns(false, false, false)));
    ASSERT_GE(all.size(), 5u);
    EXPECT_EQ(all[2], "Number of Tracks:\t2");
    EXPECT_EQ(all[3], "Disc Duration:\t" + SvStringFromAudioFrames(doc.audioLength()));
    EXPECT_EQ(all[4], "UPC/EAN Code:\t" + shown);
  }
}

TEST_F(MasteringNotesTest, TrackRowsRunTheSumOfPausesAndLengths) {
  fillTwoTracks();
  SvRegionMarker* first = track(0);
  SvRegionMarker* second = track(1);
  first->trackData()->cdTextInfo().title = "One";
  first->setIsrcCode("ABCDE1234567");
  first->setScmsValue(0);
  first->setPreEmphasis(true);
  first->setComm("first");
  second->trackData()->cdTextInfo().title.clear();  // the tab stays
  second->setIsrcCode("ABCDE123456");  // 11 characters
  second->setScmsValue(2);

  const auto all = lines(SvMasteringNotes_BuildText(PropertyList(), doc, SvNotesColumns()));
  const auto& f = SvStringFromAudioFrames;
  const std::vector<std::string> expected = {
      "Track\tStart\tName\tLength\tStop\tPause\tCP\tPE\tISRC\tComment",
      "1\t" + f(88200) + "\tOne\t" + f(441000) + "\t" + f(529200) + "\t" + f(88200) + "\tfree\tyes\tABCDE1234567\tfirst",
      "2\t" + f(529200) + "\t\t" + f(220500) + "\t" + f(749700) + "\t" + f(0) + "\tcopy\tno\tnone\t",
      ""};
  ASSERT_GE(all.size(), 6u + expected.size());
  EXPECT_EQ(all[5], "");
  EXPECT_EQ(std::vector<std::string>(all.begin() + 6, all.end()), expected);
}

TEST_F(MasteringNotesTest, IndexPointLinesFollowTheirTrackRow) {
  fillTwoTracks();
  SvRegionMarker* index = region(0).addNewMarkerAtAbsPos(88200 + 220500, false);
  index->setName("Chorus");
  doc.dataChange_structure();
  track(0)->trackData()->cdTextInfo().title = "A";
  track(1)->trackData()->cdTextInfo().title = "B";
  ASSERT_EQ(doc.tracksArray()[0]->fileMarkers().size(), 1u);

  auto rowsOf = [this](const SvNotesColumns& columns) {
    const auto all = lines(SvMasteringNotes_BuildText(PropertyList(), doc, columns));
    return std::vector<std::string>(all.begin() + 7, all.end());
  };
  EXPECT_EQ(rowsOf(onlyColumns(false, true, true)),
            (std::vector<std::string>{"1\tA", "\tChorus", "2\tB", ""}));
  EXPECT_EQ(rowsOf(onlyColumns(true, false, true)),
            (std::vector<std::string>{"1\t" + SvStringFromAudioFrames(88200),
                                      "\t" + SvStringFromAudioFrames(index->absTime()),
                                      "2\t" + SvStringFromAudioFrames(529200), ""}));
  // Neither Start nor Name: each index point still adds its (empty) line.
  EXPECT_EQ(rowsOf(onlyColumns(false, false, true)), (std::vector<std::string>{"1", "", "2", ""}));
  EXPECT_EQ(rowsOf(onlyColumns(false, false, false)), (std::vector<std::string>{"1", "2", ""}));
}

class MasteringNotesFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "svnotes-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::filesystem::path folder;
};

TEST_F(MasteringNotesFileTest, ReplacesTheWholeFileOrLeavesTheOldOne) {
  const auto target = folder / "notes.txt";
  std::ofstream(target) << "an older and much longer report that must not survive in part";
  ASSERT_TRUE(SvMasteringNotes_WriteFile(target, "new\n"));
  EXPECT_EQ(read(target), "new\n");

  // A folder in the way: the write fails, reports why, and the folder stays.
  const auto blocked = folder / "blocked.txt";
  std::filesystem::create_directory(blocked);
  std::ofstream(blocked / "inside") << "kept";
  std::string error;
  EXPECT_FALSE(SvMasteringNotes_WriteFile(blocked, "text", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(read(blocked / "inside"), "kept");
  EXPECT_FALSE(SvMasteringNotes_WriteFile(folder / "missing" / "notes.txt", "text"));
  // No temporary file is left beside the target.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++entries;
  EXPECT_EQ(entries, 2u);
}

}  // namespace
