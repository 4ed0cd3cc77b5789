#pragma once
// Pegmora, the level meter: one meter per channel with a peak bar, an RMS
// bar and a readout of the maximum since the last clear, and a bar-mode
// menu. The audio passes through unchanged. The program also runs it as
// its main level meter, last in the playback chain.
//
// The editor is refreshed on the host's pulse from the level meter DSP's
// exchange; when no block has arrived for two maximum-size blocks the bars
// drop to silence while the readouts keep their maxima.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dsp/level_meter_dsp.h"
#include "plugin-framework/editor/editor_shell.h"

class GLevelMeter;

class CBarMeterShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 255;
    static constexpr long kMaxChannels = CLevelMeterDSP::kMaxChannels;
    static constexpr long kDspMaxBlock = 512;
    enum Parameter : long { kBarMode = 1, kControllerCount };
    enum BarMode : long { kPeak = 0, kRms = 1, kPeakAndRms = 2 };
    // Control ids of the editor: meter i is kFirstMeter + i, its readout
    // kFirstReadout + i.
    enum Control : long { kFirstMeter = 7, kFirstReadout = 15, kBarModeField = 23, kEditorControls = 24 };
    // Readouts of a maximum below this are empty: no signal since the clear.
    static constexpr float kQuietestReadoutDb = -99.0f;

    CBarMeterShell();
    ~CBarMeterShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    void ParameterChanged(long index) override;

    // ---- Editor ----
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override { meters_.fill(nullptr); }
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override { RefreshDisplay(); }

    // The text of a readout for a maximum in dBFS: whole dB from 10 dB
    // away from full scale on, tenths closer to it; empty below -99 dB.
    static std::string ReadoutText(float maximumDb);
    // Clears every channel's maximum and empties the readouts, as a click on
    // any readout does.
    void ClearReadouts();
    // Restarts every channel's peak hold, as a click on any meter does.
    void RestartHolds();

    CLevelMeterDSP* GetMeterDSP() const { return dsp_.get(); }
    GLevelMeter* GetMeter(long channel) const;
    bool IsAudioRunning() const { return audioRunning_; }
    const std::vector<long>& ChannelOrder() const { return channelOrder_; }

protected:
    // Seconds since the DSP processed its last block; tests put their own clock here.
    virtual float SecondsSinceLastBlock();

private:
    struct Layout;
    static const Layout* LayoutFor(long configurationCode);
    long SelectedConfigurationCode();
    void RefreshDisplay();
    void DropBarsWhenAudioStopped();
    void ShowChannel(long meter, long channel);
    void ApplyBarMode();
    bool AllMetersPresent() const;
    long Channels() const { return GetInputChannels(0); }

    std::unique_ptr<CLevelMeterDSP> dsp_;
    std::vector<long> channelOrder_;
    std::array<GLevelMeter*, kMaxChannels> meters_{};
    bool audioRunning_ = false;
};
