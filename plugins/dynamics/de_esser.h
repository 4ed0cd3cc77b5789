#pragma once
// The de-esser: a detector band pass around the sibilance frequency is
// compared with the full-band level; while the band's peak stands above the
// full-band peak by the sensitivity factor, a second band around the
// suppression frequency is cut by the suppression depth. The cut fades in
// and out with the smoothing time. Each channel detects on its own.
//
// Both bands are the same second-order band pass run twice, so the cut
// follows t x BP^2 and a deeper cut also narrows the band.
//
// Settings are computed on the caller's thread and handed to the audio
// thread through a triple buffer; the activity is read back as one atomic
// word.

#include <atomic>
#include <cstdint>
#include <vector>

#include "dsp/triple_buffer.h"
#include "plugin-framework/dsp_object.h"

struct TDeEsserSettings {
    // Per band: input gain, a1, a2; the numerators are (1 - z^-2) twice.
    float detectorGain = 0.0f;
    float detectorA1 = 0.0f;
    float detectorA2 = 0.0f;
    float suppressionGain = 0.0f;
    float suppressionA1 = 0.0f;
    float suppressionA2 = 0.0f;
    float detectorB = 0.0f;
    float suppressionB = 0.0f;
    float holdCoefficient = 1.0f;
    float smoothingCoefficient = 1.0f;
    float detectorOutputScale = 1.0f;
    bool monitorSuppression = false;
    bool monitorDetector = false;
    bool monitorSensitivity = false;
};

class CDeEsser : public CDSPObject {
public:
    static constexpr long kClampedStatus = 1005;
    enum Exchange : long { kActivity = 1 };
    enum Monitor : int { kMonitorOff = 0, kMonitorDetector, kMonitorSuppression, kMonitorSensitivity };
    enum Band : long { kDetectorBand = 0, kSuppressionBand = 1 };

    CDeEsser(float sampleRate, long inputChannels, long outputChannels);

    // Clamps each value to its range and applies it; kClampedStatus when any
    // was clamped (NaN counts as clamped to the low end), else 0.
    long SetParameters(float suppressionDb, float sensitivity, float suppressionHz, float detectorHz,
                       float smoothingMs, float monitor, float sampleRate);
    // Audio thread, or while no block runs.
    long Reset();
    // The magnitude in dB of one pass of a band at the angle w, given as its
    // sines and cosines, as the last parameters set it.
    float GetResponse(long band, float sinW, float sin2W, float cosW, float cos2W) const;
    // The same for the given parameters, without touching any instance: the
    // editor draws from its controllers while the audio thread may be
    // applying them.
    static float BandResponse(long band, float suppressionDb, float frequencyHz, float sampleRate, float sinW,
                              float sin2W, float cosW, float cos2W);

    long ProcessList(TBufferList& list) override;
    long ProcessChannel(const float* in, float* out, long frames, long channel) override;
    const void* GetData(long id, long size, long index, bool swap) override;

private:
    struct TChannelState {
        float detector[4] = {0, 0, 0, 0};     // p1, p2, q1, q2
        float suppression[4] = {0, 0, 0, 0};  // u1, u2, v1, v2
        float fullBandPeak = 0.0f;
        float bandPeak = 0.0f;
        float cut = 0.0f;  // D, 0..1
        bool active = false;
    };

    static bool IsFinite(const TChannelState& state);

    std::vector<TChannelState> states_;
    CTripleBuffer<TDeEsserSettings> settings_;
    // The settings of the running block: ProcessList picks them up once so
    // that every channel of a block sees the same ones.
    const TDeEsserSettings* current_ = nullptr;
    // b, a1 and a2 of each band for GetResponse, readable from any thread;
    // a reader that meets an update half done draws one odd curve at most.
    std::atomic<float> response_[2][3] = {};
    std::atomic<bool> clearActive_{false};
    std::atomic<int32_t> active_{0};
    int32_t answer_ = 0;
};
