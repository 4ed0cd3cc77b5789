#pragma once
// The object store's description of what it keeps: entities with typed
// attributes and relationships with inverses and delete rules.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::coredata {

class ManagedObject;

// A stored attribute value; std::monostate means "no value".
using Value = std::variant<std::monostate, std::int64_t, bool, std::string, std::vector<std::uint8_t>>;

enum class AttributeType { Int16, Int32, Int64, Bool, String, Binary };
enum class DeleteRule { Nullify, Cascade };

struct AttributeDescription {
  std::string name;
  AttributeType type = AttributeType::Int32;
  bool optional = true;
  Value defaultValue;  // given to every newly inserted object
  // The model revision that added the attribute: stores written by an
  // earlier revision lack it and are read with it absent, so it must be
  // optional.
  int addedInRevision = 0;
};

struct RelationshipDescription {
  std::string name;
  std::string destinationEntity;
  std::string inverseName;
  bool toMany = true;
  bool optional = true;
  DeleteRule deleteRule = DeleteRule::Nullify;
};

struct EntityDescription {
  std::string name;
  std::vector<AttributeDescription> attributes;
  std::vector<RelationshipDescription> relationships;
  // Makes the object class that stands for rows of this entity.
  std::function<std::unique_ptr<ManagedObject>()> makeObject;

  const AttributeDescription* attribute(const std::string& attributeName) const;
  const RelationshipDescription* relationship(const std::string& relationshipName) const;
};

// The set of entities one store holds.
class ObjectModel {
 public:
  void addEntity(EntityDescription entity);
  const EntityDescription* entity(const std::string& name) const;
  const std::vector<EntityDescription>& entities() const { return entities_; }

  // Checks that every relationship names an existing destination and an
  // inverse that points back; answers an empty string when all resolve.
  std::string resolveRelationships() const;

  // A text that changes whenever an entity, attribute or relationship
  // changes, stored with the data so that a store of another shape is
  // recognised instead of misread.
  std::string fingerprint() const;

  // True when a store of the stored fingerprint can be read: one written by
  // this model, or by an earlier revision lacking only attributes added since.
  bool readsStoreWrittenFor(const std::string& storedFingerprint) const;

 private:
  std::string fingerprintAtRevision(int revision) const;

  std::vector<EntityDescription> entities_;
};

}  // namespace platform::coredata
