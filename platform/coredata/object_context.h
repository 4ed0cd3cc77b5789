#pragma once
// A live copy of a store file: objects are read whole when the store opens
// and written whole, atomically, at each save.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/coredata/managed_object.h"
#include "platform/coredata/object_model.h"

namespace platform::coredata {

class ObjectContext {
 public:
  // Opens the store at `path` (the file need not exist yet: it is created at
  // the first save). Answers null and fills `error` when the file exists but
  // cannot be read as a store of this model.
  static std::unique_ptr<ObjectContext> open(std::shared_ptr<const ObjectModel> model,
                                             const std::filesystem::path& path, std::string* error);
  ~ObjectContext();

  const ObjectModel& model() const { return *model_; }
  const std::filesystem::path& path() const { return path_; }

  // A new object with the entity's defaults; null for an unknown entity.
  ManagedObject* insert(const std::string& entityName);
  // Removes the object now, following the delete rules of its
  // relationships; the pointer is invalid afterwards.
  void deleteObject(ManagedObject* object);

  // Objects of an entity that satisfy `predicate`, in store order.
  std::vector<ManagedObject*> fetch(const std::string& entityName,
                                    const std::function<bool(const ManagedObject&)>& predicate = {}) const;
  std::vector<ManagedObject*> registeredObjects() const;

  bool hasChanges() const;
  // Writes every object to a new file and puts it in place of the old one.
  // A failure leaves the old file and the live objects unchanged.
  bool save(std::string* error);

 private:
  ObjectContext(std::shared_ptr<const ObjectModel> model, std::filesystem::path path);
  ManagedObject* create(const EntityDescription& entity);
  bool load(std::string* error);
  std::string validateForSave() const;
  bool writeStore(const std::filesystem::path& file, std::string* error) const;
  void deleteFollowingRules(ManagedObject* object, std::vector<ManagedObject*>& doomed);

  std::shared_ptr<const ObjectModel> model_;
  std::filesystem::path path_;
  std::vector<std::unique_ptr<ManagedObject>> objects_;
  bool structureChanged_ = false;
};

}  // namespace platform::coredata
