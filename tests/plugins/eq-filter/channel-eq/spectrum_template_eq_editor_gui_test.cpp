// Kopira's editor on its generated artwork in a real host view drawn off
// screen: the learn and match buttons drive the learning controllers as a
// user clicks them, an audio file dropped on a learn button is analysed into
// its spectrum, and the graph shows the matching filter of a template
// brighter in the treble than the material, rising to the right.

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <sndfile.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "plugins/eq-filter/channel-eq/spectrum_snapshot.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_dsp.h"
#include "plugins/eq-filter/channel-eq/spectrum_template_eq_shell.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/plugin-framework/editor/editor_test_shell.h"
#include "tests/plugin-framework/test_host.h"
#include "toolkit/editors/graphs/fx_graph_curve.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"

namespace {

namespace appkit = platform::appkit;
namespace fs = std::filesystem;
using Shell = CSpectrumTemplateEQShell;
using Engine = CSpectrumTemplateEQDSP;
constexpr const char* kProgram = "plugins_eq_channel_gui_tests";

class KopiraEditorGui : public guitest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(editor_test::StartToolkit(home_));
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts_));
        shell_.SetSampleRate(44100.0f);
        shell_.SetHost(&host_);
        ASSERT_TRUE(shell_.SelectConfiguration(shell_.FindConfiguration(2, 2)));
        ASSERT_EQ(shell_.Init(), 0);
        window_ = std::make_unique<appkit::Window>(appkit::Size{590, 320}, appkit::WindowStyle::titled);
        view_ = window_->contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {10, 10}}));
        window_->orderFront();
        ASSERT_EQ(shell_.OpenEditor(view_, 0), CEditorShellBasis::kEditorOpened);
        widget_ = appkit::widgetOf(*view_);
        ASSERT_NE(widget_, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget_->width() == 567 && widget_->height() == 302; }, 3000));
        const std::vector<uint8_t> png = editor_test::BundledPng("uv_fx_back_kopira");
        ASSERT_TRUE(background_.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            shell_.EditorIdle();
            return Shot().pixelColor(5, 290) == background_.pixelColor(5, 290);
        }, 3000));
    }
    void TearDown() override {
        shell_.CloseEditor();
        window_.reset();
        GFont::ShutdownFonts();
        GMain::Instance()->Stop();
        fs::remove_all(home_);
    }

    QImage Shot() { return widget_->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    float Value(long index) {
        float v = 0;
        shell_.GetParameter(index, &v);
        return v;
    }
    void Click(int x, int y) { QTest::mouseClick(widget_, Qt::LeftButton, {}, QPoint(x, y)); }

    fs::path home_ = fs::temp_directory_path() / ("kopira-editor-gui-" + std::to_string(::getpid()));
    CTestHost host_;
    Shell shell_;
    std::unique_ptr<appkit::Window> window_;
    appkit::ToolkitHostView* view_ = nullptr;
    QWidget* widget_ = nullptr;
    QImage background_;
    GStartupFonts fonts_;
};

// The buttons are 46 x 18: learn template at (200, 254), learn current at
// (283, 254), match at (332, 254).
TEST_F(KopiraEditorGui, LearnAndMatchButtonsDriveTheLearning) {
    guitest::saveScreenshot(widget_, kProgram, "kopira-defaults");
    Click(200 + 23, 254 + 9);
    EXPECT_EQ(Value(Shell::kTemplateLearn), 1.0f);
    EXPECT_EQ(Value(Shell::kAction), 1.0f);
    EXPECT_EQ(shell_.GetLevelGridMode(), Shell::kViewTemplate);
    Click(283 + 23, 254 + 9);
    EXPECT_EQ(Value(Shell::kCurrentLearn), 1.0f);
    EXPECT_EQ(Value(Shell::kTemplateLearn), 0.0f) << "one learn button at a time";
    EXPECT_EQ(Value(Shell::kAction), 2.0f);
    Click(332 + 23, 254 + 9);
    EXPECT_EQ(Value(Shell::kMatch), 1.0f);
    EXPECT_EQ(Value(Shell::kAction), 0.0f) << "Match ends the learning";
    EXPECT_EQ(Value(Shell::kCurrentLearn), 0.0f);
    guitest::saveScreenshot(widget_, kProgram, "kopira-matching");
}

TEST_F(KopiraEditorGui, TheGraphShowsTheMatchingFilter) {
    Engine& e = *shell_.GetEngine();
    // The template is 12 dB brighter above 1 kHz than the material.
    std::vector<float> material(e.LevelPoints(), -30.0f), templ(e.LevelPoints());
    for (long i = 0; i < e.LevelPoints(); ++i) templ[i] = e.LevelFrequencies()[i] > 1000.0f ? -18.0f : -30.0f;
    const float* m[1] = {material.data()};
    const float* t[1] = {templ.data()};
    ASSERT_GT(e.SetSpectrum(Engine::kCurrent, 1, e.LevelPoints(), e.LevelFrequencies(), m), 0);
    ASSERT_GT(e.SetSpectrum(Engine::kTemplate, 1, e.LevelPoints(), e.LevelFrequencies(), t), 0);
    e.Update();
    const QImage before = Shot();
    Click(332 + 23, 254 + 9);
    ASSERT_EQ(Value(Shell::kMatch), 1.0f);
    EXPECT_EQ(shell_.GetLevelGridMode(), Shell::kViewFilter);
    GFXGraphCurve* graph = shell_.GetGraph();
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return graph->GetCurve(1) != nullptr && graph->GetCurve(1)[380] < 0;
    }, 3000));
    // With the average level removed the bass goes below the middle and
    // the treble above it, 12 dB apart over the 60 dB of the graph.
    const int32_t* curve = graph->GetCurve(1);
    EXPECT_GT(curve[20], 0);
    EXPECT_LT(curve[380], 0);
    EXPECT_NEAR(curve[20] - curve[380], 12.0 / 60.0 * 205.0, 3.0);
    // And it is drawn: the graph's treble columns change above the middle.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage now = Shot();
        for (int y = 19 + 103 + curve[380]; y < 19 + 103; ++y)
            if (now.pixel(88 + 380, y) != before.pixel(88 + 380, y)) return true;
        return false;
    }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "kopira-filter");
}

// A drag from another program over the host view; answers whether the
// view accepted it.
template <typename Event>
bool SendDrag(QWidget* host, const QMimeData& mime, QPoint at) {
    Event event(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(host, &event);
    return event.isAccepted();
}

TEST_F(KopiraEditorGui, AnAudioFileDroppedOnALearnButtonBecomesItsSpectrum) {
    fs::create_directories(home_);
    const fs::path file = home_ / "dropped tone.wav";
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr);
    std::vector<float> tone(44100);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 1000.0 * i / 44100.0));
    sf_writef_float(out, tone.data(), static_cast<sf_count_t>(tone.size()));
    sf_close(out);

    const QImage before = Shot();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    const QPoint current(283 + 23, 254 + 9);
    EXPECT_TRUE(SendDrag<QDragEnterEvent>(widget_, mime, current));
    EXPECT_TRUE(SendDrag<QDragMoveEvent>(widget_, mime, current + QPoint(2, 1)));
    EXPECT_TRUE(SendDrag<QDropEvent>(widget_, mime, current + QPoint(2, 1)));
    ASSERT_TRUE(shell_.GetEngine()->FileAnalysisRunning());
    EXPECT_EQ(Value(Shell::kView), 2.0f);
    EXPECT_EQ(shell_.GetStatusText(), "Analyzing 'dropped tone.wav' ...");
    // The status line (138, 179, 293 x 12) shows the text.
    auto statusPixels = [&] {
        const QImage now = Shot();
        int count = 0;
        for (int y = 179; y < 191; ++y)
            for (int x = 138; x < 431; ++x) count += now.pixel(x, y) != before.pixel(x, y);
        return count;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return statusPixels() > 40;
    }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "kopira-analysing");
    for (int i = 0; i < 100 && (shell_.GetEngine()->FileAnalysisRunning() || shell_.IsBusy()); ++i) {
        shell_.Idle();
        shell_.ApplyIdleResults();
    }
    ASSERT_FALSE(shell_.IsBusy());
    // The current-material curve peaks at the tone.
    Engine& e = *shell_.GetEngine();
    std::unique_ptr<CSpectrumSnapshot> s(e.CopySpectrum(Engine::kCurrent, true));
    ASSERT_NE(s, nullptr);
    long peak = 1;
    for (long i = 1; i < s->Points(); ++i)
        if (s->Levels(0)[i] > s->Levels(0)[peak]) peak = i;
    EXPECT_NEAR(s->Frequencies()[peak], 1000.0f, 30.0f);
    // The graph draws it in the current material's view.
    GFXGraphCurve* graph = shell_.GetGraph();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        shell_.EditorIdle();
        return graph->GetCurve(1) != nullptr && *std::min_element(graph->GetCurve(1), graph->GetCurve(1) + 393) < -100;
    }, 3000));
    guitest::saveScreenshot(widget_, kProgram, "kopira-dropped-current");

    // Something that is no file is not taken.
    QMimeData text;
    text.setText("not a file");
    EXPECT_FALSE(SendDrag<QDropEvent>(widget_, text, current));
}

}  // namespace
