#include "app/prefs/prefs_saver.h"

#include "platform/foundation/user_defaults.h"

using platform::foundation::PlistArray;
using platform::foundation::PlistData;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;
using platform::foundation::UserDefaults;

SvPrefsSaver::SvPrefsSaver(std::string groupKey, UserDefaults* defaults)
    : m_groupKey(std::move(groupKey)), m_defaults(defaults), m_prefsDict(PlistDictionary{}) {}

UserDefaults& SvPrefsSaver::defaults() const { return m_defaults ? *m_defaults : UserDefaults::standard(); }

void SvPrefsSaver::registerGroupDefaults(const PlistDictionary& filled) {
  defaults().registerDefaults(PlistDictionary{{m_groupKey, filled}});
  // The memory copy is taken once the defaults are in place.
  m_prefsDict = defaults().dictionaryForKey(m_groupKey);
}

void SvPrefsSaver::synchronizeUserDefaults(std::string_view key) {
  defaults().setObject(key, m_prefsDict);
  defaults().synchronize();
}

const PropertyList* SvPrefsSaver::getPrefObjForKey(std::string_view key) const { return sv::getObject(m_prefsDict, key); }
const std::string* SvPrefsSaver::getStringForKey(std::string_view key) const { return sv::getString(m_prefsDict, key); }
const PlistData* SvPrefsSaver::getDataForKey(std::string_view key) const { return sv::getData(m_prefsDict, key); }
const PropertyList* SvPrefsSaver::getNumberForKey(std::string_view key) const {
  const PropertyList* value = getPrefObjForKey(key);
  return value && (value->asInteger() || value->asReal() || value->asBoolean()) ? value : nullptr;
}
const PlistArray* SvPrefsSaver::getArrayForKey(std::string_view key) const { return sv::getArray(m_prefsDict, key); }
void SvPrefsSaver::getCStringForKey(std::string_view key, char* cStr, size_t maxLength) const {
  sv::getCStringForKey(m_prefsDict, key, cStr, maxLength);
}
int32_t SvPrefsSaver::getLongForKey(std::string_view key) const { return sv::getLong(m_prefsDict, key); }
int64_t SvPrefsSaver::getLongLongForKey(std::string_view key) const { return sv::getLongLong(m_prefsDict, key); }
bool SvPrefsSaver::getBooleanForKey(std::string_view key) const { return sv::getBoolean(m_prefsDict, key); }
double SvPrefsSaver::getDoubleForKey(std::string_view key) const { return sv::getDouble(m_prefsDict, key); }
int SvPrefsSaver::getStateForKey(std::string_view key) const { return sv::getState(m_prefsDict, key); }
sv::Rect SvPrefsSaver::getRectForKey(std::string_view key) const { return sv::getRect(m_prefsDict, key); }
sv::Size SvPrefsSaver::getSizeForKey(std::string_view key) const { return sv::getSize(m_prefsDict, key); }
sv::Point SvPrefsSaver::getPointForKey(std::string_view key) const { return sv::getPoint(m_prefsDict, key); }

void SvPrefsSaver::setPrefObj(PropertyList value, std::string_view key) {
  dict().insert_or_assign(std::string(key), std::move(value));
}
void SvPrefsSaver::setData(PlistData value, std::string_view key) { sv::setData(dict(), key, std::move(value)); }
void SvPrefsSaver::setNumber(PropertyList value, std::string_view key) { setPrefObj(std::move(value), key); }
void SvPrefsSaver::setArray(PlistArray value, std::string_view key) { sv::setArray(dict(), key, std::move(value)); }
void SvPrefsSaver::setCString(const char* utf8, std::string_view key) {
  if (utf8) sv::setString(dict(), key, utf8);
}
void SvPrefsSaver::setString(std::string_view value, std::string_view key) { sv::setString(dict(), key, value); }
void SvPrefsSaver::setLong(int32_t value, std::string_view key) { sv::setLong(dict(), key, value); }
void SvPrefsSaver::setLongLong(int64_t value, std::string_view key) { sv::setLongLong(dict(), key, value); }
void SvPrefsSaver::setBoolean(int value, std::string_view key) { sv::setBoolean(dict(), key, value != 0); }
void SvPrefsSaver::setDouble(double value, std::string_view key) { sv::setDouble(dict(), key, value); }
void SvPrefsSaver::setState(int state, std::string_view key) { sv::setState(dict(), key, state); }
void SvPrefsSaver::setRect(sv::Rect value, std::string_view key) { sv::setRect(dict(), key, value); }
void SvPrefsSaver::setSize(sv::Size value, std::string_view key) { sv::setSize(dict(), key, value); }
void SvPrefsSaver::setPoint(sv::Point value, std::string_view key) { sv::setPoint(dict(), key, value); }
