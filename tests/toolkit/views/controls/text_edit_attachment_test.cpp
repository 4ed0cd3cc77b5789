// The text-edit attachment on a control in a root whose host hands out a
// scripted inline editor: a double-click inside the edit rectangle opens
// it with the value's text, typing stops at the width limit, Return stores
// the text through the value's FromText (clamped) with the messages of a
// discrete edit, Escape changes nothing, the pointer leaving ends the edit,
// and while it is open the control hears no press, wheel or key.

#include "toolkit/views/controls/text_edit_attachment.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/views/core/recording_host.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/foundation/system_queries.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/text_control.h"

namespace {

namespace appkit = platform::appkit;
using Strings = std::vector<std::string>;
using Rect = GGeoRect<float>;

// Without a registered font the attachment counts 0.6 of the text size a
// glyph: 7.8 pixels at 13.
constexpr float kGlyph = 13.0f * 0.6f;

struct MessageSpy : GListener {
    Strings log;
    void Message(GChangeMessage& m) override {
        log.push_back(std::to_string(m.GetId()) + ":" + std::to_string(m.GetValueId()) + ":" +
                      std::to_string(m.GetValue()));
    }
};

// An editor that behaves like a one-line field: a key the host lets pass
// replaces the selection; the test reads and sets its text directly.
struct CScriptedEditor : appkit::HostTextEditor {
    std::string content;
    int selectionStart = 0, selectionEnd = 0;
    std::function<appkit::EditorKeyVerdict(const appkit::EditorKey&)> keys;
    CScriptedEditor** slot = nullptr;

    ~CScriptedEditor() override {
        if (slot && *slot == this) *slot = nullptr;
    }
    std::string text() const override { return content; }
    void selection(int& start, int& end) const override {
        start = selectionStart;
        end = selectionEnd;
    }
    appkit::Size bestSize() const override { return {10, 10}; }
    void setControlSize(const appkit::Size&) override {}
    void showAndFocus() override {}
    void hide() override {}
    void* windowHandle() const override { return nullptr; }
    void* controlHandle() const override { return nullptr; }
};

struct CEditorHost : CRecordingHost {
    CScriptedEditor* editor = nullptr;  // owned by the native host while open
    appkit::Rect openedAt;
    int opened = 0;
    std::unique_ptr<appkit::HostTextEditor> openTextEditor(
        const appkit::Rect& screenRect, const std::string& text,
        std::function<appkit::EditorKeyVerdict(const appkit::EditorKey&)> keys, std::function<void()>) override {
        auto made = std::make_unique<CScriptedEditor>();
        made->content = text;
        made->selectionEnd = static_cast<int>(text.size());  // all selected, as the real field opens
        made->keys = std::move(keys);
        made->slot = &editor;
        editor = made.get();
        openedAt = screenRect;
        ++opened;
        return made;
    }

    // One key: the host's filter first (which may close the editor), then
    // the field.
    bool Press(const appkit::EditorKey& key) {
        if (!editor) return false;
        auto filter = editor->keys;
        if (filter(key) == appkit::EditorKeyVerdict::swallow || !editor) return false;
        if (key.text.empty()) return true;
        editor->content.replace(editor->selectionStart, editor->selectionEnd - editor->selectionStart, key.text);
        editor->selectionStart = editor->selectionEnd = editor->selectionStart + static_cast<int>(key.text.size());
        return true;
    }
    void Type(const std::string& characters) {
        for (char c : characters) Press({std::string(1, c), false, false, false});
    }
    void Return() { Press({"\r", true, false, false}); }
    void Escape() { Press({"\x1b", false, true, false}); }
};

// A readout: one value 0..100 (40 at the start), the whole face its part.
class CReadout : public GControl {
public:
    CReadout(GView* parent, long id, const Rect& frame) : GControl(parent, id, frame, 7, 40, 0, 100, 1) {}
    GHotSpot HitTestHotSpot(const Point&) override { return {1, 0}; }
    int draws = 0;
    void Draw(GPort*) override { ++draws; }
};

appkit::MouseEvent Mouse(double x, double y, int clicks = 1, appkit::MouseButton button = appkit::MouseButton::left) {
    appkit::MouseEvent event;
    event.location = {x, y};
    event.button = button;
    event.clickCount = clicks;
    return event;
}

// A root 200 x 100 with the readout at (20, 30, 80, 50) carrying an
// attachment that keeps 60 pixels of text, and a plain view beside it.
struct EditFixture {
    CEditorHost host;
    CRecordingRoot root{200, 100};
    CReadout* readout = new CReadout(&root, 1, {20, 30, 80, 50});
    CLoggingView* beside = new CLoggingView(&root, 2, {100, 30, 180, 50}, nullptr, "beside");
    GTextEditAttachment* attachment;
    MessageSpy spy;

    explicit EditFixture(const Rect& editRect = {}, float maxWidth = 60) {
        attachment = new GTextEditAttachment(0, maxWidth, {0, 0}, editRect);
        readout->Attach(attachment, nullptr, true);
        readout->AddListener(&spy);
        root.Open(true, true, true);
        root.AttachToHost(&host);
        readout->SetValueTextAndUnit("40", " %", 0);
    }
    ~EditFixture() { root.AttachToHost(static_cast<appkit::ToolkitHost*>(nullptr)); }

    void DoubleClick(double x, double y, appkit::MouseButton button = appkit::MouseButton::left) {
        root.MouseDown(Mouse(x, y, 1, button));
        root.MouseUp(Mouse(x, y, 1, button));
        root.MouseDown(Mouse(x, y, 2, button));
        root.MouseUp(Mouse(x, y, 2, button));
    }
};

TEST(TextEditAttachment, ADoubleClickInsideOpensTheEditorOverTheFieldWithTheValueText) {
    EditFixture f;
    f.DoubleClick(30, 40);
    ASSERT_TRUE(f.attachment->IsEditing());
    ASSERT_NE(f.host.editor, nullptr);
    EXPECT_EQ(f.host.editor->content, "40");
    // The field is the frame with the width limit for its width, placed on
    // the screen through the host (view at (10, 20) in a window at (100, 50)).
    const Rect field = Rect(130, 100, 190, 120).ResizedByIf(GSystemInfo::HasMenuAquaLayout(), 4.0f, 6.0f);
    EXPECT_EQ(f.host.openedAt.origin.x, field.left);
    EXPECT_EQ(f.host.openedAt.origin.y, field.top);
    EXPECT_EQ(f.host.openedAt.size.width, field.Width());
    EXPECT_EQ(f.host.openedAt.size.height, field.Height());
    EXPECT_TRUE(f.readout->IsTracking()) << "hover tracking is suspended while the editor is open";
    EXPECT_EQ(f.spy.log, (Strings{"-12:1:0", "7:0:40", "-13:1:0"}))
        << "the first click is an ordinary press; the second, which opened the editor, is not";
}

TEST(TextEditAttachment, ADoubleClickThatMayNotEditReachesTheControlAsUsual) {
    struct Case {
        const char* what;
        Rect editRect;
        double x, y;
        appkit::MouseButton button;
        std::function<void(EditFixture&)> prepare;
    };
    const Case cases[] = {
        {"outside the edit rectangle", {0, 0, 30, 10}, 70, 45, appkit::MouseButton::left, nullptr},
        {"on the rectangle's right edge", {0, 0, 30, 10}, 50, 35, appkit::MouseButton::left, nullptr},
        {"right button", {}, 30, 40, appkit::MouseButton::right, nullptr},
        {"disabled control", {}, 30, 40, appkit::MouseButton::left, [](EditFixture& f) { f.readout->Disable(false); }},
        {"hidden control", {}, 30, 40, appkit::MouseButton::left, [](EditFixture& f) { f.readout->Hide(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditFixture f(c.editRect);
        if (c.prepare) c.prepare(f);
        f.DoubleClick(c.x, c.y, c.button);
        EXPECT_FALSE(f.attachment->IsEditing());
        EXPECT_EQ(f.host.opened, 0);
        EXPECT_FALSE(GNativeHost::IsTextEditOpen());
    }
    // Inside a rectangle of its own, moved with the frame, it opens.
    EditFixture f({0, 0, 30, 10});
    f.DoubleClick(49, 39);
    EXPECT_TRUE(f.attachment->IsEditing());
}

TEST(TextEditAttachment, ReturnStoresTheTextThroughTheValueClampedAsADiscreteEdit) {
    struct Case {
        const char* typed;
        long stepCount;  // 0: no grid
        long value;
        const char* shown;
    };
    const Case cases[] = {
        {"75", 0, 75, "75"},
        {"250", 0, 100, "100"},   // clamped to the range
        {"-5", 0, 0, "0"},
        {" 12abc", 0, 12, "12"},  // the leading number counts
        {"x", 0, 0, "0"},         // no digits: 0
        {"47", 11, 50, "50"},     // onto the grid of tens, and the text with it
        {"40", 0, 40, "40.0"},    // the same value: nothing changes, nobody hears
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EditFixture f(Rect(), 200);
        if (c.stepCount) f.readout->SetStepCount(c.stepCount, 0);
        f.readout->SetValueTextAndUnit("40.0", " %", 0);  // as an editor shell writes it
        f.DoubleClick(30, 40);
        f.spy.log.clear();
        f.host.Type(c.typed);
        f.host.Return();
        EXPECT_FALSE(f.attachment->IsEditing());
        EXPECT_FALSE(GNativeHost::IsTextEditOpen());
        EXPECT_EQ(f.readout->GetValue(0), c.value);
        EXPECT_EQ(f.readout->GetValueText(0), c.shown);
        EXPECT_EQ(f.readout->GetValueUnit(0), " %") << "the unit stays";
        EXPECT_FALSE(f.readout->IsTracking());
        const std::string v = std::to_string(c.value);
        const Strings told = c.value == 40 ? Strings{} : Strings{"-14:1:0", "7:0:" + v, "7:0:" + v, "-15:1:0"};
        EXPECT_EQ(f.spy.log, told);
    }
}

TEST(TextEditAttachment, TypingStopsAtTheWidthAndPastedTextLosesItsEndOnConfirm) {
    // 40 pixels: five glyphs (39) are below the limit, so a sixth may be
    // typed; the seventh is refused.
    EditFixture f(Rect(), 40);
    f.DoubleClick(30, 40);
    f.host.Type("1234567");
    EXPECT_EQ(f.host.editor->content, "123456");
    // With a selection the selected text does not count.
    f.host.editor->selectionStart = 0;
    f.host.editor->selectionEnd = 3;
    f.host.Type("9");
    EXPECT_EQ(f.host.editor->content, "9456");
    // A paste goes past the filter; Return keeps what fits.
    f.host.editor->content = "987654321";
    f.host.Return();
    EXPECT_EQ(f.readout->GetValue(0), 100) << "98765 clamped";
    EXPECT_FLOAT_EQ(5 * kGlyph, f.attachment->MeasureText("98765"));
}

TEST(TextEditAttachment, EscapeChangesNothing) {
    EditFixture f;
    f.DoubleClick(30, 40);
    f.spy.log.clear();
    f.host.Type("77");
    f.host.Escape();
    EXPECT_FALSE(f.attachment->IsEditing());
    EXPECT_FALSE(GNativeHost::IsTextEditOpen());
    EXPECT_EQ(f.readout->GetValue(0), 40);
    EXPECT_EQ(f.readout->GetValueText(0), "40");
    EXPECT_TRUE(f.spy.log.empty());
    EXPECT_FALSE(f.readout->IsTracking());
}

TEST(TextEditAttachment, ThePointerLeavingEndsTheEditWithWhatWasTyped) {
    struct Case {
        const char* what;
        std::function<void(EditFixture&)> leave;
    };
    const Case cases[] = {
        {"moved onto the view beside", [](EditFixture& f) { f.root.MouseMoved(Mouse(120, 40)); }},
        {"moved off the editor", [](EditFixture& f) { f.root.MouseMoved(Mouse(10, 90)); }},
        {"pressed on the view beside", [](EditFixture& f) { f.root.MouseDown(Mouse(120, 40)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditFixture f;
        f.root.MouseMoved(Mouse(30, 40));
        f.DoubleClick(30, 40);
        f.root.MouseMoved(Mouse(35, 41));
        ASSERT_TRUE(f.attachment->IsEditing()) << "moving inside keeps it open";
        f.host.Type("66");
        c.leave(f);
        EXPECT_FALSE(f.attachment->IsEditing());
        EXPECT_FALSE(GNativeHost::IsTextEditOpen());
        EXPECT_EQ(f.readout->GetValue(0), 66);
    }
}

TEST(TextEditAttachment, WhileOpenTheControlHearsNoPressWheelOrKeyButStillDraws) {
    EditFixture f;
    f.DoubleClick(30, 40);
    f.spy.log.clear();
    const int drawsBefore = f.readout->draws;

    f.root.MouseDown(Mouse(30, 40));
    f.root.MouseDragged(Mouse(60, 40));
    f.root.MouseUp(Mouse(60, 40));
    f.root.hostScrollWheel({{30, 40}, 0, 3, {}, 0});
    appkit::KeyEvent plus;
    plus.characters = "+";
    EXPECT_FALSE(f.root.KeyDown(plus));
    f.readout->RenderToImage(kPixelFormatARGB);

    EXPECT_TRUE(f.attachment->IsEditing());
    EXPECT_EQ(f.readout->GetValue(0), 40);
    EXPECT_TRUE(f.spy.log.empty());
    EXPECT_GT(f.readout->draws, drawsBefore);

    // Once it is closed the keys are the control's again.
    f.host.Escape();
    f.root.KeyDown(plus);
    EXPECT_EQ(f.readout->GetValue(0), 41);
}

TEST(TextEditAttachment, AControlDisabledOrDeletedWhileEditingClosesTheEditorUntouched) {
    {
        EditFixture f;
        f.DoubleClick(30, 40);
        f.host.Type("9");
        f.readout->Disable(false);
        EXPECT_FALSE(f.attachment->IsEditing());
        EXPECT_FALSE(GNativeHost::IsTextEditOpen());
        EXPECT_EQ(f.readout->GetValue(0), 40);
    }
    {
        EditFixture f;
        f.DoubleClick(30, 40);
        f.host.Type("9");
        f.spy.log.clear();
        f.readout->RemoveListener(&f.spy);
        delete f.readout;
        EXPECT_FALSE(GNativeHost::IsTextEditOpen());
        EXPECT_EQ(f.host.editor, nullptr);
        // The other controls hover again.
        auto* other = new CReadout(&f.root, 3, {20, 60, 80, 80});
        other->AddListener(&f.spy);
        other->Show(false);
        other->Enable(false);
        f.root.MouseMoved(Mouse(30, 70));
        EXPECT_EQ(f.spy.log, Strings{"-10:3:7"});
    }
}

TEST(TextEditAttachment, OnAViewThatIsNotAControlItOpensNothing) {
    EditFixture f;
    auto* onPlain = new GTextEditAttachment(0, 60, {0, 0}, {});
    f.beside->Attach(onPlain, nullptr, true);
    f.DoubleClick(120, 40);
    EXPECT_FALSE(onPlain->IsEditing());
    EXPECT_EQ(f.host.opened, 0);
}

TEST(TextEditAttachment, AnEditableReadoutTakesATypedValueInAFieldHalfAsWideAgainAsItsText) {
    CEditorHost host;
    CRecordingRoot root(200, 100);
    GView::TInfo at;
    at.Set(5, 20, 30, 60, 20, true, true, false, false, false, false);
    auto* editable = new GTextControl(&root, at, 7, 0, true);
    at.Set(6, 100, 30, 60, 20, true, true, false, false, false, false);
    new GTextControl(&root, at, 8, 0, false);
    root.Open(true, true, true);
    root.AttachToHost(&host);

    for (int clicks : {1, 2}) root.MouseDown(Mouse(130, 40, clicks)), root.MouseUp(Mouse(130, 40, clicks));
    EXPECT_EQ(host.opened, 0) << "a readout made without editing opens nothing";

    for (int clicks : {1, 2}) root.MouseDown(Mouse(30, 40, clicks)), root.MouseUp(Mouse(30, 40, clicks));
    ASSERT_EQ(host.opened, 1);
    const float grow = GSystemInfo::HasMenuAquaLayout() ? 8.0f : 0.0f;
    EXPECT_EQ(host.openedAt.size.width, 1.5 * 60 + grow);
    host.Type("42");
    host.Return();
    EXPECT_EQ(editable->GetValue(0), 42);
    EXPECT_EQ(editable->GetValueText(0), "42");
    root.AttachToHost(static_cast<appkit::ToolkitHost*>(nullptr));
}

}  // namespace
