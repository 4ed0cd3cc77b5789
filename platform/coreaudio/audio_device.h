// An audio device as the engine sees it: its name, the stream formats of its
// output and input sides, its nominal sample rate, and an I/O procedure that it
// calls once per cycle with the buffers of both sides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::coreaudio {

enum class Direction { output = 0, input = 1 };

// One stream format that a side of a device can run with.
struct StreamFormat {
    double rateHz = 0;
    int channelsPerFrame = 0;
    bool linearPcm = true;
    bool isFloat = false;
    bool bigEndian = false;
    bool signedInteger = true;
    bool packed = true;
    bool alignedHigh = false;
    int bitsPerChannel = 0;
    int bytesPerFrame = 0;

    int bytesPerSample() const { return channelsPerFrame > 0 ? bytesPerFrame / channelsPerFrame : 0; }
    bool operator==(const StreamFormat&) const = default;
};

// One block of interleaved samples handed to or taken from a device.
struct IoBuffer {
    void* data = nullptr;
    std::uint32_t channels = 0;
    std::uint32_t byteSize = 0;
};

// What the device hands to its I/O procedure on each cycle. Sample times
// count frames since the device was started.
struct IoCycle {
    double nowSampleTime = 0;
    double inputSampleTime = 0;
    double outputSampleTime = 0;
    const IoBuffer* input = nullptr;
    std::size_t inputCount = 0;
    IoBuffer* output = nullptr;
    std::size_t outputCount = 0;
};

// Called on the device's I/O thread; must not block, allocate or log.
using IoProc = void (*)(const IoCycle& cycle, void* context);
// Called when the device's nominal sample rate has changed.
using RateListener = void (*)(void* context);

class Device {
public:
    virtual ~Device() = default;

    virtual std::string name() const = 0;
    // Every format the side can be opened with; empty when the side is absent
    // or cannot be queried.
    virtual std::vector<StreamFormat> streamFormats(Direction side) const = 0;
    // The total channel count of the side's stream configuration.
    virtual int configuredChannels(Direction side) const = 0;

    // The format the side will run with, and a change of it (false when the
    // device cannot run that format).
    virtual StreamFormat streamFormat(Direction side) const = 0;
    virtual bool setStreamFormat(Direction side, const StreamFormat& format) = 0;

    virtual double nominalRate() const = 0;
    virtual bool setNominalRate(double rateHz) = 0;
    virtual void setRateListener(RateListener listener, void* context) = 0;

    // One I/O procedure per device; a null procedure removes it. Refused while
    // the device runs.
    virtual bool setIoProc(IoProc proc, void* context) = 0;
    virtual bool start() = 0;
    virtual bool stop() = 0;
    virtual bool isRunning() const = 0;
};

using DevicePtr = std::shared_ptr<Device>;

}  // namespace platform::coreaudio
