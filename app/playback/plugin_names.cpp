#include "app/playback/plugin_names.h"

#include <vector>

namespace {

std::vector<std::string> components(const std::string& name) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t colon = name.find(':', from);
    parts.push_back(name.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
    if (colon == std::string::npos) return parts;
    from = colon + 1;
  }
}

}  // namespace

std::optional<std::string> SvPiName_PluginName(const std::optional<std::string>& catalogueName) {
  if (!catalogueName) return std::nullopt;
  return components(*catalogueName).back();
}

std::optional<std::string> SvPiName_ManufacturerName(const std::optional<std::string>& catalogueName) {
  if (!catalogueName) return std::nullopt;
  const std::vector<std::string> parts = components(*catalogueName);
  if (parts.size() < 2) return std::nullopt;
  if (parts.front() == "Senvola") return std::string("Orvane");
  return parts[parts.size() - 2];
}

bool SvPiName_IsAudioUnit(const std::optional<std::string>& catalogueName) {
  return catalogueName && components(*catalogueName).front() == "Audio Units";
}
