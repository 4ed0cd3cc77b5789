#pragma once
// The document window's part of the document's display state
// ("sv_DocWindState"): its frame, the states of its splits, tabs and wave
// handler, and the play cursor and range. Read once when the window is
// built; anything missing or damaged is left as the window has it.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/appkit/geometry.h"
#include "platform/foundation/property_list.h"

inline constexpr const char* kSvDocWindState = "sv_DocWindState";

struct SvDocPlayState {
  std::optional<int64_t> playPosition;
  std::optional<int64_t> rangeStart;
  std::optional<int64_t> rangeStop;
};

struct SvDocWindowState {
  std::optional<platform::appkit::Rect> frame;
  std::optional<platform::foundation::PlistDictionary> splitState;
  std::optional<platform::foundation::PlistDictionary> tabsState;
  std::optional<platform::foundation::PlistDictionary> waveState;
  SvDocPlayState playState;
  bool hasPlayState = false;
};

// The window frame as saved: "x y width height" in whole points.
std::string SvDocw_FrameString(const platform::appkit::Rect& frame);
// Nothing unless four numbers with a positive size are given.
std::optional<platform::appkit::Rect> SvDocw_FrameFromString(const std::string& text);

// The dictionary saved under "sv_DocWindState"; the optional parts only
// when present. The play range is written also when none is set.
platform::foundation::PlistDictionary SvDocw_StateDataSaverDict(const platform::appkit::Rect& frame,
                                                                const SvDocWindowState& parts, int64_t playPosition,
                                                                int64_t rangeStart, int64_t rangeStop);

// The parts found in a document's display state; nothing when it holds no
// "sv_DocWindState" (then nothing is restored, not even the default
// layout). Parts of the wrong kind are left out.
std::optional<SvDocWindowState> SvDocw_ReadWindowState(const platform::foundation::PlistDictionary& displayState);

// A copy that Save To just wrote opens 20 points right of and below the
// window it was saved from.
platform::appkit::Rect SvDocw_FrameForSaveToCopy(const platform::appkit::Rect& frame);

// The display state of the document being opened, handed over by the
// reader before the window is built and taken by the window once.
void SvDocw_SetPendingDisplayState(std::optional<platform::foundation::PlistDictionary> state);
std::optional<platform::foundation::PlistDictionary> SvDocw_TakePendingDisplayState();
const platform::foundation::PlistDictionary* SvDocw_PendingDisplayState();
