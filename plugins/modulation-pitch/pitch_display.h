#pragma once
// The live pitch display of the pitch correction's editor: which key of the
// one-octave keyboard is lit for the detected note, and the cents meter
// (0 to 200, centred at 100) with its out-of-range arrows. The meter needle
// glides towards the shown deviation with a 0.1 Hz one-pole follower over
// wall-clock time, so that a jittery detector still reads calmly.
//
// The state is plain data that the shell keeps whether or not the editor
// is open; the widgets are reached through a small sink, so that the maths
// runs without a toolkit. Main thread only.

#include <climits>
#include <cstdint>

class CPitchDisplay {
public:
    static constexpr int kPitchClasses = 12;
    static constexpr long kMeterCentre = 100;
    static constexpr long kMeterMax = 200;
    static constexpr int32_t kNothingShown = INT32_MAX;
    // A DSP that has not processed for longer than this is not singing.
    static constexpr float kStaleSeconds = 0.3f;

    // What the editor's widgets are told.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void SetKeyLight(int pitchClass, bool on) = 0;
        // The meter and its two arrows; without them the deviation is not
        // taken as shown.
        virtual bool HasMeter() const = 0;
        virtual void SetMeter(long value) = 0;
        virtual void ShowArrows(bool low, bool high) = 0;
    };

    // One look at the DSP's published results.
    struct TReading {
        bool noPitch = false;     // the detector heard no voiced sound since the last look
        bool hasRecord = false;   // the note record could be read
        int32_t pitchClass = -1;  // any value outside 0 to 11 means none
        int32_t cents = 0;        // the detected note's deviation
        float secondsSinceBlock = 0.0f;
    };

    // Monotonic seconds from an arbitrary origin: the editor's clock.
    static double ClockSeconds();

    explicit CPitchDisplay(double nowSeconds) : lastSeconds_(nowSeconds) {}

    // Everything will be drawn afresh: no note lit, no deviation shown.
    void Forget(Sink& sink);
    // Brings the lit key and the meter up to date with a reading taken at
    // `nowSeconds`.
    void Refresh(const TReading& reading, double nowSeconds, Sink& sink);
    // A click on the meter: the needle restarts from the centre.
    void RestartSmoothing() { smoothed_ = 0.0f; }

    int ShownNote() const { return shownNote_; }
    int32_t ShownDeviation() const { return shownDeviation_; }
    float Smoothed() const { return smoothed_; }

    // The meter position of a smoothed deviation: rounded half away from
    // zero, centred, within 0 to 200.
    static long MeterValue(float smoothed);

private:
    void ShowNote(int note, bool light, Sink& sink);
    void ShowDeviation(int32_t deviation, Sink& sink);
    void Smooth(bool noPitch, double nowSeconds, Sink& sink);

    int32_t shownDeviation_ = 0;
    int shownNote_ = 0;
    double lastSeconds_;
    float smoothed_ = 0.0f;
};
