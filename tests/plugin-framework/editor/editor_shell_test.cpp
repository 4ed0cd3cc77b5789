// The editor shell with a test plug-in's editor in a real toolkit host view
// on an off-screen window: building on the background, the statuses of
// failed builds, hiding and showing again without building, the controls'
// messages turned into parameter changes, and the refresh of controls from
// changed controllers on the host's pulse.

#include <QApplication>
#include <QImage>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/view_impl.h"
#include "platform/foundation/string_tables.h"
#include "toolkit/views/controls/context_menu.h"
#include "toolkit/views/controls/context_menu_search.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/views/core/menu.h"
#include "toolkit/views/core/root_view.h"
#include "toolkit/views/controls/value.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using namespace editor_test;
using Call = CallLog::Call;
using Notice = CNoticeRecorder::Notice;

constexpr const char* kProgram = "plugin_framework_editor_tests";

QColor Colour(GRGB c) { return QColor(c.r, c.g, c.b); }

// The background as Qt's own decoder reads the bundle's PNG bytes.
QImage DecodedBackground() {
    const std::vector<uint8_t> png = BundledPng(kBackgroundName);
    QImage image;
    image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG");
    return image;
}

// Points of the background that no control covers.
constexpr QPoint kBarePoints[] = {{5, 5}, {kBackgroundWidth - 1, kBackgroundHeight - 1}, {400, 300}, {700, 20}, {10, 370}};

class EditorShellTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(StartToolkit(home_));
        window_ = std::make_unique<appkit::Window>(appkit::Size{kBackgroundWidth + 20, kBackgroundHeight + 20}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        shell_ = std::make_unique<CEditorTestShell>();
        shell_->SetHost(&host_);
        shell_->SelectConfiguration(1);
        ASSERT_EQ(shell_->Init(), 0);
    }
    void TearDown() override {
        shell_.reset();
        window_.reset();
        GMain::Instance()->Stop();
        fs::remove_all(home_);
    }

    CEditorTestShell& Shell() { return *shell_; }
    GControl* Control(long id) { return shell_->GetControl(static_cast<unsigned long>(id)); }
    QColor PixelAt(int x, int y) { return appkit::widgetOf(*view_)->grab().toImage().pixelColor(x, y); }
    void Send(long id, long valueId, long value, bool final) {
        GChangeMessage message(id, valueId, value, 0, final);
        shell_->Message(message);
    }

    fs::path home_ = fs::temp_directory_path() / ("editor-shell-" + std::to_string(::getpid()));
    CTestHost host_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    std::unique_ptr<CEditorTestShell> shell_;
};

TEST_F(EditorShellTest, OpensOnItsBackgroundInTheHostView) {
    ASSERT_EQ(Shell().OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
    EXPECT_EQ(Shell().builds, 1);
    EXPECT_EQ(Shell().GetEditorStatus(), 0);
    EXPECT_TRUE(Shell().HasBackground());
    EXPECT_EQ(Shell().IsEditorVisible(), 1);
    EXPECT_EQ(Shell().GetHostView(), view_);
    EXPECT_EQ(view_->client(), static_cast<appkit::ToolkitHostClient*>(Shell().GetRootView()));
    // The host takes the editor's size, which is the background's.
    const QImage background = DecodedBackground();
    ASSERT_FALSE(background.isNull());
    EXPECT_EQ(view_->frame().size.width, background.width());
    EXPECT_EQ(view_->frame().size.height, background.height());
    const TEditorSize size = Shell().GetEditorSize();
    EXPECT_EQ(size.width, background.width());
    EXPECT_EQ(size.height, background.height());

    // The background where no control lies, and the "Gain" bar at its first step.
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(5, 5) == background.pixelColor(5, 5); }, 3000));
    for (const QPoint& p : kBarePoints) EXPECT_EQ(PixelAt(p.x(), p.y()), background.pixelColor(p)) << p.x() << ", " << p.y();
    EXPECT_EQ(Shell().GetParameterStep(kGain), 0);
    EXPECT_EQ(PixelAt(kBarLeft + 10, kGainTop + 5), Colour(CBar::kTrack));
    guitest::saveScreenshot(appkit::widgetOf(*window_), kProgram, "editor-shell-opened");
}

TEST_F(EditorShellTest, AnEditorWithoutControlIdsOrAreaHasNoSizeAndShowsNothing) {
    struct Case {
        long width, height, controls;
    };
    const Case cases[] = {{kBackgroundWidth, kBackgroundHeight, 0},
                          {0, kBackgroundHeight, kControlCount},
                          {kBackgroundWidth, -1, kControlCount},
                          {kBackgroundWidth, kBackgroundHeight, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.controls << " controls");
        Shell().SetEditorSize(c.width, c.height, c.controls);
        const TEditorSize size = Shell().GetEditorSize();
        EXPECT_EQ(size.width, 0);
        EXPECT_EQ(size.height, 0);
        EXPECT_EQ(Shell().OpenEditor(view_, 0), 0);
        EXPECT_FALSE(Shell().HasRootView());
        EXPECT_EQ(Shell().builds, 0);
        EXPECT_EQ(view_->client(), nullptr);
    }
}

TEST_F(EditorShellTest, AFailedBuildAnswersItsStatusAndKeepsNothing) {
    using Fault = CEditorTestShell::BuildFault;
    struct Case {
        const char* what;
        const char* background;
        Fault fault;
        long status;
    };
    const Case cases[] = {
        {"a background no bundle holds", "no_such_background", Fault::none, CEditorShellBasis::kEditorMissingResource},
        {"memory runs out", kBackgroundName, Fault::noMemory, CEditorShellBasis::kEditorNoMemory},
        {"a control id beyond the table", kBackgroundName, Fault::unregisteredId, CEditorShellBasis::kEditorFailed},
        {"an exception of no known kind", kBackgroundName, Fault::foreign, CEditorShellBasis::kEditorFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shell().backgroundName = c.background;
        Shell().fault = c.fault;
        EXPECT_EQ(Shell().OpenEditor(view_, 0), c.status);
        EXPECT_EQ(Shell().GetEditorStatus(), c.status);
        EXPECT_FALSE(Shell().HasRootView());
        EXPECT_EQ(Control(kGainBar), nullptr);
        EXPECT_TRUE(Shell().GetBoundControls(kGain).empty());
        EXPECT_EQ(Shell().IsEditorVisible(), 0);
        EXPECT_EQ(view_->client(), nullptr);
        EXPECT_EQ(Shell().GetSenders().size(), 0u) << "the shell still hears controls that are gone";
    }
    // Once the fault is gone the editor builds as ever.
    Shell().backgroundName = kBackgroundName;
    Shell().fault = Fault::none;
    EXPECT_EQ(Shell().OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
    EXPECT_EQ(Shell().GetEditorStatus(), 0);
    EXPECT_EQ(Shell().IsEditorVisible(), 1);
}

TEST_F(EditorShellTest, ClosingHidesTheEditorAndOpeningAgainShowsTheSameWidgets) {
    ASSERT_EQ(Shell().OpenEditor(view_, 0), 1);
    GControl* gain = Control(kGainBar);
    ASSERT_NE(gain, nullptr);

    EXPECT_EQ(Shell().CloseEditor(), 0);
    EXPECT_TRUE(Shell().HasRootView());
    EXPECT_EQ(Shell().IsEditorVisible(), 0);
    EXPECT_EQ(view_->client(), nullptr);
    // A change while hidden shows when the editor opens again.
    Shell().SetParameterStep(kGain, 60, kReasonUser);

    ASSERT_EQ(Shell().OpenEditor(view_, 0), 1);
    EXPECT_EQ(Shell().builds, 1);
    EXPECT_EQ(Shell().openings, 2);
    EXPECT_EQ(Control(kGainBar), gain);
    EXPECT_EQ(gain->GetValue(0), 60);
    EXPECT_EQ(Shell().IsEditorVisible(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(kBarLeft + 60, kGainTop + 5) == Colour(CBar::kFill); }, 3000));

    // Closed twice, the second close finds no host view and tears it down;
    // the next opening builds anew.
    EXPECT_EQ(Shell().CloseEditor(), 0);
    EXPECT_EQ(Shell().CloseEditor(), 0);
    EXPECT_FALSE(Shell().HasRootView());
    EXPECT_EQ(Control(kGainBar), nullptr);
    ASSERT_EQ(Shell().OpenEditor(view_, 0), 1);
    EXPECT_EQ(Shell().builds, 2);
}

TEST_F(EditorShellTest, AStepMessageSetsTheStepWhenItDiffersOrIsFinal) {
    ASSERT_EQ(Shell().OpenEditor(view_, 0), 1);
    Shell().SetParameterStep(kGain, 100, kReasonUser);
    CCTRLController* gain = Shell().GetController(kGain);
    struct Case {
        const char* what;
        bool completing;  // the controller asks for completing reasons
        long step;
        bool final;
        std::vector<Call> expected;
    };
    const Case cases[] = {
        {"the same step", false, 100, false, {}},
        {"the same step, final", false, 100, true, {{kGain, 100, {}, kReasonUser}}},
        {"a new step", false, 110, false, {{kGain, 110, {}, kReasonUser}}},
        {"a new step during a drag", true, 120, false, {{kGain, 120, {}, kReasonSilent}}},
        {"the drag's final step", true, 120, true, {{kGain, 120, {}, kReasonCompleting}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.completing)
            gain->AddStateFlags(kCtrlCompletingReason);
        else
            gain->ClearStateFlags(kCtrlCompletingReason);
        Shell().log.calls.clear();
        Shell().updates.clear();
        Send(kGainBar, 0, c.step, c.final);
        EXPECT_EQ(Shell().log.calls, c.expected);
        EXPECT_EQ(Shell().GetParameterStep(kGain), c.step);
        EXPECT_EQ(Shell().updates.back(), (CEditorTestShell::Update{0, kGainBar}));
    }

    // A fixed parameter is not moved from its editor.
    gain->AddStateFlags(kCtrlFixed);
    Shell().log.calls.clear();
    Send(kGainBar, 0, 10, true);
    EXPECT_TRUE(Shell().log.calls.empty());
    EXPECT_EQ(Shell().GetParameterStep(kGain), 120);
}

TEST_F(EditorShellTest, ATextMessageSetsTheTextWhenItDiffersOrIsFinal) {
    ASSERT_EQ(Shell().OpenEditor(view_, 0), 1);
    GControl* entry = Control(kFreqEntry);
    char current[64] = {};
    ASSERT_TRUE(Shell().GetController(kFreq)->GetValueAsString(current, sizeof current));
    struct Case {
        const char* what;
        std::string text;
        bool final;
        std::vector<std::string> expected;  // the texts the controller is given
    };
    const Case cases[] = {
        {"the current text", current, false, {}},
        {"the current text, final", current, true, {current}},
        {"a new text", "520", false, {"520"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shell().log.calls.clear();
        entry->SetValueTextAndUnit(c.text, "", 0);
        Send(kFreqEntry, 0, 0, c.final);
        std::vector<std::string> texts;
        for (const Call& call : Shell().log.calls) {
            if (call.step < 0) {
                texts.push_back(call.text);
                EXPECT_EQ(call.reason, kReasonUser);
            }
        }
        EXPECT_EQ(texts, c.expected);
    }
    // 520 Hz on 20 .. 2020 Hz in 100 steps of 20 Hz.
    EXPECT_EQ(Shell().GetParameterStep(kFreq), (520 - 20) / 20);
}

TEST_F(EditorShellTest, EditGesturesTouchTheParameterAndResetRequestsRestoreItsDefault) {
    ASSERT_EQ(Shell().OpenEditor(view_, 0), 1);
    CCTRLController* gain = Shell().GetController(kGain);
    CCTRLController* rate = Shell().GetController(kRate);

    Send(GControl::kMouseEditBeginsMessage, kGainBar, 0, true);
    EXPECT_TRUE(gain->IsTouched());
    Send(GControl::kMouseEditEndsMessage, kGainBar, 0, true);
    EXPECT_FALSE(gain->IsTouched());
    // The pair's second value is "Rate".
    Send(GControl::kDiscreteEditBeginsMessage, kPairBar, 1, true);
    EXPECT_TRUE(rate->IsTouched());
    Send(GControl::kDiscreteEditEndsMessage, kPairBar, 1, true);
    EXPECT_FALSE(rate->IsTouched());
    EXPECT_EQ(Shell().recorder.notices, (std::vector<Notice>{{kGain, CPlugInShell::kNotifyTouchBegan},
                                                             {kGain, CPlugInShell::kNotifyTouchEnded},
                                                             {kRate, CPlugInShell::kNotifyTouchBegan},
                                                             {kRate, CPlugInShell::kNotifyTouchEnded}}));

    // Notices of other codes, of the shell's own ids or of ids beyond the
    // table touch nothing.
    Shell().recorder.notices.clear();
    for (long code : {-10L, -11L, -16L}) Send(code, kGainBar, 0, true);
    for (long controlId : {0L, 3L, 6L, static_cast<long>(kControlCount)})
        Send(GControl::kMouseEditBeginsMessage, controlId, 0, true);
    EXPECT_TRUE(Shell().recorder.notices.empty());
    EXPECT_FALSE(gain->IsTouched());

    Shell().SetParameterStep(kGain, 200, kReasonUser);
    Send(GControl::kResetRequestMessage, kGainBar, 0, true);
    EXPECT_EQ(Shell().GetParameterStep(kGain), Shell().GetParameterDefaultStep(kGain));
}

TEST_F(EditorShellTest, TheShellsOwnIdsGoToTheCustomHandlerExcept4711) {
    ASSERT_EQ(Shell().OpenEditor(view_, 0), 1);
    using Custom = CEditorTestShell::Custom;
    using Update = CEditorTestShell::Update;
    std::vector<Custom> expected;
    for (long id : {0L, 3L, 6L, static_cast<long>(kControlCount), 99L}) {
        Shell().updates.clear();
        Send(id, 5, 9, false);
        expected.push_back({id, 5, 9});
        EXPECT_EQ(Shell().updates, (std::vector<Update>{{0, id}}));
    }
    EXPECT_EQ(Shell().customMessages, expected);

    Shell().updates.clear();
    Send(CEditorShellBasis::kQuietCustomId, 5, 9, false);
    EXPECT_EQ(Shell().updates, (std::vector<Update>{{0, CEditorShellBasis::kQuietCustomId}}));
    EXPECT_EQ(Shell().customMessages, expected);
}

// A shell that answers two of its own controls itself: id 5 with a number
// (value 0) and an action (value 1), id 6 a list of two items, one of them
// in a state.
class CCustomValueShell : public CEditorTestShell {
public:
    static constexpr long kCustomId = 5, kListId = 6, kAnswer = 42, kSelection = 2;
    void BuildEditor() override {
        CEditorTestShell::BuildEditor();
        GView* background = GetControl(kGainBar)->GetParent();
        auto* custom = new CBar(background, kCustomId, {20, 200, 120, 220}, 100, 2);
        custom->SetValueObject(GValue::Create(nullptr, nullptr, 3, 0, 100, 0), 0);
        custom->SetValueObject(GValue::Create(nullptr, nullptr, 7, 0, 1, 0), 1);
        RegisterControl(custom, kCustomId);
        auto* list = new CBar(background, kListId, {20, 230, 120, 250}, 10);
        RegisterControl(list, kListId);
    }
    bool HasCustomValue(long id) override { return id == kCustomId; }
    long GetCustomLong(long, GValue*) override { return kAnswer; }
    void CustomAction(long id) override { actions.push_back(id); }
    bool HasList(long id) override { return id == kListId; }
    long GetListSelection(long) override { return kSelection; }
    std::set<std::string> GetListItems(long) override { return {"first", "second"}; }
    long GetListItemState(long, const std::string& item) override { return item == "second" && secondOn ? 1 : 0; }

    std::vector<long> actions;
    bool secondOn = true;
};

TEST_F(EditorShellTest, ListsAndCustomValuesAreAnsweredByThePlugInAndGoNoFurther) {
    auto custom = std::make_unique<CCustomValueShell>();
    CCustomValueShell& shell = *custom;
    shell_ = std::move(custom);
    shell_->SetHost(&host_);
    shell_->SelectConfiguration(1);
    ASSERT_EQ(shell_->Init(), 0);
    ASSERT_EQ(shell.OpenEditor(view_, 0), 1);
    GControl* customControl = Control(CCustomValueShell::kCustomId);
    GControl* listControl = Control(CCustomValueShell::kListId);
    ASSERT_TRUE(customControl && listControl);
    shell.updates.clear();

    Send(CCustomValueShell::kCustomId, 0, 9, false);
    EXPECT_EQ(customControl->GetValue(0), CCustomValueShell::kAnswer);
    Send(CCustomValueShell::kCustomId, 1, 1, false);
    EXPECT_EQ(shell.actions, std::vector<long>{CCustomValueShell::kCustomId});

    Send(CCustomValueShell::kListId, 0, 7, false);
    EXPECT_EQ(listControl->GetValue(0), CCustomValueShell::kSelection);
    EXPECT_TRUE(listControl->GetValueObject(0)->GetFlags() & GValue::kMarked);
    shell.secondOn = false;
    Send(CCustomValueShell::kListId, 0, 7, false);
    EXPECT_FALSE(listControl->GetValueObject(0)->GetFlags() & GValue::kMarked);

    // Answered by the plug-in: neither the custom handler nor an update hears of them.
    EXPECT_TRUE(shell.customMessages.empty());
    EXPECT_TRUE(shell.updates.empty());
}

// The linked id names the parameter that the control's messages go to;
// the control is not refreshed from it (a radio member tagged with its
// group's parameter shows on or off, not the step).
TEST_F(EditorShellTest, AValueWithoutParameterIdSendsThroughItsLinkedId) {
    ASSERT_EQ(Shell().OpenEditor(view_, 0), 1);
    EXPECT_TRUE(Shell().GetBoundControls(kMix).empty());
    Send(kMixBar, 0, 40, true);
    EXPECT_EQ(Shell().GetParameterStep(kMix), 40);
    // A point of each bar names its parameter; bare background names none.
    EXPECT_EQ(Shell().GetParameterAtPoint(long(kBarLeft) + 5, long(kGainTop) + 5), kGain);
    EXPECT_EQ(Shell().GetParameterAtPoint(long(kBarLeft) + 5, long(kMixTop) + 5), kMix);
    EXPECT_EQ(Shell().GetParameterAtPoint(5, 5), 0);
    const long shown = Control(kMixBar)->GetValue(0);
    Shell().SetParameterStep(kMix, 70, kReasonUser);
    Shell().UpdateControls();
    EXPECT_EQ(Control(kMixBar)->GetValue(0), shown);
}

TEST_F(EditorShellTest, ChangedControllersRefreshTheirControlsOnTheHostsPulse) {
    ASSERT_EQ(Shell().OpenEditor(view_, 0), 1);
    GControl* gain = Control(kGainBar);
    GControl* pair = Control(kPairBar);
    // A control bound to two parameters is listed under both.
    EXPECT_EQ(Shell().GetBoundControls(kDepth), std::vector<GControl*>{pair});
    EXPECT_EQ(Shell().GetBoundControls(kRate), std::vector<GControl*>{pair});

    // Changes made away from the editor: only the changed marks tell it.
    Shell().updates.clear();
    Shell().SetParameterStep(kGain, 120, kReasonUser);
    Shell().SetParameterStep(kRate, 30, kReasonUser);
    EXPECT_TRUE(Shell().ControlsNeedRefresh());
    ASSERT_TRUE(QTest::qWaitFor([&] { return gain->GetValue(0) == 120; }, 3000));
    EXPECT_EQ(pair->GetValue(1), 30);
    EXPECT_EQ(pair->GetValue(0), 0);
    EXPECT_FALSE(Shell().ControlsNeedRefresh());
    EXPECT_FALSE(Shell().IsParameterChanged(kGain));
    // -12 dB + 120 steps of 0.1 dB.
    EXPECT_EQ(gain->GetValueText(0), "0.0");
    EXPECT_EQ(gain->GetValueUnit(0), "dB");
    using Update = CEditorTestShell::Update;
    EXPECT_NE(std::find(Shell().updates.begin(), Shell().updates.end(), Update{kGain, 0}), Shell().updates.end());
    EXPECT_NE(std::find(Shell().updates.begin(), Shell().updates.end(), Update{kRate, 0}), Shell().updates.end());

    Shell().SetParameterStep(kDepth, 60, kReasonUser);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pair->GetValue(0) == 60; }, 3000));
    EXPECT_EQ(pair->GetValue(1), 30);

    // Half of the bar is filled, the rest is the track.
    ASSERT_TRUE(QTest::qWaitFor([&] { return PixelAt(kBarLeft + kBarWidth / 2 - 5, kGainTop + 5) == Colour(CBar::kFill); }, 3000));
    EXPECT_EQ(PixelAt(kBarLeft + kBarWidth / 2 + 5, kGainTop + 5), Colour(CBar::kTrack));
    guitest::saveScreenshot(appkit::widgetOf(*window_), kProgram, "editor-shell-refreshed");
}

TEST_F(EditorShellTest, AMenuIsRebuiltFromItsControllersStepTexts) {
    ASSERT_EQ(Shell().OpenEditor(view_, 0), 1);
    auto* shape = static_cast<CShapeMenu*>(Shell().GetController(kShape));
    GMenu* menu = Control(kShapeMenu)->AsPopUpMenu();
    ASSERT_NE(menu, nullptr);
    struct Case {
        const char* what;
        bool hideUnit;
        const char* lastText;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"with the unit", false, "Clip", {"Soft knee", "Hard knee", "Clip knee"}},
        {"the unit hidden", true, "Clip", {"Soft", "Hard", "Clip"}},
        {"an empty step text ends the menu", false, "", {"Soft knee", "Hard knee"}},
    };
    shape->EnableEntry(1, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shape->HideUnit(c.hideUnit);
        shape->SetEntry(2, c.lastText, 2.0f);
        Shell().SetParameterChanged(kShape, true);
        Shell().UpdateControls();
        std::vector<std::string> texts;
        for (unsigned long i = 0; i < menu->CountItems(); ++i) texts.push_back(menu->GetItemText(i));
        EXPECT_EQ(texts, c.expected);
        for (long step = 0; step < static_cast<long>(c.expected.size()); ++step) {
            const GMenuEntry* item = menu->FindItemByCommand(step);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->GetText(), c.expected[static_cast<size_t>(step)]);
            EXPECT_EQ(item->IsEnabled(), step != 1);
        }
    }
}

// The background's drag alias is a context menu under id 3 that tells the
// shell's custom handler when it opens; the root view's query is the
// shell's.
TEST_F(EditorShellTest, TheBackgroundHasItsDragAliasAndTheRootAsksTheShell) {
    Shell().rootAnswer = 42;
    ASSERT_EQ(Shell().OpenEditor(view_, 0), 1);
    GContextMenu* alias = GFindContextMenu(*Shell().GetRootView(), CEditorShellBasis::kDragAliasControl);
    ASSERT_NE(alias, nullptr);
    GView* background = nullptr;
    ASSERT_TRUE(Shell().GetRootView()->FindViewById(CEditorShellBasis::kBackgroundViewOffset, background));
    EXPECT_EQ(alias->GetParent(), background);
    GChangeMessage opening(CEditorShellBasis::kDragAliasControl, GContextMenu::kOpeningMessage, -1, 0, true);
    alias->GetValueSender().Notify(opening);
    ASSERT_EQ(Shell().customMessages.size(), 1u);
    EXPECT_EQ(Shell().customMessages[0].id, CEditorShellBasis::kDragAliasControl);
    EXPECT_EQ(Shell().GetRootView()->RunQuery(), 42);
    Shell().CloseEditor();
    EXPECT_EQ(Shell().GetRootView()->RunQuery(), 0) << "hidden: nobody to ask";
}

TEST_F(EditorShellTest, TheBusyIndicatorShowsWhileBusy) {
    EXPECT_FALSE(Shell().CreateBusyIndicator(5, 5)) << "no host view yet";
    ASSERT_EQ(Shell().OpenEditor(view_, 0), 1);
    ASSERT_TRUE(Shell().CreateBusyIndicator(5, 5));
    appkit::ProgressIndicator* busy = Shell().GetBusyIndicator();
    ASSERT_NE(busy, nullptr);
    EXPECT_TRUE(Shell().CreateBusyIndicator(40, 40)) << "made once";
    EXPECT_EQ(Shell().GetBusyIndicator(), busy);
    const appkit::Rect frame = busy->frame();
    EXPECT_EQ(frame.origin.x, 5);
    EXPECT_EQ(frame.origin.y, 5);
    EXPECT_EQ(frame.size.width, 20);
    EXPECT_EQ(frame.size.height, 20);
    EXPECT_TRUE(busy->isHidden());
    Shell().BeginBusy();
    EXPECT_FALSE(busy->isHidden());
    EXPECT_TRUE(busy->isIndeterminate());
    Shell().EndBusy();
    EXPECT_TRUE(busy->isHidden());
}

// With another window in front, the alert still stands over the editor's
// own window, its texts from the "Localizable" table.
TEST_F(EditorShellTest, AnAlertOpensInFrontOfTheEditorsWindow) {
    ASSERT_TRUE(platform::foundation::StringTables::shared().loadTable(
        "Localizable", "\"Title\" = \"Something went wrong\";\n\"OK\" = \"Fine\";\n"));
    ASSERT_EQ(Shell().OpenEditor(view_, 0), 1);
    appkit::Window other({200, 100}, appkit::WindowStyle::titled);
    other.orderFront();
    QApplication::processEvents();
    QString text, informative, button;
    QWindow* parent = nullptr;
    QTimer::singleShot(100, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        text = box->text();
        informative = box->informativeText();
        parent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        guitest::saveScreenshot(box, "plugin_framework_editor_tests", "editor-alert");
        QAbstractButton* first = box->buttons().isEmpty() ? nullptr : box->buttons().front();
        if (first) {
            button = first->text();
            first->click();
        }
    });
    const long answer = Shell().ShowAlert("Title", "Missing key", 2);
    EXPECT_EQ(answer, appkit::kAlertFirstButton);
    EXPECT_EQ(text, QString("Something went wrong"));
    EXPECT_EQ(informative, QString()) << "a key the table lacks shows nothing";
    EXPECT_EQ(button, QString("Fine"));
    EXPECT_EQ(parent, appkit::widgetOf(*window_)->windowHandle());
}

}  // namespace
