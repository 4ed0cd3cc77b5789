#pragma once
// One row of the object store: attribute values and links to other rows.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/coredata/object_model.h"

namespace platform::coredata {

class ObjectContext;

class ManagedObject {
 public:
  virtual ~ManagedObject() = default;
  ManagedObject(const ManagedObject&) = delete;
  ManagedObject& operator=(const ManagedObject&) = delete;

  const EntityDescription& entity() const { return *entity_; }
  ObjectContext* context() const { return context_; }

  const Value& value(const std::string& attributeName) const;
  // Setting the value the attribute already has changes nothing.
  void setValue(const std::string& attributeName, Value value);
  // Sets a value without marking the object changed (for values derived
  // from others while an object is read or saved).
  void setPrimitiveValue(const std::string& attributeName, Value value);

  std::int64_t integerValue(const std::string& attributeName) const;  // 0 when no value
  bool hasValue(const std::string& attributeName) const;
  std::string stringValue(const std::string& attributeName) const;

  // Both kinds of relationship read as a list: a to-one one holds 0 or 1.
  const std::vector<ManagedObject*>& related(const std::string& relationshipName) const;
  bool isRelated(const std::string& relationshipName, const ManagedObject* other) const;
  // Adding keeps the inverse side in step; adding twice or removing an
  // absent object changes nothing.
  void addRelated(const std::string& relationshipName, ManagedObject* other);
  void removeRelated(const std::string& relationshipName, ManagedObject* other);
  void setRelatedObject(const std::string& relationshipName, ManagedObject* other);  // to-one
  void removeAllRelated(const std::string& relationshipName);

  bool hasChanges() const { return changed_; }

 protected:
  ManagedObject() = default;

  // Marks the object as needing a save when a value it keeps outside its
  // attributes changed (written to an attribute in willSave).
  void markChanged() { changed_ = true; }

  // Hooks for the object classes of the entities.
  virtual void awakeFromInsert() {}
  virtual void awakeFromFetch() {}
  virtual void willSave() {}
  virtual void willBeDeleted() {}

 private:
  friend class ObjectContext;
  void linkOneSide(const RelationshipDescription& relationship, ManagedObject* other);
  void unlinkOneSide(const RelationshipDescription& relationship, ManagedObject* other);
  const RelationshipDescription& requireRelationship(const std::string& name) const;

  const EntityDescription* entity_ = nullptr;
  ObjectContext* context_ = nullptr;
  std::unordered_map<std::string, Value> values_;
  std::unordered_map<std::string, std::vector<ManagedObject*>> links_;
  bool changed_ = false;
};

}  // namespace platform::coredata
