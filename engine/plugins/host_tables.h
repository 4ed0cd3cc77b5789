#pragma once
// What a host node answers a built-in plug-in about speakers, channel roles,
// the transport's musical time and the file types a dialog offers.

#include <cstdint>

// Speaker direction in degrees; 1000 stands for a channel without one (LFE)
// and for a layout without a table.
float SpeakerAngle(long layout, long channel);
// Role code of a layout's channel; 0 beyond the layout's channels.
int32_t ChannelRole(long layout, long channel);

struct STimeInfo {
  int32_t milliBpm;
  int32_t numerator;
  int32_t denominator;
  int32_t tickStart;       // sample position of the current tick's start
  int32_t samplesToTick;   // 0 when the position is exactly on a tick
  int32_t ticksPerQuarter;
};
constexpr int32_t kTicksPerQuarter = 15360;
STimeInfo ComputeTimeInfo(double sampleRate, float tempo, int32_t position);

// The file types and extensions a dialog offers, each list ending in a zero
// entry; both null when no filter applies to the prompt.
struct SFileFilter {
  const uint32_t* types = nullptr;
  const char* const* extensions = nullptr;
};
SFileFilter FileFilterForPrompt(const char* prompt);
