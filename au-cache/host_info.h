#pragma once
// The store row of one host application.

#include <string>

#include "platform/coredata/managed_object.h"
#include "platform/coredata/object_model.h"

class PLVHostInfo : public platform::coredata::ManagedObject {
 public:
  static constexpr const char* kEntityName = "PLVHostInfoEntity";
  static void addEntityDescriptionsToSet(platform::coredata::ObjectModel& model);

  std::string identifier() const { return stringValue("identifier"); }
  std::string name() const { return stringValue("name"); }

  std::string printPlugInSetForKey(const std::string& relationshipName) const;
  std::string description() const;
};
