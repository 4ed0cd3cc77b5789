#pragma once
// The engine-wide record shared by the transport, the processing net and the
// render cycle.  Fields that the render thread reads while other threads
// write them are atomics.

#include <atomic>
#include <cstdint>

struct SSampleView;
class CZEPTRouter;

struct SEngineGlobals {
  std::atomic<int32_t> sliceMaximum{512};   // largest slice a render cycle runs
  std::atomic<int32_t> scratchLength{512};  // frames of every buffer and scratch block
  std::atomic<int32_t> deviceNodeCount{0};
  std::atomic<int32_t> renderNesting{0};
  std::atomic<int32_t> pluginProcessorCount{0};
  SSampleView* sharedSilenceView = nullptr;  // guarded by the plug-in processor count's lock
  std::atomic<int32_t> loopLength{0};
  std::atomic<int32_t> loopStart{0};
  std::atomic<int32_t> position{0};      // first frame of the current slice
  std::atomic<int32_t> sliceLength{512};  // frames of the current slice
  CZEPTRouter* router = nullptr;
  std::atomic<int32_t> netCount{0};
  std::atomic<int32_t> outputStageCount{0};
  float* outputStageWork = nullptr;
  int32_t outputStageWorkSize = 2048;
  std::atomic<int32_t> engineSampleRate{0};  // 0 until a device reports its rate
  std::atomic<float> tempo{120.0f};          // beats per minute that hosted plug-ins follow
  // Off only to compare renders with every process run in every slice.
  std::atomic<bool> gatedProcessLists{true};
  void (*splashCallback)(const char* message) = nullptr;
  void (*pluginManagerCallback)() = nullptr;
};

SEngineGlobals& EngineGlobals();

// Reads the slice maximum when `which` is non-null, else the scratch length.
int32_t BlockSize(const void* which);
void SetBlockSize(const void* which, int32_t frames);
