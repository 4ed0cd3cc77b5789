#pragma once
// Zellvana, the filterbank: 5 to 20 band-passes whose levels come from two
// level sets A and B that can be cross-faded, with formant shift, two LFOs,
// stereo spreading and optional distortion. When the band count changes,
// the level profile that stood when the change began is stretched over the
// new count.

#include <atomic>
#include <cstdint>
#include <memory>

#include "plugins/eq-filter/filterbank/vocoder_shell_basis.h"

class CBandInterpolator;
class CZellFilterbankDSP;
class GZellCreate;
struct GRGB;

class CZellFilterbankShell : public CZellShellBasis {
public:
    static constexpr long kPlugInId = 221;
    static constexpr long kControllerCount = 65;
    static constexpr long kNoParameter = 65;
    static constexpr long kEditorWidth = 469, kEditorHeight = 279, kControlIds = 54;
    static constexpr unsigned long kPerformanceAfterLayout = 8;
    static constexpr long kBands = 20;

    CZellFilterbankShell();
    ~CZellFilterbankShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    long GetControllerCount() override { return kControllerCount; }
    float GetPerformance() override;
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long index) override;
    bool SetSetting(const void* data, long size, long flags) override;
    // ---- Editor ----
    // Control ids of the editor.
    enum Control : long {
        kFormantKnob = 7,
        kBoostBKnob = 8,
        kBoostAKnob = 9,
        kResonanceKnob = 10,
        kLfo1RateKnob = 11,
        kLfo2RateKnob = 12,
        kStereoKnob = 13,
        kRangeSlider = 14,
        kLfoToFormantSlider = 15,
        kLfoToCrossfadeSlider = 16,
        kOutputSlider = 17,
        kCrossfadeArc = 18,
        kLfo1RateText = 22,
        kLfo2RateText = 23,
        kStereoModeMenu = 26,
        kBandsText = 27,
        kSlopeMenu = 28,
        kLowFrequencyText = 29,
        kHighFrequencyText = 30,
        kLfo1FirstWaveButton = 31,
        kLfo2FirstWaveButton = 39,
        kLowBandButton = 47,
        kHighBandButton = 48,
        kDistortionButton = 49,
        kLfo1WaveGroup = 50,
        kLfo2WaveGroup = 51,
        kBandSliderA = 52,
        kBandSliderB = 53,
    };
    static constexpr long kBandSliderWidth = 208, kBandSliderHeight = 68;

    void BuildEditor() override;
    // A change of the band count leaves the band sliders to be bound again.
    void ControlsUpdated(long index, long controlId) override;
    // Binds the band sliders again when they are stale.
    void IdleHook() override;

    // The editor's band sliders must be bound again (band count or setting
    // changed).
    bool IsEditorLayoutStale() const { return layoutStale_.load(std::memory_order_relaxed); }
    void MarkEditorLayoutStale() { layoutStale_.store(true, std::memory_order_relaxed); }
    CZellFilterbankDSP* GetProcessor() const { return processor_.get(); }

private:
    void CreateControllers();
    void EnterRoles();
    void RespreadBands(float bands);
    void CreateWaveformButtons(GZellCreate& factory);
    void CreateBandSlider(GZellCreate& factory, long id, long x, long y, const GRGB& colour, const char* image);
    void RebindBandSliders();
    // False when the editor has no such slider.
    bool RebindBandSlider(long id, long firstLevel, long count);

    std::unique_ptr<CZellFilterbankDSP> processor_;
    std::unique_ptr<CBandInterpolator> interpolator_;
    long lastChanged_ = kNoParameter;
    float currentBandCount_ = 10.0f;
    float previousBandCount_ = 10.0f;
    float savedLevelsA_[kBands];
    float savedLevelsB_[kBands];
    std::atomic<bool> layoutStale_{true};
};
