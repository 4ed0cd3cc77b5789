#include "platform/audiounit/host_features.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/parameters/parameters.h>
#include <lv2/worker/worker.h>

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace platform::audiounit {

namespace {

// Numbers are handed out once and never taken back, so a pointer to a
// stored URI stays valid for unmapping.
class UridTable {
 public:
  LV2_URID map(const char* uri) {
    std::lock_guard lock(mutex_);
    auto found = ids_.find(uri);
    if (found != ids_.end()) return found->second;
    uris_.emplace_back(uri);
    const auto id = static_cast<LV2_URID>(uris_.size());
    ids_.emplace(uris_.back(), id);
    return id;
  }
  const char* unmap(LV2_URID id) {
    std::lock_guard lock(mutex_);
    return id >= 1 && id <= uris_.size() ? uris_[id - 1].c_str() : nullptr;
  }

 private:
  std::mutex mutex_;
  std::deque<std::string> uris_;
  std::unordered_map<std::string, LV2_URID> ids_;
};

UridTable& uridTable() {
  static UridTable* table = new UridTable();
  return *table;
}

LV2_URID mapCallback(LV2_URID_Map_Handle, const char* uri) { return uri ? mapUri(uri) : 0; }
const char* unmapCallback(LV2_URID_Unmap_Handle, LV2_URID urid) { return unmapUri(urid); }

// What a plug-in may require and this host gives or honours. In-place
// processing is never asked of a plug-in: inputs and outputs are kept apart.
constexpr const char* kOffered[] = {
    LV2_URID__map,          LV2_URID__unmap, LV2_WORKER__schedule, LV2_OPTIONS__options,
    LV2_BUF_SIZE__boundedBlockLength, LV2_LOG__log, LV2_CORE__inPlaceBroken, LV2_CORE__isLive,
};

}  // namespace

LV2_URID mapUri(const char* uri) { return uridTable().map(uri); }
const char* unmapUri(LV2_URID urid) { return uridTable().unmap(urid); }

LV2_URID_Map* uridMapFeatureData() {
  static LV2_URID_Map map{nullptr, &mapCallback};
  return &map;
}

LV2_URID_Unmap* uridUnmapFeatureData() {
  static LV2_URID_Unmap unmap{nullptr, &unmapCallback};
  return &unmap;
}

bool isOfferedFeature(const std::string& uri) {
  for (const char* offered : kOffered)
    if (uri == offered) return true;
  return false;
}

HostFeatures::HostFeatures() {
  log_ = {this, &HostFeatures::logPrintf, &HostFeatures::logVPrintf};
  features_[0] = {LV2_URID__map, uridMapFeatureData()};
  features_[1] = {LV2_URID__unmap, uridUnmapFeatureData()};
  features_[2] = {LV2_OPTIONS__options, options_.data()};
  features_[3] = {LV2_BUF_SIZE__boundedBlockLength, nullptr};
  features_[4] = {LV2_LOG__log, &log_};
  // The options are filled in by setBlockAndRate; the last one ends the list.
  setBlockAndRate(4096, 44100.0);
}

void HostFeatures::setBlockAndRate(std::uint32_t maxFrames, double sampleRateHz) {
  minBlock_ = 1;
  maxBlock_ = static_cast<std::int32_t>(maxFrames);
  nominalBlock_ = maxBlock_;
  sampleRate_ = static_cast<float>(sampleRateHz);
  const LV2_URID intType = mapUri(LV2_ATOM__Int);
  const LV2_URID floatType = mapUri(LV2_ATOM__Float);
  options_[0] = {LV2_OPTIONS_INSTANCE, 0, mapUri(LV2_BUF_SIZE__minBlockLength), sizeof(std::int32_t), intType, &minBlock_};
  options_[1] = {LV2_OPTIONS_INSTANCE, 0, mapUri(LV2_BUF_SIZE__maxBlockLength), sizeof(std::int32_t), intType, &maxBlock_};
  options_[2] = {LV2_OPTIONS_INSTANCE, 0, mapUri(LV2_BUF_SIZE__nominalBlockLength), sizeof(std::int32_t), intType,
                 &nominalBlock_};
  options_[3] = {LV2_OPTIONS_INSTANCE, 0, mapUri(LV2_PARAMETERS__sampleRate), sizeof(float), floatType, &sampleRate_};
  options_[4] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
}

const LV2_Feature* const* HostFeatures::list(const LV2_Feature* worker) {
  pointers_.clear();
  for (std::size_t i = 0; i < 5; ++i) pointers_.push_back(&features_[i]);
  if (worker) pointers_.push_back(worker);
  pointers_.push_back(nullptr);
  return pointers_.data();
}

int HostFeatures::logPrintf(LV2_Log_Handle handle, LV2_URID type, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int written = logVPrintf(handle, type, format, arguments);
  va_end(arguments);
  return written;
}

int HostFeatures::logVPrintf(LV2_Log_Handle handle, LV2_URID, const char* format, va_list arguments) {
  if (!static_cast<HostFeatures*>(handle)->logLoud_) return 0;
  return std::vfprintf(stderr, format, arguments);
}

}  // namespace platform::audiounit
