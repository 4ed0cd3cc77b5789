#pragma once
// One group of the user's preferences: a dictionary kept in memory and
// stored whole under its group key in the user defaults. Getters and setters
// work on the memory copy only; the group reaches the defaults (and the disk)
// when it is synchronised. The two groups the application keeps are
// SvPrefsSv2 and SvPrefsSv3.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/document/plist_forms.h"
#include "platform/foundation/property_list.h"

namespace platform::foundation {
class UserDefaults;
}

class SvPrefsSaver {
 public:
  // Takes a copy of the group's stored dictionary (the registered defaults
  // while none is stored; empty when neither exists). Null defaults are the
  // process-wide ones.
  SvPrefsSaver(std::string groupKey, platform::foundation::UserDefaults* defaults);
  virtual ~SvPrefsSaver() = default;

  const platform::foundation::PlistDictionary& prefsDict() const { return *m_prefsDict.asDictionary(); }
  const std::string& groupKey() const { return m_groupKey; }

  // Stores the memory copy under `key` and writes the defaults to disk.
  void synchronizeUserDefaults(std::string_view key);
  // Each group gives these their meaning.
  virtual void resetToDefaults() {}
  virtual void synchronizeDefaults() {}

  // Getters; a missing entry reads as nothing, 0, NO or zero values.
  const platform::foundation::PropertyList* getPrefObjForKey(std::string_view key) const;
  const std::string* getStringForKey(std::string_view key) const;
  const platform::foundation::PlistData* getDataForKey(std::string_view key) const;
  const platform::foundation::PropertyList* getNumberForKey(std::string_view key) const;
  const platform::foundation::PlistArray* getArrayForKey(std::string_view key) const;
  void getCStringForKey(std::string_view key, char* cStr, size_t maxLength) const;
  int32_t getLongForKey(std::string_view key) const;
  int64_t getLongLongForKey(std::string_view key) const;
  bool getBooleanForKey(std::string_view key) const;
  double getDoubleForKey(std::string_view key) const;
  int getStateForKey(std::string_view key) const;  // 1 (on) for a true entry, else 0
  sv::Rect getRectForKey(std::string_view key) const;
  sv::Size getSizeForKey(std::string_view key) const;
  sv::Point getPointForKey(std::string_view key) const;

  // Setters; they change the memory copy only.
  void setPrefObj(platform::foundation::PropertyList value, std::string_view key);
  void setData(platform::foundation::PlistData value, std::string_view key);
  void setNumber(platform::foundation::PropertyList value, std::string_view key);
  void setArray(platform::foundation::PlistArray value, std::string_view key);
  void setCString(const char* utf8, std::string_view key);  // a null pointer stores nothing
  void setString(std::string_view value, std::string_view key);
  void setLong(int32_t value, std::string_view key);
  void setLongLong(int64_t value, std::string_view key);
  void setBoolean(int value, std::string_view key);  // true for any non-zero value
  void setDouble(double value, std::string_view key);
  void setState(int state, std::string_view key);  // true only for 1 (on); off and mixed store false
  void setRect(sv::Rect value, std::string_view key);
  void setSize(sv::Size value, std::string_view key);
  void setPoint(sv::Point value, std::string_view key);

 protected:
  platform::foundation::UserDefaults& defaults() const;
  platform::foundation::PlistDictionary& dict() { return *m_prefsDict.asDictionary(); }
  // Registers the group's defaults, filled by `filler`, with the user
  // defaults; they answer only while no dictionary is stored for the group.
  void registerGroupDefaults(const platform::foundation::PlistDictionary& filled);

 private:
  std::string m_groupKey;
  platform::foundation::UserDefaults* m_defaults;
  platform::foundation::PropertyList m_prefsDict;
};
