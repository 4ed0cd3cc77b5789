#pragma once
// The preferences the batches read and write, in the host's user defaults.

#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kSvPrefStopBounceAtClip = "sv_stopBounceAtClip";
inline constexpr const char* kSvPrefReplaceBounce = "sv_ReplaceBounce";
inline constexpr const char* kSvPrefDirectoryAudioFiles = "sv_Directory_audioFiles";
inline constexpr const char* kSvPrefBounceTableWidths = "sv_ColumnWidths_bounceResults";

// A bounce or clipping check stops at the first clip; YES when unset.
bool SvBatchPrefs_StopBounceAtClip();
// A bounced region is replaced by its bounce; YES when unset.
bool SvBatchPrefs_ReplaceRgnWithBounce();
// The folder last used for audio files; nothing when unset. Setting nothing
// is ignored.
std::optional<std::string> SvBatchPrefs_DirectoryAudioFiles();
void SvBatchPrefs_SetDirectoryAudioFiles(const std::optional<std::string>& folder);
// The column widths of the results table; nothing when unset or damaged.
std::optional<std::vector<double>> SvBatchPrefs_BounceTableWidths();
void SvBatchPrefs_SetBounceTableWidths(const std::vector<double>& widths);
