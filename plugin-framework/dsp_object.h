#pragma once
// Base of the DSP side of a built-in plug-in: the engine's blocks arrive in
// ProcessBlock, which stamps the time, applies bypass and cuts host blocks
// longer than the object's maximum into equal sub-blocks before dispatching
// them to ProcessList and the per-channel, stereo or side-chain operations.

#include <atomic>
#include <cstdint>
#include <vector>

#include "plugin-framework/buffer_list.h"
#include "plugin-framework/data_exchange.h"

class CPlugInShell;
class CCTRLController;

class CDSPObject : public CDataExchange {
public:
    // `word` is the subclass's own value (often the sample rate); `maxBlock`
    // 0 means host blocks are never split.
    CDSPObject(long word, long inputChannels, long outputChannels, CPlugInShell* shell,
               long maxBlock);
    // A sample rate as the `word`, in whole hertz. A rate no long holds (NaN,
    // an infinity) gives 0 rather than an undefined conversion, so that the
    // subclass's own check of the rate can refuse it.
    static long RateWord(double sampleRate);
    ~CDSPObject() override = default;

    // Entry from the shell, on the audio thread; returns the list's frames.
    long ProcessBlock(TBufferList& list);

    // Accepts 0 (back to the construction maximum) or a power of two from 64
    // up to the construction maximum; a refused size keeps the previous one.
    bool SetMaxBlock(long frames);
    long GetMaxBlock() const { return maxBlock_; }

    CCTRLController* GetHostController(long index) const;
    // Sets the shell's first output-gain factor (linear) and enables its gain
    // stage.
    void SetOutLevel(float level);

    CPlugInShell* GetShell() const { return shell_; }
    long GetWord() const { return word_; }
    long GetInputChannels() const { return inputChannels_; }
    long GetOutputChannels() const { return outputChannels_; }
    long GetBlockPosition() const { return blockPosition_; }
    bool IsBypassed() const { return bypass_.load(std::memory_order_relaxed); }
    void SetBypass(bool on) { bypass_.store(on, std::memory_order_relaxed); }

    // Monotonic time of construction or of the start of the last block, in
    // microseconds from an arbitrary origin.
    int64_t GetTimeStampMicroseconds() const { return timeStampUs_.load(std::memory_order_relaxed); }
    // Seconds from the time stamp to now; lets meters see that processing
    // has stopped.
    float GetSecondsSinceTimeStamp() const;

    // An empty hook that one convolution DSP class overrides.
    virtual void Prepare() {}
    // The DSP work of one block; returns the frames processed.
    virtual long ProcessList(TBufferList& list);
    // Copies input to output for the first `channels` (-1: all outputs).
    virtual void BypassCopy(TBufferList& list, long channels);

    // Dispatchers that a ProcessList override usually calls.
    virtual long ProcessChannels(TBufferList& list);
    virtual long ProcessChannelsShared(TBufferList& list);
    virtual long ProcessStereo(TBufferList& list);
    virtual long ProcessChannelsSideChain(TBufferList& list);
    virtual long ProcessSharedSideChain(TBufferList& list);
    virtual long ProcessStereoSideChain(TBufferList& list);

    // The per-channel and stereo operations; empty in the base.
    virtual long ProcessChannel(const float* in, float* out, long frames, long channel);
    virtual long ProcessChannelSideChain(const float* in, float* out, const float* sideChain,
                                         long frames, long channel);
    virtual long ProcessStereoPair(const float* inL, const float* inR, float* outL, float* outR,
                                   long frames);
    virtual long ProcessStereoPairSideChain(const float* inL, const float* inR, float* outL,
                                            float* outR, const float* scL, const float* scR,
                                            long frames);

private:
    long SplitAndProcess(TBufferList& list, long blockSize, long count, long rest);
    void StampTime();

    CPlugInShell* shell_;
    std::atomic<int64_t> timeStampUs_{0};
    long word_;
    long inputChannels_;
    long outputChannels_;
    long constructionMaxBlock_;
    long maxBlock_;
    long blockPosition_ = 0;
    std::atomic<bool> bypass_{false};
    // Pointer copies for block splitting, sized at construction so that the
    // audio thread never allocates.
    std::vector<float*> splitInputs_;
    std::vector<float*> splitOutputs_;
};
