#include "au-cache/user_dict.h"

#include "au-cache/localized.h"
#include "au-cache/plugin_info.h"
#include "au-cache/transformers.h"

namespace {
constexpr const char* kProxyClass = "PLVUserDictProxy";
}

std::unique_ptr<PLVUserDictProxy> PLVUserDictProxy::unarchive(const PLVData& bytes) {
  auto root = PLVArchiveDecode(kProxyClass, bytes);
  if (!root) return nullptr;
  auto proxy = std::make_unique<PLVUserDictProxy>(nullptr);
  proxy->dict_ = std::move(*root);
  return proxy;
}

std::optional<PLVData> PLVUserDictProxy::archive() const { return PLVArchiveEncode(kProxyClass, dict_); }

const PLVArchiveValue* PLVUserDictProxy::objectForKey(const std::string& key) const {
  auto it = dict_.find(key);
  return it == dict_.end() ? nullptr : &it->second;
}

std::vector<std::string> PLVUserDictProxy::allKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : dict_) keys.push_back(key);
  return keys;
}

std::vector<std::string> PLVUserDictProxy::allKeysForObject(const PLVArchiveValue& object) const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : dict_)
    if (value == object) keys.push_back(key);
  return keys;
}

std::vector<PLVArchiveValue> PLVUserDictProxy::allValues() const {
  std::vector<PLVArchiveValue> values;
  for (const auto& [key, value] : dict_) values.push_back(value);
  return values;
}

void PLVUserDictProxy::changed() {
  if (owner_) owner_->noteDictionaryChanged();
}

void PLVUserDictProxy::setObject(const std::string& key, PLVArchiveValue value) {
  dict_[key] = std::move(value);
  changed();
}

void PLVUserDictProxy::removeObjectForKey(const std::string& key) {
  dict_.erase(key);
  changed();
}

void PLVUserDictProxy::addEntriesFromDictionary(const PLVArchiveDictionary& entries) {
  for (const auto& [key, value] : entries) dict_[key] = value;
  changed();
}

void PLVUserDictProxy::removeAllObjects() {
  dict_.clear();
  changed();
}

void PLVUserDictProxy::removeObjectsForKeys(const std::vector<std::string>& keys) {
  for (const auto& key : keys) dict_.erase(key);
  changed();
}

void PLVUserDictProxy::setDictionary(PLVArchiveDictionary dictionary) {
  dict_ = std::move(dictionary);
  changed();
}

bool PLVUserDictProxy::hasChanges() const { return owner_ && owner_->privChangedDict(); }

std::uint32_t PLVUserDictProxy::lastSavedForVersion() const { return owner_ ? owner_->savedForVersion() : 0; }

std::string PLVUserDictProxy::description() const {
  return PLVFormat("%s user information for hostID '%s':\n%s", hasChanges() ? "unsaved" : "saved",
                   owner_ ? owner_->hostID().c_str() : "", PLVArchiveDescription(dict_).c_str());
}

void PLVUserDict::noteDictionaryChanged() {
  changedDict_ = true;
  markChanged();
}

void PLVUserDict::awakeFromInsert() {
  proxy_ = std::make_unique<PLVUserDictProxy>(this);
  setPrimitiveValue("savedForVersion", std::int64_t{0});
}

void PLVUserDict::awakeFromFetch() {
  const auto* stored = std::get_if<std::vector<std::uint8_t>>(&value("privDictStore"));
  proxy_ = stored ? PLVUserDictProxy::unarchive(*stored) : nullptr;
  if (!proxy_) proxy_ = std::make_unique<PLVUserDictProxy>(nullptr);
  proxy_->setUserDict(this);
}

void PLVUserDict::willSave() {
  if (!changedDict_) return;
  // A dictionary that cannot be stored keeps its last stored form and stays
  // marked as changed.
  auto archived = proxy_->archive();
  if (!archived) return;
  setPrimitiveValue("privDictStore", std::move(*archived));
  changedDict_ = false;
  const auto& owners = related("plugInInfo");
  const auto version = owners.empty() ? 0 : static_cast<const PLVPlugInInfo*>(owners.front())->version();
  setPrimitiveValue("savedForVersion", static_cast<std::int64_t>(version));
}

void PLVUserDict::willBeDeleted() {
  for (auto* owner : related("plugInInfo")) static_cast<PLVPlugInInfo*>(owner)->forgetUserDictionary();
}

std::string PLVUserDict::description() const {
  return PLVFormat("%s PLVUserDict saved for version %s: %s", changedDict_ ? "modified" : "clean",
                   PLVVersionTransformer().transformedValue(static_cast<std::int64_t>(savedForVersion())).c_str(),
                   proxy_ ? proxy_->description().c_str() : "");
}
