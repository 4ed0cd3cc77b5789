#include "app/playback/batch/batch_host.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "app/document/files/conversion_filter.h"
#include "app/document/files/import_conversion.h"
#include "app/document/time_format.h"
#include "app/playback/player.h"

void SvBatchHost::stopPlaying() { SvPlayer::stopPlaying(); }

int32_t SvBatchHost::timeFormatOfWindow(void*) { return SvSharedTimeFormat(); }

namespace {
SvBatchHost*& installedHost() {
  static SvBatchHost* host = nullptr;
  return host;
}
}  // namespace

SvBatchHost& SvBatch_Host() {
  static SvBatchHost quiet;
  return installedHost() ? *installedHost() : quiet;
}

void SvBatch_SetHost(SvBatchHost* host) { installedHost() = host; }

std::string SvBatch_Str(const std::string& key, const char* table) { return SvBatch_Host().localized(key, table); }

std::string SvBatch_Format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list copy;
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, pattern, copy);
  va_end(copy);
  std::string text;
  if (size > 0) {
    text.resize(static_cast<size_t>(size) + 1);
    std::vsnprintf(text.data(), text.size(), pattern, args);
    text.resize(static_cast<size_t>(size));
  }
  va_end(args);
  return text;
}

std::string SvBatch_FillObjects(const std::string& pattern, const std::vector<std::string>& values) {
  std::string text;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 2, "%@") == 0) {
      if (next < values.size()) text += values[next];
      ++next;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

namespace {
SvBatchConverter& installedConverter() {
  static SvBatchConverter converter = SvBatch_DocumentConverter();
  return converter;
}
}  // namespace

SvBatchConverter SvBatch_DocumentConverter() {
  SvBatchConverter converter;
  converter.canOpen = SvCanImportWithQuickTime;
  converter.convert = [](const std::string& source, const std::string& destination, SvConversionProgress* progress,
                         int* result) -> std::optional<std::string> {
    std::string written = SvFile_ConvertToAudioFile(source, destination, progress, result);
    if (written.empty()) return std::nullopt;
    return written;
  };
  return converter;
}

void SvBatch_SetConverter(SvBatchConverter converter) { installedConverter() = std::move(converter); }

bool SvBatch_IsConvertible(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".xml" || extension == ".mid" || extension == ".m4p") return false;
  return installedConverter().canOpen && installedConverter().canOpen(path);
}

std::optional<std::string> SvBatch_ConvertToAudioFile(const std::string& source, const std::string& destination,
                                                      SvConversionProgress* progress, int* result) {
  if (installedConverter().convert) return installedConverter().convert(source, destination, progress, result);
  if (result) *result = 4;
  return std::nullopt;
}
