#pragma once
// Laying down the multi-tap delay's taps by tapping a rhythm: the first press
// of "Tap Record" starts a recording, every further press places the next tap
// (A, B, C ...) at the time since the first press, and "Last Tap" places a
// final tap and ends it. A recording also ends by itself when all 26 taps are
// placed or 10.1 s after its start; a new one can start 2 s after the last
// start (or after a recording that filled every tap).
//
// Main thread only: the presses arrive as controller changes and the time
// limit through the shell's idle operation. The clock is injectable so that
// the timing can be tested without waiting.

#include <functional>

class CPlugInShell;

class CTapRecorder {
public:
    // Seconds on a monotonic clock.
    using Clock = std::function<double()>;
    enum End { kEndedByLastTap = 0, kEndedFull = 1, kEndedByTime = 2 };
    // What an open editor shows of a recording; each hook may be empty.
    struct EditorHooks {
        std::function<void(bool enabled)> lastTapEnabled;
        std::function<void()> recordButtonDisabled;
        std::function<void()> recordTimeCleared;
    };

    static constexpr double kGuardSeconds = 2.0;
    static constexpr double kLimitSeconds = 10.1;

    // Without a clock, the system's monotonic clock. The guard starts now.
    explicit CTapRecorder(CPlugInShell* shell, Clock clock = {});

    // "Tap Record" and "Last Tap" pressed (changed to a value above 0).
    void RecordPressed();
    void LastTapPressed();
    // "Feedback Enable" changed by someone else while recording: it is then
    // theirs, and the end of the recording leaves it alone.
    void FeedbackChanged();
    // Ends a recording that has run past the time limit.
    void Idle();

    bool IsRecording() const { return index_ >= 0; }
    // Taps placed so far; -1 when not recording.
    long GetRecordingIndex() const { return index_; }
    // Seconds since the recording started; 0 when not recording.
    double GetElapsed() const;
    // Seconds since the last recording started (or since construction):
    // a new one may start once they exceed kGuardSeconds.
    double GetSecondsSinceRecordingTime() const;
    void SetEditorHooks(EditorHooks hooks) { hooks_ = std::move(hooks); }

private:
    void Start();
    void PlaceNextTap();
    void Finish(End end);

    CPlugInShell* shell_;
    Clock clock_;
    EditorHooks hooks_;
    double recordingTime_;
    long index_ = -1;
    bool restoreFeedback_ = false;
    bool settingFeedback_ = false;
};
