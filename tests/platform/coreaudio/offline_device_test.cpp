#include "platform/coreaudio/offline_device.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform::coreaudio {
namespace {

StreamFormat floatStereo(double rate)
{
    StreamFormat f;
    f.rateHz = rate;
    f.channelsPerFrame = 2;
    f.isFloat = true;
    f.bitsPerChannel = 32;
    f.bytesPerFrame = 8;
    return f;
}

struct Recorder {
    int calls = 0;
    double lastOutputTime = -1;
    std::size_t lastBytes = 0;
    bool sawInput = false;
};

void recordAndWrite(const IoCycle& cycle, void* context)
{
    auto* r = static_cast<Recorder*>(context);
    ++r->calls;
    r->lastOutputTime = cycle.outputSampleTime;
    r->lastBytes = cycle.output[0].byteSize;
    r->sawInput = cycle.inputCount == 1;
    const float value = 0.25f;
    std::memcpy(cycle.output[0].data, &value, sizeof value);
}

TEST(OfflineDevice, RunsCyclesOnlyWhileStartedAndAdvancesSampleTime)
{
    OfflineDevice device("Offline", {floatStereo(44100)});
    Recorder recorder;
    ASSERT_TRUE(device.setIoProc(recordAndWrite, &recorder));
    EXPECT_FALSE(device.runCycle(512)) << "a stopped device does not cycle";

    ASSERT_TRUE(device.start());
    EXPECT_FALSE(device.setIoProc(nullptr, nullptr)) << "the procedure stays while running";
    EXPECT_TRUE(device.runCycle(512));
    EXPECT_TRUE(device.runCycle(100));
    EXPECT_EQ(recorder.calls, 2);
    EXPECT_EQ(recorder.lastOutputTime, 512);
    EXPECT_EQ(recorder.lastBytes, 100u * 8u);
    EXPECT_FALSE(recorder.sawInput) << "an output-only device hands over no input";
    float first = 0;
    std::memcpy(&first, device.outputBytes().data(), sizeof first);
    EXPECT_EQ(first, 0.25f);
    EXPECT_EQ(device.sampleTime(), 612);

    EXPECT_TRUE(device.stop());
    EXPECT_FALSE(device.isRunning());
}

TEST(OfflineDevice, AcceptsOnlyOfferedFormatsAndNotifiesRateChanges)
{
    OfflineDevice device("Offline", {floatStereo(44100), floatStereo(48000)}, {floatStereo(44100)});
    EXPECT_EQ(device.configuredChannels(Direction::input), 2);
    EXPECT_TRUE(device.setStreamFormat(Direction::output, floatStereo(48000)));
    EXPECT_EQ(device.nominalRate(), 48000);
    EXPECT_FALSE(device.setStreamFormat(Direction::output, floatStereo(96000)));

    int notified = 0;
    device.setRateListener([](void* c) { ++*static_cast<int*>(c); }, &notified);
    device.changeNominalRateExternally(32000);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(device.nominalRate(), 32000);
}

TEST(OfflineDevice, StartFailsForADeviceWithoutOutputOrWhenToldTo)
{
    OfflineDevice inputOnly("In", {}, {floatStereo(44100)});
    EXPECT_FALSE(inputOnly.start());
    OfflineDevice failing("Out", {floatStereo(44100)});
    failing.setStartFails(true);
    EXPECT_FALSE(failing.start());
    EXPECT_FALSE(failing.isRunning());
}

}  // namespace
}  // namespace platform::coreaudio
