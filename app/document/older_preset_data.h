#pragma once
// The setting data of an older plug-in setting in today's form: the engine
// makes a temporary plug-in of that identity, takes the stored parameter
// values and hands back the plug-in's own setting data.

#include <functional>
#include <optional>

#include "app/document/older_plugin_records.h"
#include "platform/foundation/property_list.h"

struct SKestinDescriptor;

// Finds the engine's catalogue descriptor of a plug-in identity; installed by
// the playback side, which owns the engine. Without one no setting data can
// be made.
using SvOlderPiDescriptorFinder = std::function<SKestinDescriptor*(const SvPiID&)>;
void SvSetOlderPiDescriptorFinder(SvOlderPiDescriptorFinder finder);

// Nothing when the plug-in is not in the catalogue, cannot be made or
// prepared, or writes no setting data. The first stored parameter is never
// applied.
std::optional<platform::foundation::PlistData> SvOlderPi_PresetData(const Sv2Pi& setting);
std::optional<platform::foundation::PlistData> SvOlderPi_PresetDataWithDescriptor(SKestinDescriptor* descriptor,
                                                                                  const Sv2Pi& setting);
