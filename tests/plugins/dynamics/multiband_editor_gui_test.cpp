// The Brenzara editor on the program's artwork in a real host view off
// screen: a drag on the band graph moves a crossover, the band switches
// decide which crossover labels are live, the meters follow the audio, and
// the graph and meters are let go when the editor closes while audio runs.

#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "plugins/dynamics/multiband_shell.h"
#include "tests/plugins/dynamics/editor_gui_fixture.h"
#include "toolkit/editors/graphs/fx_graph_brenzara.h"
#include "toolkit/editors/meters/level_meter.h"
#include "toolkit/host/host_root_view.h"
#include "toolkit/host/native_host.h"

namespace {

using S = CMultibandCompressorShell;
constexpr long kGraphX = 101, kGraphY = 28, kGraphWidth = 459, kGraphHeight = 129;

// The controller of user band b (1..4, lowest first) at `offset`.
long BandParameter(long userBand, long offset) { return S::BandController(4 - userBand, offset); }

class MultibandEditorGui : public dynamics_editor_test::EditorGui<CMultibandCompressorShell> {};

class MonoMultibandEditorGui : public MultibandEditorGui {
protected:
    MonoMultibandEditorGui() { channels_ = 1; }
};

TEST_F(MultibandEditorGui, DraggingACrossoverOnTheGraphMovesItsParameter) {
    EXPECT_EQ(shell_->HasEditor(), 1);
    EXPECT_EQ(widget_->width(), S::kEditorWidth);
    EXPECT_EQ(widget_->height(), S::kEditorHeight);
    GFXGraphBrenzara* graph = shell_->GetBandGraph();
    ASSERT_NE(graph, nullptr);
    SaveScreenshot("brenzara-editor");

    // The crossover between bands 1 and 2 is graph value 4, drawn where its
    // normalised value lies across the graph.
    const long crossover = BandParameter(2, S::kCrossover);
    const long before = Controller(crossover).GetStep();
    const int x = kGraphX + int(std::lround(kGraphWidth * graph->GetNormValue(4)));
    const QPoint from(x, kGraphY + kGraphHeight / 2);
    Drag(from, from + QPoint(40, 0));
    EXPECT_GT(Controller(crossover).GetStep(), before);
    EXPECT_EQ(graph->GetValue(4), Controller(crossover).GetStep());
}

TEST_F(MultibandEditorGui, BandSwitchesDecideWhichCrossoverLabelsAreLive) {
    auto labels = [&] {
        int live = 0;
        for (long i = 0; i < 3; ++i) live += Control(S::kFirstCrossoverLabel + i)->IsEnabled() ? 1 : 0;
        return live;
    };
    ASSERT_EQ(labels(), 3);
    // Every band switched off by its button: no crossover is in use.
    for (long i = 0; i < 4; ++i) {
        ASSERT_NE(Controller(BandParameter(i + 1, S::kMonitorBand)).GetStep(), 0) << i;
        Click(S::kFirstOnButton + i);
        EXPECT_EQ(Controller(BandParameter(i + 1, S::kMonitorBand)).GetStep(), 0) << i;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return labels() == 0; }, 2000));
    for (long i = 0; i < 4; ++i) Click(S::kFirstOnButton + i);
    ASSERT_TRUE(QTest::qWaitFor([&] { return labels() == 3; }, 2000));
}

TEST_F(MultibandEditorGui, MetersFollowTheAudioAndAreLetGoOnClose) {
    Play(0.5f, 40);
    shell_->UpdateMeters();
    float shown = 0.0f;
    for (long b = 1; b <= 4; ++b) shown += shell_->GetBandMeter(false, b)->GetLevelValue(0);
    EXPECT_GT(shown, 0.0f);
    EXPECT_GT(shell_->GetOutputMeter(0)->GetLevelValue(0), 0.0f);
    EXPECT_GT(shell_->GetOutputMeter(1)->GetLevelValue(0), 0.0f);
    SaveScreenshot("brenzara-editor-playing");

    std::atomic<bool> running{true};
    std::thread audio([&] {
        while (running.load()) Play(0.5f, 1);
    });
    for (int round = 0; round < 2; ++round) {
        shell_->UpdateMeters();
        shell_->CloseEditor();
        EXPECT_EQ(shell_->GetBandGraph(), nullptr);
        EXPECT_EQ(shell_->GetBandMeter(true, 1), nullptr);
        EXPECT_EQ(shell_->GetOutputMeter(0), nullptr);
        shell_->UpdateMeters();
        shell_->CloseEditor();
        EXPECT_FALSE(shell_->HasRootView());
        Open();
        EXPECT_NE(shell_->GetBandGraph(), nullptr);
    }
    running = false;
    audio.join();
}

// Each control, a plain value text as much as a button, names itself and
// its value in a tip when the pointer comes over it, and the tip goes when
// the pointer leaves.
TEST_F(MultibandEditorGui, ControlsNameThemselvesAndTheirValueUnderThePointer) {
    GInstallHostToolTipWindow();
    auto expected = [&](long parameter) {
        char name[64] = {}, value[256] = {}, unit[64] = {};
        Controller(parameter).GetName(name, 31);
        Controller(parameter).GetValueAsString(value, 255);
        Controller(parameter).GetUnit(unit, 31);
        return std::string(name) + ": " + value + unit;
    };
    const struct {
        long control, parameter;
    } cases[] = {
        {19, BandParameter(1, S::kCompressorThreshold)},
        {47 + 3, BandParameter(4, S::kRelease)},
        {S::kLookaheadLabel, S::kLookahead},
    };
    for (const auto& c : cases) {
        QTest::mouseMove(widget_, Centre(c.control));
        ASSERT_TRUE(QTest::qWaitFor([] { return platform::appkit::hostToolTip::isShown(); }, 1000)) << c.control;
        EXPECT_EQ(platform::appkit::hostToolTip::text(), expected(c.parameter)) << c.control;
        QTest::mouseMove(widget_, QPoint(5, 5));
        EXPECT_TRUE(QTest::qWaitFor([] { return !platform::appkit::hostToolTip::isShown(); }, 1000)) << c.control;
    }
    // A button tells its state the same way.
    QTest::mouseMove(widget_, Centre(S::kFirstSoloButton));
    ASSERT_TRUE(QTest::qWaitFor([] { return platform::appkit::hostToolTip::isShown(); }, 1000));
    EXPECT_EQ(platform::appkit::hostToolTip::text().rfind("Solo", 0), 0u) << platform::appkit::hostToolTip::text();
    // The tip's own window, kept as the test's artefact.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::ToolTip)
            guitest::saveScreenshot(window, dynamics_editor_test::kProgram, "brenzara-tooltip-solo");
}

// The band settings shown only as text are edited on the text: a drag
// upwards raises the value, a drag downwards lowers it.
TEST_F(MultibandEditorGui, BandValueTextsFollowADrag) {
    for (const long control : {19L, 23L, 43L, 47L}) {
        const long parameter = Control(control)->GetValueObject(0)->GetParameterId();
        const long before = Controller(parameter).GetStep();
        Drag(Centre(control), Centre(control) + QPoint(0, -30));
        EXPECT_GT(Controller(parameter).GetStep(), before) << control;
        const long raised = Controller(parameter).GetStep();
        Drag(Centre(control), Centre(control) + QPoint(0, 30));
        EXPECT_LT(Controller(parameter).GetStep(), raised) << control;
    }
}

// The editor as the screen shows it with the typing field's own window
// over it.
void SaveWithField(QWidget* editor, QLineEdit& line, const std::string& name) {
    QTest::qWait(100);
    QImage both = editor->grab().toImage();
    QPainter painter(&both);
    painter.drawPixmap(line.window()->mapToGlobal(QPoint(0, 0)) - editor->mapToGlobal(QPoint(0, 0)),
                       line.window()->grab());
    painter.end();
    both.save(QString::fromStdString((guitest::outputFolder(dynamics_editor_test::kProgram) / (name + ".png")).string()));
}

// As a user types into a text: onto it, a click, the second click of a
// double-click and its release open the field; the text replaces what it
// holds and Return confirms.
void TypeInto(QWidget* widget, QPoint at, const char* typed, const std::string& picture) {
    QMouseEvent onto(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &onto);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    auto* line = static_cast<QLineEdit*>(GNativeHost::GetEditControl());
    ASSERT_NE(line, nullptr) << "the double-click opened no field";
    if (!picture.empty()) SaveWithField(widget, *line, picture);
    line->selectAll();
    QTest::keyClicks(line, typed);
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_FALSE(GNativeHost::IsTextEditOpen());
}

// The same texts take a typed value: the number typed becomes the
// parameter's value in its units (to the nearest of its steps), a number
// past its range its end, and a text without a number changes nothing.
TEST_F(MultibandEditorGui, BandValueTextsTakeATypedValue) {
    const struct {
        long control;
        const char* typed;
        float value;
    } cases[] = {
        {20, "-24", -24.0f},  // band 2's compressor threshold, dB
        {25, "6", 6.0f},      // band 3's ratio
        {46, "45", 45.0f},    // band 4's attack, ms
        {47, "250", 250.0f},  // band 1's release, ms
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const long parameter = Control(c.control)->GetValueObject(0)->GetParameterId();
        ASSERT_GT(std::fabs(Controller(parameter).GetValue() - c.value), 1.0f) << "the value is there already";
        TypeInto(widget_, Centre(c.control), c.typed, "brenzara-typing-" + std::to_string(c.control));
        long nearest = -1;
        ASSERT_TRUE(Controller(parameter).ValueToStep(c.value, &nearest));
        EXPECT_EQ(Controller(parameter).GetStep(), nearest) << Controller(parameter).GetValue();
        // The typed value lies between the steps either side of the one set.
        float below = 0.0f, above = 0.0f;
        ASSERT_TRUE(Controller(parameter).StepToValue(nearest - 1, &below));
        ASSERT_TRUE(Controller(parameter).StepToValue(nearest + 1, &above));
        EXPECT_LT(std::min(below, above), c.value);
        EXPECT_GT(std::max(below, above), c.value);
        // The text shows the value typed.
        char shown[64] = {};
        Controller(parameter).GetValueAsString(shown, 63);
        EXPECT_EQ(Control(c.control)->GetValueText(0), shown);
    }
    SaveScreenshot("brenzara-typed");

    // Band 2's release: 5000 ms is past its top of 2000 ms.
    const long release = Control(48)->GetValueObject(0)->GetParameterId();
    TypeInto(widget_, Centre(48), "5000", "");
    EXPECT_EQ(Controller(release).GetStep(), Controller(release).GetStepCount());
    EXPECT_FLOAT_EQ(Controller(release).GetValue(), 2000.0f);
    TypeInto(widget_, Centre(48), "slow", "");
    EXPECT_EQ(Controller(release).GetStep(), Controller(release).GetStepCount());
}

TEST_F(MonoMultibandEditorGui, ACoverReplacesTheSecondOutputMeter) {
    EXPECT_NE(shell_->GetOutputMeter(0), nullptr);
    EXPECT_EQ(shell_->GetOutputMeter(1), nullptr);
    Play(0.5f, 20);
    shell_->UpdateMeters();
    EXPECT_GT(shell_->GetOutputMeter(0)->GetLevelValue(0), 0.0f);
    SaveScreenshot("brenzara-editor-mono");
}

}  // namespace
