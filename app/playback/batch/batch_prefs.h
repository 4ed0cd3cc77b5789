#pragma once
// The preferences the batches read and write, in the host's user defaults.

#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kSvPrefDirectoryAudioFiles = "sv_Directory_audioFiles";
inline constexpr const char* kSvPrefBounceTableWidths = "sv_ColumnWidths_bounceResults";
// Followed by the window's name.
inline constexpr const char* kSvPrefWindowFramePrefix = "sv_WindowFrame_";

// A bounce or clipping check stops at the first clip; YES when unset.
// Both this and the next are the preferences dialog's boxes, kept in the
// older preference group ("sv_stopBounceAtClip", "sv_ReplaceBounce").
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

// Where a window was left, by its name: its origin on screen and the size
// of its contents. Nothing when unset or damaged.
struct SvSavedFrame {
  double x = 0, y = 0, width = 0, height = 0;
};
std::optional<SvSavedFrame> SvBatchPrefs_WindowFrame(const std::string& name);
void SvBatchPrefs_SetWindowFrame(const std::string& name, const SvSavedFrame& frame);
