#include "platform/coreaudio/device_list.h"
#include "platform/coreaudio/offline_device.h"

#include <alsa/asoundlib.h>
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

// What the system's own null sink accepts, asked of the sound library
// directly: stereo when it takes two channels, each of the engine's sample
// layouts at 44100 and 48000 Hz that it takes.
std::vector<StreamFormat> formatsTheSystemSinkTakes(snd_pcm_stream_t stream)
{
    struct Layout {
        snd_pcm_format_t format;
        bool isFloat;
        int bits, bytes;
    };
    const Layout layouts[] = {{SND_PCM_FORMAT_FLOAT_LE, true, 32, 4},
                              {SND_PCM_FORMAT_S16_LE, false, 16, 2},
                              {SND_PCM_FORMAT_S32_LE, false, 32, 4},
                              {SND_PCM_FORMAT_S24_3LE, false, 24, 3},
                              {SND_PCM_FORMAT_S8, false, 8, 1}};
    std::vector<StreamFormat> formats;
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "null", stream, SND_PCM_NONBLOCK) < 0) return formats;
    snd_pcm_hw_params_t* params = nullptr;
    snd_pcm_hw_params_malloc(&params);
    snd_pcm_hw_params_any(pcm, params);
    unsigned least = 0, most = 0;
    snd_pcm_hw_params_get_channels_min(params, &least);
    snd_pcm_hw_params_get_channels_max(params, &most);
    const int channels = least <= 2 && most >= 2 ? 2 : static_cast<int>(least);
    for (const Layout& layout : layouts) {
        if (snd_pcm_hw_params_test_format(pcm, params, layout.format) < 0) continue;
        for (unsigned rate : {44100u, 48000u}) {
            if (snd_pcm_hw_params_test_rate(pcm, params, rate, 0) < 0) continue;
            StreamFormat format;
            format.rateHz = rate;
            format.channelsPerFrame = channels;
            format.isFloat = layout.isFloat;
            format.bitsPerChannel = layout.bits;
            format.bytesPerFrame = layout.bytes * channels;
            formats.push_back(format);
        }
    }
    snd_pcm_hw_params_free(params);
    snd_pcm_close(pcm);
    return formats;
}

// The null device answers its formats without loading the sound library;
// they must be those the system's sink gives when asked.
TEST(NullDevice, OffersWhatTheSystemsNullSinkTakesOnBothSides)
{
    const DevicePtr device = findDevice("null");
    ASSERT_NE(device, nullptr);
    const auto output = formatsTheSystemSinkTakes(SND_PCM_STREAM_PLAYBACK);
    ASSERT_FALSE(output.empty()) << "the system has no null sink to compare with";
    EXPECT_EQ(device->streamFormats(Direction::output), output);
    EXPECT_EQ(device->streamFormats(Direction::input), formatsTheSystemSinkTakes(SND_PCM_STREAM_CAPTURE));
    EXPECT_EQ(device->streamFormat(Direction::output), output.front());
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
