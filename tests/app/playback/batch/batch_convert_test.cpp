// The import batch: usable files taken as they are, foreign files converted
// through the installed converter with their save panels, progress and
// results, and the document object's route into it.
#include "app/playback/batch/batch_convert.h"

#include <filesystem>

#include "app/document/document.h"
#include "app/document/files/conversion_progress.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/batch/batch_results.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"

namespace fs = std::filesystem;
using batch_test::BatchDocTest;
using batch_test::PanelScript;

namespace {

class ConvertTest : public BatchDocTest {
 protected:
  void SetUp() override {
    BatchDocTest::SetUp();
    inDir = batch_test::makeTempDir("import");
    SvBatchConverter converter;
    converter.canOpen = [](const std::string& path) { return fs::path(path).extension() != ".txt"; };
    converter.convert = [this](const std::string& source, const std::string& destination, SvConversionProgress* progress,
                               int* result) -> std::optional<std::string> {
      converted.push_back(source);
      progress->doBatchElementBit_init();
      for (double percent : {0.5, 50.0, 100.0}) progress->doBatchElementBit_one(percent);
      progress->doBatchElementBit_cleanup();
      if (fs::path(source).stem() == "broken") {
        *result = 4;
        return std::nullopt;
      }
      const std::string command = "sox -n -r 44100 -b 16 -c 2 '" + destination + "' synth 1000s sine 300";
      *result = std::system(command.c_str()) == 0 ? 1 : 4;
      return *result == 1 ? std::optional<std::string>(destination) : std::nullopt;
    };
    SvBatch_SetConverter(converter);
  }
  void TearDown() override {
    SvBatch_SetConverter(SvBatch_DocumentConverter());
    BatchDocTest::TearDown();
  }
  std::string foreign(const char* name) {
    batch_test::touch(inDir / name, "not audio");
    return (inDir / name).string();
  }
  std::string usable(const char* name) {
    const fs::path path = inDir / name;
    EXPECT_EQ(std::system(("sox -n -r 44100 -b 16 -c 2 '" + path.string() + "' synth 500s sine 200").c_str()), 0);
    return path.string();
  }

  fs::path inDir;
  std::vector<std::string> converted;
  int window = 0;
};

TEST_F(ConvertTest, UsableFilesAreTakenOnceAndNeedNoSheetOrTable) {
  const std::string wave = usable("take.wav");
  const std::string text = foreign("notes.txt");
  const auto answer = SvBatch_ImportAudioFiles({wave, wave, text, (inDir / "gone.wav").string()}, &window);
  EXPECT_EQ(answer, (std::vector<std::vector<std::string>>{{wave}}));
  EXPECT_TRUE(host->requests.empty());
  EXPECT_EQ(host->resultsShown, 0);
}

TEST_F(ConvertTest, OnlyConversionsThatFollowOfferTheApplyToAllBox) {
  const std::vector<std::string> sources = {foreign("a.xyz"), foreign("b.xyz"), foreign("c.xyz")};
  host->panels.push_back({std::nullopt, false, std::nullopt});
  host->panels.push_back({"b.aiff", false, std::nullopt});
  host->panels.push_back({"c.aiff", false, std::nullopt});
  SvBatchList list(&window);
  ASSERT_TRUE(list.setupWithSinglePathsToImport(sources));
  ASSERT_EQ(host->requests.size(), 3u);
  EXPECT_EQ(host->requests[0].kind, SvSavePanelKind::conversion);
  EXPECT_EQ(host->requests[0].title, "Convert to audio file");
  EXPECT_EQ(host->requests[0].message, "The file \"a.xyz\" needs to be converted to a standard audio file. ");
  EXPECT_EQ(host->requests[0].defaultFileName, "a.aiff");
  EXPECT_EQ(host->requests[0].requiredFileType, "aiff");
  EXPECT_TRUE(host->requests[0].applyToAllEnabled);
  EXPECT_TRUE(host->requests[1].applyToAllEnabled);
  EXPECT_FALSE(host->requests[2].applyToAllEnabled);
  ASSERT_EQ(list.batchElems().size(), 2u);
  // The placeholders are gone again: the converter writes the files.
  for (const auto& element : list.batchElems()) EXPECT_FALSE(fs::exists(element->audioDescr()->filePath()));
}

TEST_F(ConvertTest, ConvertedAndFailedFilesAreReportedAndOnlyTheConvertedAreOpened) {
  const std::string good = foreign("good.xyz");
  const std::string broken = foreign("broken.xyz");
  const std::string wave = usable("plain.wav");
  host->panels.push_back({"good.aiff", true, std::nullopt});
  std::vector<std::vector<std::string>> rows;
  host->onResults = [&](SvDlogBatchResults& results) {
    for (int row = 0; row < results.numberOfRows(); ++row)
      rows.push_back({results.objectValue("region_name", row), results.objectValue("result", row),
                      results.objectValue("file_name", row)});
    std::vector<std::string> titles;
    for (const auto& column : results.columns()) titles.push_back(column.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Source File Name", "Destination File Name", "Result", "File Path"}));
  };
  const auto answer = SvBatch_ImportAudioFiles({good, wave, broken}, &window);
  EXPECT_EQ(converted, (std::vector<std::string>{good, broken}));
  EXPECT_EQ(answer, (std::vector<std::vector<std::string>>{{(outDir / "good.aiff").string()}, {wave}}));
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"good.xyz", "Successful", "good.aiff"},
                                                         {"broken.xyz", "Error", ""}}));
  EXPECT_FALSE(fs::exists(outDir / "broken.aiff"));
  EXPECT_EQ(host->broughtToFront, 1);
}

TEST_F(ConvertTest, WithoutAConverterNothingForeignIsImported) {
  SvBatch_SetConverter({});
  EXPECT_FALSE(SvBatch_IsConvertible(foreign("a.xyz")));
  SvBatchConverter opensOnly;
  opensOnly.canOpen = [](const std::string&) { return true; };
  SvBatch_SetConverter(opensOnly);
  EXPECT_FALSE(SvBatch_IsConvertible(foreign("song.MID")));
  EXPECT_FALSE(SvBatch_IsConvertible(foreign("x.Xml")));
  EXPECT_TRUE(SvBatch_IsConvertible(foreign("a.xyz")));
  host->panels.push_back({"a.aiff", false, std::nullopt});
  EXPECT_TRUE(SvBatch_ImportAudioFiles({(inDir / "a.xyz").string()}, &window).empty());
  EXPECT_FALSE(fs::exists(outDir / "a.aiff"));
}

TEST_F(ConvertTest, DocumentObjectRoutesItsImportThroughTheInstalledServices) {
  const std::string wave = usable("take.wav");
  SvDocument document;
  EXPECT_EQ(document.importAudioFiles({wave, (inDir / "missing.wav").string()}),
            (std::vector<std::vector<std::string>>{{wave}, {(inDir / "missing.wav").string()}}));
  SvBatchDocumentServices services;
  SvSetDocumentServices(&services);
  EXPECT_EQ(document.importAudioFiles({wave, (inDir / "missing.wav").string()}),
            (std::vector<std::vector<std::string>>{{wave}}));
  SvSetDocumentServices(nullptr);
}

}  // namespace

namespace {

// The document layer's own converter, as installed from the start: a FLAC
// file the engine cannot read becomes a 16-bit stereo 44100 Hz AIFF file.
TEST_F(ConvertTest, TheDocumentConverterTurnsAFlacFileIntoAnAiffFile) {
  SvBatch_SetConverter(SvBatch_DocumentConverter());
  const fs::path flac = inDir / "take.flac";
  ASSERT_EQ(std::system(("sox -n -r 48000 -b 16 -c 1 '" + flac.string() + "' synth 0.5 sine 300").c_str()), 0);
  host->panels.push_back({"take.aiff", false, std::nullopt});
  const auto answer = SvBatch_ImportAudioFiles({flac.string()}, &window);
  ASSERT_EQ(answer.size(), 1u);
  ASSERT_EQ(answer[0].size(), 1u);
  const std::string facts = batch_test::runAndRead("sox --i '" + answer[0][0] + "' 2>&1");
  EXPECT_NE(facts.find("Channels       : 2"), std::string::npos) << facts;
  EXPECT_NE(facts.find("Sample Rate    : 44100"), std::string::npos) << facts;
  EXPECT_NE(facts.find("Precision      : 16-bit"), std::string::npos) << facts;
  EXPECT_NE(facts.find("Duration       : 00:00:00.50 = 22050 samples"), std::string::npos) << facts;
  EXPECT_EQ(batch_test::runAndRead("head -c 12 '" + answer[0][0] + "' | tail -c 4"), "AIFF");
}

}  // namespace
