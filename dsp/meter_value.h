#pragma once
// A meter value held between reads: the DSP side sets it every block, the
// editor reads it as decibels or as a position on the 216-pixel
// gain-reduction scale. Between two new values the position keeps moving by
// the last step for as many reads as the previous interval lasted, so the
// needle glides instead of jumping when the editor polls faster than blocks
// arrive.

class CMeterValue {
public:
    static constexpr float kMaxPosition = 216.0f;

    virtual ~CMeterValue() = default;

    virtual long ReadPosition();
    virtual float Get() const { return held_; }
    virtual void Set(float x);
    virtual void Reset();
    virtual void SetResetValue(float v) { resetValue_ = v; }
    virtual float DecibelsToPosition(float db) const;
    virtual float GetMaxPosition() const { return kMaxPosition; }

    // The last value in dB (-100 for silence); the held value returns to the
    // reset value.
    double ReadDecibels();
    static float ToDecibels(float x);

private:
    float resetValue_ = 0.0f;
    float held_ = 0.0f;
    float last_ = 0.0f;
    bool newValue_ = false;
    float position_ = 0.0f;
    float readsSinceNew_ = 1.0f;
    float readsInPreviousInterval_ = 1.0f;
    float positionStep_ = 0.0f;
};
