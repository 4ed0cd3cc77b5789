// The running program's document services: a disc-image Save To renders the
// disc through the engine (on the null audio device) and the saved image
// reopens over its rendered audio; an import of a file in another format
// goes through the conversion batch.

#include "app/shell/shell_document_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/document/document.h"
#include "app/document/region.h"
#include "app/playback/batch/batch_host.h"
#include "platform/documents/document_controller.h"
#include "tests/app/playback/batch/batch_doc_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::documents::DocumentController;
using platform::documents::SaveOperation;

class ShellDocumentServicesTest : public batch_test::BatchDocTest {
 protected:
  void SetUp() override {
    BatchDocTest::SetUp();
    if (const char* cache = std::getenv("XDG_CACHE_HOME")) savedCache = cache;
    ::setenv("XDG_CACHE_HOME", (outDir / "cache").c_str(), 1);
    SvSetDocumentServices(&services);
    SvDocument::registerDocumentTypes();
  }
  void TearDown() override {
    DocumentController::shared().closeAllDocuments();
    SvSetDocumentServices(nullptr);
    if (savedCache) ::setenv("XDG_CACHE_HOME", savedCache->c_str(), 1);
    else ::unsetenv("XDG_CACHE_HOME");
    BatchDocTest::TearDown();
  }

  ShellDocumentServices services;
  std::optional<std::string> savedCache;
};

TEST_F(ShellDocumentServicesTest, DiscImageSaveToRendersThroughTheEngineAndReopens) {
  SvDocument document;
  fill(document.docData(), {{25000, 88200}, {30000, 44100}});
  // The disc image dithers: a full-scale sine would clip.
  for (const auto& region : document.docData().rgnArray()) {
    region->setGain(0.5, 0);
    region->setGain(0.5, 1);
  }
  // The image holds the disc from its first track on: both regions and the
  // pause between them.
  const int64_t imageFrames = 25000 + 44100 + 30000;
  const fs::path target = outDir / "Image.sv3";
  ASSERT_TRUE(document.saveToFile(target.string(), SvDocument::kDocumentType, SaveOperation::SaveTo, nullptr))
      << host->resultsShown << " result tables";
  const fs::path image = target / "Audio" / "bouncedAudio";
  const auto facts = batch_test::soxFacts(image);
  EXPECT_EQ(facts.frames, imageFrames);
  EXPECT_EQ(facts.channels, 2);
  EXPECT_GT(facts.maxAmplitude, 0.1);  // the sine, not silence

  const auto documents = DocumentController::shared().documents();
  ASSERT_EQ(documents.size(), 1u);
  auto* copy = dynamic_cast<SvDocument*>(documents.back());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->docData().rgnArray().size(), 1u);
  EXPECT_EQ(copy->docData().rgnArray()[0]->audioFilePath(), image.string());
  EXPECT_EQ(copy->docData().rgnArray()[0]->audioLength(), imageFrames);
  EXPECT_TRUE(copy->docData().isInternalDiscImage());
}

TEST_F(ShellDocumentServicesTest, ImportOfAnotherFormatGoesThroughTheConversionBatch) {
  SvBatch_SetConverter(SvBatch_DocumentConverter());
  const fs::path flac = outDir / "take.flac";
  ASSERT_EQ(std::system(("sox -n -r 48000 -b 16 -c 1 '" + flac.string() + "' synth 0.5 sine 300").c_str()), 0);
  host->panels.push_back({"take.aiff", false, std::nullopt});
  SvDocument document;
  const auto entries = document.importAudioFiles({flac.string()});
  ASSERT_EQ(entries, (std::vector<std::vector<std::string>>{{(outDir / "take.aiff").string()}}));
  EXPECT_EQ(host->requests.size(), 1u);
  // 0.5 s at 44100 Hz, in stereo.
  const auto facts = batch_test::soxFacts(entries[0][0]);
  EXPECT_EQ(facts.frames, 22050);
  EXPECT_EQ(facts.channels, 2);
}

}  // namespace
