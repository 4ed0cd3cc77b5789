#include "app/playback/batch/batch_convert.h"

#include <filesystem>
#include <optional>
#include <variant>

#include "app/document/document.h"
#include "app/document/files/audio_format.h"
#include "app/document/files/file_references.h"
#include "app/playback/batch/batch_host.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/batch/batch_progress.h"

namespace fs = std::filesystem;

namespace {

// One importable file: the paths to use as they are, or a file to convert.
using ImportEntry = std::variant<std::vector<std::string>, std::string>;

std::vector<ImportEntry> sortImportPaths(const std::vector<std::string>& paths) {
  std::vector<ImportEntry> entries;
  for (const std::string& path : paths) {
    if (!SvIsRegularFileAtPath(path)) continue;
    if (auto format = SvAudioFormat::audioFormatWithPath(path)) {
      if (auto array = SvAudioPathArrayForPath(path, &*format)) entries.emplace_back(std::move(*array));
    } else if (SvBatch_IsConvertible(path)) {
      entries.emplace_back(path);
    } else {
      // Neither audio nor convertible (damaged, not audio): said, not
      // dropped in silence.
      SvBatch_Host().showAlert(SvBatch_FillObjects(SvBatch_Str("Couldn't open the audio file \"%@\". "),
                                                   {fs::path(path).filename().string()}));
    }
  }
  return entries;
}

}  // namespace

bool SvBatchList::setupWithSinglePathsToImport(const std::vector<std::string>& paths) {
  const std::vector<ImportEntry> entries = sortImportPaths(paths);
  int conversions = 0;
  for (const ImportEntry& entry : entries) conversions += std::holds_alternative<std::string>(entry) ? 1 : 0;

  std::unique_ptr<SvNavAudioDescr> remembered;
  bool gaveUp = false;
  int place = 0;
  for (const ImportEntry& entry : entries) {
    if (const auto* array = std::get_if<std::vector<std::string>>(&entry)) {
      if (auto element = SvBatchElem::fromObj(*array, kSvBatchFileUsable, nullptr))
        m_batchElems.push_back(std::move(element));
      continue;
    }
    const std::string& source = std::get<std::string>(entry);
    ++place;
    if (gaveUp) continue;
    const std::string name = fs::path(source).stem().string() + ".aiff";
    std::unique_ptr<SvNavAudioDescr> destination;
    if (remembered) {
      destination = remembered->cloneNavAudioDescrWithLastPathComponent(name);
    } else {
      bool applyToAll = false;
      const std::string message = SvBatch_FillObjects(
          SvBatch_Str("The file \"%@\" needs to be converted to a standard audio file. ", "StrNavigation"),
          {fs::path(source).filename().string()});
      destination = SvBatch_RunAudioSavePanel(name, SvBatch_Str("Convert to audio file", "StrNavigation"), message,
                                              place < conversions ? &applyToAll : nullptr,
                                              SvSavePanelKind::conversion);
      if (!destination) {
        gaveUp = applyToAll;
        continue;
      }
      if (applyToAll) remembered = std::make_unique<SvNavAudioDescr>(*destination);
    }
    if (!destination) continue;
    auto element = SvBatchElem::fromObj(source, kSvBatchConvertFile, std::move(destination));
    if (element && element->createDummyFiles()) m_batchElems.push_back(std::move(element));
  }
  if (m_batchElems.empty()) return false;
  // The converter writes the file itself.
  deleteAllDummyFiles();
  return true;
}

std::vector<std::vector<std::string>> SvBatchList::runAllCalculations_convert() {
  SvDlogProgress& progress = SvBatch_SharedProgress(m_batchElems.size() == 1);
  int conversions = 0;
  double span = 0.0;
  for (const auto& element : m_batchElems)
    if (element->batchActionType() == kSvBatchConvertFile) {
      ++conversions;
      span += element->progressMaxValue();
    }
  if (conversions > 0) progress.startBatchList(m_docWindow, span, conversions);

  std::vector<std::vector<std::string>> answer;
  for (auto& element : m_batchElems) {
    // Only a batch with a sheet can have been cancelled.
    if (conversions > 0 && SvDlogProgress::allWasCanceled()) {
      element->setResult(kSvBatchCancelled);
      continue;
    }
    std::optional<std::vector<std::string>> paths;
    if (element->batchActionType() == kSvBatchConvertFile) {
      progress.startBatchElement(*element);
      int result = kSvBatchError;
      progress.doBatchElementBit_init();
      auto written = SvBatch_ConvertToAudioFile(element->objAsString(), element->audioDescr()->filePath(), &progress,
                                               &result);
      progress.doBatchElementBit_cleanup();
      if (result != kSvBatchOk && result != kSvBatchCancelled) result = kSvBatchError;
      if (result != kSvBatchOk) written.reset();
      element->setResult(result);
      progress.stopBatchElement();
      if (written) paths = SvAudioPathArrayForPath(*written);
    } else if (element->batchActionType() == kSvBatchFileUsable) {
      paths = element->objAsArray();
    }
    if (paths && !paths->empty() && SvPathArrayIsNew(*paths, answer)) answer.push_back(*paths);
  }
  if (conversions > 0) progress.stopBatchList();
  return answer;
}

void SvBatchList::showBatchResults_convert() {
  showBatchResults();
  if (SvBatch_Host().isDocumentWindow(m_docWindow)) SvBatch_Host().bringWindowToFront(m_docWindow);
}

std::vector<std::vector<std::string>> SvBatch_ImportAudioFiles(const std::vector<std::string>& paths, void* window) {
  SvBatchList list(window);
  if (!list.setupWithSinglePathsToImport(paths)) return {};
  auto answer = list.runAllCalculations_convert();
  list.showBatchResults_convert();
  return answer;
}

bool SvBatchDocumentServices::renderDiscImage(SvDocument& document, const std::string& path) {
  return SvBatch_BounceMixToPath(&document.docData(), path, document.docWindow());
}

std::vector<std::vector<std::string>> SvBatchDocumentServices::importAudioFiles(SvDocument& document,
                                                                               const std::vector<std::string>& paths) {
  return SvBatch_ImportAudioFiles(paths, document.docWindow());
}
