#pragma once
// Panoskel, the multi-display meter: a third-octave band analyzer, a
// goniometer and, for surround inputs, a correlation and balance display
// over channel pairs found from the speaker angles, with a level meter
// beside them. The audio passes through unchanged.
//
// Metering runs while an editor is open, or while an endless peak hold is
// on; otherwise blocks are only passed through. The measurements' readings
// are answered by the wrapper's GetData.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/metering-utility/meter_suite_pairs.h"
#include "plugins/metering-utility/multi_meter_wrapper.h"

class GCorrelationMeter;
class GFXBandAnalyzerMeter;
class GFXCreate;
class GFXGonioMeter;
class GFXMultiBalanceCorrelationMeter;
class GImageView;
class GLevelMeter;

class CMeterSuiteShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 240;
    enum Parameter : long {
        kDisplaySelect = 1, kAnalyzerInputMode = 2, kAnalyzerBarMode = 3, kAnalyzerTop = 4, kAnalyzerRange = 5,
        kGonioBrightness = 6, kGonioDecay = 7, kGonioAutoGain = 8, kPeakHold = 9, kPeakHoldTime = 10,
        kGonioMode = 11, kLfeCorrelation = 12, kFirstChannel = 15, kControllerCount = 23
    };
    enum Display : long { kAnalyzer = 0, kGoniometer = 1, kCorrelationBalance = 2 };
    static constexpr long kGonioBoth = 4;

    CMeterSuiteShell();
    ~CMeterSuiteShell() override;
    static CPlugInShell* Create(int32_t variant);
    // Live instances in this process.
    static long InstanceCount();

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override;
    long GetControllerCount() override { return kControllerCount; }
    CCTRLController* GetController(long index) override;
    void ParameterChanged(long index) override;
    bool SetSetting(const void* data, long size, long flags) override;

    // ---- Editor hooks: metering follows the editor ----
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override;
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override;

    // Control ids of the editor's displays and their readouts.
    enum EditorId : long {
        kResetButtonId = 41, kBandViewId = 43, kGonioViewId = 44, kFirstMeterId = 49,
        kLfeCorrelationId = 58, kSurroundViewId = 60, kFirstReadoutId = 61
    };
    // What a click on the correlation meter does, with the shell as target:
    // the correlation latches its lowest value.
    static void OnCorrelationClicked(void* target);
    // A channel's maximum as its readout shows it: empty below -99 dB.
    static std::string PeakReadoutText(float maximumDb);

    // The editor's views; null without an editor.
    GFXBandAnalyzerMeter* GetBandView() const { return HasEditorViews() ? bandView_ : nullptr; }
    // Goniometer view 0..3: surround layouts show one pair per view, or two
    // pairs in the upper and lower half views 2 and 3.
    GFXGonioMeter* GetGonioView(long i = 0) const {
        return HasEditorViews() && i >= 0 && i < kGonioViews ? gonioViews_[i] : nullptr;
    }
    // The surround correlation and balance view; null for stereo.
    GFXMultiBalanceCorrelationMeter* GetSurroundView() const { return HasEditorViews() ? surroundView_ : nullptr; }
    // The picture carrying the LFE pair's correlation meter; null for stereo.
    GImageView* GetLfePicture() const { return HasEditorViews() ? lfePicture_ : nullptr; }
    GLevelMeter* GetChannelMeter(long i) const {
        return HasEditorViews() && i >= 0 && i < 8 ? channelMeters_[i] : nullptr;
    }
    GCorrelationMeter* GetCorrelationMeter() const { return HasEditorViews() ? correlationView_ : nullptr; }

    CMultiMeterWrapper* GetWrapper() const { return wrapper_.get(); }
    const TMeterPairTable& GetPairs() const { return pairs_; }
    bool IsSurround() const { return surround_; }
    bool IsAnalyzerShown() const { return analyzerShown_.load(std::memory_order_relaxed); }
    bool IsGonioShown() const { return gonioShown_.load(std::memory_order_relaxed); }
    bool IsCorrelationShown() const { return correlationShown_; }
    bool IsLfeCorrelationShown() const { return lfeCorrelationShown_; }
    float GetAnalyzerTop() const { return analyzerTop_; }
    float GetAnalyzerRange() const { return analyzerRange_; }
    float GetSin(long channel) const { return channel >= 0 && channel < 8 ? sin_[channel] : 0.0f; }
    float GetCos(long channel) const { return channel >= 0 && channel < 8 ? cos_[channel] : 0.0f; }

protected:
    // Seconds since the last processed block; tests put their own clock here.
    virtual float SecondsSinceLastBlock();

private:
    // The view pointers belong to the editor's view tree: valid only while it exists.
    bool HasEditorViews() const;
    // The code of the selected channel configuration (10 stereo, 17, 23,
    // 29, 35, 41, 47 surround); 0 before one is selected.
    long ConfigurationCode();
    void BuildSurroundEditor();
    void BuildSurroundGonioViews(GFXCreate& f, long code);
    void BuildSurroundCorrelation(GFXCreate& f, long code);
    void BuildLfeCorrelationMeter(GFXCreate& f);
    void ShowGonioViews();
    long GonioViewStep() const;
    void FeedGonioView(long view, long gonio);
    void RefreshSurroundCorrelation();
    float Read(long request, long index);
    bool HasFreshData();
    void ForgetEditorViews();
    void ShowSelectedDisplay();
    void ApplyBarMode();
    void ApplyAnalyzerRange();
    void UpdateAnalyzerScale();
    void ApplyGonioLook();
    void ApplyHoldDisplay();
    void ResetDisplays();
    void ClearPeakReadouts();
    void RestartChannelHolds();
    void SelectDisplayOfControl(long controlId);
    void FollowTransport();
    void RefreshAnalyzer();
    void RefreshGonio();
    void RefreshCorrelation();
    void RefreshChannel(long meter, long channel);
    void Put(long index, CCTRLController* controller);
    std::vector<float> ChannelAngles() const;
    std::string ChannelName(long channel) const;
    void BuildPairs(long channels);
    void BuildControllers(long channels);
    void BuildGonioModeMenu();
    void SelectDisplay(long display);
    void ApplyHoldTimes();
    void ApplyGonioMode(long mode);
    void ApplyLfeCorrelation(long mode);
    void ShowPair(long gonio, long pair);
    void SetGonioAngle(long gonio, long channel, float degrees);
    bool IsMetering() const;

    std::unique_ptr<CMultiMeterWrapper> wrapper_;
    std::unique_ptr<CCTRLController> controllers_[kControllerCount];
    std::vector<long> channelOrder_;
    std::vector<std::string> channelNames_;
    std::vector<float> angles_;
    TMeterPairTable pairs_;
    // The angle each goniometer was last given per channel (NaN: none), so
    // that switching between pairs only toggles channels while blocks run.
    float gonioAngles_[2][8];
    float sin_[8] = {};
    float cos_[8] = {};
    long channels_ = 0;
    bool surround_ = false;
    // Read by the audio thread, written where the controllers change.
    std::atomic<bool> peakHold_{false};
    std::atomic<bool> infiniteHold_{false};
    bool rmsDisplay_ = false;
    std::atomic<bool> analyzerShown_{false};
    std::atomic<bool> gonioShown_{false};
    bool correlationShown_ = false;
    bool lfeCorrelationShown_ = true;
    std::atomic<long> gonioMode_{0};
    // Owned by the editor's view tree; see HasEditorViews.
    GFXBandAnalyzerMeter* bandView_ = nullptr;
    static constexpr long kGonioViews = 4;
    GFXGonioMeter* gonioViews_[kGonioViews] = {};
    GFXMultiBalanceCorrelationMeter* surroundView_ = nullptr;
    GImageView* lfePicture_ = nullptr;
    GLevelMeter* channelMeters_[8] = {};
    GCorrelationMeter* correlationView_ = nullptr;
    bool audioRunning_ = false;
    float analyzerTop_ = 10.0f;
    float analyzerRange_ = 40.0f;
};
