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
    // The host shows its generic parameter view: the shell lays out no
    // editor of its own.
    long HasEditor() override { return 0; }
    void BuildEditor() override;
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
    float Value(long index);

    std::unique_ptr<CZellFilterbankDSP> processor_;
    std::unique_ptr<CBandInterpolator> interpolator_;
    long lastChanged_ = kNoParameter;
    float currentBandCount_ = 10.0f;
    float previousBandCount_ = 10.0f;
    float savedLevelsA_[kBands];
    float savedLevelsB_[kBands];
    std::atomic<bool> layoutStale_{true};
};
