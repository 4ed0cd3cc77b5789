#include "au-cache/model.h"

#include "au-cache/host_info.h"
#include "au-cache/plugin_info.h"
#include "au-cache/user_dict.h"

namespace cd = platform::coredata;

std::shared_ptr<const cd::ObjectModel> PLVBuildObjectModel() {
  auto model = std::make_shared<cd::ObjectModel>();
  PLVPlugInInfo::addEntityDescriptionsToSet(*model);
  PLVUserDict::addEntityDescriptionsToSet(*model);
  PLVHostInfo::addEntityDescriptionsToSet(*model);
  return model;
}

void PLVPlugInInfo::addEntityDescriptionsToSet(cd::ObjectModel& model) {
  using T = cd::AttributeType;
  cd::EntityDescription e;
  e.name = kEntityName;
  e.attributes = {
      {"arch", T::Int16, false, {}},
      {"typeID", T::Int32, false, {}},
      {"subTypeID", T::Int32, false, {}},
      {"manufacturerID", T::Int32, false, {}},
      {"name", T::String, false, {}},
      {"manufacturer", T::String, false, {}},
      {"version", T::Int32, false, {}},
      {"auvalStatus", T::Int16, true, std::int64_t{0}},
      {"lastAuvalVersionUsed", T::Int32, true, {}},
      {"propertiesStatus", T::Int16, true, std::int64_t{0}},
      {"privPropCrashReported", T::Bool, true, false},
      {"privPropertiesInfoStore", T::Binary, true, {}},
      {"bundleStamp", T::Int64, true, {}, 1},
  };
  e.relationships = {
      {"privUserDicts", PLVUserDict::kEntityName, "plugInInfo", true, true, cd::DeleteRule::Cascade},
      {"disabledForHosts", PLVHostInfo::kEntityName, "disabledPlugIns", true, true, cd::DeleteRule::Nullify},
      {"userModifiedForHosts", PLVHostInfo::kEntityName, "userModifiedPlugIns", true, true, cd::DeleteRule::Nullify},
      {"remoteDisabledForHosts", PLVHostInfo::kEntityName, "remoteDisabledPlugIns", true, true, cd::DeleteRule::Nullify},
  };
  e.makeObject = [] { return std::unique_ptr<cd::ManagedObject>(new PLVPlugInInfo); };
  model.addEntity(std::move(e));
}

void PLVUserDict::addEntityDescriptionsToSet(cd::ObjectModel& model) {
  using T = cd::AttributeType;
  cd::EntityDescription e;
  e.name = kEntityName;
  e.attributes = {
      {"hostID", T::String, false, {}},
      {"privDictStore", T::Binary, true, {}},
      {"savedForVersion", T::Int32, false, {}},
  };
  e.relationships = {
      {"plugInInfo", PLVPlugInInfo::kEntityName, "privUserDicts", false, false, cd::DeleteRule::Nullify},
  };
  e.makeObject = [] { return std::unique_ptr<cd::ManagedObject>(new PLVUserDict); };
  model.addEntity(std::move(e));
}

void PLVHostInfo::addEntityDescriptionsToSet(cd::ObjectModel& model) {
  using T = cd::AttributeType;
  cd::EntityDescription e;
  e.name = kEntityName;
  e.attributes = {
      {"identifier", T::String, false, {}},
      {"name", T::String, false, {}},
  };
  e.relationships = {
      {"disabledPlugIns", PLVPlugInInfo::kEntityName, "disabledForHosts", true, true, cd::DeleteRule::Nullify},
      {"userModifiedPlugIns", PLVPlugInInfo::kEntityName, "userModifiedForHosts", true, true, cd::DeleteRule::Nullify},
      {"remoteDisabledPlugIns", PLVPlugInInfo::kEntityName, "remoteDisabledForHosts", true, true, cd::DeleteRule::Nullify},
  };
  e.makeObject = [] { return std::unique_ptr<cd::ManagedObject>(new PLVHostInfo); };
  model.addEntity(std::move(e));
}
