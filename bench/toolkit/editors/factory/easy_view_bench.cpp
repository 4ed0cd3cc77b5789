// An easy-view page of the usual size (400 x 300: frame, a slider row, a
// menu row and a three-step radio row) built in a test plug-in's editor and
// drawn once by the update pass. Warm: the pictures and fonts are loaded
// already, as for every page after the first. Cold: the fonts are made
// again and the pictures put back into an emptied cache before the build,
// as for the first page after start. Beside them, QPainter draws the same
// plates and texts into a QImage. Times in microseconds.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/toolkit/editors/factory/factory_test_shell.h"
#include "toolkit/editors/factory/macro_view_create.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/image_view.h"
#include "toolkit/views/core/root_view.h"

namespace {

using namespace factory_test;
namespace fs = std::filesystem;

constexpr int kWidth = 400, kHeight = 300;

struct Picture {
    const char* name;
    long width, height;
};
constexpr Picture kPictures[] = {
    {"fx_back_easyview", kWidth, kHeight},     {"fx_frame_easy_top", 380, 5},
    {"fx_frame_easy_mid", 380, 49},            {"fx_frame_easy_bottom", 380, 5},
    {"fx_back_easyview_horiz", 120, 8},        {"fx_back_easyview_edit", 66, 16},
    {"fx_back_easyview_menu", 148, 25},        {"fx_thumb_01_00", 23, 23},
    {"fx_button_01", 16, 16},
};

void CachePictures() {
    for (const Picture& picture : kPictures) {
        GRP<GImage> image = CacheImage(picture.name, picture.width, picture.height);
        uint8_t* data = image->GetData();
        for (int32_t i = 0; i < image->GetBufferLength(); ++i) data[i] = uint8_t(i * 7 + picture.width) | 0x3;
        for (int32_t i = 0; i < image->GetBufferLength(); i += 4) data[i] = 255;
    }
}

void StartFonts() {
    GFont::ShutdownFonts();
    GRegisterBuiltInFonts();
    GStartupFonts fonts;
    GRegisterStartupFonts(fonts);
}

void BuildPage(CFactoryTestShell& shell, GView* root) {
    GMacroViewCreate factory(&shell);
    factory.SetParent(shell.CreateBackground("fx_back_easyview", 1, 0, 0));
    factory.CreateFrame(0);
    factory.CreateSliderRow(20, kGain, 10, 15, "-12 dB", "+12 dB", false);
    factory.CreateMenuRow(28, kShape, 10, 64);
    factory.CreateButtonRow(30, kChoice, 10, 113);
    (void)root;
}

// The editor built and drawn once; closed again outside the timing.
void BuildAndDraw(benchmark::State& state, bool cold) {
    const fs::path home = fs::temp_directory_path() / ("fx-easy-bench-" + std::to_string(::getpid()));
    StartToolkit(home);
    StartFonts();
    CachePictures();
    CFactoryTestShell shell;
    if (shell.Init() != 0) {
        state.SkipWithError("the test plug-in did not start");
        return;
    }
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            GImage::ShutdownCache();
            GImage::EnableCache();
            state.ResumeTiming();
            StartFonts();
            CachePictures();
        }
        if (shell.BuildWith(BuildPage) != 1 || !shell.GetControl(30)) {
            state.SkipWithError("the page was not built");
            return;
        }
        GBaseView* root = shell.GetRootView();
        // Shown as a host shows it, so that the update pass draws the page.
        root->Open(true, true, true);
        root->RunUpdate();
        if (root->GetLastUpdateRects().empty() || !root->GetScreenImage()) {
            state.SkipWithError("the page was not drawn");
            return;
        }
        benchmark::DoNotOptimize(root->GetScreenImage()->GetData());
        state.PauseTiming();
        shell.CloseEditor();
        state.ResumeTiming();
    }
    GFont::ShutdownFonts();
    StopToolkit(home);
}

void BM_EasyViewBuildWarm(benchmark::State& state) { BuildAndDraw(state, false); }
void BM_EasyViewBuildCold(benchmark::State& state) { BuildAndDraw(state, true); }

// ---- The same page drawn by QPainter ----

QGuiApplication& QtApplication() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "easy_view_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return application;
}

QImage QtPicture(const Picture& picture) {
    QImage image(int(picture.width), int(picture.height), QImage::Format_ARGB32_Premultiplied);
    uchar* data = image.bits();
    for (qsizetype i = 0; i < image.sizeInBytes(); ++i) data[i] = uchar(i * 7 + picture.width) | 0x3;
    for (qsizetype i = 3; i < image.sizeInBytes(); i += 4) data[i] = 255;
    return image;
}

void BM_QPainterEasyView(benchmark::State& state) {
    QtApplication();
    QImage pictures[std::size(kPictures)];
    for (size_t i = 0; i < std::size(kPictures); ++i) pictures[i] = QtPicture(kPictures[i]);
    const QImage &back = pictures[0], &top = pictures[1], &middle = pictures[2], &bottom = pictures[3],
                 &track = pictures[4], &edit = pictures[5], &menu = pictures[6], &thumb = pictures[7],
                 &button = pictures[8];
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    QImage screen(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter paint(&screen);
        paint.setFont(font);
        paint.drawImage(0, 0, back);
        paint.drawImage(10, 10, top);
        for (int y : {40, 89, 138, 187, 236, 15}) paint.drawImage(10, y, middle);
        paint.drawImage(10, kHeight - 15, bottom);
        // Slider row.
        paint.drawImage(116, 29, track);
        paint.setPen(QPen(QColor(133, 210, 245), 2.0));
        paint.drawLine(QPointF(128, 37), QPointF(180, 37));
        paint.drawImage(169, 26, thumb);
        paint.drawImage(40, 31, edit);
        paint.setPen(QColor(133, 210, 245));
        paint.drawText(QRectF(41, 31, 62, 16), Qt::AlignRight | Qt::AlignVCenter, "0.0dB");
        paint.setPen(QColor(210, 210, 210));
        paint.drawText(QRectF(10, 45, 92, 15), Qt::AlignRight | Qt::AlignVCenter, "Gain");
        paint.setPen(Qt::black);
        paint.drawText(QRectF(116, 47, 50, 12), Qt::AlignLeft | Qt::AlignVCenter, "-12 dB");
        paint.drawText(QRectF(200, 47, 50, 12), Qt::AlignRight | Qt::AlignVCenter, "+12 dB");
        // Menu row.
        paint.drawImage(115, 74, menu);
        paint.setPen(QColor(210, 210, 210));
        paint.drawText(QRectF(118, 75, 118, 12), Qt::AlignCenter, "Softknee");
        paint.drawText(QRectF(10, 74, 92, 15), Qt::AlignRight | Qt::AlignVCenter, "Shape");
        // Radio row.
        paint.drawText(QRectF(10, 123, 92, 15), Qt::AlignRight | Qt::AlignVCenter, "Choice");
        paint.setPen(Qt::black);
        const char* labels[] = {"One", "Two", "Three"};
        for (int i = 0; i < 3; ++i) {
            paint.drawImage(110, 120 + 22 * i, button);
            paint.drawText(QRectF(138, 121 + 22 * i, 80, 20), Qt::AlignLeft | Qt::AlignVCenter, labels[i]);
        }
        paint.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}

BENCHMARK(BM_EasyViewBuildWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EasyViewBuildCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPainterEasyView)->Unit(benchmark::kMicrosecond);

}  // namespace
