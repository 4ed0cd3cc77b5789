#pragma once
// Reading the engine's catalogue names: components joined by ":", built-in
// plug-ins under "Senvola", third-party units under "Audio Units".

#include <optional>
#include <string>

// The last component; nothing for no name.
std::optional<std::string> SvPiName_PluginName(const std::optional<std::string>& catalogueName);
// "Orvane" for built-in plug-ins, else the component before the last;
// nothing for fewer than two components.
std::optional<std::string> SvPiName_ManufacturerName(const std::optional<std::string>& catalogueName);
bool SvPiName_IsAudioUnit(const std::optional<std::string>& catalogueName);
