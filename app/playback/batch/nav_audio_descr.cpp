#include "app/playback/batch/nav_audio_descr.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "app/document/files/audio_format.h"
#include "app/playback/batch/background_removal.h"
#include "app/playback/batch/batch_host.h"
#include "app/playback/batch/batch_prefs.h"
#include "platform/carbon/apple_double.h"

namespace fs = std::filesystem;

namespace {

bool exists(const std::string& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

std::string lastComponent(const std::string& path) { return fs::path(path).filename().string(); }

std::string withoutKnownExtension(const std::string& path) {
  if (!SvNavAudioSaver::fileTypeItemForName(path)) return path;
  return fs::path(path).replace_extension().string();
}

}  // namespace

SvNavAudioDescr::SvNavAudioDescr(const SvNavAudioSaverControls* saver) {
  if (!saver) return;
  m_fileType = SvNavAudioSaver::fileTypeFromItem(saver->fileTypeItem);
  m_sampleSize = SvNavAudioSaver::sampleSizeFromItem(saver->sampleSizeItem);
  m_fileMode = SvNavAudioSaver::fileModeFromItem(saver->fileModeItem);
  m_useDithering = saver->doDithering;
}

std::unique_ptr<SvNavAudioDescr> SvNavAudioDescr::withFormatOf(const SvNavAudioDescr* other) {
  if (!other) return std::make_unique<SvNavAudioDescr>();
  return withFormat(other->m_fileMode, other->m_fileType, other->m_sampleSize, other->m_useDithering);
}

std::unique_ptr<SvNavAudioDescr> SvNavAudioDescr::withFormat(int fileMode, int fileType, int sampleSize,
                                                             bool dithering) {
  auto descr = std::make_unique<SvNavAudioDescr>();
  descr->m_fileMode = fileMode;
  descr->m_fileType = fileType;
  descr->m_sampleSize = sampleSize;
  descr->m_useDithering = dithering;
  return descr;
}

std::unique_ptr<SvNavAudioDescr> SvNavAudioDescr::cloneNavAudioDescrWithLastPathComponent(
    const std::string& name) const {
  if (m_filePath0.empty()) return nullptr;
  auto clone = withFormat(m_fileMode, m_fileType, m_sampleSize, m_useDithering);
  const fs::path folder = fileDirectory();
  clone->setFilePath((folder / fileNameOfItem(name)).string(), true);
  for (const std::string& path : clone->pathArray())
    if (fs::path(path).parent_path() != folder) return nullptr;
  return clone;
}

std::string SvNavAudioDescr::fileNameOfItem(const std::string& name) {
  // Room for a numbering suffix and the extension within the 255 bytes a
  // file name may have.
  constexpr size_t kMostBytes = 200;
  std::string safe;
  for (const char c : name) safe += c == '/' || c == '\0' ? '-' : c;
  const size_t first = safe.find_first_not_of(".- \t\r\n");
  safe = first == std::string::npos ? std::string() : safe.substr(first);
  if (safe.size() > kMostBytes) {
    size_t cut = kMostBytes;
    // Never inside a UTF-8 sequence: continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) --cut;
    safe.resize(cut);
  }
  return safe.empty() ? "Untitled" : safe;
}

const char* SvNavAudioDescr::extensionForFileType(int fileType) {
  switch (fileType) {
    case kFileTypeWave: return "wav";
    case kFileTypeSd2: return "sd2";
    default: return "aiff";
  }
}

void SvNavAudioDescr::setFilePath(const std::string& path, bool) {
  const std::string named = withoutKnownExtension(path) + "." + extensionForFileType(m_fileType);
  if (m_fileMode == kFileModeSplit) {
    const std::string left = SvLeftSplitPath(named);
    const std::string right = SvRightSplitPath(named);
    std::string numberedLeft = left, numberedRight = right;
    for (int number = 0; exists(numberedLeft) || exists(numberedRight); ++number) {
      numberedLeft = SvNumberedSplitPath(left, number);
      numberedRight = SvNumberedSplitPath(right, number);
    }
    m_filePath0 = numberedLeft;
    m_filePath1 = numberedRight;
    return;
  }
  std::string numbered = named;
  for (int number = 0; exists(numbered); ++number) numbered = SvNumberedSplitPath(named, number);
  m_filePath0 = numbered;
  m_filePath1.reset();
}

void SvNavAudioDescr::setFilePath_forDiscImage(const std::string& path) {
  SvBatch_RemoveFile(path);
  m_filePath0 = path;
  m_filePath1.reset();
}

std::string SvNavAudioDescr::fileName() const { return lastComponent(m_filePath0); }

std::string SvNavAudioDescr::fileName_R() const { return m_filePath1 ? lastComponent(*m_filePath1) : std::string(); }

std::string SvNavAudioDescr::fileDirectory() const { return fs::path(m_filePath0).parent_path().string(); }

std::vector<std::string> SvNavAudioDescr::pathArray() const {
  std::vector<std::string> paths{m_filePath0};
  if (m_filePath1) paths.push_back(*m_filePath1);
  return paths;
}

bool SvNavAudioDescr::getFSSpec0(SvFSSpec& spec0, SvFSSpec& spec1) const {
  auto first = SvFSSpecFromPath(m_filePath0);
  if (!first) return false;
  spec0 = *first;
  spec1 = SvFSSpec{};
  if (!m_filePath1) return true;
  auto second = SvFSSpecFromPath(*m_filePath1);
  if (!second) return false;
  spec1 = *second;
  return true;
}

bool SvNavAudioDescr::fileSizeLargerThan2GB(int fileMode, int sampleSize, int64_t frames) {
  int64_t bytes = 0;
  switch (sampleSize) {
    case 1:
    case 2:
    case 3: bytes = sampleSize; break;
    case 4:
    case 5: bytes = 4; break;
    default: return true;
  }
  if (fileMode < 0 || fileMode > 4) return true;
  const int64_t channels = fileMode == kFileModeInterleaved ? 2 : 1;
  if (frames <= 0) return false;
  // frames x channels x bytes > limit, without overflowing for huge counts.
  return frames > kMaxFileBytes / (channels * bytes);
}

// ---- The accessory ----

int SvNavAudioSaver::fileTypeFromItem(int item) {
  switch (item) {
    case 0: return SvNavAudioDescr::kFileTypeSd2;
    case 1: return SvNavAudioDescr::kFileTypeAiff;
    case 2: return SvNavAudioDescr::kFileTypeWave;
    default: return SvNavAudioDescr::kFileTypeAiff;
  }
}

int SvNavAudioSaver::sampleSizeFromItem(int item) {
  switch (item) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    default: return 2;
  }
}

int SvNavAudioSaver::fileModeFromItem(int item) {
  switch (item) {
    case 0: return SvNavAudioDescr::kFileModeInterleaved;
    case 1: return SvNavAudioDescr::kFileModeSplit;
    case 2: return SvNavAudioDescr::kFileModeLeft;
    case 3: return SvNavAudioDescr::kFileModeRight;
    default: return SvNavAudioDescr::kFileModeInterleaved;
  }
}

const char* SvNavAudioSaver::requiredFileTypeForItem(int item) {
  switch (item) {
    case 0: return "sd2";
    case 2: return "wav";
    default: return "aiff";
  }
}

std::optional<int> SvNavAudioSaver::fileTypeItemForName(const std::string& name) {
  const std::string extension = fs::path(name).extension().string();
  for (int item = 0; item <= 2; ++item)
    if (extension == std::string(".") + requiredFileTypeForItem(item)) return item;
  return std::nullopt;
}

void SvNavAudioSaver::resetControls(SvNavAudioSaverControls& controls) { controls = SvNavAudioSaverControls{}; }

bool SvNavAudioSaver::isValidFilename(const std::string& fileName) {
  const std::string stem = fs::path(fileName).stem().string();
  for (unsigned char c : stem)
    if (!std::isspace(c)) return true;
  return false;
}

namespace {
bool checkForOverwrite(const std::string& path, const char* titleKey) {
  if (!exists(path)) return true;
  const std::string title = SvBatch_FillObjects(SvBatch_Str(titleKey), {lastComponent(path)});
  const std::string folderName = fs::path(path).parent_path().filename().string();
  const std::string message = SvBatch_FillObjects(
      SvBatch_Str("A file with the same name already exists in \"%@\". Do you want to replace it?"), {folderName});
  if (!SvBatch_Host().askReplace(title, message)) return false;
  if (SvBatch_RemoveFile(path)) return true;
  SvBatch_Host().showAlert(SvBatch_FillObjects(SvBatch_Str("Couldn't delete the file \"%@\". "), {lastComponent(path)}));
  return false;
}
}  // namespace

bool SvNavAudioSaver::checkForOverwriteExistingRegularFile(const std::string& path) {
  return checkForOverwrite(path, "The file \"%@\" already exists. Do you want to replace it?");
}

bool SvNavAudioSaver::checkForOverwriteExistingSplitFile(const std::string& path) {
  return checkForOverwrite(path, "The split stereo file part \"%@\" already exists. Do you want to replace it?");
}

std::optional<std::string> SvNavAudioSaver::userEnteredFilename(const std::string& path, bool splitStereo) {
  if (!splitStereo) {
    if (!checkForOverwriteExistingRegularFile(path)) return std::nullopt;
    return lastComponent(path);
  }
  const std::string left = SvLeftSplitPath(path);
  if (!checkForOverwriteExistingSplitFile(left)) return std::nullopt;
  if (!checkForOverwriteExistingSplitFile(SvRightSplitPath(path))) return std::nullopt;
  return lastComponent(left);
}

// ---- The panel runner ----

std::unique_ptr<SvNavAudioDescr> SvBatch_RunAudioSavePanel(const std::string& defaultFileName,
                                                           const std::string& title, const std::string& message,
                                                           bool* applyToAll, SvSavePanelKind kind) {
  SvBatchHost& host = SvBatch_Host();
  // The accessory keeps its controls for the life of the program; when it
  // cannot be loaded the panel runs without it, in the default format.
  SvNavAudioSaverControls* saver = kind == SvSavePanelKind::bounce ? host.audioSaverControls() : nullptr;
  SvSavePanelRequest request;
  request.kind = kind;
  request.title = title;
  request.message = message;
  request.directory = SvBatchPrefs_DirectoryAudioFiles().value_or(std::string());
  request.defaultFileName = defaultFileName;
  request.requiredFileType = saver ? SvNavAudioSaver::requiredFileTypeForItem(saver->fileTypeItem) : "aiff";
  request.applyToAllEnabled = applyToAll != nullptr;
  request.applyToAllState = applyToAll ? *applyToAll : false;
  if (saver) saver->applyToAll = request.applyToAllState;

  auto validate = [](const std::string& fileName) { return SvNavAudioSaver::isValidFilename(fileName); };
  auto confirm = [saver](const std::string& path) {
    const bool split = saver && SvNavAudioSaver::fileModeFromItem(saver->fileModeItem) == SvNavAudioDescr::kFileModeSplit;
    return SvNavAudioSaver::userEnteredFilename(path, split);
  };
  const SvSavePanelAnswer answer = host.runSavePanel(request, validate, confirm);
  if (applyToAll) *applyToAll = request.applyToAllEnabled && answer.applyToAll;
  if (!answer.confirmed) return nullptr;
  // The controls may have changed while the panel ran.
  saver = kind == SvSavePanelKind::bounce ? host.audioSaverControls() : nullptr;
  // A typed name that ends in another type's extension ("x.wav" while AIFF
  // is chosen) asks for that type: the file is written as the name says,
  // and the panel offers that type next time.
  if (saver)
    if (const auto typed = SvNavAudioSaver::fileTypeItemForName(answer.fileName)) saver->fileTypeItem = *typed;
  auto descr = std::make_unique<SvNavAudioDescr>(saver);
  SvBatchPrefs_SetDirectoryAudioFiles(answer.directory);
  descr->setFilePath((fs::path(answer.directory) / answer.fileName).string(), true);
  return descr;
}

bool SvBatch_RemoveFile(const std::string& path) {
  if (path.empty()) return true;
  std::error_code error;
  fs::remove(platform::carbon::appleDoublePath(path), error);
  if (!SvBatch_RemoveFileBehind(path)) fs::remove(path, error);
  return !exists(path);
}
