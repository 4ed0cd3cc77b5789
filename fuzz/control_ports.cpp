// A plug-in's control ports as the host reads them for its faders: the
// folder's description files (manifest, then the file it names) are read by
// opening each plug-in listed there (units, switches, choices, whole
// numbers, meters), without a crash whether or not it opens; then a third
// part gives a fader's description (minimum, maximum, value, flags, unit
// code, then value texts a line), and every step text and the unit text end
// within the room given, and a step read stays within the steps.

#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/audiounit/component.h"
#include "platform/audiounit/instance.h"
#include "plugin-framework/parameter_fader.h"

namespace au = platform::audiounit;

namespace {

// A parameter whose description comes from the input.
class FuzzedSource : public CParameterSource {
 public:
  SParameterDescription description;
  std::vector<std::string> strings;
  float value = 0.0f;

  bool Describe(SParameterDescription* out) const override {
    *out = description;
    return true;
  }
  bool ValueStrings(std::vector<std::string>* out) const override {
    if (strings.empty()) return false;
    *out = strings;
    return true;
  }
  float ReadValue() const override { return value; }
  bool WriteValue(float v) override {
    value = v;
    return true;
  }
};

template <typename T>
T Take(std::string_view& bytes) {
  T value{};
  const size_t n = std::min(sizeof value, bytes.size());
  std::memcpy(&value, bytes.data(), n);
  bytes.remove_prefix(n);
  return value;
}

void OpenListedPlugIns(std::string_view manifest, std::string_view description) {
  const std::filesystem::path folder = fuzz::ScratchDir() / "controls";
  const std::filesystem::path bundle = folder / "fuzzed.lv2";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(bundle);
  fuzz::WriteFile(bundle / "manifest.ttl", manifest);
  fuzz::WriteFile(bundle / "plugin.ttl", description);
  setenv("LV2_PATH", folder.c_str(), 1);
  au::reloadComponents();
  for (au::Component c = au::findNextComponent(nullptr, {}); c; c = au::findNextComponent(c, {})) {
    std::string error;
    // Without the plug-in's code it does not open; its ports are read first.
    std::unique_ptr<au::Instance> unit = au::Instance::open(c, &error);
    if (!unit) continue;
    for (const auto& list : {unit->parameters(), unit->outputParameters()})
      for (const au::ParameterInfo& p : list)
        fuzz::Require(p.unit != au::kUnitIndexed || p.valueStrings.empty() || p.valueStrings.size() >= 2,
                      "a choice has two names or more");
  }
}

void CheckText(const char* text, long size, const char* what) {
  fuzz::Require(strnlen(text, static_cast<size_t>(size)) < static_cast<size_t>(size), what);
}

void CheckFader(std::string_view bytes) {
  FuzzedSource source;
  source.description.minValue = Take<float>(bytes);
  source.description.maxValue = Take<float>(bytes);
  source.value = Take<float>(bytes);
  source.description.flags = Take<uint32_t>(bytes);
  source.description.unit = Take<uint8_t>(bytes);
  const long room = 1 + Take<uint8_t>(bytes) % 40;
  std::string_view rest = bytes;
  while (!rest.empty() && source.strings.size() < 64) {
    const size_t end = std::min(rest.find('\n'), rest.size());
    source.strings.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  if (source.description.unit == kParameterUnitCustom && !source.strings.empty())
    source.description.customUnitName = source.strings.back();

  CParameterFader fader(&source);
  const long count = fader.GetStepCount();
  fuzz::Require(count >= 0, "a step count is never negative");
  const long probes[] = {-1, 0, 1, count / 2, count - 1, count, count + 1};
  char text[48];
  for (const long step : probes) {
    std::memset(text, 'x', sizeof text);
    fuzz::Require(fader.GetStepText(text, room, step) == 1, "a step always has a text");
    CheckText(text, room, "a step text ends within its room");
  }
  std::memset(text, 'x', sizeof text);
  fuzz::Require(fader.GetUnitText(text, room) == 1, "a unit always has a text");
  CheckText(text, room, "a unit text ends within its room");
  const long step = fader.GetStep();
  fuzz::Require(step >= 0 && step <= count, "a value read is one of the steps");
  if (fader.SetStep(count / 2)) {
    const long back = fader.GetStep();
    fuzz::Require(back >= 0 && back <= count, "a step written reads back as a step");
  }
}

}  // namespace

// The plug-in library's RDF store keeps nodes it made from a description
// naming an invalid URI (in the system's library, outside this program):
// not a leak of ours to report. The replay tests, where every target shares
// one program, take the same from the listing target.
#ifndef LLVMFuzzerTestOneInput
extern "C" const char* __lsan_default_suppressions() { return "leak:libsord\n"; }
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = fuzz::SplitParts(fuzz::AsText(data, size));
  if (parts.size() > 1) OpenListedPlugIns(parts[0], parts[1]);
  if (parts.size() > 2) CheckFader(parts[2]);
  return 0;
}
