#pragma once
// The multi-tap delay engine: one shared ten-second line per input channel,
// read at up to 26 taps. Each tap has its own time, level, mute, pan, a
// two-band filter and an optional pitch shift; one tap can feed back into the
// line. Delays are whole multiples of four frames, and a block is cut into
// sub-blocks no longer than the shortest sounding delay, so every tap reads
// samples that are already written.
//
// Every audible change (a new delay, a tap switched on or off, a new feedback
// tap) is faded over one control block instead of jumping. The setters run
// between blocks; a block copies what it needs at its start.
//
// Mono and stereo inputs go to one, two or surround outputs; surround inputs
// go to as many outputs, each channel on its own speaker, and a tap is
// balanced toward a direction instead of panned. Each tap keeps one gain
// per input channel and output, and one per channel and delay line for its
// feedback, recomputed when one of its pan settings changes.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "dsp/pitch_shift.h"
#include "dsp/surround_panner.h"
#include "plugin-framework/dsp_object.h"
#include "plugins/delay/multitap/tap_filter_lanes.h"

class CMultiTapDelayFX : public CDSPObject {
public:
    static constexpr long kTaps = 26;
    static constexpr long kBlock = 512;
    static constexpr long kMaxInputs = 8;
    static constexpr long kMaxOutputs = 8;
    static constexpr float kMuteDb = -62.5f;
    static constexpr int32_t kEndlessTail = 2147483647;
    // A tap's controllers, at block offsets 0 to kTapOffsets - 1.
    static constexpr long kTapOffsets = 25;

    struct TapSettings {
        bool use = false;
        float timeMs = 0.0f;
        float levelDb = 0.0f;
        bool mute = false;
        float panAmount = 0.0f;    // percent, -100..100
        float panSpread = 100.0f;  // percent, -100..100 (stereo inputs)
        bool panFlip = false;
        // Surround outputs: the angle (a balance's direction for surround
        // input), a stereo input's spread in degrees, and the radius in
        // percent (diversity 1 - radius / 100 for mono or stereo input; the
        // balance's spread for surround input).
        float panAngle = 0.0f;
        float panSpreadDegrees = 90.0f;
        float panRadius = 70.0f;
        bool filterOn = false;
        float highPassHz = 19.711f;
        float lowPassHz = 20290.0f;
        float resonance = 0.0f;  // percent
        bool slope12 = false;
        bool pitchOn = false;
        float semitones = 0.0f;
    };

    // 1 to 8 inputs and outputs, outputs not fewer than inputs; more than
    // two inputs only to as many outputs. More than two outputs need one
    // speaker angle per output in degrees (above 360: the low-frequency
    // speaker). GSysMemoryException otherwise. The shell, when given, is
    // where the per-controller updates read their values.
    CMultiTapDelayFX(float sampleRate, long inputs, long outputs, CPlugInShell* shell = nullptr,
                     const float* speakerAngles = nullptr);

    // Applies the one controller of tap 0..25 at block offset 0..24 that
    // changed; other taps and offsets are ignored.
    void UpdateTapParameter(long tap, long offset);
    // Every setting of a tap (offsets 0 to 24), its pan worked out once
    // after all of them.
    void UpdateTapParameters(long tap);
    // Applies feedback enable, tap and amount (6, 7, 8) or dry and wet (9,
    // 10); other indices are ignored.
    void UpdateGlobalParameter(long index);

    // Whole settings at once, without a shell. Taps outside 0..25 are
    // ignored.
    void SetTap(long tap, const TapSettings& settings);
    // tap < 0: no feedback tap. Amounts below -62.5 dB switch feedback off.
    void SetFeedback(bool enable, long tap, float amountDb);
    // The dry signal leaves at dryDb, every tap at wetDb plus its level.
    void SetMix(float dryDb, float wetDb);
    long Reset();
    // How long the delay sounds after its input has stopped, in frames: up
    // to the latest sounding tap's echo, and with feedback until the echoes
    // that go round the line have fallen kTailFloorDb below the input;
    // kEndlessTail when the loop does not lose level. Main thread.
    int32_t GetTail() const;
    static constexpr float kTailFloorDb = -96.0f;

    long GetLineLength() const { return length_; }
    // What input channel `input` adds to output `output`, before the dry
    // level.
    float GetDryGain(long input, long output) const;
    int32_t GetTargetDelay(long tap) const;
    float GetFilterQ(long tap) const;

    // The line length for a sample rate: ten seconds, a multiple of 4.
    static long LineLength(float sampleRate);
    // The pitch shifter's window for a tap time: 10 ms from 15 ms on, else
    // two thirds of the time but at least 4.5 ms.
    static float PitchWindowMs(float timeMs);
    // A tap's read delay in frames, pitch window subtracted; always a
    // multiple of 4, at least 4 and at most the line length (+2, rounded).
    static int32_t DelayFrames(float timeMs, bool pitchOn, float sampleRate, long lineLength);
    static float FilterQ(float resonancePercent);
    // Peak gain of the 6 dB slope's resonance bands, in dB.
    static float SlopePeakGainDb(float q);

    // Placement rules, as mixer pan positions in -1..1 (stereo: -1 left;
    // surround: angle / 180).
    static float PanMonoStereo(float amountPercent, bool flip);
    static std::pair<float, float> PanStereoStereo(float amountPercent, float spreadPercent, bool flip);
    static std::pair<float, float> PanStereoSurround(float angleDeg, float spreadDeg, bool flip);
    // The stereo feedback path keeps the front half: rear positions mirror
    // forward, and the radius scales the width.
    static float FoldForFeedback(float position, float radiusPercent);

    long ProcessList(TBufferList& list) override;

    // Filters each tap on its own and mixes one sample after another,
    // instead of several taps side by side and stretches of samples in
    // registers: the reference the fast form must match bit for bit.
    void SetPlainProcessing(bool plain) { plainProcessing_ = plain; }

private:
    struct Section {
        multitap::TBiquad coefficients;
        bool active = false;
    };
    using SectionState = multitap::TBiquadMemory;
    struct Tap {
        TapSettings settings;
        int32_t target = 4;
        int32_t current = 4;
        int32_t old = 0;       // delay being faded out; 0 when none
        long fadeLeft = 0;     // frames of the delay fade still to go
        float gain = 0.0f;     // faded tap-on gain, 0..1
        bool filterDirty = true;
        bool crossed = false;
        Section chain1[2], chain2[2];
        SectionState state1[kMaxInputs][2], state2[kMaxInputs][2];  // [channel][band]
        float outGain[kMaxInputs][kMaxOutputs] = {};  // [input channel][output channel]
        float feedbackGain[kMaxInputs][kMaxInputs] = {};  // [input channel][delay line]
        std::unique_ptr<CPitchShiftDSP> shifter;
    };

    // What the controller at each tap offset sets, given its value (made
    // finite) and its step; offsets no setting uses are ignored.
    using TapSetter = void (CMultiTapDelayFX::*)(Tap& tap, float value, long step);
    static const TapSetter* TapSetters();
    void IgnoreTapValue(Tap& tap, float value, long step);
    void SetTapUse(Tap& tap, float value, long step);
    void SetTapTime(Tap& tap, float value, long step);
    void SetTapSemitones(Tap& tap, float value, long step);
    void SetTapLevel(Tap& tap, float value, long step);
    void SetTapMute(Tap& tap, float value, long step);
    template <float TapSettings::*Field>
    void SetTapPanValue(Tap& tap, float value, long step);
    void SetTapPanFlip(Tap& tap, float value, long step);
    void PanSettingChanged(Tap& tap);
    template <float TapSettings::*Field>
    void SetTapFilterValue(Tap& tap, float value, long step);
    template <bool TapSettings::*Field>
    void SetTapFilterSwitch(Tap& tap, float value, long step);
    void SetTapResonance(Tap& tap, float value, long step);
    void SetTapPitchOn(Tap& tap, float value, long step);

    bool Sounds(const Tap& tap) const;
    // The most a trip round the line through the feedback tap can raise the
    // level by, in dB: the feedback amount, the tap's pan into the lines and
    // its filter's resonance.
    float FeedbackLoopGainDb() const;
    bool NeedsProcessing(const Tap& tap) const;
    void UpdateTapDelay(Tap& tap);
    void UpdatePan(Tap& tap);
    void PanMonoStereo(Tap& tap);
    void PanStereoStereo(Tap& tap);
    void PanMonoSurround(Tap& tap);
    void PanStereoSurround(Tap& tap);
    void BalanceSurroundSurround(Tap& tap);
    // The gains of a source at angle degrees with the given diversity over
    // the output speakers, by the output mixer's surround law.
    void SurroundPanGains(float angleDeg, float diversity, float* gains);
    // Every input channel on its own speaker (flipped: on the mirrored
    // one), the low-frequency channel on its own without panning.
    void SpeakerRows(bool flip, float (*rows)[kMaxOutputs]);
    void MakePanners(const float* speakerAngles);
    void MakeDryGains();
    void ApplyFeedback();
    void ApplyMix();
    void DesignFilter(Tap& tap);
    void ResetTapState(Tap& tap);
    long SubBlockLength(long left) const;
    void ReadTap(Tap& tap, long n, long channel, float* dest);
    // Where the tap channel's n samples can be read in place: the line, when
    // they lie in one run of it and no delay fade mixes them; else null.
    const float* DirectRead(const Tap& tap, long n, long channel) const;
    // The tap channel's filters as a chain for the filter lanes; false when
    // its filters leave the samples as they are.
    bool MakeFilterChain(Tap& tap, long channel, float* buffer, multitap::TFilterChain& chain);
    // The first count chains, made by RenderTaps.
    void FilterTaps(long count, long n);
    void RenderTaps(long n, int32_t position);
    // One tap channel's share of an output: its samples times a gain, and
    // times the tap's fade while that moves.
    struct MixTerm {
        const float* samples;
        float gain;
        const float* fade;
    };
    void MakeFades(long n);
    // The input of the sub-block, non-finite samples as 0.
    void KeepInput(TBufferList& list, long offset, long n, bool plain);
    // Surround taps reach most outputs and lines with no gain at all.
    bool SkipsSilentGains() const;
    // The channels of tap t (silence for t < 0) that feed line `line`, and
    // their gains; answers their count.
    long FeedbackChannels(long t, long line, const float** channels, float* gains) const;
    void Mix(TBufferList& list, long offset, long n);
    void MixPlain(TBufferList& list, long offset, long n);
    void AdvanceFades(long n);

    float sampleRate_;
    long inputs_, outputs_;
    long length_;
    long controlBlock_;
    std::vector<float> lines_;   // inputs_ x length_
    std::vector<float> tapBuf_;  // kTaps x inputs_ x kBlock
    // Nothing was processed since the lines and tap buffers were last
    // cleared: a reset then has nothing to clear in them.
    bool buffersClear_ = true;
    std::vector<float> scratch_; // kBlock
    std::vector<float> silence_; // kBlock zeros
    std::vector<float> fades_;   // kTaps x kBlock: the gains of fading taps
    std::array<float, kTaps> levels_{};  // each tap's level times wet; negative while silent
    std::array<bool, kTaps> fading_{};
    std::array<MixTerm, (kTaps + 1) * kMaxInputs> terms_{};
    std::vector<float> inputCopy_;  // inputs_ x kBlock
    std::array<Tap, kTaps> taps_;
    std::array<multitap::TFilterChain, kTaps * kMaxInputs> chains_;
    // Surround outputs: the speakers, a panner with the output mixer's law
    // and one that balances a surround tap.
    std::array<float, kMaxOutputs> speakerAngles_{};
    std::unique_ptr<CSurroundPanner> mixPanner_, balancePanner_;
    long lfeIndex_ = -1;
    // With surround outputs the dry input is placed like a tap.
    bool dryPanned_ = false;
    float dryGains_[kMaxInputs][kMaxOutputs] = {};
    bool plainProcessing_ = false;
    long writePos_ = 0;
    // While UpdateTapParameters runs, the pan settings wait for its end.
    bool panDeferred_ = false;
    // Frames written into each line since it was last cleared, at most its
    // length: from its front on, since a clear puts the write position there.
    long lineFramesWritten_ = 0;

    bool feedbackEnabled_ = false;
    long feedbackSelected_ = -1;
    float feedbackAmountDb_ = -100.0f;
    float dryDb_ = 0.0f, wetDb_ = 0.0f;
    bool feedbackOn_ = false;
    long feedbackTap_ = -1;      // the tap that should feed back now
    long feedbackCurrent_ = -1;  // the tap that feeds back
    long feedbackPrevious_ = -1; // the tap fading out of the feedback path
    long feedbackFadeLeft_ = 0;
    float feedbackGain_ = 0.0f;
    float dryGain_ = 1.0f, wetGain_ = 1.0f;
};
