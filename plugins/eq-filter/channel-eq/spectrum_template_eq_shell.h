#pragma once
// Kopira, the spectrum-matching EQ: learns the long-term spectrum of a
// template and of the current material (live, from an audio file or from a
// setting file) and filters the material towards the template. The shell
// holds the 33 controllers, turns their changes into engine parameters,
// runs the spectrum context menus with a clipboard shared by all
// instances, drives file analysis from the idle thread and stores the
// three spectra in its setting.
//
// Threads: the engine guards its spectra itself. Controllers belong to the
// main thread; Idle runs on the host's idle thread and only raises
// requests, which a main-thread pulse applies to the controllers.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "plugin-framework/editor/editor_shell.h"
#include "toolkit/foundation/timers.h"

class CSpectrumTemplateEQDSP;
class CSpectrumSnapshot;
class CCTRLMenu;
class GFXGraphSpectrumTemplate;
class GLevelMeterBar;
class GTextControl;

class CSpectrumTemplateEQShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 246;
    static constexpr long kControllerCount = 33;
    static constexpr long kSavedValues = 16;  // slot 0 and controllers 1..15
    static constexpr long kSettingSize = 88;  // header and 16 values
    static constexpr long kEditorWidth = 567, kEditorHeight = 302, kControlIds = 36;
    static constexpr long kMaxChannels = 16;
    static constexpr long kCurveBufferPoints = 400;
    // Spectrum setting files are read whole; a larger one is no setting.
    static constexpr long long kMaxSettingFileBytes = 16LL * 1024 * 1024;

    enum Controller : long {
        kAnalyzer = 1, kAnalyzerPosition, kViewChannels, kAnalyzerTop, kPhase, kMatch, kApplyAmount,
        kChannelLink, kSmoothing, kUseModify, kView, kFadeExtremes, kFadeLow, kFadeHigh, kLFEHandling,
        kAction, kTemplateLearn, kCurrentLearn, kSelectChannel, kSelectAllChannels, kModifyAction,
        kModifyFrequency, kModifyGain, kModifyQ, kModifyGainOffset, kMouseButton, kMouseRelX,
        kMouseRelYGain, kMouseRelYQ, kMouseAbsYStart, kTemplateMenu, kCurrentMenu,
    };
    // Setting parts (SetSettingEx's mask).
    enum Part : unsigned long { kValuesPart = 1, kTemplatePart = 2, kCurrentPart = 4, kModifyPart = 8,
                                kAllParts = 15 };
    enum ContextCommand : long { kClear = 1, kCopy = 2, kPaste = 3, kLoadSetting = 4, kAnalyseFile = 5 };
    enum ViewMode : long { kViewAutomatic = -1, kViewTemplate = 1, kViewCurrent = 2, kViewFilter = 3 };
    // Editor controls that take dropped audio files.
    static constexpr long kFirstDropControl = 32, kLastDropControl = 34;
    static constexpr long kStatusControl = 31;
    static constexpr long kProgressMeterControl = 30;
    static constexpr long kViewControl = 29;

    CSpectrumTemplateEQShell();
    ~CSpectrumTemplateEQShell() override;
    CSpectrumTemplateEQShell(const CSpectrumTemplateEQShell&) = delete;
    CSpectrumTemplateEQShell& operator=(const CSpectrumTemplateEQShell&) = delete;
    static CPlugInShell* Create(int32_t variant);

    // ---- Shell ----
    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long GetControllerCount() override { return kControllerCount; }
    CCTRLController* GetController(long index) override;
    CDataExchange* GetDSPObject() override;
    long GetDelaySamples() override;
    float GetPerformance() override;
    void ParameterChanged(long index) override;
    void AllParametersChanged(long) override {}
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    // Host idle thread: advances file analyses and raises the requests the
    // main thread applies in ApplyIdleResults.
    void Idle() override;

    // ---- Settings ----
    bool AcceptsSetting(const void* data, long size) override;
    long GetSetting(void* buffer) override;
    bool SetSetting(const void* data, long size, long flags) override;
    long GetSettingEx(void* buffer, bool useCache, bool forceSnapshot);
    bool SetSettingEx(const void* data, long size, long flags, unsigned long mask);

    // ---- Main thread ----
    // Applies what the idle thread found: clipboard state, busy state, a
    // finished analysis and a new match. Run by the pulse; public for tests.
    void ApplyIdleResults();
    bool LoadAudioFile(long which, long viewValue);
    bool LoadSpectrumFromSettingFile(long which);
    bool ReadSpectrumSettingFile(const std::filesystem::path& file, long which);
    // Starts an analysis of a dropped file; answers 1 for a drop control.
    long Drop(long controlId, const std::string& urlList);
    bool IsDropTarget(long controlId) const { return controlId >= kFirstDropControl && controlId <= kLastDropControl; }
    void SetBusy(bool busy);
    bool IsBusy() const { return busy_; }

    // ---- Editor ----
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override;
    // Drags over the learn buttons' drop targets; other messages as the
    // editor shell handles them.
    void OnControlMessage(GChangeMessage& message) override;
    // The editor's pulse: the view follows the engine's curves and the
    // progress meter a file analysis.
    void IdleHook() override;
    void RefreshCurves();
    void RefreshProgress();
    // The view's frequency lines and labels (20, 50, 100, 200, 500, 1k ...)
    // and its level lines and labels for the level-grid mode.
    void BuildFrequencyGrid();
    void BuildLevelGrid();
    void PlaceCurtains();

    CSpectrumTemplateEQDSP* GetEngine() const { return dsp_.get(); }
    long GetLevelGridMode() const { return levelGridMode_; }
    float GetTopLevel() const { return topLevel_; }
    float GetLevelRange() const { return kLevelRange; }
    bool IsLFEChannel(long channel) const { return channel >= 0 && channel < kMaxChannels && lfe_[channel]; }
    const std::string& GetStatusText() const { return statusText_; }
    GFXGraphSpectrumTemplate* GetView() const { return view_; }
    GLevelMeterBar* GetProgressMeter() const { return meter_; }
    // The displayed filter curves (-0.5..0.5 of the view height), for the
    // mouse editing; one linked curve in buffer 0 when the layout marker
    // is -1.
    void SetFilterCurves(const float* const* curves, long channels, long points, bool linked);

    // The class-wide clipboard, for tests.
    static bool ClipboardHoldsSpectrum();
    static long InstanceCount();

private:
    class CIdlePulse;

    static void CountInstance(bool add);
    void Put(long index, CCTRLController* controller);
    CCTRLMenu* Menu(long index);
    void SetValue(long index, float value, long reason);
    void MakeControllers(long channels);
    void MakeDependencies();
    void MouseButtonChanged(float value);
    void MouseRelXChanged(float value);
    void MouseRelYGainChanged(float value);
    void MouseAbsYStartChanged(float value);
    void MouseRelYQChanged(float value);
    void ContextCommand(long which, long command);
    void CopyToClipboard(long which);
    void PasteFromClipboard(long which);
    void EnablePasteEntries(bool enabled);
    void LFEHandlingChanged(float value);
    void UpdateLevelGridMode(long index);
    long ChooseLevelGridMode();
    // What the editor shows follows the controllers: the view's layers and
    // channel curves, the level grid and the View field's colour.
    void EditorParameterHook(long index);
    void ShowModeLayers(long mode);
    void ShowChannelCurves();
    void ShowLayer(long id, bool shown);
    void RecolourViewField();
    bool CurveChanged(long type) const;
    void RefreshLevelCurve(long layer, long type, bool force, long viewChannels);
    void RefreshFilterCurve(bool force);
    void RefreshModifyCurve(bool force);
    bool ShowProgress(long type, long holdLevel, long valueLevel, bool& reported);
    bool StartAnalysis(long which, long viewValue, const std::filesystem::path& file);
    void ShowAnalyzing(long which, long viewValue, const std::string& name);
    void PublishSetting();
    // Editor side: the status line and the controls a busy analysis locks.
    void SetUpProgressMeter();
    void ShowStatus(long which);
    void HideStatus();
    void EnableBusyControls(bool enabled);
    long WriteSetting(unsigned char* record, long size, CSpectrumSnapshot* const* sets);
    struct TSpectrumChunk {
        const unsigned char* data = nullptr;  // after the chunk header
        long channels = 0, points = 0;
        const float* freqs() const;
        const float* levels(long channel) const;
    };
    // Finds the three spectrum chunks of a chunk area; false when the area
    // or a spectrum chunk is damaged, or a spectrum does not fit this
    // instance's engine.
    bool FindSpectrumChunks(const unsigned char* area, long size, TSpectrumChunk (&found)[3]);
    bool StageSpectrum(long which, const TSpectrumChunk& chunk, bool checkOnly);

    static constexpr float kLevelRange = 60.0f;

    std::unique_ptr<CSpectrumTemplateEQDSP> dsp_;
    std::unique_ptr<CCTRLController> controllers_[kControllerCount];
    std::unique_ptr<CIdlePulse> pulse_;
    long channels_ = 0;
    bool lfe_[kMaxChannels] = {};
    long levelGridMode_ = kViewFilter;
    float topLevel_ = 0.0f;
    bool refreshLink_ = false, refreshTop_ = false, refreshChannels_ = false;
    std::vector<std::vector<float>> filterCurves_;
    long filterCurvePoints_ = 0;
    long curveLayout_ = 0;
    long mouseBin_ = 0;
    long mouseStartStep_ = 0;
    bool busy_ = false;
    // Set while controllers return to their defaults or to a setting's
    // values: the offset then sets no band of its own.
    bool restoring_ = false;
    bool cachedClipboardFlag_ = false;
    std::string statusText_;
    std::vector<unsigned char> settingCache_;
    GFXGraphSpectrumTemplate* view_ = nullptr;
    GLevelMeterBar* meter_ = nullptr;
    GTextControl* status_ = nullptr;
    // The level scale shows the analyzer's levels on the right while the
    // analyzer runs.
    bool dualScale_ = false;
    bool curvesPending_ = true;
    std::chrono::steady_clock::time_point lastRefresh_{};

    // Raised on the idle thread, taken on the main thread.
    std::atomic<bool> analysisPending_{false};
    std::atomic<bool> busyRequest_{false};
    std::atomic<bool> idleRequest_{false};
    std::atomic<bool> publishRequest_{false};
    std::atomic<bool> newMatchRequest_{false};
    std::atomic<bool> clipboardSeen_{false};
    std::atomic<bool> clipboardRequest_{false};
};
