#pragma once
// The set-pauses dialog as values: one pause for every selected track, the
// two options, and the duration last confirmed in this run.

#include <cstdint>
#include <string>

#include "app/document/document_commands.h"

struct SvSetPausesForm {
  // The duration confirmed last in this run; 0 at start.
  static int64_t rememberedDuration();
  static void forgetDuration();  // for a fresh run

  // Shows the remembered duration with "shift regions" on.
  SvSetPausesForm();

  std::string duration;
  bool ignoreGaps = false;
  bool shiftRegions = true;

  // OK: the typed duration (0 for an empty field) becomes the remembered
  // one; the answers for the document.
  SvPauseSetting confirm() const;
  // Whether the typed text is a time the field takes.
  bool durationIsValid() const;
};
