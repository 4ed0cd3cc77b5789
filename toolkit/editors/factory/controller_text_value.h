#pragma once
// A parameter value whose typed text the parameter's controller reads, so
// that "6" in a gain field means 6 dB and "1.2k" in a frequency field
// means 1200 Hz, rather than a step number. Everything else behaves as the
// value it stands in for, so drags and arrows still move it step by step.

#include "toolkit/foundation/ref_counted.h"
#include "toolkit/views/controls/value.h"

class CCTRLController;
class GControl;

class GControllerTextValue : public GValue {
public:
    // Takes the place of the control's value under `valueId`, with its
    // range, steps, texts, parameter and reset value; nothing without a
    // value there or without a controller.
    static bool Replace(GControl& control, long valueId, CCTRLController* controller);
    // A new value from 0 to `maximum` without a step grid, as a parameter's
    // binding makes it.
    static GRP<GValue> Create(const char* name, const char* unit, long maximum, CCTRLController& controller);

    bool FromText(long& out, const std::string& text) override;

private:
    GControllerTextValue(const GValue& bound, CCTRLController& controller);
    GControllerTextValue(const char* name, const char* unit, long maximum, CCTRLController& controller);

    // The controller outlives every editor that shows it.
    CCTRLController& controller_;
};
