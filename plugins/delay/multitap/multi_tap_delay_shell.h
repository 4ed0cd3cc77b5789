#pragma once
// The Tappolin multi-tap delay: 26 taps (A to Z) in controller blocks of 25
// from index 25, an edit block that stands for the displayed tap, feedback
// from one tap, dry and wet levels, tap times on a swing grid while synced
// to the tempo, tap recording and copy/paste of the taps' sound parameters.
//
// Its setting keeps the globals and one chunk per used tap, so that an
// instance with few taps stays small. A new tempo seen by process only
// marks the new whole-note length; the idle thread moves the grid, since
// that changes controllers.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "plugin-framework/editor/editor_shell.h"
#include "plugins/delay/multitap/editor/tap_grid_lines.h"
#include "plugins/delay/multitap/multi_tap_delay_fx.h"
#include "plugins/delay/multitap/tap_recorder.h"

class CDEPTapQuantize;
class CDEPTapOrdering;
class GImageView;
class GModifier;
class GSyncControlValue;
class ZUZGraphMultiTapDelay;

class CMultiTapDelayShell : public CEditorShellBasis {
public:
    static constexpr long kPlugInId = 248;
    static constexpr long kControllerCount = 710;
    static constexpr long kSoundParameterCount = 15;
    // Offsets of a tap's sound parameters, in the order copy and paste use.
    static constexpr std::array<long, kSoundParameterCount> kSoundOffsets = {3, 4, 14, 15, 16, 5, 6, 7,
                                                                              8, 9, 12, 17, 18, 19, 20};
    enum Global : long {
        kFeedbackAmount = 8,
        kDrySignal = 9,
        kWetSignal = 10,
        kDiversity = 685,
        kSelectedTaps = 700,
        kTapsToCopy = 701,
        kTapsToPaste = 702,
        kCopyPasteAction = 703,
        kCopyPasteWhich = 704,
    };
    enum Action : long { kCopy = 0, kPaste = 1, kResetSound = 3, kDoubleTime = 5, kHalveTime = 6, kDelete = 8, kNoAction = 9 };

    explicit CMultiTapDelayShell(CTapRecorder::Clock clock = {});
    ~CMultiTapDelayShell() override;
    static CPlugInShell* Create(int32_t variant);

    long InitPlugIn() override;
    TConfigurationTable GetConfigurations() override;
    long ProcessBuffers(TBufferList& list) override;
    void ResetDSP() override;
    CDataExchange* GetDSPObject() override;
    float GetPerformance() override { return 1.0f; }
    long GetControllerCount() override { return kControllerCount; }
    CCTRLController* GetController(long index) override;
    void AllParametersChanged(long reason) override;
    void ParameterChanged(long index) override;
    void Idle() override;
    long GetSetting(void* buffer) override;
    bool SetSetting(const void* data, long size, long flags) override;
    void BuildEditor() override;
    void EditorOpened() override;
    void EditorClosing() override;
    void ControlsUpdated(long index, long controlId) override;
    void IdleHook() override;
    void EditorIdle() override;
    void OnControlMessage(GChangeMessage& message) override;

    // The tap graph in front (134 + Tap Param), null without an editor.
    ZUZGraphMultiTapDelay* GetCurrentTapGraph() const;
    // Switches the current graph's selection sync (the spreading of an edit
    // to every selected tap); true when it changed. Switched off, it comes
    // back on after `countdown` editor passes.
    bool SetSelectionSync(bool on, long countdown);
    // Shows graph 134 + index and hides the other four.
    void ShowTapGraph(long index);
    // The step of the tap-time field: one grid unit in 0.1 ms.
    void UpdateTapTimeStep();

    CMultiTapDelayFX* GetFX() const { return fx_.get(); }
    CDEPTapQuantize* GetQuantizer() const { return quantize_; }
    CTapRecorder* GetRecorder() const { return recorder_.get(); }
    // The "Grid" entry as a pair (a, b): the grid unit is 1 / (a x b) of a
    // whole note.
    std::pair<long, long> GetGridPair();
    static constexpr long TapIndex(long tap, long offset) { return 25 + 25 * tap + offset; }

protected:
    // The editor for the bus layout codes given; BuildEditor passes bus 0's.
    void BuildEditorForLayouts(long inputLayout, long outputLayout);

private:
    // What one controller's change does to the engine and the recorder.
    void ApplyParameter(long index);
    void MakeGlobalControllers();
    CCTRLController* TapLevelController(const char* name, const char* shortName);
    CCTRLController* MixLevelController(const char* name, const char* shortName);
    void MakeTapControllers();
    void MakeDependencies();
    bool IsGap(long index) const;
    long Step(long index);
    void NotePanEdit(long offset);
    bool HasSpeakerAngles() const { return !speakerAngles_.empty(); }
    // "Diversity" exists for mono or stereo input to surround output.
    bool HasDiversity() const;
    void ReadSpeakerAngles();
    void ConvertPans(long tap, bool skipStereo, bool skipSurround);
    std::vector<long> DecodeSelection(long bits) const;
    void PasteBySelection();
    void RunCopyPasteAction();
    void RequestEditorRefit(long flags);
    struct TTapReading {
        bool synced = false;        // the grid position is read, not the time
        bool skipStereo = false;    // the stereo pans are converted from surround
        bool skipSurround = false;  // the surround pans are converted from stereo
    };
    void ReadTapChunk(long tap, const unsigned char* values, long count, const TTapReading& how);

    CTapRecorder::Clock clock_;
    std::unique_ptr<CMultiTapDelayFX> fx_;
    std::unique_ptr<CTapRecorder> recorder_;
    CDEPTapQuantize* quantize_ = nullptr;
    CDEPTapOrdering* ordering_ = nullptr;
    std::vector<long> copyBuffer_;  // kSoundParameterCount steps per copied tap
    long copiedTaps_ = 0;
    std::vector<long> usedTaps_;    // the taps the last size query counted
    bool initialised_ = false;
    float lastTempo_ = 0.0f;
    // The whole-note length in ms that process saw last; read by idle.
    std::atomic<double> pendingWholeNoteMs_{0.0};
    // Which pans were edited and which are valid, kept in the setting.
    enum PanFlag : size_t { kStereoPansEdited, kSurroundPansEdited, kStereoPansValid, kSurroundPansValid };
    std::array<bool, 4> panFlags_ = {false, false, true, false};
    // One angle in degrees per output channel; empty up to stereo.
    std::vector<float> speakerAngles_;

    // Editor state: the pictures the hooks show and hide, the scroll sync
    // of the five graphs, and the Tap Param tab that option+command left.
    void ShowParameterLabel(long tab);
    void ShowSyncMode();
    void ShowGridMode(ZUZGraphMultiTapDelay& graph, bool on);
    void ShowDisplayedTapStrip();
    void SelectTabOfStripControl(long controlId);
    void FollowModifiers(long modifiers);
    void PassModifiersToTapGraph(const GModifier& modifiers);
    void ServeEditorRequests();
    void ShowRecordingEnded();
    void DrawTapGrid();
    void ShowRecordingButtons();
    void FollowRecording();
    void ZoomOutForRecording();
    GImageView* panFrameImage_ = nullptr;
    GImageView* metreImage_ = nullptr;
    GImageView* graphFrameImage_ = nullptr;
    std::unique_ptr<GSyncControlValue> scrollSync_;
    long rememberedTab_ = 0;
    bool tabFromModifiers_ = false;
    long lastModifiers_ = 0;
    multitap::CTapGridCache gridCache_;
    std::chrono::steady_clock::time_point lastGridDrawing_{};
    std::atomic<bool> gridChanged_{false};
    std::atomic<bool> selectionSyncHoldRequested_{false};
    // Raised when a setting is read, served by the next idle pass.
    std::atomic<bool> zoomToFitRequested_{false};
    std::atomic<bool> viewCheckRequested_{false};
    std::atomic<bool> overlapRefreshRequested_{false};
    long selectionSyncCountdown_ = -1;
};
