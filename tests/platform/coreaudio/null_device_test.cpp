#include "platform/coreaudio/device_list.h"
#include "platform/coreaudio/offline_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace platform::coreaudio {
namespace {

DevicePtr findDevice(const std::string& name)
{
    for (const DevicePtr& device : devices())
        if (device->name() == name) return device;
    return nullptr;
}

TEST(DeviceList, AlwaysHoldsTheNullDeviceAndAddedDevices)
{
    setSystemDevicesHidden(true);
    auto added = std::make_shared<OfflineDevice>("Added", std::vector<StreamFormat>{});
    addDevice(added);
    const auto list = devices();
    const DevicePtr null = findDevice("null");
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(list, (std::vector<DevicePtr>{null, added}));
    removeDevice(added);
    EXPECT_EQ(findDevice("Added"), nullptr);
    // Shown again, the system's devices join behind the same null device.
    setSystemDevicesHidden(false);
    ASSERT_FALSE(devices().empty());
    EXPECT_EQ(devices().front(), null);
}

TEST(NullDevice, OffersStereoAt44100InTheFormatsTheEngineTakes)
{
    const DevicePtr device = findDevice("null");
    ASSERT_NE(device, nullptr);
    const auto formats = device->streamFormats(Direction::output);
    const bool hasFloat = std::any_of(formats.begin(), formats.end(), [](const StreamFormat& f) {
        return f.isFloat && f.bitsPerChannel == 32 && f.rateHz == 44100 && f.channelsPerFrame == 2;
    });
    const bool has16 = std::any_of(formats.begin(), formats.end(), [](const StreamFormat& f) {
        return !f.isFloat && f.bitsPerChannel == 16 && f.rateHz == 44100 && f.bytesPerFrame == 4;
    });
    EXPECT_TRUE(hasFloat);
    EXPECT_TRUE(has16);
}

TEST(NullDevice, CallsTheProcedureAtAboutRealTime)
{
    const DevicePtr device = findDevice("null");
    ASSERT_NE(device, nullptr);
    std::atomic<double> lastTime{-1};
    ASSERT_TRUE(device->setIoProc(
        [](const IoCycle& cycle, void* c) { static_cast<std::atomic<double>*>(c)->store(cycle.outputSampleTime); },
        &lastTime));
    const auto begun = std::chrono::steady_clock::now();
    ASSERT_TRUE(device->start());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    const double frames = lastTime.load();
    EXPECT_TRUE(device->stop());
    EXPECT_FALSE(device->isRunning());
    device->setIoProc(nullptr, nullptr);
    // Real time within the device's buffer (2048 frames) plus scheduling slack.
    EXPECT_GT(frames, elapsed * 44100 - 4096);
    EXPECT_LT(frames, elapsed * 44100 + 4096);
}

}  // namespace
}  // namespace platform::coreaudio
