#pragma once
// The application's main level meter: one instance of the built-in level
// meter plug-in that belongs to no document. The playlist puts it last in
// the mix chain for playback, so its window shows the level of whatever
// plays. Its setting, whether its window was open and where it stood are
// kept in the preferences across launches. Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "app/document/plist_forms.h"

namespace platform::foundation {
class UserDefaults;
}
class SvPluginInstance;

inline constexpr const char* kSvPrefLevelMeterPreset = "sv_LevelMeter_Preset";
inline constexpr const char* kSvPrefLevelMeterIsOpen = "sv_LevelMeter_IsOpen";
inline constexpr const char* kSvPrefLevelMeterPos = "sv_LevelMeter_Pos";

// The meter's three preferences; the process-wide defaults unless others
// are handed over. Whether the window is open lives in the newer preference
// group (open by default, so a first start shows the meter); a value an
// earlier version stored outside it is still read until the next save.
class SvLevelMeterPrefs {
 public:
  explicit SvLevelMeterPrefs(platform::foundation::UserDefaults* defaults = nullptr) : defaults_(defaults) {}
  // Nothing when absent or not data.
  std::optional<platform::foundation::PlistData> get_LevelMeter_Preset() const;
  // Nothing is ignored.
  void set_LevelMeter_Preset(const std::optional<platform::foundation::PlistData>& data);
  bool get_LevelMeter_IsOpen() const;
  void set_LevelMeter_IsOpen(bool open);
  // The group's default, the origin, when none was stored.
  sv::Point get_LevelMeter_Pos() const;
  void set_LevelMeter_Pos(sv::Point origin);

 private:
  platform::foundation::UserDefaults& defaults() const;
  platform::foundation::UserDefaults* defaults_;
};

// What the meter needs of the application around it.
struct SvLevelMeterHost {
  // The main screen's visible frame (bottom-left origin); a zero frame when none.
  std::function<sv::Rect()> mainScreenVisibleFrame;
  // The process-wide defaults when none.
  platform::foundation::UserDefaults* defaults = nullptr;
  // For a window opened at the corner because it had no place of its own:
  // given its frame (bottom-left origin), a place where it covers none of
  // the controls of the window in front; none to leave it.
  std::function<std::optional<sv::Point>(const sv::Rect& frame)> freePlace;
};
void SvLevelMeter_SetHost(SvLevelMeterHost host);

// At launch: makes the meter when there is none yet (with its stored
// setting and position, or at the top-right corner of the screen), then
// opens its window when it was open at the last quit. A window opened at
// the corner moves, the first time it opens, to the host's free place.
void SvLevelMeter_Setup();
// The meter; none before set-up or when the engine cannot make it.
SvPluginInstance* SvLevelMeter_Instance();
void SvLevelMeter_OpenEditor();
void SvLevelMeter_CloseEditor();
bool SvLevelMeter_IsEditorOpen();
// The menu command: closes an open window, else opens it.
void SvLevelMeter_Toggle();
// "Close Pegmora" while the window is open, else "Open Pegmora".
std::string SvLevelMeter_MenuItemTitle();
// Stores the setting, whether the window is open and where it stands (once
// it has opened).
void SvLevelMeter_SaveState();
// At quit: saves the state, then closes the window.
void SvLevelMeter_SaveStateAndClose();
// Drops the meter (for a process that shuts its engine down, and tests).
void SvLevelMeter_Release();
