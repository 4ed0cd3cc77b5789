#include "platform/coreaudio/system_devices.h"

#include "platform/coreaudio/sound_library.h"


#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace platform::coreaudio {

namespace {

constexpr const char* kNullDeviceName = "null";
constexpr snd_pcm_uframes_t kPeriodFrames = 512;
constexpr snd_pcm_uframes_t kBufferFrames = 4 * kPeriodFrames;
constexpr double kProbedRates[] = {44100.0, 48000.0};

// The sample layouts we can describe, in the order they are probed.
struct SampleLayout {
    snd_pcm_format_t alsa;
    bool isFloat;
    int bits;
    int bytes;
};
constexpr SampleLayout kLayouts[] = {
    {SND_PCM_FORMAT_FLOAT_LE, true, 32, 4},
    {SND_PCM_FORMAT_S16_LE, false, 16, 2},
    {SND_PCM_FORMAT_S32_LE, false, 32, 4},
    {SND_PCM_FORMAT_S24_3LE, false, 24, 3},
    {SND_PCM_FORMAT_S8, false, 8, 1},
};

snd_pcm_stream_t streamOf(Direction side)
{
    return side == Direction::output ? SND_PCM_STREAM_PLAYBACK : SND_PCM_STREAM_CAPTURE;
}

std::optional<SampleLayout> layoutOf(const StreamFormat& format)
{
    for (const SampleLayout& layout : kLayouts)
        if (layout.isFloat == format.isFloat && layout.bits == format.bitsPerChannel &&
            layout.bytes == format.bytesPerSample() && !format.bigEndian)
            return layout;
    return std::nullopt;
}

struct PcmCloser {
    // A handle exists only once the library was loaded.
    void operator()(snd_pcm_t* pcm) const { soundLibrary()->snd_pcm_close(pcm); }
};
using PcmHandle = std::unique_ptr<snd_pcm_t, PcmCloser>;

PcmHandle openPcm(const std::string& name, Direction side, int mode)
{
    const SoundLibrary* library = soundLibrary();
    if (!library) return nullptr;
    const SoundLibrary& sound = *library;
    snd_pcm_t* pcm = nullptr;
    if (sound.snd_pcm_open(&pcm, name.c_str(), streamOf(side), mode) < 0) return nullptr;
    return PcmHandle(pcm);
}

StreamFormat formatOf(const SampleLayout& layout, double rate, int channels)
{
    StreamFormat format;
    format.rateHz = rate;
    format.channelsPerFrame = channels;
    format.isFloat = layout.isFloat;
    format.bitsPerChannel = layout.bits;
    format.bytesPerFrame = layout.bytes * channels;
    return format;
}

// The system's null sink takes any layout at any rate and any channel count,
// so its probe would answer every layout at every probed rate, in stereo,
// in probe order. Answered without asking the system, it spares a process
// that never starts the device (an offline render) loading the library;
// starting it still opens the system's sink.
std::vector<StreamFormat> nullSinkFormats()
{
    std::vector<StreamFormat> formats;
    for (const SampleLayout& layout : kLayouts)
        for (double rate : kProbedRates) formats.push_back(formatOf(layout, rate, 2));
    return formats;
}

std::vector<StreamFormat> probeFormats(const std::string& name, Direction side)
{
    std::vector<StreamFormat> formats;
    PcmHandle pcm = openPcm(name, side, SND_PCM_NONBLOCK);
    if (!pcm) return formats;
    const SoundLibrary& sound = *soundLibrary();
    snd_pcm_hw_params_t* params = nullptr;
    if (sound.snd_pcm_hw_params_malloc(&params) < 0) return formats;
    if (sound.snd_pcm_hw_params_any(pcm.get(), params) >= 0) {
        unsigned minChannels = 0, maxChannels = 0;
        sound.snd_pcm_hw_params_get_channels_min(params, &minChannels);
        sound.snd_pcm_hw_params_get_channels_max(params, &maxChannels);
        // A device that takes any channel count is offered as stereo.
        const unsigned channels = (minChannels <= 2 && maxChannels >= 2) ? 2 : minChannels;
        for (const SampleLayout& layout : kLayouts) {
            if (sound.snd_pcm_hw_params_test_format(pcm.get(), params, layout.alsa) < 0) continue;
            for (double rate : kProbedRates) {
                if (sound.snd_pcm_hw_params_test_rate(pcm.get(), params, static_cast<unsigned>(rate), 0) < 0)
                    continue;
                formats.push_back(formatOf(layout, rate, static_cast<int>(channels)));
            }
        }
    }
    sound.snd_pcm_hw_params_free(params);
    return formats;
}

bool configurePcm(snd_pcm_t* pcm, const StreamFormat& format, const SampleLayout& layout)
{
    const SoundLibrary& sound = *soundLibrary();
    snd_pcm_hw_params_t* params = nullptr;
    if (sound.snd_pcm_hw_params_malloc(&params) < 0) return false;
    unsigned rate = static_cast<unsigned>(format.rateHz);
    snd_pcm_uframes_t period = kPeriodFrames;
    snd_pcm_uframes_t buffer = kBufferFrames;
    const bool ok = sound.snd_pcm_hw_params_any(pcm, params) >= 0 &&
                    sound.snd_pcm_hw_params_set_access(pcm, params, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
                    sound.snd_pcm_hw_params_set_format(pcm, params, layout.alsa) >= 0 &&
                    sound.snd_pcm_hw_params_set_channels(pcm, params, format.channelsPerFrame) >= 0 &&
                    sound.snd_pcm_hw_params_set_rate_near(pcm, params, &rate, nullptr) >= 0 &&
                    rate == static_cast<unsigned>(format.rateHz) &&
                    sound.snd_pcm_hw_params_set_period_size_near(pcm, params, &period, nullptr) >= 0 &&
                    sound.snd_pcm_hw_params_set_buffer_size_near(pcm, params, &buffer) >= 0 &&
                    sound.snd_pcm_hw_params(pcm, params) >= 0 && sound.snd_pcm_prepare(pcm) >= 0;
    sound.snd_pcm_hw_params_free(params);
    return ok;
}

class SystemDevice : public Device {
public:
    explicit SystemDevice(std::string pcmName) : pcmName_(std::move(pcmName)) {}
    ~SystemDevice() override { stop(); }

    std::string name() const override { return pcmName_; }

    std::vector<StreamFormat> streamFormats(Direction side) const override
    {
        std::lock_guard lock(mutex_);
        probeOnce();
        return formats_[index(side)];
    }

    int configuredChannels(Direction side) const override
    {
        int channels = 0;
        for (const StreamFormat& format : streamFormats(side))
            channels = std::max(channels, format.channelsPerFrame);
        return channels;
    }

    StreamFormat streamFormat(Direction side) const override
    {
        std::lock_guard lock(mutex_);
        probeOnce();
        return current_[index(side)];
    }

    bool setStreamFormat(Direction side, const StreamFormat& format) override
    {
        std::lock_guard lock(mutex_);
        probeOnce();
        const auto& offered = formats_[index(side)];
        if (running_ || std::find(offered.begin(), offered.end(), format) == offered.end()) return false;
        current_[index(side)] = format;
        return true;
    }

    double nominalRate() const override { return streamFormat(Direction::output).rateHz; }

    bool setNominalRate(double rateHz) override
    {
        std::lock_guard lock(mutex_);
        probeOnce();
        if (running_) return false;
        for (int side = 0; side < 2; ++side) {
            for (const StreamFormat& format : formats_[side]) {
                StreamFormat& current = current_[side];
                if (format.rateHz == rateHz && format.isFloat == current.isFloat &&
                    format.bitsPerChannel == current.bitsPerChannel &&
                    format.channelsPerFrame == current.channelsPerFrame) {
                    current = format;
                    break;
                }
            }
        }
        return current_[0].rateHz == rateHz;
    }

    // The system gives no notice of rate changes by other programs: the
    // stream runs at the rate it was opened with until it is stopped.
    void setRateListener(RateListener, void*) override {}

    bool setIoProc(IoProc proc, void* context) override
    {
        std::lock_guard lock(mutex_);
        if (running_) return false;
        proc_ = proc;
        procContext_ = context;
        return true;
    }

    bool start() override
    {
        std::lock_guard lock(mutex_);
        probeOnce();
        if (running_) return true;
        if (thread_.joinable()) thread_.join();  // a loop that ended on a device error
        const StreamFormat out = current_[0];
        const auto outLayout = layoutOf(out);
        if (!outLayout) return false;
        playback_ = openPcm(pcmName_, Direction::output, 0);
        if (!playback_ || !configurePcm(playback_.get(), out, *outLayout)) {
            playback_.reset();
            return false;
        }
        const StreamFormat in = current_[1];
        const auto inLayout = layoutOf(in);
        if (inLayout && in.rateHz == out.rateHz) {
            capture_ = openPcm(pcmName_, Direction::input, 0);
            if (capture_ && !configurePcm(capture_.get(), in, *inLayout)) capture_.reset();
        }
        outputBytes_.assign(kPeriodFrames * out.bytesPerFrame, 0);
        inputBytes_.assign(capture_ ? kPeriodFrames * in.bytesPerFrame : 0, 0);
        running_ = true;
        thread_ = std::thread([this, out, in] { runLoop(out, in); });
        return true;
    }

    bool stop() override
    {
        std::thread worker;
        {
            std::lock_guard lock(mutex_);
            running_ = false;
            worker = std::move(thread_);
        }
        if (worker.joinable()) worker.join();
        std::lock_guard lock(mutex_);
        if (playback_) soundLibrary()->snd_pcm_drop(playback_.get());
        playback_.reset();
        capture_.reset();
        return true;
    }

    bool isRunning() const override { return running_; }

private:
    static int index(Direction side) { return side == Direction::output ? 0 : 1; }

    void probeOnce() const
    {
        if (probed_) return;
        probed_ = true;
        for (Direction side : {Direction::output, Direction::input}) {
            formats_[index(side)] = pcmName_ == kNullDeviceName ? nullSinkFormats() : probeFormats(pcmName_, side);
            if (!formats_[index(side)].empty()) current_[index(side)] = formats_[index(side)].front();
        }
    }

    // The device thread: one period per cycle. A device that takes samples
    // faster than real time (the null device) is held to real time here, so
    // that positions advance as they would on hardware.
    void runLoop(StreamFormat out, StreamFormat in)
    {
        const SoundLibrary& sound = *soundLibrary();
        using Clock = std::chrono::steady_clock;
        const auto started = Clock::now();
        std::uint64_t framesDone = 0;
        IoBuffer output{outputBytes_.data(), static_cast<std::uint32_t>(out.channelsPerFrame),
                        static_cast<std::uint32_t>(outputBytes_.size())};
        IoBuffer input{inputBytes_.data(), static_cast<std::uint32_t>(in.channelsPerFrame),
                       static_cast<std::uint32_t>(inputBytes_.size())};
        while (running_) {
            if (capture_) {
                const snd_pcm_sframes_t got = sound.snd_pcm_readi(capture_.get(), inputBytes_.data(), kPeriodFrames);
                if (got < 0) sound.snd_pcm_recover(capture_.get(), static_cast<int>(got), 1);
            }
            std::memset(outputBytes_.data(), 0, outputBytes_.size());
            IoCycle cycle;
            cycle.nowSampleTime = cycle.inputSampleTime = cycle.outputSampleTime = static_cast<double>(framesDone);
            cycle.output = &output;
            cycle.outputCount = 1;
            if (capture_) {
                cycle.input = &input;
                cycle.inputCount = 1;
            }
            if (proc_) proc_(cycle, procContext_);
            const snd_pcm_sframes_t written = sound.snd_pcm_writei(playback_.get(), outputBytes_.data(), kPeriodFrames);
            if (written < 0 && sound.snd_pcm_recover(playback_.get(), static_cast<int>(written), 1) < 0) break;
            framesDone += kPeriodFrames;
            const double aheadFrames = static_cast<double>(framesDone) - static_cast<double>(kBufferFrames);
            const auto due = started + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(aheadFrames / out.rateHz));
            if (Clock::now() < due) std::this_thread::sleep_until(due);
        }
        running_ = false;
    }

    std::string pcmName_;
    mutable std::mutex mutex_;
    mutable bool probed_ = false;
    mutable std::vector<StreamFormat> formats_[2];
    mutable StreamFormat current_[2];
    IoProc proc_ = nullptr;
    void* procContext_ = nullptr;
    std::atomic<bool> running_{false};
    std::thread thread_;
    PcmHandle playback_;
    PcmHandle capture_;
    std::vector<std::uint8_t> outputBytes_;
    std::vector<std::uint8_t> inputBytes_;
};

std::vector<std::string> hintedPcmNames()
{
    std::vector<std::string> names;
    const SoundLibrary* library = soundLibrary();
    if (!library) return names;
    const SoundLibrary& sound = *library;
    void** hints = nullptr;
    if (sound.snd_device_name_hint(-1, "pcm", &hints) < 0) return names;
    for (void** hint = hints; *hint; ++hint) {
        char* name = sound.snd_device_name_get_hint(*hint, "NAME");
        if (name && std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
        std::free(name);
    }
    sound.snd_device_name_free_hint(hints);
    return names;
}

}  // namespace

DevicePtr makeNullDevice() { return std::make_shared<SystemDevice>(kNullDeviceName); }

std::vector<DevicePtr> otherSystemDevices()
{
    std::vector<DevicePtr> list;
    for (const std::string& name : hintedPcmNames())
        if (name != kNullDeviceName) list.push_back(std::make_shared<SystemDevice>(name));
    return list;
}

}  // namespace platform::coreaudio
