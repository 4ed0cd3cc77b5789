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

// The newer preference group, which keeps the meter's three values: the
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

// Earlier versions kept the meter's three values outside the newer group;
// each is read from there until the state is next saved, which moves it in.

std::optional<PlistData> SvLevelMeterPrefs::get_LevelMeter_Preset() const {
  if (auto older = defaults().object(kSvPrefLevelMeterPreset)) {
    if (older->isData()) return *older->asData();
  }
  return withPrefsSv3(defaults_, [](const SvPrefsSv3& group) -> std::optional<PlistData> {
    const PlistData* setting = group.get_LevelMeter_Preset();
    if (!setting) return std::nullopt;
    return *setting;
  });
}

void SvLevelMeterPrefs::set_LevelMeter_Preset(const std::optional<PlistData>& data) {
  if (!data) return;
  withPrefsSv3(defaults_, [&data](SvPrefsSv3& group) { group.set_LevelMeter_Preset(&*data); });
  defaults().removeObject(kSvPrefLevelMeterPreset);
}

bool SvLevelMeterPrefs::get_LevelMeter_IsOpen() const {
  if (defaults().hasObject(kSvPrefLevelMeterIsOpen)) return defaults().boolForKey(kSvPrefLevelMeterIsOpen);
  return withPrefsSv3(defaults_, [](const SvPrefsSv3& group) { return group.get_LevelMeter_IsOpen(); });
}

void SvLevelMeterPrefs::set_LevelMeter_IsOpen(bool open) {
  withPrefsSv3(defaults_, [open](SvPrefsSv3& group) { group.set_LevelMeter_IsOpen(open); });
  defaults().removeObject(kSvPrefLevelMeterIsOpen);
}

// The group registers the origin as its default place, so a group always
// has one; it counts only beside a stored setting.
sv::Point SvLevelMeterPrefs::get_LevelMeter_Pos() const {
  if (auto older = defaults().object(kSvPrefLevelMeterPos)) {
    if (older->isString()) return sv::pointFromString(*older->asString());
  }
  return withPrefsSv3(defaults_, [](const SvPrefsSv3& group) { return group.get_LevelMeter_Pos(); });
}

void SvLevelMeterPrefs::set_LevelMeter_Pos(sv::Point origin) {
  withPrefsSv3(defaults_, [origin](SvPrefsSv3& group) { group.set_LevelMeter_Pos(origin); });
  defaults().removeObject(kSvPrefLevelMeterPos);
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
      const sv::Point corner = topRightOfScreen();
      sv::Point origin = corner;
      if (auto data = stored.get_LevelMeter_Preset()) {
        // A setting the plug-in refuses is ignored; the place still holds.
        meter.meter->setPresetData(&*data);
        origin = stored.get_LevelMeter_Pos();
      }
      // A window kept at the corner never found a place of its own: its
      // next opening looks for one again.
      meter.atCorner = origin == corner;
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
  stored.set_LevelMeter_Pos(meter->editorPos());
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
