#pragma once
// The newer preference group, "sv_sv3prefs": folders, window states, the
// open-documents list, the main level meter and the last disc recorder,
// written by the code that uses them. Every named setter writes the group to
// the user defaults at once; a setter handed a null object stores nothing.

#include <optional>
#include <string>

#include "app/prefs/prefs_saver.h"

inline constexpr const char* kSvPrefsSv3GroupKey = "sv_sv3prefs";

class SvPrefsSv3 : public SvPrefsSaver {
 public:
  // `homeFolder` is the default of the two folder entries; empty: $HOME.
  explicit SvPrefsSv3(platform::foundation::UserDefaults* defaults = nullptr, std::string homeFolder = {});

  static SvPrefsSv3& sharedPrefs_sv3();
  static platform::foundation::PlistDictionary defaultsFiller(const std::string& homeFolder);

  // The registered keys back to their defaults; the keys without a default
  // keep their values. Nothing is written.
  void resetToDefaults() override;
  void synchronizeDefaults() override;

  const std::string* get_Directory_audioFiles() const { return getStringForKey("sv_Directory_audioFiles"); }
  void set_Directory_audioFiles(const std::string* path);
  const std::string* get_Directory_svDocFiles() const { return getStringForKey("sv_Directory_svDocFiles"); }
  void set_Directory_svDocFiles(const std::string* path);
  const platform::foundation::PlistArray* get_documentsToOpenAtAppStart() const {
    return getArrayForKey("sv_Directory_svOpenDocuments");
  }
  void set_documentsToOpenAtAppStart(const platform::foundation::PlistArray* aliases);
  const platform::foundation::PlistArray* get_bounceTableWidths() const {
    return getArrayForKey("sv_ColumnWidths_bounceResults");
  }
  void set_bounceTableWidths(const platform::foundation::PlistArray* widths);
  sv::Rect get_PluginList_Frame() const { return getRectForKey("sv_PluginList_Frame"); }
  void set_PluginList_Frame(sv::Rect frame);
  bool get_PluginList_IsOpen() const { return getBooleanForKey("sv_PluginList_IsOpen"); }
  void set_PluginList_IsOpen(bool open);
  bool get_AbsDiscTimeIncludesFirstPause() const { return getBooleanForKey("sv_AbsDiscTimeIncludesFirstPause"); }
  void set_AbsDiscTimeIncludesFirstPause(bool includes);
  sv::Point get_LevelMeter_Pos() const { return getPointForKey("sv_LevelMeter_Pos"); }
  void set_LevelMeter_Pos(sv::Point position);
  bool get_LevelMeter_IsOpen() const { return getBooleanForKey("sv_LevelMeter_IsOpen"); }
  void set_LevelMeter_IsOpen(bool open);
  const std::string* get_lastUsedRecorderName() const { return getStringForKey("sv_lastUsedRecorderName"); }
  void set_lastUsedRecorderName(const std::string* name);
  const platform::foundation::PlistData* get_LevelMeter_Preset() const { return getDataForKey("sv_LevelMeter_Preset"); }
  void set_LevelMeter_Preset(const platform::foundation::PlistData* setting);
  const platform::foundation::PropertyList* get_lastUsedRecorderSpeed() const {
    return getNumberForKey("sv_lastUsedRecorderSpeed");
  }
  void set_lastUsedRecorderSpeed(const platform::foundation::PropertyList* speed);

 private:
  std::string m_homeFolder;
};
