// The standard factory's tempo readouts in their 84 x 28 frame: three large
// characters in 23-pixel places from the left edge, the point low in the
// gap after the units, and one small decimal in the lower right corner.

#include <string>

#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/editors/factory/fx_create.h"
#include "toolkit/views/special/blink_seven_segment.h"

namespace {

constexpr long kWidth = 84, kHeight = 28;

struct Place {
    float x, y, sensitivity;
};
// Units, tens, hundreds: the first position added is the one next to the
// point. Each place's sensitivity is ten times the one to its right.
constexpr Place kDigits[] = {{46, 0, 0.02f}, {23, 0, 0.2f}, {0, 0, 2.0f}};
constexpr Place kDecimal{73, 9, 0.002f};
// The point image's top left corner.
constexpr float kPointX = 67, kPointY = 25;
// Covers the digits while the readout blinks.
constexpr GRGB kBlinkCover{255, 38, 46, 57};

// Large characters are named by the character ("fx_digit_bpm7",
// "fx_digit_bpmminus"); the small decimal set adds an "s".
std::string CharacterImage(unsigned char c, bool small) {
    const std::string name = c == '-' ? "fx_digit_bpmminus" : "fx_digit_bpm" + std::string(1, static_cast<char>(c));
    return small ? name + "s" : name;
}

// Both tempo readouts show the same characters in the same places.
void LayOutTempoDigits(GEdit7Segment& display) {
    for (unsigned char c : std::string("-0123456789")) {
        display.SetDigitImage(c, CharacterImage(c, false).c_str());
        display.SetDecimalImage(c, CharacterImage(c, true).c_str());
    }
    display.SetPointImage("fx_digit_bpmdot", {kPointX, kPointY});
    for (const Place& digit : kDigits) display.AddDigitPosition({digit.x, digit.y}, digit.sensitivity);
    display.AddDecimalPosition({kDecimal.x, kDecimal.y}, kDecimal.sensitivity);
}

}  // namespace

GEdit7Segment* GFXCreate::CreateTaktorenDisplay(long id, long p0, long p1, long p2, long x, long y) {
    auto* display = factory_views::Make<GEdit7Segment>(
        GetParent(), factory_views::WidgetInfo(id, x, y, kWidth, kHeight), id, GetTextFont());
    LayOutTempoDigits(*display);
    RegisterControl(display, id);
    BindNonZero(display, {p0, p1, p2});
    return display;
}

GBlinkEdit7Segment* GFXCreate::CreateBPMDisplay(long id, long valueParameter, long stateParameter,
                                                long resetParameter, long x, long y) {
    auto* display = factory_views::Make<GBlinkEdit7Segment>(
        GetParent(), factory_views::WidgetInfo(id, x, y, kWidth, kHeight), id, 0);
    // The blinking readout takes any press as a reset request and ignores
    // drags, so the places' sensitivities stay unused.
    LayOutTempoDigits(*display);
    display->SetOverlayColor(kBlinkCover);
    RegisterControl(display, id);
    BindControl(display, valueParameter, GBlinkEdit7Segment::kMeasuredValue);
    BindControl(display, stateParameter, GBlinkEdit7Segment::kMeasuringState);
    BindControl(display, resetParameter, GBlinkEdit7Segment::kResetRequest);
    return display;
}
