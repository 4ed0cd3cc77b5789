#include "app/document/older_preset_data.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/document/older_document.h"
#include "app/document/plist_forms.h"
#include "engine/descriptor.h"
#include "engine/engine_interface.h"
#include "engine/plugin_processor.h"

namespace {

// A plug-in with two parameters beyond its bypass whose setting data is
// every parameter's value in order.
class TwoParameterPlugin : public CZEPTPlugInProcessor {
public:
    TwoParameterPlugin() : CZEPTPlugInProcessor(2, 2, 0) {
        AddFader(new CZEPTFader("Drive", "Drv", "", 100, this, false));
        AddFader(new CZEPTFader("Tone", "Tone", "", 100, this, false));
    }
    void Process(CZEPTBuffer** in, CZEPTBuffer** out) override { ProcessBypassed(in, out); }
    int32_t GetSettingData(void* buffer) override {
        const int32_t count = ParameterCount();
        if (buffer != nullptr)
            for (int32_t i = 0; i < count; ++i) {
                const int32_t value = Parameter(i)->GetValue();
                std::memcpy(static_cast<char*>(buffer) + 4 * i, &value, 4);
            }
        return 4 * count;
    }
};

struct TwoParameterDescriptor : CKestinDescriptor {
    int32_t UniqueID() const override { return 0x45513031; }
    int32_t SubID() const override { return 7; }
    int32_t NumIns() const override { return 2; }
    int32_t NumOuts() const override { return 2; }
    CZEPTPlugInProcessor* CreateInstance(int32_t) override { return new TwoParameterPlugin(); }
};

std::vector<int32_t> values(const platform::foundation::PlistData& data) {
    std::vector<int32_t> out(data.size() / 4);
    std::memcpy(out.data(), data.data(), out.size() * 4);
    return out;
}

TEST(OlderPresetData, StoredValuesBeyondTheFirstGoIntoTheEnginesSettingData) {
    TwoParameterDescriptor descriptor;
    auto* handle = reinterpret_cast<SKestinDescriptor*>(&descriptor);
    Sv2Pi setting;
    setting.m_piID = {0x45513031, 7, 2, 2};
    setting.m_name = "Warm";
    setting.m_PiParVctr = {{1, 1}, {33, 100}, {66, 100}};  // value, range

    const auto data = SvOlderPi_PresetDataWithDescriptor(handle, setting);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(values(*data), (std::vector<int32_t>{0, 33, 66})) << "the stored first value leaves the bypass alone";

    // Fewer stored values than parameters: the rest keep their defaults.
    setting.m_PiParVctr.resize(2);
    EXPECT_EQ(values(*SvOlderPi_PresetDataWithDescriptor(handle, setting)), (std::vector<int32_t>{0, 33, 0}));

    // Through the installed catalogue look-up, into the plug-in dictionary.
    EXPECT_EQ(SvOlderPi_PresetData(setting), std::nullopt) << "no catalogue yet";
    SvSetOlderPiDescriptorFinder([&](const SvPiID& id) {
        return id.m_uniqueID == 0x45513031 && id.m_numIns == 2 && id.m_numOuts == 2 ? handle : nullptr;
    });
    const auto dict = SvOlderDoc_PiDict(setting);
    ASSERT_NE(sv::getData(dict, "sv_PiSettingData"), nullptr);
    EXPECT_EQ(values(*sv::getData(dict, "sv_PiSettingData")), (std::vector<int32_t>{0, 33, 0}));
    setting.m_piID.m_numIns = 1;
    EXPECT_EQ(SvOlderPi_PresetData(setting), std::nullopt) << "not in the catalogue";
    SvSetOlderPiDescriptorFinder({});
}

}  // namespace
