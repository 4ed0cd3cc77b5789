#include "platform/coreaudio/offline_device.h"

#include <algorithm>

namespace platform::coreaudio {

namespace {
int sideIndex(Direction side) { return side == Direction::output ? 0 : 1; }
}  // namespace

OfflineDevice::OfflineDevice(std::string name, std::vector<StreamFormat> outputFormats,
                             std::vector<StreamFormat> inputFormats)
    : name_(std::move(name))
{
    formats_[0] = std::move(outputFormats);
    formats_[1] = std::move(inputFormats);
    for (int side = 0; side < 2; ++side)
        if (!formats_[side].empty()) current_[side] = formats_[side].front();
    nominalRateHz_ = current_[0].rateHz;
}

std::vector<StreamFormat> OfflineDevice::streamFormats(Direction side) const
{
    return formats_[sideIndex(side)];
}

int OfflineDevice::configuredChannels(Direction side) const
{
    int channels = 0;
    for (const StreamFormat& format : formats_[sideIndex(side)])
        channels = std::max(channels, format.channelsPerFrame);
    return channels;
}

StreamFormat OfflineDevice::streamFormat(Direction side) const { return current_[sideIndex(side)]; }

bool OfflineDevice::setStreamFormat(Direction side, const StreamFormat& format)
{
    const auto& offered = formats_[sideIndex(side)];
    if (running_ || std::find(offered.begin(), offered.end(), format) == offered.end()) return false;
    current_[sideIndex(side)] = format;
    nominalRateHz_ = format.rateHz;
    return true;
}

bool OfflineDevice::setNominalRate(double rateHz)
{
    if (rateHz <= 0) return false;
    nominalRateHz_ = rateHz;
    return true;
}

void OfflineDevice::setRateListener(RateListener listener, void* context)
{
    listener_ = listener;
    listenerContext_ = context;
}

void OfflineDevice::changeNominalRateExternally(double rateHz)
{
    nominalRateHz_ = rateHz;
    if (listener_) listener_(listenerContext_);
}

bool OfflineDevice::setIoProc(IoProc proc, void* context)
{
    if (running_) return false;
    proc_ = proc;
    procContext_ = context;
    return true;
}

bool OfflineDevice::start()
{
    if (startFails_ || formats_[0].empty()) return false;
    sampleTime_ = 0;
    running_ = true;
    return true;
}

bool OfflineDevice::stop()
{
    running_ = false;
    return true;
}

bool OfflineDevice::runCycle(int frames)
{
    if (!running_ || frames <= 0) return false;
    const StreamFormat& out = current_[0];
    outputBytes_.assign(static_cast<std::size_t>(frames) * out.bytesPerFrame, 0);
    IoBuffer output{outputBytes_.data(), static_cast<std::uint32_t>(out.channelsPerFrame),
                    static_cast<std::uint32_t>(outputBytes_.size())};
    IoBuffer input;
    const StreamFormat& in = current_[1];
    if (!formats_[1].empty()) {
        inputBytes_.resize(static_cast<std::size_t>(frames) * in.bytesPerFrame, 0);
        input = {inputBytes_.data(), static_cast<std::uint32_t>(in.channelsPerFrame),
                 static_cast<std::uint32_t>(static_cast<std::size_t>(frames) * in.bytesPerFrame)};
    }
    IoCycle cycle;
    cycle.nowSampleTime = cycle.inputSampleTime = cycle.outputSampleTime = sampleTime_;
    cycle.output = &output;
    cycle.outputCount = 1;
    if (!formats_[1].empty()) {
        cycle.input = &input;
        cycle.inputCount = 1;
    }
    if (proc_) proc_(cycle, procContext_);
    sampleTime_ += frames;
    return true;
}

}  // namespace platform::coreaudio
