// Matching the installed components to their store rows, and reading a
// unit's property snapshot.

#include <exception>

#include "au-cache/cache.h"
#include "au-cache/localized.h"
#include "au-cache/transformers.h"

namespace au = platform::audiounit;
namespace cd = platform::coredata;

namespace {

constexpr std::uint32_t kFirstImplausibleVersion = 0x00300001;  // above 48.0.0
constexpr std::uint32_t kLastImplausibleVersion = 0x7FFFFFFF;

std::uint32_t installedVersion(au::Component component) {
  std::uint32_t version = 0;
  if (PLVGetComponentVersionFromResource(component, &version) != au::kNoError) return 0;
  return PLVCache::storedVersionFor(version);
}

// What tells a unit that states no version (0) from its earlier self: its
// installed folder's modification time. A unit with a version needs none.
std::optional<std::int64_t> installedBundleStamp(au::Component component, std::uint32_t version) {
  std::int64_t modified = 0;
  if (version != 0 || au::getComponentBundleModified(component, &modified) != au::kNoError) return std::nullopt;
  return modified;
}

}  // namespace

std::uint32_t PLVCache::storedVersionFor(std::uint32_t readVersion) {
  // Versions above 48.0.0 are taken for garbage in the plug-in's resource;
  // a unit stored with 0 is checked again whenever its folder changes.
  if (readVersion >= kFirstImplausibleVersion && readVersion <= kLastImplausibleVersion) return 0;
  return readVersion;
}

void PLVCache::refreshChangedUnit(PLVPlugInInfo& unit) {
  unit.updateNamesFromComponent();
  if (unit.related("disabledForHosts").empty()) return;
  // Disables made by hand survive an update; automatic ones do not.
  const std::vector<cd::ManagedObject*> disabled = unit.related("disabledForHosts");
  for (cd::ManagedObject* host : disabled)
    if (!unit.isRelated("userModifiedForHosts", host)) unit.removeRelated("disabledForHosts", host);
}

void PLVCache::addComponentsForDesc(const au::ComponentDescription& mask, PLVCacheDelegate* delegate) {
  auto refuses = [delegate](PLVPlugInInfo& unit) {
    if (!delegate) return false;
    std::optional<bool> manage = delegate->plvcacheShouldManageFoundAudioUnit(unit);
    return manage && !*manage;
  };
  // Asked of the tool only when a stored result is about to be trusted.
  std::optional<std::uint32_t> toolVersion;
  auto installedToolVersion = [&toolVersion] {
    if (!toolVersion) toolVersion = PLVValidator::scalarAuvalVersion();
    return *toolVersion;
  };
  for (au::Component component = au::findNextComponent(nullptr, mask); component;
       component = au::findNextComponent(component, mask)) {
    au::ComponentDescription found;
    if (au::getComponentInfo(component, &found, nullptr) != au::kNoError) continue;
    const std::uint32_t version = installedVersion(component);
    const std::optional<std::int64_t> bundleStamp = installedBundleStamp(component, version);
    auto rows = context_->fetch(PLVPlugInInfo::kEntityName, [&](const cd::ManagedObject& o) {
      const auto& u = static_cast<const PLVPlugInInfo&>(o);
      return u.subTypeID() == found.subtype && u.manufacturerID() == found.manufacturer && u.typeID() == found.type &&
             u.arch() == currentArch_;
    });

    if (rows.empty()) {
      auto* unit = static_cast<PLVPlugInInfo*>(context_->insert(PLVPlugInInfo::kEntityName));
      if (!unit) continue;
      unit->setValue("typeID", static_cast<std::int64_t>(found.type));
      unit->setValue("subTypeID", static_cast<std::int64_t>(found.subtype));
      unit->setValue("manufacturerID", static_cast<std::int64_t>(found.manufacturer));
      unit->setValue("arch", static_cast<std::int64_t>(currentArch_));
      unit->setVersion(version);
      unit->setBundleStamp(bundleStamp);
      unit->setComponent(component);
      unit->updateNamesFromComponent();
      if (refuses(*unit)) {
        context_->deleteObject(unit);
      } else {
        listUnit(unit);
      }
      continue;
    }

    auto* unit = static_cast<PLVPlugInInfo*>(rows.front());
    if (refuses(*unit)) continue;
    unit->setComponent(component);
    if (unit->version() != version || unit->bundleStamp() != bundleStamp) {
      unit->setVersion(version);
      unit->setBundleStamp(bundleStamp);
      unit->setAuvalStatus(std::nullopt);
      unit->setPropertiesStatus(std::nullopt);
      unit->setPropertiesInfo(nullptr);
      refreshChangedUnit(*unit);
    } else if (!useValidation_) {
      // Stored results stand as they are.
    } else if (unit->lastAuvalVersionUsed() && *unit->lastAuvalVersionUsed() < installedToolVersion()) {
      unit->setAuvalStatus(std::nullopt);
      refreshChangedUnit(*unit);
    } else {
      const std::int16_t status = unit->auvalStatus();
      const bool passedOrPending = status == kPLVNotYetValidated || status == kPLVValidated || status == kPLVInternalError;
      if (!passedOrPending && !unit->isUserModified()) unit->setDisabled(true);
    }
    listUnit(unit);
  }
}

void PLVCache::updatePropertiesOfAUIfNeededAndSave(PLVPlugInInfo& unit, PLVCacheDelegate* /*delegate*/,
                                                   std::unique_ptr<PLVPropertiesInfo> handedBack) {
  const std::int16_t before = unit.propertiesStatus();
  if (before == kPLVPropertiesRead || before == kPLVPropertiesReadUnderWay) {
    save();
    return;
  }
  const int slot = findProcessorForAudioUnit(&unit);
  const bool reporting = resultsView_ && slot >= 0;
  if (reporting)
    addOutputText(PLVFormat("\nupdating properties of AU %s by %s...", unit.name().c_str(), unit.manufacturer().c_str()),
                  static_cast<std::size_t>(slot));

  if (handedBack) {
    unit.setPropertiesInfo(std::move(handedBack));
    unit.setPropertiesStatus(kPLVPropertiesRead);
  } else {
    readPropertiesHere(unit);
  }
  if (reporting)
    addOutputText(unit.propertiesInfo() ? "done.\n\n\n\n" : "FAILED!\n\n\n\n", static_cast<std::size_t>(slot));
  save();
}

void PLVCache::readPropertiesHere(PLVPlugInInfo& unit) {
  // Saved before the unit is opened: if the unit takes the host down, the
  // next start finds this marker and asks before opening it again.
  unit.setPropertiesStatus(kPLVPropertiesReadUnderWay);
  save();

  std::int16_t status = kPLVPropertiesCannotOpen;
  {
    std::string error;
    std::unique_ptr<au::Instance> instance = au::Instance::open(unit.component(), &error);
    if (instance) {
      try {
        unit.setPropertiesInfo(std::make_unique<PLVPropertiesInfo>(*instance));
        status = kPLVPropertiesRead;
      } catch (const std::exception&) {
        status = kPLVPropertiesNotMade;
      }
    }
  }
  unit.setPropertiesStatus(status);
}
