#pragma once
// Base of every built-in effect plug-in: identity, channel configurations,
// parameter access by index, settings, latency, the deferred parameter-update
// protocol with its click-free gain ramp, and the process entry the engine's
// host node calls once per block.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "plugin-framework/host.h"
#include "plugin-framework/buffer_list.h"
#include "plugin-framework/channel_configuration.h"
#include "plugin-framework/sample_rate.h"

class CCTRLController;
class CDEPDependency;
class CDataExchange;

// Which parameters a reduced plug-in variant shows and which it fixes.
// Indexes count from 0 (entry k names parameter k + 1).
struct TParameterRestriction {
    struct FixedStep { int32_t index; int32_t step; };
    struct FixedValue { int32_t index; float value; };
    long visibleCount = 0;
    const int32_t* visible = nullptr;
    long fixedCount = 0;
    const FixedStep* fixedSteps = nullptr;   // used when not null
    const FixedValue* fixedValues = nullptr; // used when fixedSteps is null
};

struct TEditorSize {
    long width = 0;
    long height = 0;
};

class CPlugInShell {
public:
    // Results of Init.
    static constexpr long kInitAlreadyDone = -1003;
    static constexpr long kInitNoHost = -1005;
    static constexpr long kInitFailed = 1;

    // Host notification codes.
    enum NotifyCode : long {
        kNotifyTouchBegan = 0,
        kNotifyTouchEnded = 1,
        kNotifyValueChanged = 2,
        kNotifyValueChangedQuietly = 3,
        kNotifyManyChanged = 4,
        kNotifyLatencyChanged = 5,
        kNotifySettingModified = 8,
        kNotifyTapOrderChanged = 11,
    };

    // State flags.
    static constexpr uint32_t kStateHostSetting = 0x1000000;
    static constexpr uint32_t kStateQuiet = 0x2000000;      // host notifications suppressed
    static constexpr uint32_t kStateModified = 0x4000000;

    // Flags reported for a parameter without controller.
    static constexpr uint32_t kMissingParameterFlags = 0x40310;

    // Codes passed to the host request callback.
    static constexpr long kRequestHostCall = 524;
    static constexpr long kRequestHostFlag = 525;

    // Reasons passed to the performance callback.
    static constexpr unsigned long kPerformanceAfterInit = 1;
    static constexpr unsigned long kPerformanceAfterImport = 16;

    enum GainRampState : int {
        kGainFollow = 0,    // ramp to the target
        kGainFadeOut = 1,   // fade to silence in the next block, then mute
        kGainMuted = 2,
        kGainFadeIn = 3,    // fade back to the target in the next block
        kGainJump = 4,      // take the target at once in the next block
    };

    using HostRequestCallback = void (*)(void* userData, long code);
    using PerformanceCallback = long (*)(void* userData, float cost, unsigned long reason);

    CPlugInShell(const char* longName, const char* shortName, const char* altName, long variant);
    virtual ~CPlugInShell();
    CPlugInShell(const CPlugInShell&) = delete;
    CPlugInShell& operator=(const CPlugInShell&) = delete;

    void SetPlugInInfo(long id, unsigned long infoFlags, const char* category);
    void SetSampleRate(float rateHz) { sampleRate_ = rateHz; }
    float GetSampleRate() const { return sampleRate_; }
    // The rate to build DSP with: the host's, or the fallback while it has set none.
    float GetEngineSampleRate() const { return RateOrFallback(sampleRate_); }
    void SetMaxBlockSize(long frames) { maxBlock_ = frames; }
    long GetMaxBlockSize() const { return maxBlock_; }
    // The host writes its interface before Init; not owned.
    void SetHost(CHost* host) { host_ = host; }
    CHost* GetHost() const { return host_; }

    // Defaults for controllers 1 .. count-1; values[0] belongs to the empty
    // entry 0 and is skipped.
    void SetDefaults(long count, const double* values);
    void SetDefaults(std::initializer_list<double> values);
    void IndexControllers();
    // Takes ownership; refuses null with GSysMemoryException.
    void AddDependency(CDEPDependency* dependency);
    void ClearDependencies();
    long GetDependencyCount() const { return static_cast<long>(dependencies_.size()); }
    CDEPDependency* GetDependency(long index) const;
    // Appends a controller that the shell owns; plug-ins call it while they
    // build their parameters. Refuses null with GSysMemoryException.
    long AddController(CCTRLController* controller);
    // Appends an index without a controller, so that the controllers after
    // it keep their indexes in every channel configuration.
    long AddEmptyControllerSlot();

    // Identity and names.
    const char* GetLongName() const { return longName_; }
    // A plug-in with two faces picks its names at init (string constants).
    void SetDisplayNames(const char* longName, const char* shortName) {
        longName_ = longName;
        shortName_ = shortName;
    }
    const char* GetShortName() const { return shortName_; }
    const char* GetAlternativeName() const { return altName_ ? altName_ : longName_; }
    const char* GetCategory() const { return category_; }
    long GetPlugInID() const { return plugInId_; }
    long GetVariant() const { return variant_; }
    void GetFittingName(char* text, long size) const;
    void GetFittingAltName(char* text, long size) const;
    bool HasOwnEditorFlag() const { return (infoFlags_ & 0x1) != 0; }
    bool HasInfoBit6() const { return (infoFlags_ & 0x40) != 0; }
    bool HasInfoBit8() const { return (infoFlags_ & 0x100) != 0; }
    bool HasInfoBit17() const { return (infoFlags_ & 0x20000) != 0; }
    bool HasInfoBit18() const { return (infoFlags_ & 0x40000) != 0; }
    unsigned long GetInfoFlags() const { return infoFlags_; }
    long GetInfoLayout() const;
    long GetDescriptorKind() const { return HasInfoBit8() ? 11 : 10; }

    // Channel configurations.
    long GetConfigurationCount();
    long GetInputBusCount(long config);
    long GetInputBusLayout(long config, long bus);
    long GetOutputBusCount(long config);
    long GetOutputBusLayout(long config, long bus);
    bool SelectConfiguration(long index);
    long FindConfiguration(long inChannels, long outChannels);
    long GetSelectedConfiguration() const { return selectedConfig_; }
    long GetInputChannels(long bus) const;
    long GetOutputChannels(long bus) const;
    long GetInputLayout(long bus) const;
    long GetOutputLayout(long bus) const;
    long GetTotalInputChannels() const { return totalInputChannels_; }
    long GetTotalOutputChannels() const { return totalOutputChannels_; }
    bool HasSideChainInput() const { return inputBusCount_ > 1; }
    // Channel indexes of a layout ordered by the host's speaker positions.
    std::vector<long> GetChannelOrder(long layout) const;
    void UseOutputsAsInputs(TBufferList& list) const;
    long GetRequestedInputChannels() const { return requestedInputs_; }
    long GetRequestedOutputChannels() const { return requestedOutputs_; }

    // Parameter access by index.
    bool GetParameter(long index, float* value);
    bool GetVisibleParameter(long index, float* value);
    bool SetParameter(long index, float value);
    long GetParameterStep(long index);
    long GetVisibleParameterStep(long index);
    void SetParameterStep(long index, long step, long reason);
    void SetParameterStepFromHost(long index, long step, long reason);
    long GetParameterMaxStep(long index);
    long GetVisibleParameterMaxStep(long index);
    long GetParameterDefaultStep(long index);
    float GetParameterDefault(long index);
    void GetParameterName(long index, char* text, long size);
    void GetAnyParameterName(long index, char* text, long size);
    void GetParameterInfoText(long index, char* text, long size);
    void GetParameterUnit(long index, char* text, long size);
    void GetParameterStepText(long index, char* text, long size, long step);
    void GetAnyParameterStepText(long index, char* text, long size, long step);
    const char* GetParameterStepShortText(long index, long step);
    bool ParameterStepToValue(long index, long step, float* value);
    bool ParameterValueToStep(long index, float value, long* step);
    bool ParameterTextToStep(long index, const char* text, long* step);
    uint32_t GetParameterFlags(long index);
    void RestrictParameters(const TParameterRestriction& restriction);
    // The same from constant tables: the visible parameters, and those fixed
    // at a step or at a value.
    template <std::size_t V>
    void RestrictParameters(const int32_t (&visible)[V]) {
        RestrictParameters(Showing(visible));
    }
    template <std::size_t V, std::size_t F>
    void RestrictParameters(const int32_t (&visible)[V], const TParameterRestriction::FixedStep (&fixed)[F]) {
        TParameterRestriction restriction = Showing(visible);
        restriction.fixedCount = static_cast<long>(F);
        restriction.fixedSteps = fixed;
        RestrictParameters(restriction);
    }
    template <std::size_t V, std::size_t F>
    void RestrictParameters(const int32_t (&visible)[V], const TParameterRestriction::FixedValue (&fixed)[F]) {
        TParameterRestriction restriction = Showing(visible);
        restriction.fixedCount = static_cast<long>(F);
        restriction.fixedValues = fixed;
        RestrictParameters(restriction);
    }
    bool IsParameterChanged(long index);
    void SetParameterChanged(long index, bool changed);
    bool IsParameterStepEnabled(long index, long step);

    // Notification and services.
    void NotifyHost(long index, long code);
    void SetLatency(long samples);
    // Frames the output can go on after the input stops (a negative value:
    // endlessly); a change is reported to the host like a latency change.
    void SetTailLength(long frames);
    long GetTailLength() const { return tailLength_; }
    long GetLatency() const { return latency_; }
    bool SetModified(bool modified);
    bool IsModified() const { return (stateFlags_ & kStateModified) != 0; }
    uint32_t GetStateFlags() const { return stateFlags_; }
    void SetStateFlags(uint32_t flags) { stateFlags_ = flags; }
    void SetHostRequestCallback(HostRequestCallback callback, void* userData);
    void CallHostCallback();
    void SetHostFlag(bool flag);
    bool GetHostFlag() const { return hostFlag_; }
    void SetPerformanceCallback(PerformanceCallback callback, void* userData);
    long PerformanceChanged(unsigned long reason);
    void SetActive(bool active);
    bool IsActive() const { return active_; }
    void BeginBusy() { ++busyCount_; }
    void EndBusy() { --busyCount_; }
    bool IsQuiet() const { return quiet_; }
    void SetQuiet() { quiet_ = true; }
    // A shell used as a send effect must play its wet signal only. While
    // the flag is set, ApplyWetOnly runs when the flag is switched on for
    // an initialised shell, after a reset of all parameters and after a
    // setting import, so that neither brings the dry signal back.
    void SetWetOnly(bool wetOnly);
    bool IsWetOnly() const { return wetOnly_; }
    bool AskDSP(long selector);
    long GetBusyDepth() const { return busyDepth_; }

    // Data exchange with the DSP object (slots 0-2).
    const void* GetExchangeData(long id, long size, long index, long slot, bool swap);
    bool GetExchangeBool(long id, long index, long slot);
    long GetExchangeLong(long id, long index, long slot);
    float GetExchangeFloat(long id, long index, long slot);
    void SetExchangeData(long id, const void* data, long size, long index, long slot, bool swap);
    void SetExchange1(CDataExchange* exchange);
    void SelectExchange(long slot);
    static CDataExchange* GetStaticExchange();

    // Lifecycle and processing.
    long Init();
    void Reset();
    void FlushParameterChanges();
    void Process(TBufferList& list);
    long PollValuesChanged();
    bool IsInitialised() const { return initialised_; }
    long GetBlockPosition() const { return blockPosition_.load(std::memory_order_relaxed); }
    float GetTempo() const { return tempo_; }

    // Refresh flags that a changed controller raises for the editor.
    void SetControlsNeedRefresh() {
        controlsNeedRefresh_ = true;
        valuesChanged_ = true;
    }
    bool ControlsNeedRefresh() const { return controlsNeedRefresh_; }
    void ClearControlsNeedRefresh() { controlsNeedRefresh_ = false; }

    // The mask a controller's SetValue must share a bit with.
    uint32_t GetSetMask() const { return setMask_; }
    bool IsSettingLoaded() const { return settingLoaded_; }
    float GetFixedParameterTolerance() const { return fixedTolerance_; }

    // The output-gain stage that follows ProcessBuffers.
    void SetGainFactor(int which, float factor);
    void EnableGainStage() { gainStageEnabled_ = true; }
    int GetGainRampState() const { return gainRampState_; }
    float GetCurrentGain() const { return currentGain_; }

    // Settings (the record layout is in setting_data.h).
    bool ImportSetting(const void* data, long size, long flags);
    long ExportSetting(void* buffer);
    bool SwapSettingHeader(void* dst, const void* src) const;
    static long GetSettingPlugInID(const void* data, long size);

    // Virtual operations with the base's answers.
    virtual bool SupportsChannels(long in, long out);
    virtual long GetMaxSideChainChannels();
    virtual long SetChannels(long in, long out);
    virtual void GetChannels(long* in, long* out);
    virtual long GetDelaySamples();
    virtual float GetProgress();
    virtual void SetTempo(float bpm);
    virtual void Idle();
    // Called before an offline render, with no audio running: a plug-in that
    // leaves work to its idle time (building a response, say) finishes it
    // now, so that the render starts from the settings it was given.
    virtual void FinishPendingWork() {}
    virtual long GetProgramCount();
    virtual long GetProgramName(long index, long size, char* text);
    virtual long GetProgram();
    virtual long SetProgram(long index);
    virtual long GetControllerCount();
    virtual long GetParameterCount();
    virtual bool AcceptsSetting(const void* data, long size);
    virtual long GetSettingInfo(const void* data, long size);
    virtual void ResetParameters(long index);
    // Sets the parameters for wet-only use; true when the shell has any to
    // set (the base has none).
    virtual bool ApplyWetOnly();
    virtual long OnActivate();
    virtual long HasEditor();
    virtual TEditorSize GetEditorSize();
    virtual long OpenEditor(void* parentView, long option);
    virtual void SetEditorFactor(float factor);
    virtual float GetEditorFactor();
    virtual long CloseEditor();
    virtual void ActivateEditor();
    virtual void DeactivateEditor();
    virtual long RunWithEditor(long, long, long);
    virtual CDataExchange* GetDSPObject();
    virtual float GetPerformance();
    virtual void MarkDeferredChange();
    virtual bool IsMuted();
    virtual void CountChange();
    virtual void AllParametersChanged(long reason);
    virtual void ParameterChanged(long index);
    virtual void SetLastChanged(long index);
    virtual long InitPlugIn() = 0;
    virtual TConfigurationTable GetConfigurations() = 0;
    virtual void ConfigurationSelected();
    virtual long ProcessBuffers(TBufferList& list) = 0;
    virtual void ResetDSP() = 0;
    virtual void TempoChanged(float bpm);
    virtual void BeginDeferredUpdate();
    virtual void EndDeferredUpdate();
    virtual void JumpToGain();
    virtual void ApplyGain(long channels, TBufferList& list);
    virtual CCTRLController* GetController(long index);
    // The value of controller `index`, or 0 where there is none.
    float Value(long index);
    virtual long GetSetting(void* buffer);
    virtual bool SetSetting(const void* data, long size, long flags);
    virtual void SwapSettingValues(void* dst, const void* src, long size);

protected:
    // Whether a record (in this machine's order, its first `slots` value
    // slots checked to be there) fits this shell: its sub-ID, where both
    // have one, and the values of the fixed controllers within the fixed
    // tolerance. With `report` a mismatch is written to standard error.
    bool StoredFixedValuesMatch(const void* record, long slots, bool report);
    // With `report`, tells standard error why a setting was refused.
    void ReportIncompatibleSetting(const char* why, bool report) const;
    long requestedInputs_ = 1;
    long requestedOutputs_ = 1;

private:
    template <std::size_t V>
    static TParameterRestriction Showing(const int32_t (&visible)[V]) {
        TParameterRestriction restriction;
        restriction.visibleCount = static_cast<long>(V);
        restriction.visible = visible;
        return restriction;
    }
    bool IsVisible(CCTRLController* controller) const;
    CCTRLController* VisibleController(long index);
    const TChannelConfiguration* ConfigurationRecord(long config);
    bool AllBus0BuffersPresent(const TBufferList& list) const;
    void SilenceOutputs(TBufferList& list) const;
    bool ReadSetting(const unsigned char* record, long size, long flags);

    float sampleRate_ = 0.0f;
    CHost* host_ = nullptr;
    long maxBlock_ = 4096;
    bool initialised_ = false;
    bool active_ = false;
    long configCount_ = -1;
    long selectedConfig_ = -1;
    long selectedIdentifier_ = 0;
    const TChannelConfiguration* selectedRecord_ = nullptr;
    long inputBusCount_ = 0;
    long totalInputChannels_ = 0;
    long inputBusChannels_[kMaxBuses] = {};
    long outputBusCount_ = 0;
    long totalOutputChannels_ = 0;
    long outputBusChannels_[kMaxBuses] = {};
    const char* longName_;
    const char* shortName_;
    const char* altName_;
    const char* category_ = "";
    long plugInId_ = 0;
    unsigned long infoFlags_ = 0;
    uint32_t stateFlags_ = 0;
    bool hostFlag_ = false;
    long busyDepth_ = 0;
    HostRequestCallback hostRequest_ = nullptr;
    void* hostRequestData_ = nullptr;
    long busyCount_ = 0;
    float tempo_ = 0.0f;
    std::atomic<long> blockPosition_{0};
    long latency_ = 0;
    long tailLength_ = 0;
    bool processing_ = false;
    // Written on the audio thread, read by controllers through IsMuted.
    std::atomic<int> gainRampState_{kGainJump};
    // Set by controller changes, read by the audio thread's gain stage.
    std::atomic<float> gainFactors_[2]{1.0f, 1.0f};
    float currentGain_ = 1.0f;
    bool gainStageEnabled_ = false;
    // Handed from the main thread (controller changes) to the audio thread
    // (FlushParameterChanges) once per block.
    std::atomic<bool> deferredPending_{false};
    std::atomic<long> pendingChanges_{1};
    std::atomic<long> lastChanged_{-1};
    std::vector<std::unique_ptr<CCTRLController>> controllers_;
    std::vector<std::unique_ptr<CDEPDependency>> dependencies_;
    bool controlsNeedRefresh_ = false;
    bool valuesChanged_ = true;
    uint32_t setMask_ = 0xFFFFFFFFu;
    bool settingLoaded_ = false;
    long variant_;
    float fixedTolerance_ = 0.005f;
    CDataExchange* exchange_[3];
    bool quiet_ = false;
    bool wetOnly_ = false;
    PerformanceCallback performance_ = nullptr;
    void* performanceData_ = nullptr;
};
