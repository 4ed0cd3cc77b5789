// The band analyzer meter in a real host view on an off-screen window: its
// bars stand at their levels over its dB scale, the scale's lines and
// labels show, a drag upwards in the label zone widens the range, a drag
// downwards over the bars raises the top, a twentieth of a step per pixel,
// and an option-click puts the top back to its default.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "toolkit/drawing/port.h"
#include "toolkit/editors/meters/fx_band_analyzer_meter.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"
#include "toolkit/views/core/root_view.h"

namespace {

namespace appkit = platform::appkit;

constexpr int kWidth = 300, kHeight = 240;
constexpr int kLeft = 20, kTop = 14, kMeterWidth = 261, kMeterHeight = 212;
constexpr long kBands = 31;
constexpr long kTopStart = 9, kTopDefault = 9, kRangeStart = 6;  // steps of 5 dB
constexpr GRGB kFace(255, 30, 34, 40);
constexpr GRGB kBar(255, 67, 147, 204);
constexpr GRGB kMarker(255, 240, 200, 80);

class CFace : public GView {
public:
    using GView::GView;
    void Draw(GPort* port) override {
        port->GIFill::SetColor(kFace);
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
    }
};

GView::TInfo Info(long id, long x, long y, long w, long h) {
    GView::TInfo info;
    info.Set(id, x, y, w, h, true, true, false, false, false, false);
    return info;
}

// Bar k at -50 + 1.5 k dB on the scale Top 5, Range 60.
float BandLevel(long k) { return -50.0f + 1.5f * float(k); }

struct Editor {
    GView::TInfo info = Info(0, 0, 0, kWidth, kHeight);
    GBaseView root{info};
    GFXBandAnalyzerMeter* meter;

    Editor() {
        new CFace(&root, Info(1, 0, 0, kWidth, kHeight));
        meter = new GFXBandAnalyzerMeter(&root, Info(2, kLeft, kTop, kMeterWidth, kMeterHeight), kBands, 0, true, 2);
        meter->SetValueRange(kTopStart, 0, 12, GFXBandAnalyzerMeter::kTopValue);
        meter->SetResetValue(kTopDefault, GFXBandAnalyzerMeter::kTopValue);
        meter->SetValueRange(kRangeStart, 0, 12, GFXBandAnalyzerMeter::kRangeValue);
        meter->SetRange(-55.0f, 5.0f);
        meter->SetThreshold(5.0f);
        meter->SetLevelColor(kBar);
        meter->SetLevelColor2(kBar);
        meter->SetLevelColor3(kMarker);
        meter->SetLevelColor4(kMarker);
        meter->SetShowHold(true);
        meter->SetHoldActive(false);
        meter->SetShowHold2(true);
        meter->SetHold2Active(true);
        meter->SetHold2Time(3000L);
        meter->SetScale(5, 60);
        for (long k = 0; k < kBands; ++k) meter->SetLevel(k, BandLevel(k), false);
        root.Open(true, true, true);
    }
};

// The toolkit started in its own folders, with the program's own font for
// the scale's labels.
struct Toolkit {
    std::filesystem::path home = std::filesystem::temp_directory_path() /
                                 ("band-analyzer-gui-" + std::to_string(::getpid()));
    GStartupFonts fonts;
    bool registered = false;
    Toolkit() {
        std::filesystem::create_directories(home);
        ::setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        GMain::Instance()->Start(GInitInfo(nullptr, "Senvola", nullptr));
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        registered = GRegisterStartupFonts(fonts);
    }
    ~Toolkit() {
        GFont::ShutdownFonts();
        GMain::Instance()->Stop();
        std::filesystem::remove_all(home);
    }
};

class BandAnalyzerGui : public guitest::GuiTest {
protected:
    QImage Grab() const { return widget_->grab().toImage().convertToFormat(QImage::Format_RGBA8888); }
    static int Distance(const QColor& c, const GRGB& g) {
        return std::abs(c.red() - g.r) + std::abs(c.green() - g.g) + std::abs(c.blue() - g.b);
    }
    void Drag(QPoint from, const std::vector<QPoint>& through, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(widget_, Qt::LeftButton, keys, from);
        for (const QPoint& at : through) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at), widget_->mapToGlobal(QPointF(at)), Qt::NoButton,
                             Qt::LeftButton, keys);
            QApplication::sendEvent(widget_, &move);
        }
        QTest::mouseRelease(widget_, Qt::LeftButton, keys, through.back());
    }

    Toolkit toolkit_;
    Editor editor_;
    QWidget* widget_ = nullptr;
};

TEST_F(BandAnalyzerGui, BarsStandOverTheScaleAndDragsMoveTopAndRange) {
    appkit::Window window({kWidth, kHeight}, appkit::WindowStyle::titled);
    auto* host = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWidth, kHeight}}));
    editor_.root.AttachToHost(host);
    window.orderFront();
    widget_ = appkit::widgetOf(*host);
    ASSERT_TRUE(toolkit_.registered);
    GFXBandAnalyzerMeter& meter = *editor_.meter;
    meter.Invalidate();
    editor_.root.RunUpdate();

    // The bars stand in x 36 .. 255 and y 6 .. 207 of the view: 31 slots of
    // (219 - 1) / 31 pixels, each bar two pixels narrower than its slot; a
    // level of v dB reaches (v + 55) / 60 of the 201 pixels.
    const float slot = (219.0f - 1.0f) / float(kBands);
    auto barMiddle = [&](long k) { return kLeft + 36 + int(float(k) * slot + (slot - 2.0f) / 2.0f); };
    auto barTopY = [&](long k) { return kTop + 207 - int(201.0f * (BandLevel(k) + 55.0f) / 60.0f); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return Distance(Grab().pixelColor(barMiddle(20), barTopY(20) + 20), kBar) < 30; },
                                3000));
    const QImage shot = Grab();
    for (long k : {0L, 10L, 20L, 30L}) {
        SCOPED_TRACE(k);
        // Inside the bar a little below its top, and well above its top.
        EXPECT_LT(Distance(shot.pixelColor(barMiddle(k), barTopY(k) + 6), kBar), 30);
        EXPECT_GT(Distance(shot.pixelColor(barMiddle(k), barTopY(k) - 12), kBar), 60);
    }
    // The scale line at -25 dB crosses the plot right of the bars: half way
    // down the 202-pixel plot from y 5.
    const QColor line = shot.pixelColor(kLeft + 258, kTop + 5 + 101);
    EXPECT_LT(Distance(line, GRGB(255, 110, 115, 124)), 40);
    // Labels in the zone left of the plot: some pixels in the label blue.
    int blue = 0;
    for (int y = kTop; y < kTop + kMeterHeight; ++y)
        for (int x = kLeft; x < kLeft + 28; ++x)
            if (Distance(shot.pixelColor(x, y), GRGB(255, 67, 147, 204)) < 90) ++blue;
    EXPECT_GT(blue, 40);
    guitest::saveScreenshot(widget_, "toolkit_fx_meters_gui_tests", "band-analyzer");

    // Upwards by 100 pixels in the label zone: the range by 5 steps.
    const QPoint labels(kLeft + 10, kTop + 150);
    Drag(labels, {labels + QPoint(0, -40), labels + QPoint(0, -100)});
    EXPECT_EQ(meter.GetValue(GFXBandAnalyzerMeter::kRangeValue), kRangeStart + 5);
    EXPECT_EQ(meter.GetValue(GFXBandAnalyzerMeter::kTopValue), kTopStart);
    // Downwards by 60 pixels over the bars: the top by 3 steps (to its
    // maximum 12).
    const QPoint bars(kLeft + 150, kTop + 40);
    Drag(bars, {bars + QPoint(0, 30), bars + QPoint(0, 60)});
    EXPECT_EQ(meter.GetValue(GFXBandAnalyzerMeter::kTopValue), kTopStart + 3);
    EXPECT_EQ(meter.GetValue(GFXBandAnalyzerMeter::kRangeValue), kRangeStart + 5);

    QTest::mouseClick(widget_, Qt::LeftButton, Qt::AltModifier, bars);
    EXPECT_EQ(meter.GetValue(GFXBandAnalyzerMeter::kTopValue), kTopDefault);

    editor_.root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

}  // namespace
