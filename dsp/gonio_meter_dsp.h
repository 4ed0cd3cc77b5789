#pragma once
// The goniometer's measurement: up to eight channels are turned onto a
// plane by per-channel angles (by default left at -45 and right at +45
// degrees, so mono draws a vertical line and opposite phase a horizontal
// one), scaled by an automatic gain that follows the signal's envelope,
// thinned so that points that barely move are not stored, and kept in a
// ring of the newest points for the editor. The audio passes unchanged.
//
// The editor's thread takes points while the audio thread stores them: a
// block that finds the ring taken skips its points (the audio thread never
// waits); a reader waits at most for one block's points.

#include <atomic>
#include <memory>

#include "dsp/envelope_modules.h"
#include "plugin-framework/dsp_object.h"
#include "plugin-framework/proc_data.h"

class CGonioMeterDSP : public CDSPObject {
public:
    static constexpr long kRing = 4096;
    static constexpr long kMaxChannels = 8;

    // 2..8 channels, a maximum block of at least one frame and an exchange
    // buffer of `capacity` points (at least one); GSysMemoryException
    // otherwise.
    CGonioMeterDSP(float sampleRate, long channels, long maxBlock, long capacity);
    ~CGonioMeterDSP() override;

    void SetChannelAngle(long channel, float degrees);
    // A channel out of range (such as -1) sets every channel.
    void SetChannelActive(long channel, bool on);
    // 0..1: the exponent of the automatic gain (0 keeps the fixed scale).
    void SetAutoGain(float share) { autoGain_.store(share, std::memory_order_relaxed); }
    // Relative distance a new point must move from the last stored one.
    void SetThreshold(float threshold) { threshold_.store(threshold, std::memory_order_relaxed); }
    void SetScale(float scale) { scale_.store(scale, std::memory_order_relaxed); }
    void Reset();

    // The newest min(count, waiting) points, mapped to 0..1 (v x 0.5 + 0.5);
    // they no longer count as waiting. Returns how many were copied.
    long GetPoints(long count, float* x, float* y);
    long GetAvailablePoints() const;
    // GetPoints into the object's own buffer: x values, then y values.
    const float* FillExchangeBuffer(long count, long* copied = nullptr);
    long GetCapacity() const { return capacity_; }

    long GetFramesCounted() const { return framesCounted_.load(std::memory_order_relaxed); }
    long GetPointsStored() const { return pointsStored_.load(std::memory_order_relaxed); }

    long ProcessList(TBufferList& list) override;

private:
    void Analyse(const TBufferList& list, long frames);
    void Store(float x, float y);

    long channels_;
    long capacity_;
    float sin_[kMaxChannels] = {};
    float cos_[kMaxChannels] = {};
    std::atomic<bool> active_[kMaxChannels];
    std::atomic<float> autoGain_{0.0f};
    std::atomic<float> scale_{1.0f};
    std::atomic<float> threshold_{0.1f};
    std::unique_ptr<float[]> ringX_, ringY_;
    long write_ = 0, read_ = 0;
    float lastX_ = 0.0f, lastY_ = 0.0f;
    std::atomic<long> framesCounted_{0}, pointsStored_{0};
    std::unique_ptr<float[]> exchange_;
    mutable std::atomic<bool> ringTaken_{false};

    std::unique_ptr<CProcData> context_;
    std::unique_ptr<CEnvelopeFollower> envelope_;
    std::unique_ptr<float[]> envelopeValues_;
    // Finite copies of the active channels: one bad sample must not stop
    // the envelope for good.
    std::unique_ptr<float[]> clean_;
    long maxBlock_;
};
