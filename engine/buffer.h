#pragma once
// One channel of samples for the current slice, the reference-counted
// buffer that carries it, and the per-slice advance.

#include <cstdint>
#include <memory>

#include "engine/zept_object.h"

enum ESampleType : int32_t {
  kSampleNone = 0,
  kSampleInt8 = 1,
  kSampleInt16 = 2,
  kSampleInt24 = 3,
  kSampleInt32 = 4,
  kSampleFloat32 = 5,
  kSampleFloat64 = 6,
  kBufferGraphInput = 8,
  kBufferGraphOutput = 9,
  kBufferVirtual = 10,
  kBufferUnassigned = 11,
};

struct SSampleView {
  void* data = nullptr;  // first sample of the slice; null means silence
  void* base = nullptr;  // start of the owner's storage
  int32_t stride = 1;    // in samples
  int32_t frames = 0;
  int32_t type = kSampleNone;
  float scale = 1.0f;
};

// Bytes of one sample of a type; 0 for types that hold no samples.
int32_t SampleTypeBytes(int32_t type);
// Full-scale value of a sample type.
float SampleTypeScale(int32_t type);

class CZEPTBuffer : public CZEPTObject {
 public:
  CZEPTBuffer();
  ~CZEPTBuffer() override;

  int ObjectKind() const override { return kBuffer; }

  // Moves data on by frames x stride samples; nothing for silence or
  // placeholder types.
  void Advance(int32_t frames);
  // Gives the buffer float storage of its own, one scratch block long.
  void OwnFloatStorage();

  float* FloatData() const { return static_cast<float*>(view.data); }
  float* FloatBase() const { return static_cast<float*>(view.base); }
  bool IsPlaceholder() const { return view.type == kBufferVirtual; }

  SSampleView view;
  int32_t index = 0;  // placeholder index of types 8-10
  bool mix = true;    // writers add into data already present

 private:
  std::unique_ptr<float[]> storage_;
};
