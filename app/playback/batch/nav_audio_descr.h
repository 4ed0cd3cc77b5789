#pragma once
// Where a batch element writes audio and in which format: file mode, file
// type, sample size, dithering and the one or two destination paths, with
// the naming rules (extension by file type, split-stereo pair names, unique
// numbering) and the size limit of the files.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/files/fs_spec.h"

struct SvNavAudioSaverControls;

class SvNavAudioDescr {
 public:
  static constexpr int kFileModeLeft = 0;
  static constexpr int kFileModeRight = 1;
  static constexpr int kFileModeInterleaved = 2;
  static constexpr int kFileModeSplit = 3;
  static constexpr int kFileTypeAiff = 0;
  static constexpr int kFileTypeWave = 1;
  static constexpr int kFileTypeSd2 = 2;
  // 2^31 - 1 bytes of sample data per file.
  static constexpr int64_t kMaxFileBytes = 2147483647;

  // The default format: interleaved stereo AIFF, 16-bit, dithering on.
  SvNavAudioDescr() = default;
  // The format of the accessory's controls; the default without one.
  explicit SvNavAudioDescr(const SvNavAudioSaverControls* saver);
  // The format of another descriptor (the default for none), no paths.
  static std::unique_ptr<SvNavAudioDescr> withFormatOf(const SvNavAudioDescr* other);
  static std::unique_ptr<SvNavAudioDescr> withFormat(int fileMode, int fileType, int sampleSize, bool dithering);

  // Same format, this descriptor's folder plus the name, made a file name
  // (see fileNameOfItem), passed through setFilePath; nothing when this
  // descriptor has no path or the file would not lie in its folder.
  std::unique_ptr<SvNavAudioDescr> cloneNavAudioDescrWithLastPathComponent(const std::string& name) const;
  // A document's name for a region or track as one file name: slashes and
  // NUL become "-", leading dots, dashes and blanks go (no hidden file, no
  // "." or ".."), overlong names are cut at a character; "Untitled" when
  // nothing is left.
  static std::string fileNameOfItem(const std::string& name);
  // Sets the paths by the naming rules (the flag changes nothing).
  void setFilePath(const std::string& path, bool deletingPathExtension = true);
  // Removes any file at the path and takes the path unchanged.
  void setFilePath_forDiscImage(const std::string& path);

  int fileMode() const { return m_fileMode; }
  int fileType() const { return m_fileType; }
  int sampleSize() const { return m_sampleSize; }
  bool useDithering() const { return m_useDithering; }
  const std::string& filePath() const { return m_filePath0; }
  const std::string& filePath_L() const { return m_filePath0; }
  const std::optional<std::string>& filePath_R() const { return m_filePath1; }
  std::string fileName() const;
  std::string fileName_L() const { return fileName(); }
  std::string fileName_R() const;
  std::string fileDirectory() const;
  std::vector<std::string> pathArray() const;
  // The file specs of the paths; the second is left empty without a second path.
  bool getFSSpec0(SvFSSpec& spec0, SvFSSpec& spec1) const;

  bool fileSizeLargerThan2GB(int64_t frames) const { return fileSizeLargerThan2GB(m_fileMode, m_sampleSize, frames); }
  static bool fileSizeLargerThan2GB(int fileMode, int sampleSize, int64_t frames);
  // The extension of a file type: "aiff", "wav" or "sd2".
  static const char* extensionForFileType(int fileType);

 private:
  int m_fileMode = kFileModeInterleaved;
  int m_fileType = kFileTypeAiff;
  int m_sampleSize = 2;
  bool m_useDithering = true;
  std::string m_filePath0;
  std::optional<std::string> m_filePath1;
};

// The bounce panel's accessory: pop-up positions to descriptor values, the
// panel's required file type, and the panel delegate's checks.
namespace SvNavAudioSaver {
int fileTypeFromItem(int item);
int sampleSizeFromItem(int item);
int fileModeFromItem(int item);
const char* requiredFileTypeForItem(int item);
// The file type pop-up position whose extension ("sd2", "aiff", "wav",
// exactly) the name ends in; nothing for another extension or none.
std::optional<int> fileTypeItemForName(const std::string& name);
// The accessory freshly loaded: AIFF, 16-bit, interleaved, both boxes off.
void resetControls(SvNavAudioSaverControls& controls);

// The name without its extension holds something other than white space.
bool isValidFilename(const std::string& fileName);
// The confirmed choice of a panel: the name the panel takes, or nothing to
// keep the panel open (the user did not want an existing file replaced).
std::optional<std::string> userEnteredFilename(const std::string& path, bool splitStereo);
// True when nothing is at the path, or the user chose to replace it and it
// was removed.
bool checkForOverwriteExistingRegularFile(const std::string& path);
bool checkForOverwriteExistingSplitFile(const std::string& path);
}  // namespace SvNavAudioSaver

enum class SvSavePanelKind;

// Runs the bounce or conversion save panel; the descriptor of the choice,
// nothing for Cancel. The apply-to-all flag is written through the pointer
// either way when one is given (the box is offered only then).
std::unique_ptr<SvNavAudioDescr> SvBatch_RunAudioSavePanel(const std::string& defaultFileName,
                                                           const std::string& title, const std::string& message,
                                                           bool* applyToAll, SvSavePanelKind kind);

// Removes a file and the sidecar that keeps its resource fork; true when
// nothing is left at the path.
bool SvBatch_RemoveFile(const std::string& path);
