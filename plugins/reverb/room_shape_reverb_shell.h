#pragma once
// Halvoran, a reverb with a room model: early reflections from the room's
// shape, size and stereo base, and a full-band tail (the engine's low band
// is fixed to follow the main bank).

#include <cstdint>
#include <memory>

#include "dsp/room_shape_reverb_dsp.h"
#include "plugin-framework/editor/editor_shell.h"

class CRoomShapeReverbShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 178;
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
        kHighCut,
        kDiffusion,
        kParameterCount,
    };

    CRoomShapeReverbShell();
    ~CRoomShapeReverbShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    float GetPerformance() override;
    void AllParametersChanged(long reason) override;
    // No own editor yet: the host shows its generic parameter view.
    void BuildEditor() override {}

    CRoomShapeReverbDSP* GetEngine() const { return engine_.get(); }

private:
    std::unique_ptr<CRoomShapeReverbDSP> engine_;
};
