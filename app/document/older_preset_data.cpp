// Turning an older setting into the setting data of today's plug-in.

#include "app/document/older_preset_data.h"

#include <new>

#include "engine/engine_interface.h"

namespace {

SvOlderPiDescriptorFinder& descriptorFinder() {
    static SvOlderPiDescriptorFinder finder;
    return finder;
}

// Releases the temporary plug-in however the conversion ends.
struct PluginGuard {
    SKestinPlugin* plugin;
    ~PluginGuard() { KestinReleasePlugin(plugin); }
};

}  // namespace

void SvSetOlderPiDescriptorFinder(SvOlderPiDescriptorFinder finder) { descriptorFinder() = std::move(finder); }

std::optional<platform::foundation::PlistData> SvOlderPi_PresetData(const Sv2Pi& setting) {
    if (!descriptorFinder()) return std::nullopt;
    SKestinDescriptor* descriptor = descriptorFinder()(setting.m_piID);
    if (descriptor == nullptr) return std::nullopt;
    return SvOlderPi_PresetDataWithDescriptor(descriptor, setting);
}

std::optional<platform::foundation::PlistData> SvOlderPi_PresetDataWithDescriptor(SKestinDescriptor* descriptor,
                                                                                  const Sv2Pi& setting) {
    if (descriptor == nullptr) return std::nullopt;
    SKestinPlugin* plugin = KestinCreatePlugin(descriptor);
    if (plugin == nullptr) return std::nullopt;
    PluginGuard guard{plugin};
    if (!KestinPreparePlugin(plugin, 0)) return std::nullopt;
    // Parameter 0 is the bypass of today's plug-ins: the stored first value
    // does not belong to it.
    for (size_t i = 1; i < setting.m_PiParVctr.size(); ++i) {
        SKestinParameter* parameter = KestinGetPluginParameter(plugin, static_cast<int32_t>(i));
        if (parameter != nullptr)
            KestinSetParameterValue(parameter, static_cast<uint32_t>(setting.m_PiParVctr[i].m_firstValue));
    }
    const int32_t size = KestinGetPluginSettingData(plugin, nullptr);
    if (size <= 0) return std::nullopt;
    platform::foundation::PlistData data;
    try {
        data.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    const int32_t written = KestinGetPluginSettingData(plugin, data.data());
    if (written <= 0 || written > size) return std::nullopt;
    data.resize(static_cast<size_t>(written));
    return data;
}
