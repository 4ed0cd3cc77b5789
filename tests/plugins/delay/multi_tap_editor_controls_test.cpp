// The multi-tap editor's own controls, without a window: the tap-time
// field's grid stepping and rounding while synced, the picture rows of the
// tap-number display and tap-letter menu, and their look columns.

#include "plugins/delay/multitap/editor/multi_tap_delay_controls.h"

#include "plugins/delay/multitap/editor/multi_tap_delay_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/appkit/input.h"
#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/views/controls/value.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/core/events.h"

namespace {

namespace appkit = platform::appkit;

GKeyDownEvent Key(const char* characters) {
    appkit::KeyEvent event;
    event.characters = characters;
    return GKeyDownEvent(event);
}

struct TimeField {
    CRecordingHost host;
    CRecordingRoot root{800, 600};
    GMultiTapDelayTextControl* field = nullptr;

    TimeField() {
        root.AttachToHost(&host);
        GView::TInfo info;
        info.Set(57, 0, 0, 56, 12, true, true, true, true, false, false);
        field = new GMultiTapDelayTextControl(&root, info, 57, 0, true);
        // The tap time in 0.1 ms steps and the sync switch.
        field->SetValueObject(GValue::Create("", "", 0, 0, 99950, 99951), 0);
        field->SetValueObject(GValue::Create("", "", 0, 0, 1, 2), 1);
        field->SetValue(1234, false, false, false, 0, 0);
        root.Open(true, true, true);
    }
    void Sync(bool on) { field->SetValue(on ? 1 : 0, false, false, false, 1, 0); }
};

TEST(MultiTapTimeField, SyncedKeysStepByTheGridAndTheFieldShowsTheGridTime) {
    TimeField f;
    f.Sync(true);
    f.field->SetStep(50);
    // 1234 lies nearer 1250 than 1200.
    EXPECT_EQ(f.field->GetDisplayValue(), 1250);
    EXPECT_TRUE(f.field->HandleKeyDown(Key("+")));
    EXPECT_EQ(f.field->GetValue(0), 1284) << "the key moves the time itself, not its rounding";
    EXPECT_TRUE(f.field->HandleKeyDown(Key("-")));
    EXPECT_TRUE(f.field->HandleKeyDown(Key("-")));
    EXPECT_EQ(f.field->GetValue(0), 1184);
    EXPECT_FALSE(f.field->HandleKeyDown(Key("a")));
    EXPECT_EQ(f.field->GetValue(0), 1184);
    // A half step rounds up: 1175 -> 1200.
    f.field->SetValue(1175, false, false, false, 0, 0);
    EXPECT_EQ(f.field->GetDisplayValue(), 1200);
    // The text is the time controller's for the rounded step.
    f.field->SetStepText([](long step) { return "step " + std::to_string(step); });
    EXPECT_EQ(f.field->GetValueDisplayText(0), "step 1200");
    f.field->SetValue(1200, false, false, false, 0, 0);
    f.field->SetValueTextAndUnit("120.0", "ms", 0);
    EXPECT_EQ(f.field->GetValueDisplayText(0), "120.0ms") << "on the grid the controller's own text shows";
}

TEST(MultiTapTimeField, UnsyncedKeysStepByOneAndShowTheTime) {
    TimeField f;
    f.Sync(false);
    f.field->SetStep(50);
    EXPECT_EQ(f.field->GetDisplayValue(), 1234);
    // The toolkit's step keys act on the value of the last press.
    GControl::SetCurrentHotSpot({1, 0});
    EXPECT_TRUE(f.field->HandleKeyDown(Key("+")));
    EXPECT_EQ(f.field->GetValue(0), 1235);
    GControl::SetCurrentHotSpot({0, 0});
    f.field->SetStepText([](long) { return std::string("never"); });
    f.field->SetValueTextAndUnit("123.5", "ms", 0);
    EXPECT_EQ(f.field->GetValueDisplayText(0), "123.5ms");
}

TEST(MultiTapPictureCells, RowsComeFromTheValueText) {
    struct NumberCase {
        const char* text;
        long rows, row;
    };
    for (const NumberCase& c : {NumberCase{"26", 26, 25}, NumberCase{"1", 26, 0}, NumberCase{"0", 26, 0},
                                NumberCase{"", 26, 0}, NumberCase{"x7", 26, 0}, NumberCase{"40", 26, 25},
                                NumberCase{"12 ms", 26, 11}, NumberCase{"-3", 26, 0}})
        EXPECT_EQ(TapNumberRow(c.text, c.rows), c.row) << '"' << c.text << '"';
    struct LetterCase {
        std::string text;
        long rows, row;
    };
    for (const LetterCase& c : {LetterCase{"Z", 26, 25}, LetterCase{"Tap A", 26, 0}, LetterCase{"Tap M", 26, 12},
                                LetterCase{"B7", 26, 0}, LetterCase{"C ", 26, 0}, LetterCase{"", 26, 0},
                                LetterCase{"z", 26, 25}, LetterCase{"\xc3\x9c", 26, 0}})
        EXPECT_EQ(TapLetterRow(c.text, c.rows), c.row) << '"' << c.text << '"';
}

TEST(MultiTapPictureCells, TheLookColumnStaysInsideTheImage) {
    struct Case {
        bool enabled;
        long hotSpot, columns, column;
    };
    for (const Case& c : {Case{false, 0, 4, 3}, Case{false, 2, 4, 3}, Case{false, 0, 2, 1}, Case{false, 0, 1, 0},
                          Case{true, 0, 4, 0}, Case{true, 1, 4, 1}, Case{true, 2, 4, 2}, Case{true, 2, 2, 1}})
        EXPECT_EQ(ImageLookColumn(c.enabled, c.hotSpot, c.columns), c.column)
            << c.enabled << " " << c.hotSpot << " " << c.columns;
}

// Up to stereo the Pan graph edits pan amount and spread in percent (tap
// offsets 5 and 6), from three outputs on the angle and the spread in
// degrees (7 and 8); the radius (9) and the flip switch (12) stay.
TEST(MultiTapPanGraph, ValuesSwitchToAngleAndDegreesAtThreeOutputs) {
    struct Case {
        long outputs, main, second;
    };
    for (const Case& c : {Case{1, 5, 6}, Case{2, 5, 6}, Case{3, 7, 8}, Case{6, 7, 8}, Case{8, 7, 8}}) {
        const multitap::TTapGraphKind kind = multitap::PanGraphKind(c.outputs);
        EXPECT_EQ(kind.mainOffset, c.main) << c.outputs;
        EXPECT_EQ(kind.secondOffset, c.second) << c.outputs;
        EXPECT_EQ(kind.thirdOffset, 9);
        EXPECT_EQ(kind.toggleOffset, 12);
    }
    // The bus layout codes' channel counts.
    const long channels[] = {0, 1, 2, 4, 4, 6, 7, 8, 8, 0};
    for (long code = 0; code < 10; ++code) EXPECT_EQ(multitap::ChannelsOfLayout(code), channels[code]) << code;
}

TEST(MultiTapParamButton, AClickSelectsTheButtonsGraphOnlyWithASelection) {
    CRecordingHost host;
    CRecordingRoot root{800, 600};
    root.AttachToHost(&host);
    GView::TInfo info;
    info.Set(42, 0, 0, 17, 14, true, true, true, true, false, false);
    auto* button = new GMultiTapDelayImageButton(&root, info, 42, GButton::kToggle);
    // Value 1 stands for Tap Param (0..4), at Level.
    button->SetValueObject(GValue::Create("", "", 0, 0, 4, 5), 1);
    root.Open(true, true, true);
    EXPECT_EQ(button->GetSelection(), GMultiTapDelayImageButton::kNoSelection);
    EXPECT_FALSE(button->HandleClick({1, 0})) << "the press goes on to the button's own tracking";
    EXPECT_EQ(button->GetValue(1), 0);
    button->SetSelection(2);
    EXPECT_FALSE(button->HandleClick({1, 0}));
    EXPECT_EQ(button->GetValue(1), 2);
    EXPECT_EQ(button->GetValueObject(1)->GetFlags() & GValue::kDiscreteEdit, 0u) << "the selection's edit is closed";
}

}  // namespace
