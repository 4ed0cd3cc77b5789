#include "au-cache/host_info.h"

#include "au-cache/localized.h"
#include "au-cache/plugin_info.h"

std::string PLVHostInfo::printPlugInSetForKey(const std::string& relationshipName) const {
  std::string out;
  for (const auto* o : related(relationshipName)) {
    const auto* unit = static_cast<const PLVPlugInInfo*>(o);
    out += PLVFormat("plug-in '%s' by '%s' for arch %s\n", unit->name().c_str(), unit->manufacturer().c_str(),
                     unit->archAsString().c_str());
  }
  return out;
}

std::string PLVHostInfo::description() const {
  return PLVFormat("Debug info for host '%s', using ID '%s':\nuser-disabled AUs:\n%sauto-disabled AUs:\n%sremote-disabled AUs:\n%s",
                   name().c_str(), identifier().c_str(), printPlugInSetForKey("disabledPlugIns").c_str(),
                   printPlugInSetForKey("userModifiedPlugIns").c_str(),
                   printPlugInSetForKey("remoteDisabledPlugIns").c_str());
}
