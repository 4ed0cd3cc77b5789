#include "app/playback/level_meter.h"

#include <memory>

#include "app/playback/playlist.h"
#include "app/playback/plugin_instance.h"
#include "app/prefs/prefs_sv3.h"
#include "platform/foundation/string_tables.h"
#include "platform/foundation/user_defaults.h"

using platform::foundation::PlistData;
using platform::foundation::UserDefaults;

namespace {

struct MeterState {
  SvLevelMeterHost host;
  std::unique_ptr<SvPluginInstance> meter;
  // Opened at the screen's corner, for want of a place of its own, and not
  // yet moved to a free one.
  bool atCorner = false;
};

MeterState& state() {
  static MeterState meter;
  return meter;
}

SvLevelMeterPrefs prefs() { return SvLevelMeterPrefs(state().host.defaults); }

// The newer preference group, which keeps whether the window is open: the
// program's shared one, whose memory copy is the newest, or a fresh read of
// the handed-over defaults.
template <typename Use>
auto withPrefsSv3(UserDefaults* own, Use use) {
  if (own) {
    SvPrefsSv3 prefs(own);
    return use(prefs);
  }
  return use(SvPrefsSv3::sharedPrefs_sv3());
}

// Where a window with no stored place goes: the top-right corner of the
// main screen's visible frame; the placement of editor windows pulls a
// frame that sticks out back inside the screen.
sv::Point topRightOfScreen() {
  const sv::Rect frame = state().host.mainScreenVisibleFrame ? state().host.mainScreenVisibleFrame() : sv::Rect{};
  return {frame.origin.x + frame.size.width, frame.origin.y + frame.size.height};
}

}  // namespace

// ---- Preferences ----

UserDefaults& SvLevelMeterPrefs::defaults() const { return defaults_ ? *defaults_ : UserDefaults::standard(); }

std::optional<PlistData> SvLevelMeterPrefs::get_LevelMeter_Preset() const {
  auto value = defaults().object(kSvPrefLevelMeterPreset);
  if (!value || !value->isData()) return std::nullopt;
  return *value->asData();
}

void SvLevelMeterPrefs::set_LevelMeter_Preset(const std::optional<PlistData>& data) {
  if (data) defaults().setData(kSvPrefLevelMeterPreset, *data);
}

bool SvLevelMeterPrefs::get_LevelMeter_IsOpen() const {
  // Earlier versions kept the value outside the group; a user who closed
  // the window there finds it closed until the state is next saved.
  if (defaults().hasObject(kSvPrefLevelMeterIsOpen)) return defaults().boolForKey(kSvPrefLevelMeterIsOpen);
  return withPrefsSv3(defaults_, [](const SvPrefsSv3& group) { return group.get_LevelMeter_IsOpen(); });
}

void SvLevelMeterPrefs::set_LevelMeter_IsOpen(bool open) {
  withPrefsSv3(defaults_, [open](SvPrefsSv3& group) { group.set_LevelMeter_IsOpen(open); });
  // The group's value answers from now on.
  defaults().removeObject(kSvPrefLevelMeterIsOpen);
}

std::optional<sv::Point> SvLevelMeterPrefs::get_LevelMeter_Pos() const {
  auto value = defaults().object(kSvPrefLevelMeterPos);
  if (!value || !value->isString()) return std::nullopt;
  return sv::pointFromString(*value->asString());
}

void SvLevelMeterPrefs::set_LevelMeter_Pos(sv::Point origin) {
  defaults().setString(kSvPrefLevelMeterPos, sv::stringFromPoint(origin));
}

// ---- The meter ----

void SvLevelMeter_SetHost(SvLevelMeterHost host) { state().host = std::move(host); }

void SvLevelMeter_Setup() {
  MeterState& meter = state();
  const SvLevelMeterPrefs stored = prefs();
  if (!meter.meter) {
    const SvPiID id{static_cast<uint32_t>(KestinGetLevelMeterID()), 0, 2, 2};
    meter.meter = SvPluginInstance::piWithID(&id, nullptr);
    SvPi_SetMainLevelMeter(meter.meter.get());
    if (meter.meter) {
      sv::Point origin = topRightOfScreen();
      meter.atCorner = true;
      if (auto data = stored.get_LevelMeter_Preset()) {
        // A setting the plug-in refuses is ignored; the place still holds.
        meter.meter->setPresetData(&*data);
        if (auto position = stored.get_LevelMeter_Pos()) {
          origin = *position;
          meter.atCorner = false;
        }
      }
      meter.meter->setEditorPos(origin);
    }
  }
  if (stored.get_LevelMeter_IsOpen()) SvLevelMeter_OpenEditor();
}

SvPluginInstance* SvLevelMeter_Instance() { return state().meter.get(); }

void SvLevelMeter_OpenEditor() {
  MeterState& current = state();
  SvPluginInstance* meter = current.meter.get();
  if (!meter) return;
  meter->doOpenEditor();
  if (!current.atCorner || !meter->piEditorIsOpen()) return;
  // The corner of the screen is where the toolbar of a document window
  // filling the screen has its buttons.
  current.atCorner = false;
  if (!current.host.freePlace) return;
  if (const std::optional<sv::Point> place = current.host.freePlace(meter->editorRect())) meter->moveEditorTo(*place);
}

void SvLevelMeter_CloseEditor() {
  if (SvPluginInstance* meter = SvLevelMeter_Instance()) meter->closeEditorWithoutClick();
}

bool SvLevelMeter_IsEditorOpen() {
  const SvPluginInstance* meter = SvLevelMeter_Instance();
  return meter && meter->piEditorIsOpen();
}

void SvLevelMeter_Toggle() {
  if (SvLevelMeter_IsEditorOpen())
    SvLevelMeter_CloseEditor();
  else
    SvLevelMeter_OpenEditor();
}

std::string SvLevelMeter_MenuItemTitle() {
  const char* title = SvLevelMeter_IsEditorOpen() ? "Close Pegmora" : "Open Pegmora";
  return platform::foundation::localizedString(title, platform::foundation::kStrLocalized, title);
}

void SvLevelMeter_SaveState() {
  SvPluginInstance* meter = SvLevelMeter_Instance();
  if (!meter) return;
  SvLevelMeterPrefs stored = prefs();
  stored.set_LevelMeter_Preset(meter->presetData());
  stored.set_LevelMeter_IsOpen(meter->piEditorIsOpen());
  // A window that never opened has no place of its own yet: the corner it
  // would open at is not kept as one.
  if (!state().atCorner) stored.set_LevelMeter_Pos(meter->editorPos());
}

void SvLevelMeter_SaveStateAndClose() {
  SvLevelMeter_SaveState();
  SvLevelMeter_CloseEditor();
}

void SvLevelMeter_Release() {
  SvPi_SetMainLevelMeter(nullptr);
  state().meter.reset();
  state().atCorner = false;
}
