#pragma once
// One playlist entry as the application's playlist builder fills it.

#include <cstdint>
#include <vector>

struct SDiskFile;
class CZEPTPlugInProcessor;

struct SFadeCurve {
  int32_t length = 0;
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
};

struct SRegion {
  int64_t start = 0;   // position on the timeline
  int32_t trim = 0;    // frames skipped at the start of the file
  int32_t length = 0;  // frames played
  float unused = 1.0f;
  SDiskFile* file = nullptr;
  SFadeCurve fadeIn;
  SFadeCurve fadeOut;
  float leftGain = 1.0f;
  float rightGain = 1.0f;
  const std::vector<CZEPTPlugInProcessor*>* chain = nullptr;
};
