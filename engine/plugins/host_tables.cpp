#include "engine/plugins/host_tables.h"

#include <cmath>
#include <cstring>

#include "engine/plugins/loader.h"

namespace {

constexpr float kNone = 1000.0f;
constexpr int kLayouts = 9;

constexpr float kAngles[kLayouts][8] = {
    {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    {0, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    {-30, 30, kNone, kNone, kNone, kNone, kNone, kNone},
    {-45, 45, -135, 135, kNone, kNone, kNone, kNone},
    {-30, 30, 0, 180, kNone, kNone, kNone, kNone},
    {-30, 30, -110, 110, 0, kNone, kNone, kNone},
    {-30, 30, -110, 110, 0, 180, kNone, kNone},
    {-30, 30, -110, 110, -70, 70, 0, kNone},
    {-45, 45, -135, 135, -22.5f, 22.5f, 0, kNone},
};

constexpr int8_t kRoles[kLayouts][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},  {0, 0, 0, 0, 0, 0, 0, 0},  {0, 1, 0, 0, 0, 0, 0, 0},
    {0, 1, 4, 5, 0, 0, 0, 0},  {0, 1, 7, 6, 0, 0, 0, 0},  {0, 1, 4, 5, 7, 8, 0, 0},
    {0, 1, 4, 5, 7, 6, 8, 0},  {0, 1, 4, 5, 2, 3, 7, 8},  {0, 1, 4, 5, 9, 10, 7, 8},
};

constexpr uint32_t Code(const char (&text)[5]) { return static_cast<uint32_t>(FourCC(text)); }

const uint32_t kAudioTypes[] = {Code("AIFF"), Code("WAVE"), 0};
const char* const kAudioExtensions[] = {"aiff", "aif", "ail", "air", "wave", "wav", "wal", "war", nullptr};
const uint32_t kSpectrumTypes[] = {Code("BR9S"), 0};
const char* const kSpectrumExtensions[] = {"pst", nullptr};
const uint32_t kImpulseTypes[] = {Code("AIFF"), Code("WAVE"), Code("SFIL"), Code("Sd2f"), Code("CVIR"), 0};
const char* const kImpulseExtensions[] = {"aiff", "aif", "ail", "air", "wave", "wav",
                                          "wal",  "war", "cvr", "cvir", nullptr};

struct SPromptFilter {
  const char* prompt;
  SFileFilter filter;
};
const SPromptFilter kFilters[] = {
    {"Load audio file", {kAudioTypes, kAudioExtensions}},
    {"Load spectrum from setting file", {kSpectrumTypes, kSpectrumExtensions}},
    {"Load Impulse Response", {kImpulseTypes, kImpulseExtensions}},
    {"Please locate", {kImpulseTypes, kImpulseExtensions}},
};

}  // namespace

float SpeakerAngle(long layout, long channel) {
  if (layout < 0 || layout >= kLayouts || channel < 0 || channel >= 8) return kNone;
  return kAngles[layout][channel];
}

int32_t ChannelRole(long layout, long channel) {
  if (layout < 0 || layout >= kLayouts || channel < 0 || channel >= 8) return 0;
  return kRoles[layout][channel];
}

STimeInfo ComputeTimeInfo(double sampleRate, float tempo, int32_t position) {
  STimeInfo info{};
  info.milliBpm = static_cast<int32_t>(std::lround(static_cast<double>(tempo) * 1000.0));
  info.numerator = 4;
  info.denominator = 4;
  info.ticksPerQuarter = kTicksPerQuarter;
  if (!(tempo > 0.0f) || !(sampleRate > 0.0)) return info;
  const float samplesPerTick = static_cast<float>(sampleRate * 60.0 / (static_cast<double>(tempo) * kTicksPerQuarter));
  const float at = static_cast<float>(position);
  const float r = std::fmod(at, samplesPerTick);
  info.tickStart = static_cast<int32_t>(at - r + 0.5f);
  info.samplesToTick = r == 0.0f ? 0 : static_cast<int32_t>(samplesPerTick - r + 0.5f);
  return info;
}

SFileFilter FileFilterForPrompt(const char* prompt) {
  if (!prompt) return {};
  for (const SPromptFilter& f : kFilters)
    if (std::strstr(prompt, f.prompt)) return f.filter;
  return {};
}
