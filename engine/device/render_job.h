#pragma once
// A worker job that runs one render cycle of a device node, for a cycle that
// must leave the caller's thread.

#include <cstdint>

#include "engine/device/pdal_callbacks.h"
#include "engine/worker_thread.h"

class CZEPTRenderJob : public CKestinThreadJob {
 public:
  // The node must outlive the job; a null node makes a job that does nothing.
  CZEPTRenderJob(CPDALCallbacks* node, int32_t cycle) : node_(node), cycle_(cycle) {}
  void Run() override {
    if (node_) node_->Process(cycle_);
  }

 private:
  CPDALCallbacks* node_;
  int32_t cycle_;
};
