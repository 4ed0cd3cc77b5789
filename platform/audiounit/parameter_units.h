#pragma once
// The units a parameter's value is counted in, by the codes hosts share
// (each code picks a unit text and how the value shows), and the LV2 units
// they stand for.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::audiounit {

enum ParameterUnit : std::uint32_t {
  kUnitGeneric = 0,
  kUnitIndexed = 1,  // whole numbers, each with a text when the plug-in names them
  kUnitBoolean = 2,
  kUnitPercent = 3,
  kUnitSeconds = 4,
  kUnitSampleFrames = 5,
  kUnitPhase = 6,
  kUnitRate = 7,
  kUnitHertz = 8,
  kUnitCents = 9,
  kUnitRelativeSemitones = 10,
  kUnitMidiNoteNumber = 11,
  kUnitMidiController = 12,
  kUnitDecibels = 13,
  kUnitLinearGain = 14,
  kUnitDegrees = 15,
  kUnitOctaves = 21,
  kUnitBeatsPerMinute = 22,
  kUnitBeats = 23,
  kUnitMilliseconds = 24,
  kUnitRatio = 25,
  kUnitCustom = 26,  // the plug-in's own unit, shown by its own symbol
};

struct Lv2Unit {
  ParameterUnit unit = kUnitGeneric;
  std::string customName;  // for kUnitCustom
};

// The code of an LV2 unit named by its URI; a unit of the LV2 units
// vocabulary with no code of its own is custom, with its usual symbol. An
// unknown URI is generic.
Lv2Unit unitOfLv2Uri(std::string_view uri);

}  // namespace platform::audiounit
