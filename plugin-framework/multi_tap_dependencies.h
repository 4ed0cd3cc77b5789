#pragma once
// The couplings between the multi-tap delay's controllers: pitch split into
// coarse and fine, tap times quantised to a swing grid, taps kept in time
// order with their menus, and the edit block mirroring the displayed tap.
// Each resolves its controllers through the shell when it is built (see
// multi_tap_layout.h), so a shell without them fails its initialisation.

#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

#include "plugin-framework/dependency.h"
#include "plugin-framework/multi_tap_layout.h"

class CCTRLMenu;

// The edit block's pitch (semitones with a fraction) shown as coarse
// semitones and fine cents.
class CDEPPitchCoarseFine : public CDEPDependency {
public:
    explicit CDEPPitchCoarseFine(CPlugInShell* shell);
    void AfterChange(long index, long step, long reason) override;
    bool Touch(long index, bool touched) override;

private:
    void SplitPitch(long reason);

    CCTRLController* pitch_;
    CCTRLController* coarse_;
    CCTRLController* fine_;
};

// Snaps tap times to a grid of pairs (a down-beat and a swung off-beat)
// derived from the whole-note length, "Grid" and "Swing", while "Sync To
// Tempo" is on.
class CDEPTapQuantize : public CDEPDependency {
public:
    static constexpr long kFirstPosition = 1;
    static constexpr long kLastPosition = 5330;
    static constexpr double kLongestTimeMs = 10000.0;

    // `gridChanged` is told after every new grid distance so that the
    // plug-in can redraw its grid; it may be empty.
    explicit CDEPTapQuantize(CPlugInShell* shell, std::function<void()> gridChanged = {});

    long BeforeChange(long index, long step, long reason) override;
    void AfterChange(long index, long step, long reason) override;
    bool Touch(long index, bool touched) override;

    void SetWholeNoteDuration(double ms);
    long TimeToGrid(double timeMs) const;
    double GridToTime(long position) const;
    void UpdateGridsAndQuantizeAllTimes();
    void UpdateAllTimesFromGrid(bool oddOnly, long reason);

    double GetWholeNoteMs() const { return wholeNoteMs_; }
    double GetGridMs() const { return gridMs_; }
    double GetSwingMs() const { return swingMs_; }
    double GetRestMs() const { return restMs_; }

private:
    void UpdateDownBeatsDist();
    bool IsQuantizing() const;
    long FindBlock(long index, long offset) const;

    std::function<void()> gridChanged_;
    CCTRLController* switch_;
    CCTRLController* grid_;
    CCTRLController* swing_;
    std::array<CCTRLController*, multitap::kBlockCount> activity_{};
    std::array<CCTRLController*, multitap::kBlockCount> times_{};
    std::array<CCTRLController*, multitap::kBlockCount> positions_{};
    double wholeNoteMs_;
    double gridMs_;
    double swingMs_;
    double restMs_;
};

// Keeps the taps sorted by time (active taps first), fills the tap menus
// from that order, moves the displayed and feedback taps when taps come and
// go, and reports the longest tap as the plug-in's tail.
class CDEPTapOrdering : public CDEPDependency {
public:
    struct TTapTime {
        long tap;
        double timeMs;
    };

    // `isRecordingTaps` tells whether the user is laying down taps by
    // tapping; it may be empty (never recording).
    explicit CDEPTapOrdering(CPlugInShell* shell, std::function<bool()> isRecordingTaps = {});
    // Where the tail comes from when the shell works it out itself (from its
    // taps' levels and the feedback's decay); without it the tail is the
    // last tap's time, or endless with feedback on.
    void SetTailSource(std::function<long()> tail) { tailSource_ = std::move(tail); }
    void AfterChange(long index, long step, long reason) override;

    long GetActiveCount() const { return activeCount_; }
    // Position of `tap` in the time order; -1 for a tap out of range.
    long GetRank(long tap) const;
    const std::array<TTapTime, multitap::kTapCount>& GetTable() const { return table_; }
    // The label the menus show for a tap: "Tap A" .. "Tap Z".
    static const char* GetTapLabel(long tap);

private:
    bool Before(const TTapTime& a, const TTapTime& b) const;
    void Reposition(long tap);
    void RebuildMenus();
    void ReturnTapToDefaults(long tap);
    long NearestActiveTap(double timeMs) const;
    long FirstTapByTime() const;
    long LastTapByTime() const;
    void FollowChange(long reason, long feedbackTap);
    void UpdateTail();

    std::function<bool()> isRecordingTaps_;
    std::function<long()> tailSource_;
    CCTRLController* displayed_;
    CCTRLMenu* byName_;
    CCTRLMenu* byTime_;
    CCTRLMenu* feedback_;
    CCTRLController* feedbackSwitch_;
    std::array<CCTRLController*, multitap::kTapCount> activity_{};
    std::array<CCTRLController*, multitap::kTapCount> times_{};
    std::array<TTapTime, multitap::kTapCount> table_{};
    std::array<long, multitap::kTapCount> rank_{};
    std::array<bool, multitap::kTapCount> active_{};
    long activeCount_ = 0;
};

// Makes one controller of the edit block an editable view of the same
// controller of the displayed tap. While no tap is displayed the edit block
// is locked and refuses edits.
class CDEPTapVoiceSelect : public CDEPDependency {
public:
    // `proxyIndex` is the edit block's controller, `firstTapIndex` the same
    // controller of tap A.
    CDEPTapVoiceSelect(CPlugInShell* shell, long proxyIndex, long firstTapIndex);
    long BeforeChange(long index, long step, long reason) override;
    void AfterChange(long index, long step, long reason) override;
    bool Touch(long index, bool touched) override;
    void DefaultChanged(long index, float value) override;

    bool IsLocked() const { return locked_; }

private:
    long DisplayedTap();
    long TapOf(long index) const;
    void ReleaseTouchedTap();
    void SelectorChanged();

    CCTRLController* selector_;
    CCTRLController* proxy_;
    std::array<CCTRLController*, multitap::kTapCount> taps_{};
    long touchedTap_ = -1;
    bool locked_ = true;
};

// Switches a section on (a tap's pitch, filter or surround radius) when the
// user edits one of its settings while it is still at its starting state.
// Once switched on, or once a setting has brought it in off, it is left to
// the user.
class CDEPEnableOnEdit : public CDEPDependency {
public:
    CDEPEnableOnEdit(CPlugInShell* shell, long switchIndex, long offStep, long onStep,
                     std::initializer_list<long> watched);
    void AfterChange(long index, long step, long reason) override;

    bool IsArmed() const { return armed_; }

private:
    CCTRLController* switch_;
    long switchIndex_;
    long offStep_;
    long onStep_;
    bool armed_;
    std::vector<CCTRLController*> watched_;
};

// Two controllers that show one setting from opposite ends: b's step is b's
// step count less a's step, and the other way round.
class CDEPMirrorSteps : public CDEPDependency {
public:
    CDEPMirrorSteps(CPlugInShell* shell, long a, long b);
    void AfterChange(long index, long step, long reason) override;
    bool Touch(long index, bool touched) override;

private:
    long aIndex_;
    long bIndex_;
    CCTRLController* a_;
    CCTRLController* b_;
};
