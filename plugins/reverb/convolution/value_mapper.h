#pragma once
// Shows a controller's values mapped linearly into another range and maps
// typed numbers back: the reverb's times are fractions of the response
// (0..1) but are read and typed in seconds. A new mapper shows the
// controller's own range until the shell sets the display range.

#include "plugin-framework/controller.h"

class GVavoraValueMapper : public CCTRLFormatter {
public:
    explicit GVavoraValueMapper(CCTRLController* controller);

    bool StepToText(char* text, long size, long step) override;
    // A typed number while the display range is empty is refused.
    bool TextToStep(const char* text, long* step) override;

    // A new range changes the controller's texts: the controls that show
    // them are refreshed.
    void SetDisplayRange(float minimum, float maximum);
    float DisplayMinimum() const { return displayMin_; }
    float DisplayMaximum() const { return displayMax_; }

private:
    CCTRLController* controller_;
    float displayMin_ = 0.0f, displayMax_ = 0.0f;
    float controlMin_ = 0.0f, controlMax_ = 0.0f;
};
