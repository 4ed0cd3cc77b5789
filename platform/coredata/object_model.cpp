#include "platform/coredata/object_model.h"

#include <algorithm>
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
  int latest = 0;
  for (const auto& e : entities_)
    for (const auto& a : e.attributes) latest = std::max(latest, a.addedInRevision);
  return fingerprintAtRevision(latest);
}

bool ObjectModel::readsStoreWrittenFor(const std::string& storedFingerprint) const {
  int latest = 0;
  for (const auto& e : entities_)
    for (const auto& a : e.attributes) {
      // Only an optional attribute may be missing from an older store.
      if (a.addedInRevision > 0 && !a.optional) return storedFingerprint == fingerprint();
      latest = std::max(latest, a.addedInRevision);
    }
  for (int revision = latest; revision >= 0; --revision)
    if (storedFingerprint == fingerprintAtRevision(revision)) return true;
  return false;
}

// At revision 0 only the attributes of the first model count: the text
// written before attributes carried revisions, so those stores stay readable.
std::string ObjectModel::fingerprintAtRevision(int revision) const {
  std::ostringstream out;
  for (const auto& e : entities_) {
    out << e.name << '{';
    for (const auto& a : e.attributes)
      if (a.addedInRevision <= revision) out << a.name << ':' << static_cast<int>(a.type) << ';';
    for (const auto& r : e.relationships)
      out << r.name << "->" << r.destinationEntity << '/' << r.inverseName << (r.toMany ? "*" : "1") << ';';
    out << '}';
  }
  return out.str();
}

}  // namespace platform::coredata
