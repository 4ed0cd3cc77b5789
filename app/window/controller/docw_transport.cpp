#include "app/window/controller/docw_transport.h"

#include <map>

bool SvDocw_PlayButton(SvDocwTransport& transport) {
  if (transport.isPlaying()) transport.doJumpToLastPlayStart();
  else transport.doPlayStart();
  return true;
}

void SvDocw_StopButton(SvDocwTransport& transport) {
  const bool wasPlaying = transport.isPlaying();
  transport.doPlayStop();
  if (!wasPlaying) transport.doDiscStart();
}

void SvDocw_PlayToggle(SvDocwTransport& transport) {
  if (transport.isPlaying()) transport.doPlayStop();
  else transport.doPlayStart();
}

namespace {

const std::map<std::string, std::string>& commandOfIdentifier() {
  static const std::map<std::string, std::string> table = {
      {"ToolbarItem_regionInfo", "docCommand_regionInfo"},
      {"ToolbarItem_clipRegion", "docCommand_checkRegionClipping"},
      {"ToolbarItem_normalizeRegion", "docCommand_normalizeRegion"},
      {"ToolbarItem_clipMix", "docCommand_checkDiscClipping"},
      {"ToolbarItem_masteringInfo", "docCommand_masteringInfo"},
      {"ToolbarItem_levelmeter", "docCommand_levelmeter"},
      {"ToolbarItem_addRegion", "docCommand_addRegion"},
      {"ToolbarItem_discImage", "docCommand_saveDiscImage"},
      {"ToolbarItem_cdText", "docCommand_cdTextOptions"},
      {"ToolbarItem_burn", "docCommand_burnDisc"},
      {"ToolbarItem_bounceTrack", "docCommand_bounceTrack"},
      {"ToolbarItem_bounceRegion", "docCommand_bounceRegion"},
  };
  return table;
}

}  // namespace

bool SvDocw_ValidateToolbarItem(const std::string& identifier,
                                const std::function<bool(const std::string& command)>& command) {
  if (identifier == "ToolbarItem_customize") return true;
  const auto found = commandOfIdentifier().find(identifier);
  return found != commandOfIdentifier().end() && command && command(found->second);
}

std::string SvDocw_CommandOfToolbarAction(const std::string& action) {
  static const std::map<std::string, std::string> table = {
      {"toolbarItem_regionInfo:", "docCommand_regionInfo"},
      {"toolbarItem_clipRegion:", "docCommand_checkRegionClipping"},
      {"toolbarItem_normalizeRegion:", "docCommand_normalizeRegion"},
      {"toolbarItem_clipMix:", "docCommand_checkDiscClipping"},
      {"toolbarItem_masteringInfo:", "docCommand_masteringInfo"},
      {"toolbarItem_levelmeter:", "docCommand_levelmeter"},
      {"toolbarItem_addRegion:", "docCommand_addRegion"},
      {"toolbarItem_discImage:", "docCommand_saveDiscImage"},
      {"toolbarItem_cdText:", "docCommand_cdTextOptions"},
      {"toolbarItem_burn:", "docCommand_burnDisc"},
      {"toolbarItem_bounceTrack:", "docCommand_bounceTrack"},
      {"toolbarItem_bounceMix:", "docCommand_bounceDisc"},
      {"toolbarItem_bounceRegion:", "docCommand_bounceRegion"},
  };
  const auto found = table.find(action);
  return found == table.end() ? std::string() : found->second;
}
