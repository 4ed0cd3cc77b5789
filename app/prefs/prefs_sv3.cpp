#include "app/prefs/prefs_sv3.h"

#include <cstdlib>

using platform::foundation::PlistArray;
using platform::foundation::PlistData;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

std::string userHomeFolder() {
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

}  // namespace

SvPrefsSv3::SvPrefsSv3(platform::foundation::UserDefaults* defaults, std::string homeFolder)
    : SvPrefsSaver(kSvPrefsSv3GroupKey, defaults),
      m_homeFolder(homeFolder.empty() ? userHomeFolder() : std::move(homeFolder)) {
  registerGroupDefaults(defaultsFiller(m_homeFolder));
}

SvPrefsSv3& SvPrefsSv3::sharedPrefs_sv3() {
  static SvPrefsSv3* shared = new SvPrefsSv3();
  return *shared;
}

PlistDictionary SvPrefsSv3::defaultsFiller(const std::string& homeFolder) {
  PlistDictionary d;
  sv::setString(d, "sv_Directory_audioFiles", homeFolder);
  sv::setString(d, "sv_Directory_svDocFiles", homeFolder);
  sv::setArray(d, "sv_Directory_svOpenDocuments", PlistArray{});
  sv::setArray(d, "sv_ColumnWidths_bounceResults", PlistArray{});
  sv::setRect(d, "sv_PluginList_Frame", sv::Rect{});
  sv::setBoolean(d, "sv_PluginList_IsOpen", true);
  sv::setBoolean(d, "sv_AbsDiscTimeIncludesFirstPause", true);
  sv::setPoint(d, "sv_LevelMeter_Pos", sv::Point{});
  sv::setBoolean(d, "sv_LevelMeter_IsOpen", true);
  sv::setString(d, "sv_lastUsedRecorderName", "");
  return d;
}

void SvPrefsSv3::resetToDefaults() {
  for (auto& [key, value] : defaultsFiller(m_homeFolder)) setPrefObj(value, key);
}

void SvPrefsSv3::synchronizeDefaults() { synchronizeUserDefaults(kSvPrefsSv3GroupKey); }

void SvPrefsSv3::set_Directory_audioFiles(const std::string* path) {
  if (!path) return;
  setString(*path, "sv_Directory_audioFiles");
  synchronizeDefaults();
}
void SvPrefsSv3::set_Directory_svDocFiles(const std::string* path) {
  if (!path) return;
  setString(*path, "sv_Directory_svDocFiles");
  synchronizeDefaults();
}
void SvPrefsSv3::set_documentsToOpenAtAppStart(const PlistArray* aliases) {
  if (!aliases) return;
  setArray(*aliases, "sv_Directory_svOpenDocuments");
  synchronizeDefaults();
}
void SvPrefsSv3::set_bounceTableWidths(const PlistArray* widths) {
  if (!widths) return;
  setArray(*widths, "sv_ColumnWidths_bounceResults");
  synchronizeDefaults();
}
void SvPrefsSv3::set_PluginList_Frame(sv::Rect frame) {
  setRect(frame, "sv_PluginList_Frame");
  synchronizeDefaults();
}
void SvPrefsSv3::set_PluginList_IsOpen(bool open) {
  setBoolean(open, "sv_PluginList_IsOpen");
  synchronizeDefaults();
}
void SvPrefsSv3::set_AbsDiscTimeIncludesFirstPause(bool includes) {
  setBoolean(includes, "sv_AbsDiscTimeIncludesFirstPause");
  synchronizeDefaults();
}
void SvPrefsSv3::set_LevelMeter_Pos(sv::Point position) {
  setPoint(position, "sv_LevelMeter_Pos");
  synchronizeDefaults();
}
void SvPrefsSv3::set_LevelMeter_IsOpen(bool open) {
  setBoolean(open, "sv_LevelMeter_IsOpen");
  synchronizeDefaults();
}
void SvPrefsSv3::set_lastUsedRecorderName(const std::string* name) {
  if (!name) return;
  setString(*name, "sv_lastUsedRecorderName");
  synchronizeDefaults();
}
void SvPrefsSv3::set_LevelMeter_Preset(const PlistData* setting) {
  if (!setting) return;
  setData(*setting, "sv_LevelMeter_Preset");
  synchronizeDefaults();
}
void SvPrefsSv3::set_lastUsedRecorderSpeed(const PropertyList* speed) {
  if (!speed) return;
  setNumber(*speed, "sv_lastUsedRecorderSpeed");
  synchronizeDefaults();
}
