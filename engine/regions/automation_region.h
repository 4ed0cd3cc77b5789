#pragma once
// A region of automation: an envelope that starts at an initial value,
// placed on the timeline of a fader's region list.

#include <cstdint>

#include "engine/regions/envelope.h"
#include "engine/regions/region.h"

class CZEPTAutomationRegion : public CZEPTRegion {
 public:
  // The envelope starts flat at the value from 0 to the region's length.
  CZEPTAutomationRegion(int32_t start, int32_t length, float value);

  int32_t AddPoint(int32_t position, float value, float curve) { return envelope_.AddPoint(position, value, curve); }
  int32_t RemovePoint(int32_t index) { return envelope_.RemovePoint(index); }
  int32_t PointCount() const { return envelope_.Count(); }
  CZEPTEnvelopePoint* Point(int32_t index) const { return envelope_.Point(index); }
  float InitialValue() const { return initialValue_; }
  // The envelope's value at a timeline position.
  float ValueAt(int32_t position) { return envelope_.ValueAt(position - Start()); }

 private:
  float initialValue_;
  CZEPTEnvelope envelope_;
};
