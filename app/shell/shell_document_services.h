#pragma once
// The running program's document services: a disc image renders through the
// engine's batch and imported files in other formats go through the
// conversion batch; while the engine starts no document may be made.

#include "app/playback/batch/batch_convert.h"
#include "app/playback/engine_glue.h"

class ShellDocumentServices : public SvBatchDocumentServices {
 public:
  bool engineIsInitializing() override { return SvEngine_IsInitializing(); }
};
