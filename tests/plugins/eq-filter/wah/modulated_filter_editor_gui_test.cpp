// Movikelor's editor on its generated artwork, in a real host view drawn
// off screen: the waveform and filter-mode buttons act as radio rows (the
// modes without a button leave the row dark), a rate typed into the rate
// field splits into coarse and fine, the fine knob carries into the coarse
// rate, Beat Sync shows the tempo-rate panel, and a mono output shows a
// plate where the stereophase knob would be.

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "plugin-framework/controller.h"
#include "plugins/eq-filter/wah/modulated_filter_shell.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"
#include "toolkit/views/controls/control.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/host/native_host.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using S = CModulatedFilterShell;
constexpr const char* kProgram = "plugins_eq_wah_gui_tests";

// The picture buttons are 24 x 16; a point on the face clear of the lamp.
struct TButton {
    long id;
    int x, y;
};
const TButton kModeButtons[] = {{38, 531, 213}, {39, 565, 213}, {40, 599, 213}, {41, 634, 213},
                                {42, 560, 170}, {43, 587, 170}, {44, 614, 170}};
const TButton kWaveButtons[] = {{32, 191, 328}, {31, 164, 328}, {34, 218, 328}, {35, 245, 328}, {36, 272, 328}};
constexpr int kRateFieldX = 33, kRateFieldY = 321;  // a 69 x 14 box one pixel up and left of (34, 322)

class MovikelorEditorGui : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(editor_test::StartToolkitWithProgramFonts(home_, fonts_));
    }
    void TearDown() override {
        if (shell_) shell_->CloseEditor();
        window_.reset();
        shell_.reset();
        GFont::ShutdownFonts();
        GMain::Instance()->Stop();
        fs::remove_all(home_);
    }

    // `beforeEditor` runs on the initialised shell before its editor opens.
    void Open(long inputs, long outputs, const std::function<void(CModulatedFilterShell&)>& beforeEditor = {}) {
        shell_ = std::make_unique<CModulatedFilterShell>();
        shell_->SetSampleRate(44100.0f);
        shell_->SetHost(&host_);
        ASSERT_TRUE(shell_->SelectConfiguration(shell_->FindConfiguration(inputs, outputs)));
        ASSERT_EQ(shell_->Init(), 0);
        if (beforeEditor) beforeEditor(*shell_);
        window_ = std::make_unique<appkit::Window>(appkit::Size{780, 400}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        ASSERT_EQ(shell_->OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
        ASSERT_NE(widget_, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget_->width() == 750 && widget_->height() == 367; }, 3000));
        // The generated background shows where no control lies.
        const std::vector<uint8_t> png = editor_test::BundledPng("uv_fx_back_movikelor");
        ASSERT_TRUE(background_.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
        ASSERT_TRUE(WaitFor([&] { return Shot().pixelColor(740, 360) == background_.pixelColor(740, 360); }));
    }

    QImage Shot() { return widget_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QImage Bundled(const char* name) {
        const std::vector<uint8_t> png = editor_test::BundledPng(name);
        QImage image;
        EXPECT_TRUE(image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG")) << name;
        return image.convertToFormat(QImage::Format_RGB32);
    }
    // Runs the editor's refresh until the condition holds.
    template <typename F>
    bool WaitFor(F condition) {
        return QTest::qWaitFor([&] {
            shell_->EditorIdle();
            return condition();
        }, 3000);
    }
    float Value(long index) {
        float v = 0;
        shell_->GetParameter(index, &v);
        return v;
    }
    CCTRLController& Controller(long index) { return *shell_->GetController(index); }
    GControl* Control(long id) { return shell_->GetControl(static_cast<unsigned long>(id)); }
    bool IsOn(long id) { return Control(id)->GetValue(0) != Control(id)->GetMinValue(0); }
    QColor Face(const TButton& b) { return Shot().pixelColor(b.x + 4, b.y + 4); }
    void Click(int x, int y) {
        QMouseEvent onto(QEvent::MouseMove, QPointF(x, y), widget_->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget_, &onto);
        QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(x, y));
    }
    // As a user types a value in place: onto the field, a double-click,
    // the text and Return.
    void Type(int x, int y, const char* text) {
        Click(x, y);
        QTest::mouseDClick(widget_, Qt::LeftButton, {}, QPoint(x, y));
        QTest::mouseRelease(widget_, Qt::LeftButton, {}, QPoint(x, y));
        auto* line = static_cast<QLineEdit*>(GNativeHost::GetEditControl());
        ASSERT_NE(line, nullptr) << "the field opens its line edit";
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        EXPECT_FALSE(GNativeHost::IsTextEditOpen());
    }
    std::string RateText() {
        char text[32] = {};
        std::snprintf(text, sizeof text, "%5.3fHz", Value(S::kRateCoarse) * 0.01 * Value(S::kRateFine));
        return text;
    }

    fs::path home_ = fs::temp_directory_path() / ("movikelor-editor-gui-" + std::to_string(::getpid()));
    CTestHost host_;
    std::unique_ptr<CModulatedFilterShell> shell_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
    QImage background_;
    GStartupFonts fonts_;
};

TEST_F(MovikelorEditorGui, ButtonRowsSetWaveformAndModeAndPeakLeavesTheModeRowOff) {
    ASSERT_NO_FATAL_FAILURE(Open(2, 2));
    guitest::saveScreenshot(widget_, kProgram, "movikelor-defaults");
    // Defaults: "PW" and "24dB".
    ASSERT_EQ(Value(S::kWaveform), 3.0f);
    ASSERT_EQ(Value(S::kFilterMode), 3.0f);
    EXPECT_TRUE(IsOn(35));
    EXPECT_TRUE(IsOn(41));
    const QColor on = Face(kModeButtons[3]), off = Face(kModeButtons[0]);
    ASSERT_NE(on, off) << "the chosen mode shows pressed";

    for (long wave = 0; wave < 5; ++wave) {
        const TButton& b = kWaveButtons[wave];
        Click(b.x + 12, b.y + 8);
        EXPECT_EQ(Value(S::kWaveform), float(wave)) << "button " << b.id;
    }
    const TButton& highPass = kModeButtons[4];
    Click(highPass.x + 12, highPass.y + 8);
    EXPECT_EQ(Value(S::kFilterMode), 4.0f) << "MM HP";
    EXPECT_TRUE(WaitFor([&] { return Face(highPass) == on && Face(kModeButtons[3]) == off; }));

    // "Peak" and "Notch" from the host: no button stays lit.
    for (float mode : {7.0f, 8.0f}) {
        ASSERT_TRUE(shell_->SetParameter(S::kFilterMode, mode));
        ASSERT_TRUE(WaitFor([&] {
            for (const TButton& b : kModeButtons)
                if (IsOn(b.id)) return false;
            return true;
        })) << mode;
        for (const TButton& b : kModeButtons) EXPECT_EQ(Face(b), off) << "button " << b.id << " mode " << mode;
    }
    guitest::saveScreenshot(widget_, kProgram, "movikelor-notch");
}

TEST_F(MovikelorEditorGui, TypedRateSplitsIntoCoarseAndFine) {
    ASSERT_NO_FATAL_FAILURE(Open(2, 2));
    ASSERT_TRUE(WaitFor([&] { return Control(S::kRateField)->GetValueText(0) == RateText(); }))
        << "the field shows the free rate";
    EXPECT_EQ(Control(S::kRateField)->GetValue(0), 500) << "kept in the middle of 0..1000";

    // The coarse rate: 100 equal ratios over 0.01 .. 10000 Hz, each kept to
    // two significant digits; its step nearest the typed rate. The fine
    // rate: 127 steps over 87 .. 113 %, the rest of the way in percent.
    auto twoDigits = [](double hz) {
        const double unit = std::pow(10.0, std::floor(std::log10(hz)) - 1.0);
        return std::round(hz / unit) * unit;
    };
    for (const char* typed : {"2.5", "2.75"}) {
        SCOPED_TRACE(typed);
        const double hz = std::atof(typed);
        ASSERT_NO_FATAL_FAILURE(Type(kRateFieldX + 34, kRateFieldY + 7, typed));
        const double coarseStep = std::round(std::log10(hz / 0.01) / 6.0 * 100.0);
        const double coarse = twoDigits(0.01 * std::pow(10.0, coarseStep * 6.0 / 100.0));
        EXPECT_NEAR(Value(S::kRateCoarse), coarse, 1e-4);
        EXPECT_NEAR(Value(S::kRateFine), hz / coarse * 100.0, 26.0 / 127.0 / 2.0 + 1e-4);
        EXPECT_TRUE(WaitFor([&] { return Control(S::kRateField)->GetValueText(0) == RateText(); }));
    }
    guitest::saveScreenshot(widget_, kProgram, "movikelor-typed-rate");

    // Text that is no rate changes nothing, and the field shows the rate
    // again.
    const float coarseBefore = Value(S::kRateCoarse), fineBefore = Value(S::kRateFine);
    ASSERT_NO_FATAL_FAILURE(Type(kRateFieldX + 34, kRateFieldY + 7, "fast"));
    EXPECT_EQ(Value(S::kRateCoarse), coarseBefore);
    EXPECT_EQ(Value(S::kRateFine), fineBefore);
    EXPECT_EQ(Control(S::kRateField)->GetValueText(0), RateText());
}

// The fine knob turns endlessly: from its top step to its bottom one is a
// turn onwards, which carries two coarse steps.
TEST_F(MovikelorEditorGui, FineRateWrapCarriesIntoTheCoarseRate) {
    ASSERT_NO_FATAL_FAILURE(Open(2, 2));
    const long coarseStep = Controller(S::kRateCoarse).GetStep();
    const long top = Controller(S::kRateFine).GetStepCount();
    shell_->SetParameterStep(S::kRateFine, top, 0);
    ASSERT_TRUE(WaitFor([&] { return Control(S::kRateField)->GetValueText(0) == RateText(); }));
    EXPECT_EQ(Controller(S::kRateCoarse).GetStep(), coarseStep) << "a turn within the range carries nothing";
    shell_->SetParameterStep(S::kRateFine, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Controller(S::kRateCoarse).GetStep() == coarseStep + 2; }));
    ASSERT_TRUE(WaitFor([&] { return Control(S::kRateField)->GetValueText(0) == RateText(); }));
}

// A fine rate that a setting or the host moved while no editor showed it
// was no turn of the knob: opening the editor carries nothing.
TEST_F(MovikelorEditorGui, OpeningTheEditorLeavesAFineRateSetBeforeAlone) {
    long coarseStep = -1;
    ASSERT_NO_FATAL_FAILURE(Open(2, 2, [&](CModulatedFilterShell& shell) {
        shell.SetParameterStep(S::kRateFine, shell.GetController(S::kRateFine)->GetStepCount(), 0);
        coarseStep = shell.GetController(S::kRateCoarse)->GetStep();
    }));
    ASSERT_TRUE(WaitFor([&] { return Control(S::kRateField)->GetValueText(0) == RateText(); }));
    EXPECT_EQ(Controller(S::kRateCoarse).GetStep(), coarseStep);

    // Down to the bottom while shown is a turn on; back to the top while
    // the editor is closed, then shown again, carries nothing back.
    shell_->SetParameterStep(S::kRateFine, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Control(S::kRateField)->GetValueText(0) == RateText(); }));
    ASSERT_EQ(Controller(S::kRateCoarse).GetStep(), coarseStep + 2) << "from the top to the bottom is a turn on";
    shell_->CloseEditor();
    shell_->SetParameterStep(S::kRateFine, Controller(S::kRateFine).GetStepCount(), 0);
    ASSERT_EQ(shell_->OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
    ASSERT_TRUE(WaitFor([&] { return Control(S::kRateField)->GetValueText(0) == RateText(); }));
    EXPECT_EQ(Controller(S::kRateCoarse).GetStep(), coarseStep + 2);
}

TEST_F(MovikelorEditorGui, BeatSyncShowsTheTempoRatePanel) {
    ASSERT_NO_FATAL_FAILURE(Open(2, 2));
    const QImage panel = Bundled("uv_fx_back_movikelor_rate");
    ASSERT_FALSE(panel.isNull());
    GImageView* ratePanel = shell_->GetRatePanel();
    ASSERT_NE(ratePanel, nullptr);
    // A point of the panel's rim, over the free-rate knob's corner.
    const QPoint inPanel(3, 60), onEditor(21 + 3, 202 + 60);
    EXPECT_FALSE(ratePanel->IsShown());
    EXPECT_NE(Shot().pixelColor(onEditor), panel.pixelColor(inPanel));

    ASSERT_TRUE(shell_->SetParameter(S::kBeatSync, 1.0f));
    ASSERT_TRUE(WaitFor([&] { return Shot().pixelColor(onEditor) == panel.pixelColor(inPanel); }));
    EXPECT_TRUE(ratePanel->IsShown());
    char tempoRate[16] = {};
    ASSERT_TRUE(Controller(S::kRate).GetValueAsString(tempoRate, sizeof tempoRate));
    EXPECT_EQ(Control(S::kTempoRateField)->GetValueText(0), tempoRate);
    guitest::saveScreenshot(widget_, kProgram, "movikelor-beat-sync");

    ASSERT_TRUE(shell_->SetParameter(S::kBeatSync, 0.0f));
    ASSERT_TRUE(WaitFor([&] { return !ratePanel->IsShown(); }));
}

// The sync-phase knob stays covered while its switch is off, and a mono
// output puts a plate where the stereophase knob would be.
TEST_F(MovikelorEditorGui, CoversStandOverTheSyncPhaseAndAMonoStereophase) {
    struct Case {
        long inputs, outputs;
        bool stereophaseKnob;
    };
    for (const Case c : {Case{2, 2, true}, Case{1, 2, true}, Case{1, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.inputs) + " to " + std::to_string(c.outputs));
        ASSERT_NO_FATAL_FAILURE(Open(c.inputs, c.outputs));
        EXPECT_FALSE(Control(S::kSyncPhaseSwitch)->IsEnabled());
        EXPECT_FALSE(Control(S::kSyncPhaseKnob)->IsEnabled());
        ASSERT_NE(shell_->GetSyncPhaseCover(), nullptr);
        EXPECT_TRUE(shell_->GetSyncPhaseCover()->IsShown());
        EXPECT_EQ(Control(12) != nullptr, c.stereophaseKnob);
        // The plate's middle, where the knob's cap would be.
        const QImage plate = Bundled("uv_fx_graph_disable_01");
        const bool plateShows = Shot().pixelColor(379 + 37, 210 + 36) == plate.pixelColor(37, 36);
        EXPECT_EQ(plateShows, !c.stereophaseKnob);
        if (!c.stereophaseKnob) guitest::saveScreenshot(widget_, kProgram, "movikelor-mono");
        shell_->CloseEditor();
        shell_->CloseEditor();
        window_.reset();
    }
}

}  // namespace
