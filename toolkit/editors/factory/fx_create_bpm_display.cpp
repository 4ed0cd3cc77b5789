// The standard factory's tempo readout: three digits, the point and one
// decimal drawn from the lit-segment character images, vertically centred
// in its 84 x 28 frame.

#include <string>

#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/special/blink_seven_segment.h"

namespace {

constexpr long kWidth = 84, kHeight = 28;
// Character images are 13 x 22, the point 4 x 22, three pixels apart.
constexpr float kTop = 3;
constexpr float kDigitX[] = {41, 25, 9};  // from the point leftwards
constexpr float kPointX = 56;
constexpr float kDecimalX = 62;
// A press is a reset request, so dragging the digits changes nothing.
constexpr float kNoSensitivity = 0;
// Dimmed towards the face colour while the readout blinks.
constexpr GRGB kBlinkCover{255, 12, 14, 18};

std::string CharacterImage(unsigned char c) {
    if (c == '-') return "fx_digit_bpmminus";
    return "fx_digit_bpm" + std::string(1, static_cast<char>(c));
}

}  // namespace

GBlinkEdit7Segment* GFXCreate::CreateBPMDisplay(long id, long valueParameter, long stateParameter,
                                                long resetParameter, long x, long y) {
    auto* display = factory_views::Make<GBlinkEdit7Segment>(
        GetParent(), factory_views::WidgetInfo(id, x, y, kWidth, kHeight), id, 0);
    for (unsigned char c : std::string("-0123456789")) {
        display->SetDigitImage(c, CharacterImage(c).c_str());
        display->SetDecimalImage(c, CharacterImage(c).c_str());
    }
    display->SetPointImage("fx_digit_bpmdot", {kPointX, kTop});
    for (float digitX : kDigitX) display->AddDigitPosition({digitX, kTop}, kNoSensitivity);
    display->AddDecimalPosition({kDecimalX, kTop}, kNoSensitivity);
    display->SetOverlayColor(kBlinkCover);
    RegisterControl(display, id);
    BindControl(display, valueParameter, GBlinkEdit7Segment::kMeasuredValue);
    BindControl(display, stateParameter, GBlinkEdit7Segment::kMeasuringState);
    BindControl(display, resetParameter, GBlinkEdit7Segment::kResetRequest);
    return display;
}
