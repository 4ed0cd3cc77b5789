#pragma once
// What an audio device calls on its I/O thread: the device node's render
// cycle and its input pass.

#include <cstdint>

class CPDALCallbacks {
 public:
  virtual int32_t State() = 0;
  // Runs the render cycle once.
  virtual int32_t Process(int32_t cycle) = 0;
  // The input pass: routes and meters the inputs while running.
  virtual int32_t Monitor(int32_t cycle) = 0;
  virtual ~CPDALCallbacks() = default;
};
