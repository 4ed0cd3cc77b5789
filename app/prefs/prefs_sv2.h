#pragma once
// The older preference group, "sv_sv2prefs": the settings the user edits in
// the preferences dialog. Its values are written through the setters of
// SvPrefsSaver followed by synchronizeDefaults(); the named getters below
// read them.

#include <optional>

#include "app/prefs/prefs_saver.h"

inline constexpr const char* kSvPrefsSv2GroupKey = "sv_sv2prefs";
inline constexpr const char* kSvPrefAudioDriverSettings = "sv_audioDriverSettings";
inline constexpr const char* kSvPrefAudioDriverName = "sv_audioDriverName";
inline constexpr const char* kSvPrefAudioDriverInput = "sv_audioDriverInput";
inline constexpr const char* kSvPrefAudioDriverOutput = "sv_audioDriverOutput";

class SvPrefsSv2 : public SvPrefsSaver {
 public:
  // The group over `defaults` (null: the process-wide defaults), with its
  // defaults registered there.
  explicit SvPrefsSv2(platform::foundation::UserDefaults* defaults = nullptr);

  // The process-wide group, made on first use and never freed.
  static SvPrefsSv2& sharedPrefs_sv2();
  // The registered defaults of the group, in the order they are set.
  static platform::foundation::PlistDictionary defaultsFiller();

  // Every key of the defaults table back to its default; other keys stay.
  // Nothing is written.
  void resetToDefaults() override;
  void synchronizeDefaults() override;

  // The driver settings dictionary; nothing when absent.
  std::optional<platform::foundation::PlistDictionary> audioDriverPrefs() const;
  // Nothing stores an empty dictionary. Not synchronised.
  void setAudioDriverPrefs(const std::optional<platform::foundation::PlistDictionary>& prefs);

  int64_t defaultPause() const { return getLongLongForKey("sv_DefaultPause"); }
  int32_t startAction() const { return getLongForKey("sv_StartAction"); }
  int32_t previewSecsBefore() const { return getLongForKey("sv_PreviewBefore"); }
  int32_t previewSecsAfter() const { return getLongForKey("sv_PreviewAfter"); }
  bool replaceRgnWithBounce() const { return getBooleanForKey("sv_ReplaceBounce"); }
  int32_t ditherMode() const { return getLongForKey("sv_DitheringMode"); }
  bool writeCdText() const { return getBooleanForKey("sv_WriteCdText"); }
  bool writeIndexes() const { return getBooleanForKey("sv_WriteIndexes"); }
  bool writeUpcEan() const { return getBooleanForKey("sv_WriteUpcEan"); }
  bool writeIsrc() const { return getBooleanForKey("sv_WriteIsrc"); }
  bool writePreEmphasis() const { return getBooleanForKey("sv_WritePreEmphasis"); }
  bool writeScms() const { return getBooleanForKey("sv_WriteScms"); }
  int32_t burnCompletionAction() const { return getLongForKey("sv_BurnComplAction"); }
  bool sd2ImportRegions() const { return getBooleanForKey("sv_Sd2ImportRegions"); }
  bool sd2ImportRegionsDontAsk() const { return getBooleanForKey("sv_Sd2ImportRegionsDontAsk"); }
  bool sd2ImportPauses() const { return getBooleanForKey("sv_Sd2ImportPauses"); }
  bool sd2ImportMarkers() const { return getBooleanForKey("sv_Sd2ImportMarkers"); }
  bool sd2ImportAsTracks() const { return getBooleanForKey("sv_Sd2ImportAsTracks"); }
  bool sd2ShowDialog() const { return getBooleanForKey("sv_Sd2ShowDialog"); }
  bool stopBounceAtClip() const { return getBooleanForKey("sv_stopBounceAtClip"); }
  bool zoomAroundSpl() const { return getBooleanForKey("sv_ZoomAroundSpl"); }
  bool timeFormatSetGlobally() const { return getBooleanForKey("sv_TimeFormatSetGlobally"); }
  bool showInfo_TextColStart() const { return getBooleanForKey("sv_TextColStart"); }
  bool showInfo_TextColName() const { return getBooleanForKey("sv_TextColName"); }
  bool showInfo_TextColLength() const { return getBooleanForKey("sv_TextColLength"); }
  bool showInfo_TextColStop() const { return getBooleanForKey("sv_TextColStop"); }
  bool showInfo_TextColPause() const { return getBooleanForKey("sv_TextColPause"); }
  bool showInfo_TextColCopy() const { return getBooleanForKey("sv_TextColCopy"); }
  bool showInfo_TextColEmph() const { return getBooleanForKey("sv_TextColEmph"); }
  bool showInfo_TextColIsrc() const { return getBooleanForKey("sv_TextColIsrc"); }
  bool showInfo_TextColComm() const { return getBooleanForKey("sv_TextColComm"); }
  bool showInfo_TextColIndexes() const { return getBooleanForKey("sv_TextColIndexes"); }
};

// What the driver settings dictionary holds; a key that is missing or of
// another type reads as nothing.
struct SvAudioDriverPrefs {
  std::optional<std::string> driverName;
  std::optional<int64_t> audioInput;
  std::optional<int64_t> audioOutput;

  static SvAudioDriverPrefs fromDictionary(const platform::foundation::PlistDictionary& dictionary);
};
