#include "platform/coredata/managed_object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/coredata/object_context.h"

namespace platform::coredata {

namespace {
const Value kNoValue;
const std::vector<ManagedObject*> kNoObjects;
}  // namespace

const Value& ManagedObject::value(const std::string& attributeName) const {
  auto it = values_.find(attributeName);
  return it == values_.end() ? kNoValue : it->second;
}

void ManagedObject::setValue(const std::string& attributeName, Value value) {
  if (!entity_->attribute(attributeName)) throw std::invalid_argument("no attribute " + attributeName);
  Value& slot = values_[attributeName];
  if (slot == value) return;
  slot = std::move(value);
  changed_ = true;
}

void ManagedObject::setPrimitiveValue(const std::string& attributeName, Value value) {
  values_[attributeName] = std::move(value);
}

std::int64_t ManagedObject::integerValue(const std::string& attributeName) const {
  const Value& v = value(attributeName);
  if (auto i = std::get_if<std::int64_t>(&v)) return *i;
  if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return 0;
}

bool ManagedObject::hasValue(const std::string& attributeName) const {
  return !std::holds_alternative<std::monostate>(value(attributeName));
}

std::string ManagedObject::stringValue(const std::string& attributeName) const {
  const Value& v = value(attributeName);
  if (auto s = std::get_if<std::string>(&v)) return *s;
  return {};
}

const RelationshipDescription& ManagedObject::requireRelationship(const std::string& name) const {
  const RelationshipDescription* r = entity_->relationship(name);
  if (!r) throw std::invalid_argument("no relationship " + name);
  return *r;
}

const std::vector<ManagedObject*>& ManagedObject::related(const std::string& relationshipName) const {
  auto it = links_.find(relationshipName);
  return it == links_.end() ? kNoObjects : it->second;
}

bool ManagedObject::isRelated(const std::string& relationshipName, const ManagedObject* other) const {
  const auto& list = related(relationshipName);
  return std::find(list.begin(), list.end(), other) != list.end();
}

void ManagedObject::linkOneSide(const RelationshipDescription& relationship, ManagedObject* other) {
  auto& list = links_[relationship.name];
  if (std::find(list.begin(), list.end(), other) != list.end()) return;
  if (!relationship.toMany && !list.empty()) {
    ManagedObject* previous = list.front();
    list.clear();
    if (const auto* inverse = previous->entity_->relationship(relationship.inverseName))
      previous->unlinkOneSide(*inverse, this);
  }
  list.push_back(other);
  changed_ = true;
}

void ManagedObject::unlinkOneSide(const RelationshipDescription& relationship, ManagedObject* other) {
  auto it = links_.find(relationship.name);
  if (it == links_.end()) return;
  auto& list = it->second;
  auto found = std::find(list.begin(), list.end(), other);
  if (found == list.end()) return;
  list.erase(found);
  changed_ = true;
}

void ManagedObject::addRelated(const std::string& relationshipName, ManagedObject* other) {
  if (!other) return;
  const RelationshipDescription& r = requireRelationship(relationshipName);
  if (other->entity_->name != r.destinationEntity) throw std::invalid_argument("wrong entity for " + r.name);
  if (isRelated(relationshipName, other)) return;
  linkOneSide(r, other);
  other->linkOneSide(*other->entity_->relationship(r.inverseName), this);
}

void ManagedObject::removeRelated(const std::string& relationshipName, ManagedObject* other) {
  if (!other || !isRelated(relationshipName, other)) return;
  const RelationshipDescription& r = requireRelationship(relationshipName);
  unlinkOneSide(r, other);
  other->unlinkOneSide(*other->entity_->relationship(r.inverseName), this);
}

void ManagedObject::setRelatedObject(const std::string& relationshipName, ManagedObject* other) {
  if (other) {
    addRelated(relationshipName, other);
  } else {
    removeAllRelated(relationshipName);
  }
}

void ManagedObject::removeAllRelated(const std::string& relationshipName) {
  const std::vector<ManagedObject*> current = related(relationshipName);
  for (ManagedObject* other : current) removeRelated(relationshipName, other);
}

}  // namespace platform::coredata
