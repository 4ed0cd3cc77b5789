#pragma once
// One cached plug-in unit: its identity, names, version, validation and
// property-read statuses, property snapshot and per-host state. The cache
// owns these records; hosts read them and set the per-host state.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "au-cache/properties_info.h"
#include "platform/audiounit/component.h"
#include "platform/coredata/managed_object.h"
#include "platform/coredata/object_model.h"

class PLVUserDictProxy;

// Validation statuses (auvalStatus), shared by all hosts.
enum PLVAuvalStatus : std::int16_t {
  kPLVValidated = 1,
  kPLVNotYetValidated = 0,
  kPLVFailedValidation = -3,
  kPLVCouldNotBeOpened = -4,
  kPLVCrashedValidation = -5,
  kPLVInternalError = -6,
};

// Property snapshot statuses (propertiesStatus).
enum PLVPropertiesStatus : std::int16_t {
  kPLVPropertiesRead = 1,
  kPLVPropertiesNotRead = 0,
  kPLVPropertiesNotMade = -3,
  kPLVPropertiesCannotOpen = -4,
  kPLVPropertiesReadUnderWay = -5,  // left behind when the host died during a read
};

class PLVPlugInInfo : public platform::coredata::ManagedObject {
 public:
  static constexpr const char* kEntityName = "PLVPlugInInfoEntity";
  static void addEntityDescriptionsToSet(platform::coredata::ObjectModel& model);

  std::uint32_t typeID() const;
  std::uint32_t subTypeID() const;
  std::uint32_t manufacturerID() const;
  std::int16_t arch() const;
  std::string name() const;
  std::string manufacturer() const;
  std::uint32_t version() const;
  void setVersion(std::uint32_t packedVersion);
  // For a unit that states no version: when its installed folder last
  // changed, so that an unchanged unit is not checked again at every start.
  std::optional<std::int64_t> bundleStamp() const;
  void setBundleStamp(std::optional<std::int64_t> modified);

  // A status without a value reads as 0.
  std::int16_t auvalStatus() const;
  bool hasAuvalStatus() const;
  void setAuvalStatus(std::optional<std::int16_t> status);
  std::optional<std::uint32_t> lastAuvalVersionUsed() const;
  void setLastAuvalVersionUsed(std::uint32_t packedVersion);
  std::int16_t propertiesStatus() const;
  void setPropertiesStatus(std::optional<std::int16_t> status);
  bool privPropCrashReported() const;
  void setPrivPropCrashReported(bool reported);

  // The snapshot, or null whenever the properties status is not 1.
  const PLVPropertiesInfo* propertiesInfo() const;
  // Keeps the snapshot and its stored archive; null clears both.
  void setPropertiesInfo(std::unique_ptr<PLVPropertiesInfo> info);

  bool hasPassedAuval() const { return auvalStatus() == kPLVValidated; }
  std::string archAsString() const;

  // The installed component of this unit (null when it is gone), looked up
  // once.
  platform::audiounit::Component component();
  void setComponent(platform::audiounit::Component component);
  void updateNamesFromComponent();
  // Splits "Maker: Unit" into its parts; a part that is not found stays empty.
  static void splitComponentName(const std::string& fullName, std::optional<std::string>* maker,
                                 std::optional<std::string>* unit);

  // Per-host state, for the host of the shared cache.
  bool isDisabled() const;
  void setDisabled(bool disabled);
  bool isUserModified() const;
  void markUserModified();
  void clearUserModified();
  bool isDisabledForRemote() const;
  void setDisabledForRemote(bool disabled);
  // This host's dictionary for the unit, created on first use.
  PLVUserDictProxy* userDictionary();
  void forgetUserDictionary() { userDictionary_ = nullptr; }

  // The code of the group of units that are never validated side by side.
  std::uint32_t uniqueManufacturerHackID() const;

  std::string printHostsForKey(const std::string& relationshipName) const;
  std::string description() const;

 protected:
  void awakeFromInsert() override;
  void awakeFromFetch() override;

 private:
  std::unique_ptr<PLVPropertiesInfo> propertiesInfo_;
  PLVUserDictProxy* userDictionary_ = nullptr;
  platform::audiounit::Component component_ = nullptr;
  bool componentUpToDate_ = false;
};

// Ordering of two units for a validation run: units of larger groups first,
// then by group code. `groupCounts` counts the units of each group.
int PLVSortFunction(const PLVPlugInInfo& a, const PLVPlugInInfo& b, const std::map<std::uint32_t, int>& groupCounts);
