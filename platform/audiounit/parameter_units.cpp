#include "platform/audiounit/parameter_units.h"

#include <lv2/units/units.h>

namespace platform::audiounit {

namespace {

struct Lv2UnitRow {
  const char* uri;
  ParameterUnit unit;
  const char* customName;
};

// Every unit of the LV2 units vocabulary.
constexpr Lv2UnitRow kLv2Units[] = {
    {LV2_UNITS__bar, kUnitCustom, "bars"},
    {LV2_UNITS__beat, kUnitBeats, ""},
    {LV2_UNITS__bpm, kUnitBeatsPerMinute, ""},
    {LV2_UNITS__cent, kUnitCents, ""},
    {LV2_UNITS__cm, kUnitCustom, "cm"},
    {LV2_UNITS__coef, kUnitLinearGain, ""},
    {LV2_UNITS__db, kUnitDecibels, ""},
    {LV2_UNITS__degree, kUnitDegrees, ""},
    {LV2_UNITS__frame, kUnitSampleFrames, ""},
    {LV2_UNITS__hz, kUnitHertz, ""},
    {LV2_UNITS__inch, kUnitCustom, "in"},
    {LV2_UNITS__khz, kUnitCustom, "kHz"},
    {LV2_UNITS__km, kUnitCustom, "km"},
    // Metres: code 19 is a level meter's, not a length.
    {LV2_UNITS__m, kUnitCustom, "m"},
    {LV2_UNITS__mhz, kUnitCustom, "MHz"},
    {LV2_UNITS__midiNote, kUnitMidiNoteNumber, ""},
    {LV2_UNITS__mile, kUnitCustom, "mi"},
    {LV2_UNITS__min, kUnitCustom, "min"},
    {LV2_UNITS__mm, kUnitCustom, "mm"},
    {LV2_UNITS__ms, kUnitMilliseconds, ""},
    {LV2_UNITS__oct, kUnitOctaves, ""},
    {LV2_UNITS__pc, kUnitPercent, ""},
    {LV2_UNITS__s, kUnitSeconds, ""},
    {LV2_UNITS__semitone12TET, kUnitRelativeSemitones, ""},
};

}  // namespace

Lv2Unit unitOfLv2Uri(std::string_view uri) {
  for (const Lv2UnitRow& row : kLv2Units)
    if (uri == row.uri) return {row.unit, row.customName};
  return {};
}

}  // namespace platform::audiounit
