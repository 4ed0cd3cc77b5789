#pragma once
// The full front end of the room-shape reverb: everything of the room-shape
// reverb plus the engine's low band (crossover, low decay ratio, low level),
// a scale for the early-reflection room, and separate dry and wet levels
// coupled to a mix control. It has two faces, fixed at construction:
// Umbrane shows all eighteen parameters; the reduced face Aulvo shows only
// the two macros (reverb time and colour), Dry and Wet, fixes five
// parameters, applies macro changes inside a short fade of the reverb
// (never of the dry signal) and refuses settings that contradict its fixed
// values.

#include <cstdint>
#include <memory>

#include "dsp/room_shape_reverb_dsp.h"
#include "plugin-framework/editor/editor_shell.h"

class CDualBandReverbShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 151;
    enum Parameter : long {
        kMix = 1,
        kPreDelay,
        kRoomSize,
        kRoomShape,
        kStereoBase,
        kBalance,
        kInitialDelay,
        kSpread,
        kReverbTime,
        kDensity,
        kLowRatio,
        kCrossover,
        kHighCut,
        kLowLevel,
        kDiffusion,
        kErScale,
        kReverbTimeMacro,
        kColourMacro,
        kDry,
        kWet,
        kParameterCount,
    };

    explicit CDualBandReverbShell(bool reducedFace = false);
    ~CDualBandReverbShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    float GetPerformance() override;
    long GetControllerCount() override { return kParameterCount; }
    CCTRLController* GetController(long index) override;
    void ParameterChanged(long index) override;
    void AllParametersChanged(long reason) override;
    void BeginDeferredUpdate() override;
    void EndDeferredUpdate() override;
    bool SetSetting(const void* data, long size, long flags) override;
    // No own editor yet: the host shows its generic parameter view.
    void BuildEditor() override {}

    bool IsReducedFace() const { return reducedFace_; }
    CRoomShapeReverbDSP* GetEngine() const { return engine_.get(); }

private:
    void MakeControllers();
    void Put(long index, CCTRLController* controller);
    void ApplyReverbTimeMacro();
    void ApplyColourMacro();
    bool Refuse(const char* reason) const;
    void PinFixedSteps();

    bool reducedFace_;
    std::unique_ptr<CCTRLController> controllers_[kParameterCount];
    std::unique_ptr<CRoomShapeReverbDSP> engine_;
};
