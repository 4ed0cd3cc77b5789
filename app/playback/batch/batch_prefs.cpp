#include "app/playback/batch/batch_prefs.h"

#include "app/playback/batch/batch_host.h"
#include "app/prefs/prefs_sv2.h"
#include "platform/foundation/user_defaults.h"

using platform::foundation::PlistArray;
using platform::foundation::UserDefaults;

namespace {
UserDefaults& defaults() {
  UserDefaults* own = SvBatch_Host().userDefaults();
  return own ? *own : UserDefaults::standard();
}

// The group the preferences dialog edits: the program's shared one, whose
// memory copy is the newest, or a fresh read of the host's own defaults.
template <typename Read>
bool readSv2(Read read) {
  if (UserDefaults* own = SvBatch_Host().userDefaults()) return read(SvPrefsSv2(own));
  return read(SvPrefsSv2::sharedPrefs_sv2());
}
}  // namespace

bool SvBatchPrefs_StopBounceAtClip() {
  return readSv2([](const SvPrefsSv2& prefs) { return prefs.stopBounceAtClip(); });
}

bool SvBatchPrefs_ReplaceRgnWithBounce() {
  return readSv2([](const SvPrefsSv2& prefs) { return prefs.replaceRgnWithBounce(); });
}

std::optional<std::string> SvBatchPrefs_DirectoryAudioFiles() {
  auto value = defaults().object(kSvPrefDirectoryAudioFiles);
  if (!value || !value->isString()) return std::nullopt;
  return *value->asString();
}

void SvBatchPrefs_SetDirectoryAudioFiles(const std::optional<std::string>& folder) {
  if (folder) defaults().setString(kSvPrefDirectoryAudioFiles, *folder);
}

std::optional<std::vector<double>> SvBatchPrefs_BounceTableWidths() {
  auto value = defaults().object(kSvPrefBounceTableWidths);
  if (!value || !value->isArray()) return std::nullopt;
  std::vector<double> widths;
  for (const auto& item : *value->asArray()) {
    if (const double* real = item.asReal())
      widths.push_back(*real);
    else if (const int64_t* integer = item.asInteger())
      widths.push_back(static_cast<double>(*integer));
    else
      return std::nullopt;
  }
  return widths;
}

void SvBatchPrefs_SetBounceTableWidths(const std::vector<double>& widths) {
  PlistArray array;
  for (double width : widths) array.push_back(width);
  defaults().setArray(kSvPrefBounceTableWidths, std::move(array));
}

std::optional<SvSavedFrame> SvBatchPrefs_WindowFrame(const std::string& name) {
  auto value = defaults().object(kSvPrefWindowFramePrefix + name);
  if (!value || !value->isArray() || value->asArray()->size() != 4) return std::nullopt;
  double numbers[4];
  for (size_t i = 0; i < 4; ++i) {
    const auto& item = (*value->asArray())[i];
    if (const double* real = item.asReal())
      numbers[i] = *real;
    else if (const int64_t* integer = item.asInteger())
      numbers[i] = static_cast<double>(*integer);
    else
      return std::nullopt;
  }
  // A frame without room is no frame.
  if (!(numbers[2] > 0) || !(numbers[3] > 0)) return std::nullopt;
  return SvSavedFrame{numbers[0], numbers[1], numbers[2], numbers[3]};
}

void SvBatchPrefs_SetWindowFrame(const std::string& name, const SvSavedFrame& frame) {
  PlistArray array{frame.x, frame.y, frame.width, frame.height};
  defaults().setArray(kSvPrefWindowFramePrefix + name, std::move(array));
}
