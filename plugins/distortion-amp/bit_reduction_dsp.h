#pragma once
// The bit and sample-rate reducer of Krumblar: drive, a clip stage that
// clips, wraps or folds at the clip level, a sample-and-hold that replaces
// every group of f samples by the group's mean quantised to 2^(bits-1)
// steps per unit, and a dry/wet mix. Groups run on across block boundaries;
// new parameters restart them.

#include <array>
#include <cstdint>
#include <memory>

#include "plugin-framework/dsp_object.h"

class CBitReductionDSP : public CDSPObject {
public:
    static constexpr long kClamped = 1005;
    enum ClipMode : int32_t { kClip = 1, kWrap = 2, kFold = 3 };
    // One sine period through the current settings, for the editor's curve.
    static constexpr long kCurvePoints = 135;
    static constexpr long kCurveOffset = 3;
    static constexpr float kCurveScale = -55.0f;

    // Throws GSysMemoryException when the channel records cannot be allocated.
    CBitReductionDSP(long channels, long maxBlock);

    // Drive 0..100 dB, clip level -50..0 dB, clip mode 1..3, bits 1..24,
    // factor 1..100, mix 0..1; out-of-range values are clamped and used.
    // Answers 0, or 1005 when one was clamped. Clears every channel record.
    long SetParameters(float driveDb, float clipDb, float clipMode, float bits, float factor, float mix);
    long Reset();

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;

    // Writes 0 into values[0..count-1], then the sine period through the
    // wet path, scaled by -55 and rounded, into values[3..137] (as far as
    // count reaches). Touches no channel record, so the editor may call it
    // while blocks run.
    long GetCurve(int32_t* values, long count) const;

    // The clip stage's folding maps at a clip level c > 0.
    static float Wrap(float x, float c);
    static float Fold(float x, float c);
    // The sine period the curve is drawn from.
    static const std::array<float, kCurvePoints>& SineTable();

    // Modes 0..2: clip, wrap, fold alone; 3..5: the same with the
    // quantiser and the sample-and-hold.
    int32_t GetProcessingMode() const { return mode_; }
    float GetDriveGain() const { return driveGain_; }
    float GetClipLevel() const { return clipLevel_; }
    float GetQuantiserScale() const { return scale_; }
    int32_t GetFactor() const { return factor_; }
    float GetMix() const { return mix_; }

private:
    struct TChannelRecord {
        float sum;
        float held;
        int32_t counter;
    };

    // The wet path in two passes: drive and the clip stage, then (modes
    // 3..5) the quantiser and the hold, in place.
    template <int32_t ClipKind>
    void DriveAndClip(const float* in, float* out, long frames) const;
    void SampleAndHold(float* io, long frames, TChannelRecord& record) const;
    float Quantise(float mean) const;
    static float QuantiseWith(float mean, double scale, double step) {
        const double level = scale * (double(mean) + 1.0) + 0.5;
        return static_cast<float>(double(static_cast<int32_t>(level)) * step - 1.0);
    }
    void Wet(const float* in, float* out, long frames, TChannelRecord& record) const;

    long channels_;
    std::unique_ptr<TChannelRecord[]> records_;
    float mix_ = 1.0f;
    float driveGain_ = 1.0f;
    float clipLevel_ = 1.0f;
    float reciprocalFactor_ = 1.0f;
    int32_t factor_ = 1;
    float scale_ = 1.0f;
    float reciprocalScale_ = 1.0f;
    int32_t mode_ = 0;
};
