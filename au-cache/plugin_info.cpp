#include "au-cache/plugin_info.h"

#include <algorithm>

#include "au-cache/cache.h"
#include "au-cache/host_info.h"
#include "au-cache/localized.h"
#include "au-cache/transformers.h"
#include "au-cache/user_dict.h"

namespace au = platform::audiounit;
namespace cd = platform::coredata;

namespace {

PLVHostInfo* currentHost() {
  PLVCache* cache = PLVCache::sharedAUCache();
  return cache ? cache->hostInfo() : nullptr;
}

std::optional<std::int64_t> optionalValue(std::optional<std::int16_t> v) {
  return v ? std::optional<std::int64_t>(*v) : std::nullopt;
}

cd::Value toValue(std::optional<std::int64_t> v) { return v ? cd::Value(*v) : cd::Value(); }

// Subtypes of the 'VST ' maker that share the 'TCW ' group.
bool isGroupedVstSubtype(std::uint32_t subtype) {
  static const char* const kSubtypes[] = {"247C", "247m", "CVrb", "PCDs", "PCLm", "PCLs", "PCos", "PEQs", "PM3s",
                                          "PM5s", "PMRs", "PVSm", "PVSs", "P01s", "ASSM", "AsCo", "NBsc"};
  return std::any_of(std::begin(kSubtypes), std::end(kSubtypes), [&](const char* code) {
    const auto c = reinterpret_cast<const unsigned char*>(code);
    return subtype == (static_cast<std::uint32_t>(c[0]) << 24 | static_cast<std::uint32_t>(c[1]) << 16 |
                       static_cast<std::uint32_t>(c[2]) << 8 | c[3]);
  });
}

}  // namespace

std::uint32_t PLVPlugInInfo::typeID() const { return static_cast<std::uint32_t>(integerValue("typeID")); }
std::uint32_t PLVPlugInInfo::subTypeID() const { return static_cast<std::uint32_t>(integerValue("subTypeID")); }
std::uint32_t PLVPlugInInfo::manufacturerID() const { return static_cast<std::uint32_t>(integerValue("manufacturerID")); }
std::int16_t PLVPlugInInfo::arch() const { return static_cast<std::int16_t>(integerValue("arch")); }
std::string PLVPlugInInfo::name() const { return stringValue("name"); }
std::string PLVPlugInInfo::manufacturer() const { return stringValue("manufacturer"); }
std::uint32_t PLVPlugInInfo::version() const { return static_cast<std::uint32_t>(integerValue("version")); }
void PLVPlugInInfo::setVersion(std::uint32_t packedVersion) { setValue("version", static_cast<std::int64_t>(packedVersion)); }

std::optional<std::int64_t> PLVPlugInInfo::bundleStamp() const {
  if (!hasValue("bundleStamp")) return std::nullopt;
  return integerValue("bundleStamp");
}
void PLVPlugInInfo::setBundleStamp(std::optional<std::int64_t> modified) {
  setValue("bundleStamp", toValue(modified));
}

std::int16_t PLVPlugInInfo::auvalStatus() const { return static_cast<std::int16_t>(integerValue("auvalStatus")); }
bool PLVPlugInInfo::hasAuvalStatus() const { return hasValue("auvalStatus"); }
void PLVPlugInInfo::setAuvalStatus(std::optional<std::int16_t> status) { setValue("auvalStatus", toValue(optionalValue(status))); }

std::optional<std::uint32_t> PLVPlugInInfo::lastAuvalVersionUsed() const {
  if (!hasValue("lastAuvalVersionUsed")) return std::nullopt;
  return static_cast<std::uint32_t>(integerValue("lastAuvalVersionUsed"));
}
void PLVPlugInInfo::setLastAuvalVersionUsed(std::uint32_t packedVersion) {
  setValue("lastAuvalVersionUsed", static_cast<std::int64_t>(packedVersion));
}

std::int16_t PLVPlugInInfo::propertiesStatus() const { return static_cast<std::int16_t>(integerValue("propertiesStatus")); }
void PLVPlugInInfo::setPropertiesStatus(std::optional<std::int16_t> status) {
  setValue("propertiesStatus", toValue(optionalValue(status)));
}
bool PLVPlugInInfo::privPropCrashReported() const { return integerValue("privPropCrashReported") != 0; }
void PLVPlugInInfo::setPrivPropCrashReported(bool reported) { setValue("privPropCrashReported", reported); }

const PLVPropertiesInfo* PLVPlugInInfo::propertiesInfo() const {
  return propertiesStatus() == kPLVPropertiesRead ? propertiesInfo_.get() : nullptr;
}

void PLVPlugInInfo::setPropertiesInfo(std::unique_ptr<PLVPropertiesInfo> info) {
  setValue("privPropertiesInfoStore", info ? cd::Value(info->archive()) : cd::Value());
  propertiesInfo_ = std::move(info);
}

std::string PLVPlugInInfo::archAsString() const {
  switch (arch()) {
    case 0: return "ppc";
    case 1: return "i386";
    default: return "!UNKNOWN!!";
  }
}

au::Component PLVPlugInInfo::component() {
  if (!componentUpToDate_) {
    component_ = au::findNextComponent(nullptr, {typeID(), subTypeID(), manufacturerID(), 0, 0});
    componentUpToDate_ = true;
  }
  return component_;
}

void PLVPlugInInfo::setComponent(au::Component component) {
  component_ = component;
  componentUpToDate_ = true;
}

void PLVPlugInInfo::splitComponentName(const std::string& fullName, std::optional<std::string>* maker,
                                       std::optional<std::string>* unit) {
  maker->reset();
  unit->reset();
  if (fullName.empty()) return;
  const auto colon = fullName.find(':');
  if (colon == std::string::npos) {
    *unit = fullName;
    return;
  }
  *maker = fullName.substr(0, colon);
  std::string rest = fullName.substr(colon + 1);
  if (rest.size() >= 2 && rest[0] == ' ') rest.erase(0, 1);
  *unit = rest.empty() ? fullName : rest;
}

void PLVPlugInInfo::updateNamesFromComponent() {
  std::string fullName;
  std::optional<std::string> maker, unit;
  if (au::getComponentInfo(component(), nullptr, &fullName) == au::kNoError) splitComponentName(fullName, &maker, &unit);
  if (unit && !unit->empty())
    setValue("name", *unit);
  else if (name().empty())
    setValue("name", PLVOSTypeTransformer::stringFromOSType(subTypeID()));
  if (maker && !maker->empty())
    setValue("manufacturer", *maker);
  else if (manufacturer().empty())
    setValue("manufacturer", PLVOSTypeTransformer::stringFromOSType(manufacturerID()));
}

bool PLVPlugInInfo::isDisabled() const { return isRelated("disabledForHosts", currentHost()); }
void PLVPlugInInfo::setDisabled(bool disabled) {
  if (PLVHostInfo* host = currentHost()) disabled ? addRelated("disabledForHosts", host) : removeRelated("disabledForHosts", host);
}
bool PLVPlugInInfo::isUserModified() const { return isRelated("userModifiedForHosts", currentHost()); }
void PLVPlugInInfo::markUserModified() { addRelated("userModifiedForHosts", currentHost()); }
void PLVPlugInInfo::clearUserModified() { removeRelated("userModifiedForHosts", currentHost()); }
bool PLVPlugInInfo::isDisabledForRemote() const { return isRelated("remoteDisabledForHosts", currentHost()); }
void PLVPlugInInfo::setDisabledForRemote(bool disabled) {
  if (PLVHostInfo* host = currentHost())
    disabled ? addRelated("remoteDisabledForHosts", host) : removeRelated("remoteDisabledForHosts", host);
}

PLVUserDictProxy* PLVPlugInInfo::userDictionary() {
  if (userDictionary_) return userDictionary_;
  PLVCache* cache = PLVCache::sharedAUCache();
  if (!cache || !context()) return nullptr;
  PLVUserDict* row = nullptr;
  for (cd::ManagedObject* o : related("privUserDicts")) {
    auto* candidate = static_cast<PLVUserDict*>(o);
    if (candidate->hostID() == cache->hostID()) {
      row = candidate;
      break;
    }
  }
  if (!row) {
    row = static_cast<PLVUserDict*>(context()->insert(PLVUserDict::kEntityName));
    if (!row) return nullptr;
    row->setValue("hostID", cache->hostID());
    addRelated("privUserDicts", row);
  }
  userDictionary_ = row->proxyDict();
  return userDictionary_;
}

std::uint32_t PLVPlugInInfo::uniqueManufacturerHackID() const {
  const std::uint32_t maker = manufacturerID();
  if (maker == au::fourCharCode("HpNo") || maker == au::fourCharCode("Mode") || maker == au::fourCharCode("UpMi"))
    return au::fourCharCode("PiMa");
  if (maker == au::fourCharCode("NVTN") || maker == au::fourCharCode("SPAU")) return au::fourCharCode("TCW ");
  if (maker == au::fourCharCode("VST ") && isGroupedVstSubtype(subTypeID())) return au::fourCharCode("TCW ");
  return maker;
}

int PLVSortFunction(const PLVPlugInInfo& a, const PLVPlugInInfo& b, const std::map<std::uint32_t, int>& groupCounts) {
  const std::uint32_t groupA = a.uniqueManufacturerHackID();
  const std::uint32_t groupB = b.uniqueManufacturerHackID();
  if (groupA == groupB) return 0;
  auto countOf = [&](std::uint32_t group) {
    if (group == au::fourCharCode("orvn")) return 1;
    auto it = groupCounts.find(group);
    return it == groupCounts.end() ? 0 : it->second;
  };
  const int countA = countOf(groupA), countB = countOf(groupB);
  if (countA != countB) return countA > countB ? -1 : 1;
  return groupA < groupB ? -1 : 1;
}

void PLVPlugInInfo::awakeFromInsert() {
  component_ = nullptr;
  componentUpToDate_ = false;
}

void PLVPlugInInfo::awakeFromFetch() {
  component_ = nullptr;
  componentUpToDate_ = false;
  if (const auto* stored = std::get_if<std::vector<std::uint8_t>>(&value("privPropertiesInfoStore")))
    propertiesInfo_ = PLVPropertiesInfo::unarchive(*stored);
}

std::string PLVPlugInInfo::printHostsForKey(const std::string& relationshipName) const {
  std::string out;
  for (const cd::ManagedObject* o : related(relationshipName)) {
    const auto* host = static_cast<const PLVHostInfo*>(o);
    out += PLVFormat("'%s' (identifier '%s')\n", host->name().c_str(), host->identifier().c_str());
  }
  return out;
}

std::string PLVPlugInInfo::description() const {
  const PLVVersionTransformer versions;
  std::string properties;
  if (const PLVPropertiesInfo* info = propertiesInfo()) {
    properties = info->description();
  } else {
    properties = PLVFormat("status %s, %s", PLVOperationStatusTransformer::statusText(propertiesStatus()).c_str(),
                           privPropCrashReported() ? "crash reported" : "no crash reported");
  }
  std::string dictionaries;
  const auto& dicts = related("privUserDicts");
  if (dicts.empty()) {
    dictionaries = "no user dictionaries attached.";
  } else {
    for (std::size_t i = 0; i < dicts.size(); ++i)
      dictionaries += (i ? "\n" : "") + static_cast<const PLVUserDict*>(dicts[i])->description();
  }
  const auto lastTool = lastAuvalVersionUsed();
  const PLVArchiveValue lastToolValue = lastTool ? PLVArchiveValue(*lastTool) : PLVArchiveValue(std::string());
  return PLVFormat(
      "Debug info for AU '%s' by '%s' ('%s' - '%s' - '%s') on architecture %s, version %s, component 0x%08X:\n"
      "Compatibility is '%s' with auval version %s.\nCached Properties:\n%s\nDisabled for hosts:\n%sUser-Modified for "
      "hosts:\n%sRemote-Disabled for hosts:\n%sUser dictionaries:\n%s\n",
      name().c_str(), manufacturer().c_str(), PLVOSTypeTransformer::stringFromOSType(typeID()).c_str(),
      PLVOSTypeTransformer::stringFromOSType(subTypeID()).c_str(),
      PLVOSTypeTransformer::stringFromOSType(manufacturerID()).c_str(), archAsString().c_str(),
      versions.transformedValue(static_cast<std::int64_t>(version())).c_str(),
      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(component_)),
      hasAuvalStatus() ? PLVOperationStatusTransformer::statusText(auvalStatus()).c_str()
                       : PLVOperationStatusTransformer().transformedValue(std::string()).c_str(),
      versions.transformedValue(lastToolValue).c_str(), properties.c_str(), printHostsForKey("disabledForHosts").c_str(),
      printHostsForKey("userModifiedForHosts").c_str(), printHostsForKey("remoteDisabledForHosts").c_str(),
      dictionaries.c_str());
}
