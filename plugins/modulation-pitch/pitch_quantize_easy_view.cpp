// Kantile's face: the pitch correction's main settings as rows of the easy
// view, in controller order, in a column that fits a small screen. The
// per-note switches that the full editor's keyboard shows are left to the
// scale or chord they follow, and the pitch display's choice to the full
// editor, which alone has a display. The three continuous parameters are
// sliders with their range's ends written under them; a switch whose first
// step's name fits between its two buttons (off/on) is a pair of buttons,
// and every other stepped parameter a menu: the root, the scale or chord,
// and the pitch range (normal/low), whose first name the second button
// would cover.

#include <cstring>

#include "plugins/modulation-pitch/pitch_quantize_shell.h"
#include "toolkit/editors/factory/macro_view_create.h"
#include "toolkit/views/controls/image_view.h"

namespace {

using Shell = CPitchQuantizeShell;
using Row = Shell::EasyRowKind;
using Factory = GMacroViewCreate;

constexpr long kFirstRowId = 7;

constexpr long kEasyParameters[] = {Shell::kReference, Shell::kRootNote,   Shell::kScaleType,     Shell::kDetune,
                                    Shell::kResponse,  Shell::kBypassAll, Shell::kGlobalTuning, Shell::kPitchRange};
// The frame's pieces take ids up to 12 past its first one.
constexpr long kFrameIdSpan = 13;

struct TSlider {
    long parameter;
    const char* leftText;
    const char* rightText;
};
constexpr TSlider kSliders[] = {
    {Shell::kReference, "-50", "+50"}, {Shell::kDetune, "-50", "+50"}, {Shell::kResponse, "0", "999"}};

// The room between the two buttons of a pair takes a name this long.
constexpr long kBesideButtonChars = 4;

const TSlider* SliderOf(long parameter) {
    for (const TSlider& slider : kSliders)
        if (slider.parameter == parameter) return &slider;
    return nullptr;
}

}  // namespace

void CPitchQuantizeShell::LayOutEasyRows() {
    easyRows_.clear();
    long id = kFirstRowId, y = Factory::kFirstRowY;
    for (long index : kEasyParameters) {
        if (!GetController(index)) continue;
        const long steps = GetVisibleParameterMaxStep(index) + 1;
        TEasyRow row{index, Row::kButtons, id, y, nullptr, nullptr};
        long ids = Factory::ButtonRowIds(steps), height = Factory::ButtonRowHeight(steps);
        if (const TSlider* slider = SliderOf(index)) {
            row = {index, Row::kSlider, id, y, slider->leftText, slider->rightText};
            ids = Factory::kSliderRowIds;
            height = Factory::kSliderRowHeight;
        } else if (steps > Factory::kMaxButtonSteps || (steps == 2 && !FirstStepFitsBesideButton(index))) {
            row.kind = Row::kMenu;
            ids = Factory::kMenuRowIds;
            height = Factory::kMenuRowHeight;
        }
        easyRows_.push_back(row);
        id += ids;
        y += height;
    }
    easyFrameId_ = id;
    SetEditorSize(kEasyEditorWidth, y + Factory::kColumnFoot, id + kFrameIdSpan);
}

bool CPitchQuantizeShell::FirstStepFitsBesideButton(long index) {
    char text[kBesideButtonChars + 2] = {};
    GetParameterStepText(index, text, sizeof text, 0);
    return std::strlen(text) <= kBesideButtonChars;
}

void CPitchQuantizeShell::BuildEasyEditor() {
    GView* background = CreateBackground("fx_back_easyview", 1, 0, 0);
    Factory factory(this);
    factory.SetParent(background);
    factory.CreateFrame(easyFrameId_);
    for (const TEasyRow& row : easyRows_) {
        switch (row.kind) {
        case Row::kSlider:
            factory.CreateSliderRow(row.firstId, row.parameter, Factory::kRowX, row.y, row.leftText, row.rightText,
                                    false);
            break;
        case Row::kMenu: factory.CreateMenuRow(row.firstId, row.parameter, Factory::kRowX, row.y); break;
        case Row::kButtons: factory.CreateButtonRow(row.firstId, row.parameter, Factory::kRowX, row.y); break;
        }
    }
}

// The Reference row's slider and value field in the easy face, the
// Reference field in the full editor.
std::vector<long> CPitchQuantizeShell::ReferenceControls() const {
    if (!easy_) return {kReferenceText};
    for (const TEasyRow& row : easyRows_)
        if (row.parameter == kReference) return {row.firstId, row.firstId + 2};
    return {};
}
