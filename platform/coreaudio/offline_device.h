// A device without hardware: it runs only when its owner clocks a cycle by
// hand, so tests and offline tools can drive an I/O procedure frame-exactly.
#pragma once

#include "platform/coreaudio/audio_device.h"

#include <atomic>
#include <vector>

namespace platform::coreaudio {

class OfflineDevice : public Device {
public:
    // The device offers exactly the given formats on each side; an empty list
    // means the side is absent. The nominal rate starts at the first output
    // format's rate.
    OfflineDevice(std::string name, std::vector<StreamFormat> outputFormats,
                  std::vector<StreamFormat> inputFormats = {});

    std::string name() const override { return name_; }
    std::vector<StreamFormat> streamFormats(Direction side) const override;
    int configuredChannels(Direction side) const override;
    StreamFormat streamFormat(Direction side) const override;
    bool setStreamFormat(Direction side, const StreamFormat& format) override;
    double nominalRate() const override { return nominalRateHz_; }
    bool setNominalRate(double rateHz) override;
    void setRateListener(RateListener listener, void* context) override;
    bool setIoProc(IoProc proc, void* context) override;
    bool start() override;
    bool stop() override;
    bool isRunning() const override { return running_; }

    // Runs one I/O cycle of the given frame count on the calling thread when
    // the device runs; answers false otherwise. Input buffers carry the
    // samples set by setInputSamples (zeros by default).
    bool runCycle(int frames);
    // The interleaved output bytes of the last cycle.
    const std::vector<std::uint8_t>& outputBytes() const { return outputBytes_; }
    void setInputBytes(std::vector<std::uint8_t> bytes) { inputBytes_ = std::move(bytes); }
    // Frames clocked since the last start.
    double sampleTime() const { return sampleTime_; }
    // Makes start fail, as a device that has gone away would.
    void setStartFails(bool fails) { startFails_ = fails; }
    // Another program changed the nominal rate: stores it and notifies.
    void changeNominalRateExternally(double rateHz);

private:
    std::string name_;
    std::vector<StreamFormat> formats_[2];
    StreamFormat current_[2];
    double nominalRateHz_ = 0;
    RateListener listener_ = nullptr;
    void* listenerContext_ = nullptr;
    IoProc proc_ = nullptr;
    void* procContext_ = nullptr;
    std::atomic<bool> running_{false};
    bool startFails_ = false;
    double sampleTime_ = 0;
    std::vector<std::uint8_t> outputBytes_;
    std::vector<std::uint8_t> inputBytes_;
};

}  // namespace platform::coreaudio
