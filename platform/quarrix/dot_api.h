#pragma once

namespace platform::quarrix {

// Tells the DSP modules whether their vector (SSE) code paths may run.
class CDotAPI {
 public:
  // Code of the processor's vector unit: kVectorUnit when every vector form
  // may run, kNoVectorUnit when none may.
  static constexpr int kVectorUnit = 1;
  static constexpr int kNoVectorUnit = 5;

  static int ID();

  // Asked by a vector kernel after a block: true when it keeps the state it
  // reached.
  static bool UpdateHistory();

  // Test switch: while set, ID answers kNoVectorUnit so that every module
  // runs its plain path on the same input as its vector path.
  static void ForcePlainPath(bool forced);
};

}  // namespace platform::quarrix
