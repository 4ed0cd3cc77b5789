#include "engine/engine_globals.h"

SEngineGlobals& EngineGlobals() {
  static SEngineGlobals globals;
  return globals;
}

int32_t BlockSize(const void* which) {
  return which ? EngineGlobals().sliceMaximum.load() : EngineGlobals().scratchLength.load();
}

void SetBlockSize(const void* which, int32_t frames) {
  (which ? EngineGlobals().sliceMaximum : EngineGlobals().scratchLength).store(frames);
}
