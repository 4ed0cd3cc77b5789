#pragma once
// What a response file must be before any of its samples is read: a rate
// the converter can take in reasonable time, and no longer than the
// reverb's own controls can address (the longest "length" plus the
// longest "pre-delay"). A header that claims more is refused from the
// header alone, so neither the reader nor the converter ever sees it.

#include <cstdint>
#include <filesystem>
#include <string>

constexpr double kLowestResponseRate = 8000.0;
constexpr double kHighestResponseRate = 384000.0;
constexpr double kLongestResponseSeconds = 100.0 + 0.2;

// Why a response of `frames` frames at `rate` Hz cannot be used; empty
// when it can.
std::string ResponseHeaderRefusal(long channels, int64_t frames, double rate);

// The same from the file's header; also refuses a file that is no sound
// file the reader takes.
std::string ResponseFileRefusal(const std::filesystem::path& path);
