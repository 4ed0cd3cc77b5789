#pragma once
// The services a host offers its LV2 plug-ins: URI numbers both ways, a log,
// block-length and sample-rate options, and the list of features a plug-in
// may require of us.

#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::audiounit {

// The process-wide URI numbers; a URI keeps its number across instances.
LV2_URID mapUri(const char* uri);
const char* unmapUri(LV2_URID urid);
LV2_URID_Map* uridMapFeatureData();
LV2_URID_Unmap* uridUnmapFeatureData();

// Whether this host can satisfy a feature that a plug-in requires.
bool isOfferedFeature(const std::string& uri);

// The features of one instance: what instantiate receives. The options
// stay readable for the instance's whole life, so they live here.
class HostFeatures {
 public:
  HostFeatures();
  HostFeatures(const HostFeatures&) = delete;
  HostFeatures& operator=(const HostFeatures&) = delete;

  // Sets the block lengths and the rate the options report; call before
  // instantiating.
  void setBlockAndRate(std::uint32_t maxFrames, double sampleRateHz);
  // Log messages are written to standard error when loud, else dropped
  // (the render thread must not write to files).
  void setLogLoud(bool loud) { logLoud_ = loud; }
  // The null-terminated feature list; `worker` is added when not null.
  const LV2_Feature* const* list(const LV2_Feature* worker);

 private:
  static int logPrintf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...);
  static int logVPrintf(LV2_Log_Handle handle, LV2_URID type, const char* format, va_list arguments);

  std::int32_t minBlock_ = 0, maxBlock_ = 0, nominalBlock_ = 0;
  float sampleRate_ = 0;
  bool logLoud_ = false;
  LV2_Log_Log log_{};
  std::array<LV2_Options_Option, 5> options_{};
  std::array<LV2_Feature, 6> features_{};
  std::vector<const LV2_Feature*> pointers_;
};

}  // namespace platform::audiounit
