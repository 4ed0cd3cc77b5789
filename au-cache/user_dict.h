#pragma once
// A host's own dictionary for one unit, kept in the cache with the unit
// version it was saved for.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "au-cache/archive.h"
#include "platform/coredata/managed_object.h"
#include "platform/coredata/object_model.h"

class PLVUserDict;

// The live dictionary of a PLVUserDict row; every change marks the row for
// the next save.
class PLVUserDictProxy {
 public:
  explicit PLVUserDictProxy(PLVUserDict* owner) : owner_(owner) {}
  static std::unique_ptr<PLVUserDictProxy> unarchive(const PLVData& bytes);
  // Nothing when a value cannot be stored (text that is not UTF-8).
  std::optional<PLVData> archive() const;
  void setUserDict(PLVUserDict* owner) { owner_ = owner; }

  std::size_t count() const { return dict_.size(); }
  const PLVArchiveValue* objectForKey(const std::string& key) const;
  std::vector<std::string> allKeys() const;
  std::vector<std::string> allKeysForObject(const PLVArchiveValue& value) const;
  std::vector<PLVArchiveValue> allValues() const;
  bool isEqualToDictionary(const PLVArchiveDictionary& other) const { return dict_ == other; }
  const PLVArchiveDictionary& dictionary() const { return dict_; }

  void setObject(const std::string& key, PLVArchiveValue value);
  void removeObjectForKey(const std::string& key);
  void addEntriesFromDictionary(const PLVArchiveDictionary& entries);
  void removeAllObjects();
  void removeObjectsForKeys(const std::vector<std::string>& keys);
  void setDictionary(PLVArchiveDictionary dictionary);

  bool hasChanges() const;
  std::uint32_t lastSavedForVersion() const;
  std::string description() const;

 private:
  void changed();
  PLVArchiveDictionary dict_;
  PLVUserDict* owner_;
};

class PLVUserDict : public platform::coredata::ManagedObject {
 public:
  static constexpr const char* kEntityName = "PLVUserDictEntity";
  static void addEntityDescriptionsToSet(platform::coredata::ObjectModel& model);

  std::string hostID() const { return stringValue("hostID"); }
  std::uint32_t savedForVersion() const { return static_cast<std::uint32_t>(integerValue("savedForVersion")); }
  PLVUserDictProxy* proxyDict() const { return proxy_.get(); }
  bool privChangedDict() const { return changedDict_; }
  void noteDictionaryChanged();
  std::string description() const;

 protected:
  void awakeFromInsert() override;
  void awakeFromFetch() override;
  void willSave() override;
  void willBeDeleted() override;

 private:
  std::unique_ptr<PLVUserDictProxy> proxy_;
  bool changedDict_ = false;
};
