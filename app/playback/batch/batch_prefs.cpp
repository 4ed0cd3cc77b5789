#include "app/playback/batch/batch_prefs.h"

#include "app/playback/batch/batch_host.h"
#include "platform/foundation/user_defaults.h"

using platform::foundation::PlistArray;
using platform::foundation::UserDefaults;

namespace {
UserDefaults& defaults() {
  UserDefaults* own = SvBatch_Host().userDefaults();
  return own ? *own : UserDefaults::standard();
}
}  // namespace

bool SvBatchPrefs_StopBounceAtClip() { return defaults().boolForKey(kSvPrefStopBounceAtClip, true); }

bool SvBatchPrefs_ReplaceRgnWithBounce() { return defaults().boolForKey(kSvPrefReplaceBounce, true); }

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
