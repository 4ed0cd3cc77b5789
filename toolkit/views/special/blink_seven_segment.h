#pragma once
// The tempo readout of the effect editors: a seven-segment display that
// shows a text of its own ("---" until a tempo is known), blinks while a
// measurement runs, and turns a press into a reset request. Its three
// values: 0 the measured value, 1 the measuring state (0 idle, 1 measuring,
// 2 measured), 2 the reset request. The blinking dims the digits under the
// overlay colour between half and full cover, in steps of a tenth, once a
// second, on the toolkit pulse.

#include <string>

#include "toolkit/images/rgb.h"
#include "toolkit/views/core/idler_helper.h"
#include "toolkit/views/special/seven_segment.h"

class GBlinkEdit7Segment : public GEdit7Segment {
public:
    static constexpr long kMeasuredValue = 0;
    static constexpr long kMeasuringState = 1;
    static constexpr long kResetRequest = 2;
    enum GMeasuringState : long { kIdle = 0, kMeasuring = 1, kMeasured = 2 };
    static constexpr long kBlinkPeriodMs = 1000;
    static constexpr const char* kUnknownText = "---";

    GBlinkEdit7Segment(GView* parent, const TInfo& info, long senderId, long fontId);
    ~GBlinkEdit7Segment() override = default;

    void StartBlinking();
    // Measuring (state 1); or idle with a tempo shown.
    bool IsBlinkDue() const;
    bool IsBlinking() const { return blinking_; }
    float GetBlinkLevel() const { return level_; }
    // The first byte is the opacity at full cover.
    void SetOverlayColor(const GRGB& colour) { overlay_ = colour; }
    const GRGB& GetOverlayColor() const { return overlay_; }
    const std::string& GetShownText() const { return shown_; }
    // The blink's transition, for owners that switch animation off.
    GIdlerHelper& GetBlinkTransition() { return blink_; }

    std::string GetDisplayText() override { return shown_; }
    void Draw(GPort* port) override;
    // The whole control is one part, for the reset request.
    GHotSpot HitTestHotSpot(const Point&) override { return {4, kResetRequest}; }

protected:
    void TrackMouseBegin(const GHotSpot& hotSpot) override;
    void TrackMouse(const GHotSpot&, bool, bool) override {}
    void UpdateValuePos(bool invalidate, bool notify, bool force, long id) override;

private:
    // The blinking runs as one transition a second, restarted at each end
    // while the display blinks.
    class BlinkTransition : public GIdlerHelper {
    public:
        explicit BlinkTransition(GBlinkEdit7Segment& owner) : owner_(owner) {}

    protected:
        void OnStep() override { owner_.StepBlink(GetProgress()); }
        void OnEnd() override { owner_.EndBlinkRound(); }

    private:
        GBlinkEdit7Segment& owner_;
    };

    void StepBlink(float progress);
    void EndBlinkRound();
    void FollowMeasuringState();

    BlinkTransition blink_{*this};
    std::string shown_ = kUnknownText;
    bool blinking_ = false;
    float level_ = 1.0f;
    GRGB overlay_;
};
