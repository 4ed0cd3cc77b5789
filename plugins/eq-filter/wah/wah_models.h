#pragma once
// The wah's six filter models: which of its filters run, in which mode, and
// how the band filter's gain, pitch and damping and the second filter's
// pitch and damping follow the pedal over nine breakpoints.

struct TWahModel {
    static constexpr long kBreakpoints = 9;
    // Breakpoint i lies at pedal value kFirstBreakpoint + i x kBreakpointStep.
    static constexpr float kFirstBreakpoint = -0.5f;
    static constexpr float kBreakpointStep = 0.25f;

    bool highPassOn;
    float highPassHz;
    bool bandOn;
    long bandMode;  // CMultiModeFilter mode
    float gain[kBreakpoints];
    float pitch[kBreakpoints];    // 0..1: 20 x 1000^p Hz
    float damping[kBreakpoints];  // before the relative-Q exponent
    bool secondOn;
    long secondMode;
    float pitch2[kBreakpoints];
    float damping2[kBreakpoints];
};

constexpr long kWahModelCount = 6;
// Model 0..5; null for any other number.
const TWahModel* FindWahModel(long model);
