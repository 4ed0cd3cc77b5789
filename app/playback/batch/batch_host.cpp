#include "app/playback/batch/batch_host.h"

#include <cstdarg>
#include <cstdio>

#include "app/playback/player.h"

void SvBatchHost::stopPlaying() { SvPlayer::stopPlaying(); }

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
