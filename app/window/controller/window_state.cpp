#include "app/window/controller/window_state.h"

#include <cmath>
#include <sstream>

using platform::appkit::Rect;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

constexpr const char* kRect = "sv_DocWindRect";
constexpr const char* kSplit = "sv_WindSplitState";
constexpr const char* kTabs = "sv_TabsHandlerState";
constexpr const char* kWave = "sv_WaveHandlerState";
constexpr const char* kPlay = "sv_DocPlayState";
constexpr const char* kPlayPosition = "sv_DocPlayState_playPosition";
constexpr const char* kPlayStart = "sv_DocPlayState_playCycleStart";
constexpr const char* kPlayStop = "sv_DocPlayState_playCycleStop";

std::optional<PlistDictionary> dictionaryAt(const PlistDictionary& dict, const char* key) {
  const auto found = dict.find(key);
  if (found == dict.end() || !found->second.isDictionary()) return std::nullopt;
  return *found->second.asDictionary();
}

std::optional<int64_t> integerAt(const PlistDictionary& dict, const char* key) {
  const auto found = dict.find(key);
  if (found == dict.end()) return std::nullopt;
  if (const int64_t* value = found->second.asInteger()) return *value;
  return std::nullopt;
}

std::optional<PlistDictionary>& pending() {
  static std::optional<PlistDictionary> state;
  return state;
}

}  // namespace

std::string SvDocw_FrameString(const Rect& frame) {
  std::ostringstream text;
  text << std::lround(frame.origin.x) << ' ' << std::lround(frame.origin.y) << ' ' << std::lround(frame.size.width)
       << ' ' << std::lround(frame.size.height);
  return text.str();
}

std::optional<Rect> SvDocw_FrameFromString(const std::string& text) {
  std::istringstream in(text);
  double x = 0, y = 0, width = 0, height = 0;
  if (!(in >> x >> y >> width >> height)) return std::nullopt;
  std::string rest;
  if (in >> rest) return std::nullopt;
  for (const double value : {x, y, width, height})
    if (!std::isfinite(value) || std::abs(value) > 1e6) return std::nullopt;
  if (width <= 0 || height <= 0) return std::nullopt;
  return Rect{{x, y}, {width, height}};
}

PlistDictionary SvDocw_StateDataSaverDict(const Rect& frame, const SvDocWindowState& parts, int64_t playPosition,
                                          int64_t rangeStart, int64_t rangeStop) {
  PlistDictionary state{{kRect, SvDocw_FrameString(frame)}};
  if (parts.splitState) state[kSplit] = *parts.splitState;
  if (parts.tabsState) state[kTabs] = *parts.tabsState;
  if (parts.waveState) state[kWave] = *parts.waveState;
  state[kPlay] = PlistDictionary{{kPlayPosition, playPosition}, {kPlayStart, rangeStart}, {kPlayStop, rangeStop}};
  return state;
}

std::optional<SvDocWindowState> SvDocw_ReadWindowState(const PlistDictionary& displayState) {
  const std::optional<PlistDictionary> window = dictionaryAt(displayState, kSvDocWindState);
  if (!window) return std::nullopt;
  SvDocWindowState state;
  if (const auto found = window->find(kRect); found != window->end() && found->second.isString())
    state.frame = SvDocw_FrameFromString(*found->second.asString());
  state.splitState = dictionaryAt(*window, kSplit);
  state.tabsState = dictionaryAt(*window, kTabs);
  state.waveState = dictionaryAt(*window, kWave);
  if (const std::optional<PlistDictionary> play = dictionaryAt(*window, kPlay)) {
    state.hasPlayState = true;
    state.playState = {integerAt(*play, kPlayPosition), integerAt(*play, kPlayStart), integerAt(*play, kPlayStop)};
  }
  return state;
}

Rect SvDocw_FrameForSaveToCopy(const Rect& frame) {
  return {{frame.origin.x + 20, frame.origin.y + 20}, frame.size};
}

void SvDocw_SetPendingDisplayState(std::optional<PlistDictionary> state) { pending() = std::move(state); }

std::optional<PlistDictionary> SvDocw_TakePendingDisplayState() {
  std::optional<PlistDictionary> state = std::move(pending());
  pending().reset();
  return state;
}

const PlistDictionary* SvDocw_PendingDisplayState() { return pending() ? &*pending() : nullptr; }
