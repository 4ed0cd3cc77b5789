// Level meters of an editor in a real host view on an off-screen window: a
// vertical two-level bar meter, a horizontal bar meter crossing its
// threshold and an image meter over a striped background. Each meter's
// picture matches its kept PNG, and a second full rendering gives the same
// pixels. A click on a meter reaches its owner, which resets the marker as
// the editors do, and the window shows the change.

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/golden_png.h"
#include "toolkit/drawing/port.h"
#include "toolkit/editors/meters/level_meter_bar.h"
#include "toolkit/editors/meters/level_meter_image_bar.h"
#include "toolkit/editors/meters/level_meter_level.h"
#include "toolkit/views/core/root_view.h"

namespace {

namespace appkit = platform::appkit;
using Rect = GGeoRect<float>;

constexpr int kWidth = 320, kHeight = 180;
constexpr GRGB kFace(255, 52, 56, 64), kStripe(255, 70, 76, 88);
constexpr GRGB kMarker(255, 255, 230, 120);
const Rect kVertical(20, 20, 50, 151), kHorizontal(80, 30, 297, 40), kImage(80, 70, 297, 80);

// The editor's face: dark with lighter stripes every 8 rows, so that a meter
// that drew over a wrong background would show it.
class CStripedFace : public GView {
public:
    using GView::GView;
    void Draw(GPort* port) override {
        port->GIFill::SetColor(kFace);
        port->FillRect({0, 0, GetFrame().Width() - 1, GetFrame().Height() - 1});
        port->GIFill::SetColor(kStripe);
        for (float y = 0; y < GetFrame().Height(); y += 8) port->FillRect({0, y, GetFrame().Width() - 1, y + 1});
    }
};

// The owner of a meter: a click resets its marker and redraws it.
struct ResettingOwner : GListener {
    GLevelMeter* meter = nullptr;
    int clicks = 0;
    void Message(GChangeMessage& message) override {
        if (message.GetId() != meter->GetSenderId() || message.GetValueId() != 0) return;
        ++clicks;
        meter->ResetHold2();
        meter->Invalidate();
    }
};

GView::TInfo Info(long id, const Rect& r) {
    GView::TInfo info;
    info.Set(id, long(r.left), long(r.top), long(r.Width()), long(r.Height()), true, true, false, false, false,
             false);
    return info;
}

// A bar picture from green through yellow to red along its width.
GRP<GImage> BarPicture(long width, long height) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    for (long x = 0; x < width; ++x) {
        const float t = float(x) / float(width - 1);
        const GRGB colour = t < 0.5f ? GMixRGBA(t * 2, GRGB(255, 40, 200, 60), GRGB(255, 230, 220, 40))
                                     : GMixRGBA(t * 2 - 1, GRGB(255, 230, 220, 40), GRGB(255, 230, 50, 30));
        for (long y = 0; y < height; ++y) image->SetPixel(x, y, colour, GMode(kModeSrc, 255));
    }
    return image;
}

struct Editor {
    GView::TInfo info = [] {
        GView::TInfo i;
        i.Set(0, 0, 0, kWidth, kHeight, true, true, true, true, false, false);
        return i;
    }();
    GBaseView root{info};
    GLevelMeterBar* vertical;
    GLevelMeterBar* horizontal;
    GLevelMeterImageBar* image;

    Editor() {
        new CStripedFace(&root, 1, Rect(0, 0, kWidth, kHeight));
        vertical = new GLevelMeterBar(&root, Info(2, kVertical), 2, 0, true, 1);
        // Level 0 is the bar, level 1 the peak marker alone.
        vertical->SetShowHold(0, true);
        vertical->SetThreshold(0.75f);
        vertical->SetLevelHighlight(0, 40);
        vertical->SetLevelHighlight(1, 40);
        vertical->SetShowHold2(1, true);
        vertical->SetHold2Width(1, 2);
        vertical->SetLevelColor3(1, kMarker);
        vertical->SetLevelColor4(1, kMarker);
        horizontal = new GLevelMeterBar(&root, Info(3, kHorizontal), 1, 0, false, 1);
        horizontal->SetShowHold(0, true);
        horizontal->SetShowHold2(0, true);
        horizontal->SetThreshold(0.8f);
        horizontal->SetLevelColor(0, GRGB(255, 60, 190, 90));
        horizontal->SetHold2Width(0, 2);
        image = new GLevelMeterImageBar(&root, Info(4, kImage), 1, 0, false, 0);
        image->SetImage(GLevelMeterImageBar::kBarImage, BarPicture(long(kImage.Width()), long(kImage.Height())), 0);
        image->SetLevelHighlight(0, 60);
        image->SetShowHold2(0, true);
        image->SetHold2Width(0, 2);
        root.Open(true, true, true);
    }
    void Feed() {
        vertical->SetLevel(0, 0.9f, true);
        vertical->SetLevel(1, 0.95f, true);
        vertical->SetLevel(1, 0.5f, true);
        horizontal->SetLevel(0, 0.97f, true);
        horizontal->SetLevel(0, 0.9f, true);
        image->SetLevel(0, 0.85f, true);
        image->SetLevel(0, 0.6f, true);
    }
};

class LevelMeterGui : public guitest::GuiTest {
protected:
    static QImage Grab(appkit::Window& window) {
        return appkit::widgetOf(window)->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    }
    static QColor Pixel(appkit::Window& window, QPoint p) { return Grab(window).pixelColor(p); }
    static bool Is(const QColor& c, const GRGB& g) { return c == QColor(g.r, g.g, g.b); }
    // The meter's area of the window against its kept picture; with
    // SENVOLA_UPDATE_GOLDEN set the picture is written instead.
    static long DifferingPixels(const QImage& shot, const Rect& area, const std::string& name) {
        const QImage part = shot.copy(int(area.left), int(area.top), int(area.Width()), int(area.Height()));
        const std::string golden =
            std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/editors/meters/data/" + name + ".png";
        std::vector<uint8_t> got;
        for (int row = 0; row < part.height(); ++row)
            got.insert(got.end(), part.constScanLine(row), part.constScanLine(row) + part.width() * 4);
        part.save(QString::fromStdString((guitest::outputFolder("toolkit_fx_meters_gui_tests") / (name + ".png"))
                                             .string()));
        if (std::getenv("SENVOLA_UPDATE_GOLDEN")) golden_png::WritePng(golden, got, part.width(), part.height());
        std::vector<uint8_t> expected;
        long width = 0, height = 0;
        if (!golden_png::ReadPng(golden, expected, width, height)) return -1;
        if (width != part.width() || height != part.height()) return -2;
        long differing = 0;
        for (size_t i = 0; i < got.size(); i += 4)
            if (!std::equal(got.begin() + long(i), got.begin() + long(i) + 3, expected.begin() + long(i)))
                ++differing;
        return differing;
    }
};

TEST_F(LevelMeterGui, MetersMatchTheirPicturesAndAClickResetsTheMarker) {
    Editor editor;
    ResettingOwner owner;
    owner.meter = editor.vertical;
    editor.vertical->AddListener(&owner);
    appkit::Window window({kWidth, kHeight}, appkit::WindowStyle::titled);
    auto* host = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWidth, kHeight}}));
    editor.root.AttachToHost(host);
    window.orderFront();
    editor.Feed();
    editor.root.RunUpdate();
    QTest::qWait(100);
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_fx_meters_gui_tests", "meters-first");

    // Vertical meter: level 1's marker at 0.95 stays (hold 2 inactive).
    const int markerY = int(kVertical.top) + int(131 * 0.05f) - 1;
    const QPoint marker(int(kVertical.left) + 22, markerY);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Is(Pixel(window, marker), kMarker); }, 3000));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_fx_meters_gui_tests", "meters");
    // Beyond the horizontal bar's hold the striped face shows through.
    EXPECT_TRUE(Is(Pixel(window, QPoint(int(kHorizontal.left) + 215, int(kHorizontal.top))), kStripe) ||
                Is(Pixel(window, QPoint(int(kHorizontal.left) + 215, int(kHorizontal.top))), kFace));

    const QImage first = Grab(window);
    EXPECT_EQ(DifferingPixels(first, kVertical, "vertical_bar_meter"), 0);
    EXPECT_EQ(DifferingPixels(first, kHorizontal, "horizontal_bar_meter"), 0);
    EXPECT_EQ(DifferingPixels(first, kImage, "image_meter"), 0);

    // A second rendering of the whole editor gives the same pixels.
    editor.root.RedrawAll();
    QTest::qWait(50);
    const QImage second = Grab(window);
    EXPECT_EQ(second, first);

    // The owner resets the marker on a click: it moves down to the hold.
    QWidget* widget = appkit::widgetOf(*host);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(int(kVertical.left) + 10, int(kVertical.top) + 100));
    EXPECT_GE(owner.clicks, 1);
    editor.root.RunUpdate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Is(Pixel(window, marker), kMarker); }, 3000));
    const int resetY = int(kVertical.top) + int(131 * 0.5f) - 1;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Is(Pixel(window, QPoint(int(kVertical.left) + 22, resetY)), kMarker); }, 3000));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_fx_meters_gui_tests", "meters-after-click");
    editor.vertical->RemoveListener(&owner);
    editor.root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

}  // namespace
