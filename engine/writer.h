#pragma once
// The writer convention every processor follows when it fills an output.

#include <algorithm>
#include <cstdint>

#include "engine/buffer.h"
#include "engine/engine_globals.h"

namespace engine_writer {

struct Target {
  float* samples = nullptr;  // null: skip this output
  bool add = false;
};

// Skips empty and placeholder outputs; adds into data already present when the
// buffer mixes; otherwise points data at base and overwrites.
inline Target BeginWrite(CZEPTBuffer* out) {
  Target target;
  if (!out || out->view.type == kBufferVirtual || out->view.type == kBufferUnassigned) return target;
  if (out->view.data && out->mix) {
    target.samples = static_cast<float*>(out->view.data);
    target.add = true;
    return target;
  }
  if (!out->view.base) return target;
  out->view.data = out->view.base;
  target.samples = static_cast<float*>(out->view.base);
  return target;
}

inline int32_t SliceLength() { return EngineGlobals().sliceLength.load(std::memory_order_relaxed); }

inline int32_t FramesHandled(const CZEPTBuffer* in, const CZEPTBuffer* out) {
  return std::max<int32_t>(0, std::min({in->view.frames, out->view.frames, SliceLength()}));
}

inline const float* Samples(const CZEPTBuffer* b) { return static_cast<const float*>(b->view.data); }

}  // namespace engine_writer
