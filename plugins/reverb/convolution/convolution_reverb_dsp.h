#pragma once
// The audio side of the convolution reverb. The inputs (and their sum, the
// last row) are convolved with a built impulse response, at the host rate
// or at a divided rate through FIR rate converters; a B-format response is
// decoded to the speakers; the wet signal is equalised, scaled per output
// and pre-delayed; the dry signal is added, optionally delayed to line up
// with the convolution's latency.
//
// Anything that replaces convolver contents, converter state or delay
// lengths is deferred as a pending task and carried out under the mute
// protocol from the main thread's idle work (DoPendingTasks) or on the
// loader thread, never while the audio thread runs the convolvers.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dsp/biquad_chain.h"
#include "dsp/rate_converters.h"
#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"
#include "plugins/reverb/convolution/convolver_pair.h"
#include "plugins/reverb/convolution/dry_mixer.h"
#include "plugins/reverb/convolution/ir_channel.h"
#include "plugins/reverb/convolution/mute_protocol.h"

// Where a DSP's outputs sit: the host channel kind (0 L, 1 R, 4 Ls, 5 Rs,
// 6 Cs, 7 C, 8 LFE, ...) and the negated host position of each output.
struct SOutputLayout {
    std::vector<long> kinds;
    std::vector<float> positions;
};

namespace platform::audiotoolbox {
struct TAudioBufferList;
}

namespace platform::quarrix {
class CAuFileIO;
}

// What a finished build hands over besides its records.
struct SBuiltResponse {
    EProcessMode mode = ePM_Direct;
    long tailStart = 0;
    std::vector<SIRChannel> records;
    std::array<std::vector<float>, 4> decodeGains;  // W, X, Y, Z per output; empty keeps the current
    std::string modeText;                           // empty keeps the current
    long fileChannels = 0;
    float fileSeconds = 0.0f;
};

// What the converter's input procedure reads from: one channel of a file,
// taken in chunks of chunkFrames frames from readPosition on, handed out
// templateByteSize / bytesPerPacket frames at a time. handedOut counts the
// frames handed out of the current chunk; -1 asks for a fresh chunk.
struct SConverterInput {
    static constexpr long kChunkFrames = 2048;
    uint32_t bytesPerPacket = sizeof(float);
    uint32_t templateByteSize = sizeof(float);
    long chunkFrames = kChunkFrames;
    long handedOut = -1;
    int64_t totalFrames = 0;
    int64_t readPosition = 0;
    std::vector<float> chunk = std::vector<float>(kChunkFrames);
    unsigned short channel = 0;
    platform::quarrix::CAuFileIO* file = nullptr;
    // Set when a read failed: the frames handed out were silence, not the file.
    bool readFailed = false;
};

class CConvolutionReverbDSP : public CDSPObject, public CProcData {
public:
    enum PendingTask : int32_t { ePT_RebuildIR = 1, ePT_RateDivider = 2, ePT_DryDelay = 4, ePT_PreDelay = 8 };
    static constexpr long kParameterCount = 70;
    static constexpr long kDryDelayLength = 4096;
    static constexpr long kDryDelayStep = 128;

    struct SBuildRequest;
    // A build's view of the DSP while it runs: the response file once it
    // is open (for the file overview) and the records before shaping (for
    // the raw overview).
    class IListener {
    public:
        virtual void ResponseFileOpened(platform::quarrix::CAuFileIO& file, long count) = 0;
        virtual void RawResponseBuilt(const SBuildRequest& request, const std::vector<SIRChannel>& records) = 0;

    protected:
        ~IListener() = default;
    };

    // The builder of a response, run on the loader thread with a copy of
    // the builder values taken when the build started. Empty: the build
    // failed and the previous response stays.
    struct SBuildRequest {
        std::array<float, kParameterCount> values{};
        long source = 1;
        bool filterOn = false;
        long filterType = 0;
        uint32_t variation = 0;
        std::string file;
        float buildRate = 44100.0f;
        long inputs = 1;
        long outputs = 1;
        SOutputLayout layout;
        // Told about the build's steps on the loader thread; may be null.
        IListener* listener = nullptr;
    };
    using Builder = bool (*)(const SBuildRequest& request, SBuiltResponse& built);

    CConvolutionReverbDSP(long maxBlock, float sampleRate, long inputs, long outputs, CPlugInShell* shell,
                          const SOutputLayout& layout, CReverbMuteProtocol::Clock clock = nullptr);
    ~CConvolutionReverbDSP() override;

    // Main thread. Returns 1 only when a filter change (36) changes nothing.
    long SetParameter(long index, float value);
    // Loader messages: 2 response length, 3 one record, 4 end of feed.
    void SetData(long id, const void* data, long size, long index, bool swap) override;
    long ProcessList(TBufferList& list) override;
    long Reset();

    // Main thread, from the shell's idle work.
    void DoPendingTasks();
    void SetIRSource(long source);
    long GetIRSource() const { return source_; }
    void SetIRFile(const std::string& path, bool load);
    const std::string& GetIRFile() const { return file_; }
    void SetBuilder(Builder builder) { builder_ = builder; }
    // Waits for a running build (tests and teardown).
    void WaitForLoader();
    // Main thread, with no audio running and none to come before it
    // returns: every pending change is carried out and every build waited
    // for, and the reverb starts from that state, not fading in.
    void FinishPendingTasks();

    long GetDelaySamples() const { return requestedDryDelay_ * requestedDivider_; }
    // The tail in host samples: the longest channel at the rate it was
    // built for, and the convolution's block delay while the host is not
    // told of it as latency (a compensating host moves the tail's end
    // back by that delay itself).
    long GetIRLength() const {
        const long blockDelay = blockDelayHostSamples_.load(std::memory_order_acquire);
        return tailHostSamples_.load(std::memory_order_acquire) + std::max(0L, blockDelay - GetDelaySamples());
    }
    long FindOutputOfKind(long kind) const;
    bool IsBuilding() const { return irProcessing_.load(std::memory_order_acquire); }
    long PendingTasks() const { return pending_.load(std::memory_order_acquire); }
    CReverbMuteProtocol& MuteProtocol() { return mute_; }
    EProcessMode ProcessMode() const { return static_cast<EProcessMode>(processMode_.load(std::memory_order_acquire)); }
    float NormalizationGain() const { return normalization_.load(std::memory_order_relaxed); }
    uint32_t GetVariation() const { return variation_; }
    void SetVariation(uint32_t variation) { variation_ = variation; }
    long Inputs() const { return inputs_; }
    long Outputs() const { return outputs_; }
    long CurrentDivider() const { return currentDivider_.load(std::memory_order_acquire); }
    // Results of the last successful build, read by the shell on the main thread.
    long LoadCount() const { return loads_.load(std::memory_order_acquire); }
    long FailedLoads() const { return failedLoads_.load(std::memory_order_acquire); }
    std::string ModeText() const;
    long FileChannels() const { return fileChannels_.load(std::memory_order_relaxed); }
    float FileSeconds() const { return fileSeconds_.load(std::memory_order_relaxed); }
    CBiquadChain& EQ() { return *eq_; }
    float Parameter(long index) const { return index >= 0 && index < kParameterCount ? values_[index] : 0.0f; }

    void ChangeSamplerate();
    void EndFeedConvolvers();

    // ---- Response analysis and overviews ----
    // The loader thread writes the overviews, their peak and the progress
    // under the status lock; the editor reads copies of them under it. The
    // audio thread never takes it.
    static constexpr long kInitialBins = 100;
    // Allocates (zeroed) what does not exist yet: the overview block of 4 x
    // bins floats (raw maximum, raw minimum, shaped maximum, shaped
    // minimum), then the file and synthesized overviews of 2 x envBins
    // (maximum, minimum) each. The first that exists ends the call.
    void AllocOverviews(long bins, long envBins);
    // Pass 1 condenses the raw response (and clears everything before),
    // pass 2 the shaped one (and, for a synthesized response, its
    // overview). Only the first two records are looked at.
    void ComputeOverview(const std::vector<SIRChannel>& records, long pass);
    // The response file's overview over `count` channel reads per bin,
    // scaled so that its largest magnitude reads 0.5. Nothing without a file.
    void ComputeFileOverview(platform::quarrix::CAuFileIO* file, long count);
    // `frames` frames of one channel from frame `start` into dst; false when
    // the file cannot give them (dst is then zeroed).
    static bool ReadChannel(platform::quarrix::CAuFileIO* file, int64_t start, long frames, unsigned short channel,
                            float* dst);
    // The rate converter's input procedure over an SConverterInput (the
    // user data): hands out the file channel's frames one at a time from a
    // chunk read ahead, and silence past the end of the file. Returns 0.
    static long ConverterInput(uint32_t& ioPackets, platform::audiotoolbox::TAudioBufferList& data, void* user);
    // The wet outputs' loudness normalisation gain and, while the channels
    // share one tail, the gain of the sum row, from the built records.
    void AnalyzeIR(const std::vector<SIRChannel>& records, float rate);
    float SumRowGain() const { return sumRowGain_.load(std::memory_order_relaxed); }
    void SetProgress(float progress);
    float GetProgress() const;
    // Copies under the status lock; false (out empty) when absent.
    bool GetOverview(std::vector<float>& out) const;
    // The file overview for a sampled response, else the synthesized one.
    bool GetEnvelopeOverview(std::vector<float>& out) const;
    float GetOverviewPeak() const;
    long OverviewBins() const;
    long EnvelopeBins() const;
    bool FileOverviewStale() const;
    // The part of the file the last build used, as fractions of the file
    // (0 to 1 for a synthesized response, which is used whole).
    void GetDisplayRange(float& start, float& end) const {
        start = rangeStart_.load(std::memory_order_acquire);
        end = rangeEnd_.load(std::memory_order_acquire);
    }
    // Counts the overviews written: a reader redraws when it changed.
    long OverviewUpdates() const { return overviewUpdates_.load(std::memory_order_acquire); }

private:
    void UpdateOutputGains();
    void ApplyControlRequests();
    void RequestEQActive();
    void RequestEQ() { eqVersion_.fetch_add(1, std::memory_order_acq_rel); }
    void ProcessCore(long n, long position);
    void Convolve(long n, long position, CReverbMuteProtocol::State state);
    void ApplyWetGains(long n, CReverbMuteProtocol::State state);
    void RunDelayLines(long n);
    void PrepareConvolvers(long length);
    void FeedPartitions(const SIRChannel& record);
    void LoadIR();
    void RunLoader(SBuildRequest request);
    void HandOver(SBuiltResponse& built, float buildRate);
    void DoDryDelayTask();
    void DoPreDelayTask();
    bool StoreIfChanged(long index, float value);
    // SetParameter's table (convolution_reverb_parameters.cpp): the setter
    // of every index, which answers as SetParameter does.
    using Setter = long (CConvolutionReverbDSP::*)(long index, float value);
    static const Setter* Setters();
    long Ignore(long index, float value);
    long RebuildOnChange(long index, float value);
    long RebuildOnPercentChange(long index, float value);
    long RebuildOnInvertedPercentChange(long index, float value);
    long RebuildOnSwitchChange(long index, float value);
    long StoreAndRebuild(long index, float value);
    long StorePercentAndRebuild(long index, float value);
    long RebuildFilterOnChange(long index, float value);
    long RebuildFilterOnPercentChange(long index, float value);
    long RebuildSynthesizedOnChange(long index, float value);
    long SetFilterMode(long index, float value);
    long SetProcessMode(long index, float value);
    long SetPreserveLength(long index, float value);
    long SetDefinition(long index, float value);
    long UseSampledSource(long index, float value);
    long UseSynthesizedSource(long index, float value);
    long SetDryGain(long index, float value);
    long SetWetGain(long index, float value);
    long SetCentreGain(long index, float value);
    long SetBalance(long index, float value);
    long SetLfeToReverb(long index, float value);
    long SetVolumeCompensation(long index, float value);
    long SetCrossfeed(long index, float value);
    long SetPreDelay(long index, float value);
    long SetDryDelay(long index, float value);
    long SetRateDivider(long index, float value);
    long SetEQOn(long index, float value);
    long SetBandOn(long index, float value);
    long SetBandGain(long index, float value);
    long SetBandFrequency(long index, float value);
    long SetBandQ(long index, float value);
    void RequestRebuild() { pending_.fetch_or(ePT_RebuildIR, std::memory_order_acq_rel); }
    long SumRow() const { return inputs_; }
    float WetTarget(long k) const;

    long inputs_, outputs_, rows_;
    long maxBlock_;
    float hostRate_;
    SOutputLayout layout_;
    CReverbMuteProtocol mute_;
    std::unique_ptr<CProcData> conversion_;
    std::vector<std::unique_ptr<CConvolverPair>> pairs_;
    std::vector<std::unique_ptr<CResampler>> down_;
    std::vector<std::unique_ptr<CUpSampler>> up_;
    std::vector<std::vector<float>> rowConversion_, outputConversion_, dryCopies_, inPlace_;
    std::vector<std::vector<float>> dryLines_, preLines_;
    std::vector<long> dryIndex_, preIndex_;
    std::vector<float> sumLine_;
    long sumIndex_ = 0;
    std::array<std::vector<float>, 5> scratch_;
    std::unique_ptr<CBiquadChain> eq_;
    std::unique_ptr<CDryMixer> dry_;
    std::vector<float*> inputs_ptr_, outputs_ptr_;
    std::vector<float> currentGain_;
    std::vector<std::atomic<float>> targetGain_;
    std::array<std::vector<float>, 4> decode_;
    long lfeOutput_ = -1;

    // Main-thread values (the audio thread reads the atomic ones).
    std::array<float, kParameterCount> values_{};
    std::atomic<float> wetGain_{0.0f}, centreGain_{0.0f}, balance_{0.5f};
    std::atomic<float> lfeToReverb_{0.0f}, crossfeed_{0.0f};
    std::atomic<float> normalization_{1.0f}, sumRowGain_{1.0f};
    std::atomic<bool> volumeCompensation_{false};
    std::atomic<float> definition_{1.0f};
    long filterType_ = 0;
    bool filterOn_ = false;
    bool eqOn_ = false;
    std::array<bool, 4> bandOn_{};
    // Dry and EQ settings travel to the audio thread through these; it
    // applies them at the start of its next block.
    std::atomic<float> dryGainRequest_{1.0f};
    std::atomic<bool> dryMuteRequest_{false};
    std::atomic<bool> drySilent_{false};
    float dryGainApplied_ = -1.0f;
    bool dryMuteApplied_ = false;
    std::array<std::atomic<float>, 4> eqGain_{}, eqFrequency_{}, eqQ_{};
    std::atomic<uint32_t> eqActive_{0};
    std::atomic<uint32_t> eqVersion_{0};
    uint32_t eqApplied_ = 0;
    bool preserveLength_ = false;
    long requestedMode_ = 2;
    long source_ = 1;
    uint32_t variation_ = 0;
    std::string file_;
    long requestedDivider_ = 1;
    std::atomic<long> currentDivider_{1};
    long requestedDryDelay_ = 0;
    std::atomic<long> activeDryDelay_{0};
    long requestedPreDelay_ = 0;
    std::atomic<long> activePreDelay_{0};
    long preCapacity_ = 1;

    // Work the audio thread does at the start of its next block for the
    // other threads, so that they never touch what it reads and writes.
    enum AudioRequest : uint32_t { kZeroGains = 1, kClearPreDelay = 2, kClearDryDelay = 4, kUnmuteAfter = 8 };
    void RequestFromAudio(uint32_t bits) { audioRequests_.fetch_or(bits, std::memory_order_acq_rel); }
    void ApplyAudioRequests();
    std::atomic<uint32_t> audioRequests_{0};
    std::atomic<long> requestedPreDelayShared_{0}, requestedDryDelayShared_{0};

    std::atomic<int32_t> pending_{0};
    std::atomic<bool> processing_{false};
    std::atomic<bool> irProcessing_{false};
    std::atomic<int32_t> processMode_{ePM_Direct};
    long tailStart_ = 0;
    std::atomic<long> tailHostSamples_{0};
    std::atomic<long> blockDelayHostSamples_{0};
    std::atomic<long> fileChannels_{0};
    std::atomic<float> fileSeconds_{0.0f};
    std::atomic<long> loads_{0}, failedLoads_{0};
    mutable std::mutex textMutex_;
    std::string modeText_ = "no mode set";

    // What an overview pass needs of the builder values it was built with.
    struct SOverviewContext {
        long source = 1;
        float decay = 1.0f;  // value 16: the share of the response in use
        bool reverse = false;
    };
    void ComputeOverview(const std::vector<SIRChannel>& records, long pass, const SOverviewContext& context);
    void ComputeSynthesizedOverview(const std::vector<SIRChannel>& records);
    bool IsTailRecord(long row, long output) const;
    static SOverviewContext ContextOf(const SBuildRequest& request);

    class CBuildListener final : public IListener {
    public:
        explicit CBuildListener(CConvolutionReverbDSP& dsp) : dsp_(dsp) {}
        void ResponseFileOpened(platform::quarrix::CAuFileIO& file, long count) override;
        void RawResponseBuilt(const SBuildRequest& request, const std::vector<SIRChannel>& records) override;

    private:
        CConvolutionReverbDSP& dsp_;
    };
    CBuildListener buildListener_{*this};

    mutable std::mutex statusMutex_;
    long bins_ = kInitialBins, envBins_ = kInitialBins;
    std::vector<float> overview_;           // 4 x bins_
    std::vector<float> fileOverview_;       // 2 x envBins_
    std::vector<float> synthesizedOverview_;  // 2 x envBins_
    float overviewPeak_ = 1.0f;
    float progress_ = 0.0f;
    bool fileOverviewStale_ = true;
    std::atomic<long> overviewUpdates_{0};
    std::atomic<float> rangeStart_{0.0f}, rangeEnd_{1.0f};
    void StoreDisplayRange(const SBuildRequest& request);

    Builder builder_ = nullptr;
    std::thread loader_;
    std::atomic<bool> loaderDone_{true};
};
