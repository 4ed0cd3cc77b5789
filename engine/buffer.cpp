#include "engine/buffer.h"

#include <cstring>

#include "engine/engine_globals.h"

void CZEPTProcessor::Process(CZEPTBuffer**, CZEPTBuffer**) {}

int32_t SampleTypeBytes(int32_t type) {
  static const int32_t kBytes[] = {0, 1, 2, 3, 4, 4, 8};
  return (type >= 0 && type <= kSampleFloat64) ? kBytes[type] : 0;
}

float SampleTypeScale(int32_t type) {
  switch (type) {
    case kSampleInt8: return 127.0f;
    case kSampleInt16: return 32767.0f;
    case kSampleInt24: return 8388607.0f;
    case kSampleInt32: return 2147483648.0f;
    default: return 1.0f;
  }
}

CZEPTBuffer::CZEPTBuffer() : CZEPTObject(1, 1) {
  view.frames = EngineGlobals().scratchLength.load();
  view.type = kBufferUnassigned;
}

CZEPTBuffer::~CZEPTBuffer() = default;

void CZEPTBuffer::Advance(int32_t frames) {
  const int32_t bytes = SampleTypeBytes(view.type);
  if (!view.data || bytes == 0) return;
  view.data = static_cast<char*>(view.data) +
              static_cast<std::ptrdiff_t>(frames) * view.stride * bytes;
}

void CZEPTBuffer::OwnFloatStorage() {
  const int32_t frames = EngineGlobals().scratchLength.load();
  storage_ = std::make_unique<float[]>(static_cast<size_t>(frames));
  std::memset(storage_.get(), 0, sizeof(float) * static_cast<size_t>(frames));
  view.base = storage_.get();
  view.data = nullptr;
  view.stride = 1;
  view.frames = frames;
  view.type = kSampleFloat32;
  view.scale = 1.0f;
}
