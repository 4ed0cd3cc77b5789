#include "platform/coredata/object_model.h"

#include <sstream>

namespace platform::coredata {

const AttributeDescription* EntityDescription::attribute(const std::string& attributeName) const {
  for (const auto& a : attributes)
    if (a.name == attributeName) return &a;
  return nullptr;
}

const RelationshipDescription* EntityDescription::relationship(const std::string& relationshipName) const {
  for (const auto& r : relationships)
    if (r.name == relationshipName) return &r;
  return nullptr;
}

void ObjectModel::addEntity(EntityDescription entity) { entities_.push_back(std::move(entity)); }

const EntityDescription* ObjectModel::entity(const std::string& name) const {
  for (const auto& e : entities_)
    if (e.name == name) return &e;
  return nullptr;
}

std::string ObjectModel::resolveRelationships() const {
  for (const auto& e : entities_) {
    for (const auto& r : e.relationships) {
      const EntityDescription* destination = entity(r.destinationEntity);
      if (!destination) return e.name + "." + r.name + ": no entity " + r.destinationEntity;
      const RelationshipDescription* inverse = destination->relationship(r.inverseName);
      if (!inverse) return e.name + "." + r.name + ": no inverse " + r.inverseName;
      if (inverse->destinationEntity != e.name || inverse->inverseName != r.name)
        return e.name + "." + r.name + ": inverse does not point back";
    }
  }
  return {};
}

std::string ObjectModel::fingerprint() const {
  std::ostringstream out;
  for (const auto& e : entities_) {
    out << e.name << '{';
    for (const auto& a : e.attributes) out << a.name << ':' << static_cast<int>(a.type) << ';';
    for (const auto& r : e.relationships)
      out << r.name << "->" << r.destinationEntity << '/' << r.inverseName << (r.toMany ? "*" : "1") << ';';
    out << '}';
  }
  return out.str();
}

}  // namespace platform::coredata
