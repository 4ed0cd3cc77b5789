// The synthesizer editor's modulation and spread knobs in a real host view
// on an off-screen window, used with Qt's test events as a user would: a
// vertical drag of the main value, the same with shift (which the main value
// ignores), a Ctrl-drag that puts an outer value under the pointer, an
// Alt-click that asks for a reset and a drag of the spread; the window is
// drawn twice alike and matches the kept picture.

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "tests/toolkit/golden_png.h"
#include "tests/toolkit/views/core/view_spy.h"
#include "toolkit/graph-layer/synth-editor/kessa_knob.h"
#include "toolkit/graph-layer/synth-editor/kessa_mod_knob.h"
#include "toolkit/graph-layer/synth-editor/kessa_sector_knob.h"

namespace {

namespace appkit = platform::appkit;

constexpr int kWindowWidth = 200, kWindowHeight = 130;
constexpr long kModId = 31, kSpreadId = 32;
constexpr int kModLeft = 10, kModTop = 10;
constexpr int kSpreadLeft = 130, kSpreadTop = 20;
constexpr GRGB kWhite(255, 255, 255, 255);
constexpr GRGB kPlate(255, 48, 52, 60);

GRP<GImage> Plain(long width, long height, const GRGB& colour) {
    GRP<GImage> image = GImage::CreateBlank(width, height, kPixelFormatARGB);
    image->Fill(colour);
    return image;
}

GView::TInfo Frame(long id, long left, long top, long width, long height) {
    GView::TInfo info;
    info.Set(id, left, top, width, height, true, true, false, false, false, false);
    return info;
}

struct MessageLog : GListener {
    std::vector<std::string> log;
    void Message(GChangeMessage& m) override {
        log.push_back(std::to_string(m.GetId()) + ":" + std::to_string(m.GetValueId()) + ":" +
                      std::to_string(m.GetValue()));
    }
    bool Contains(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
};

class SynthKnobsGui : public guitest::GuiTest {
protected:
    // Pixels of the grab that differ from the kept picture (RGB only); -1
    // when the kept picture is missing or of another size. The grab is
    // written beside the build for a look.
    static long DifferFromKept(const QImage& shot, const std::string& name) {
        std::vector<uint8_t> bytes(shot.constBits(), shot.constBits() + shot.sizeInBytes());
        golden_png::WritePng(guitest::outputFolder("toolkit_graph_layer_gui_tests") / (name + "_actual.png"), bytes,
                             shot.width(), shot.height());
        std::vector<uint8_t> golden;
        long width = 0, height = 0;
        if (!golden_png::ReadPng(std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/graph-layer/data/" + name + ".png",
                                 golden, width, height) ||
            width != shot.width() || height != shot.height())
            return -1;
        long differing = 0;
        for (int row = 0; row < shot.height(); ++row)
            for (int col = 0; col < shot.width(); ++col) {
                const uint8_t* got = shot.constScanLine(row) + col * 4;
                const uint8_t* want = golden.data() + (size_t(row) * size_t(width) + size_t(col)) * 4;
                if (!std::equal(got, got + 3, want)) ++differing;
            }
        return differing;
    }
    static QImage Grab(appkit::Window& window) {
        return appkit::widgetOf(window)->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    }
    static void DragTo(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(widget, Qt::LeftButton, keys, from);
        for (int step = 1; step <= 6; ++step) {
            const QPointF at = QPointF(from) + QPointF(to - from) * (step / 6.0);
            QMouseEvent drag(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, keys);
            QApplication::sendEvent(widget, &drag);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, keys, to);
    }
    // A point at a distance from the modulation knob's centre, in a
    // direction counter-clockwise from the right, in window pixels.
    static QPoint AroundModKnob(double distance, double degrees) {
        const double a = degrees * M_PI / 180.0;
        return {int(std::lround(kModLeft + 50 + distance * std::cos(a))),
                int(std::lround(kModTop + 50 - distance * std::sin(a)))};
    }
};

TEST_F(SynthKnobsGui, DragsCtrlDragAndAltClickOnTheKnobs) {
    GView::TInfo info;
    info.Set(0, 0, 0, kWindowWidth, kWindowHeight, true, true, true, true, false, false);
    GBaseView root(info);
    new CLoggingView(&root, 9, {0, 0, kWindowWidth, kWindowHeight}, nullptr, "background", kWhite);

    // Ten values (count word 13): seven geometries and three switches.
    auto* mod = new GKessaModKnob(&root, Frame(kModId, kModLeft, kModTop, 100, 100), kModId, {50, 50}, 13);
    const long modStart[7] = {30, 100, 0, 60, 50, 70, 40};
    for (long id = 0; id < 7; ++id) mod->SetValueRange(modStart[id], 0, 100, id);
    mod->SetValueRange(1, 0, 1, 7);   // large dots
    mod->SetValueRange(0, 0, 20, 8);  // below the count word: the bottom sector shows
    mod->SetValueRange(1, 0, 1, 9);   // dots shown
    mod->SetImage(GKessaModKnob::kBackgroundImage, Plain(83, 70, kPlate), 0);
    mod->SetImage(GKessaModKnob::kMainThumbImage, Plain(5, 5, GRGB(255, 250, 250, 250)), 0);
    mod->SetImage(GKessaModKnob::kOuterThumbImage, Plain(6, 6, GRGB(255, 250, 200, 120)), 0);
    mod->SetThumbOffset({3, 3}, 2);
    mod->SetThumbOffset({3, 3}, 3);
    mod->SetThumbOffset({3, 3}, 6);
    mod->SetResetRequestEnabled(true);

    auto* spread = new GKessaKnob(&root, Frame(kSpreadId, kSpreadLeft, kSpreadTop, 50, 50), kSpreadId);
    for (long id = 0; id < 4; ++id) spread->SetValueRange(0, 0, 150, id);
    spread->SetValue(30, true, false, true, 0, GControl::kMouseEdit);
    spread->SetValue(60, true, false, true, 2, GControl::kMouseEdit);
    spread->SetImage(GKessaKnob::kSpreadImage, Plain(50, 25, GRGB(255, 70, 70, 80)), 0);
    spread->SetImage(GKessaKnob::kPositionImage, Plain(50, 25, GRGB(255, 90, 90, 100)), 0);

    MessageLog modMessages, spreadMessages;
    mod->AddListener(&modMessages);
    spread->AddListener(&spreadMessages);
    root.Open(true, true, true);

    appkit::Window window({kWindowWidth, kWindowHeight}, appkit::WindowStyle::titled);
    auto* host = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWindowWidth, kWindowHeight}}));
    root.AttachToHost(host);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*host);

    // The plate of the modulation knob sits at its centre less (41.5, 34.6).
    const QColor plate(kPlate.r, kPlate.g, kPlate.b);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Grab(window).pixelColor(kModLeft + 12, kModTop + 20) == plate; }, 2000));
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_graph_layer_gui_tests", "synth-knobs-start");

    // The disc drags the main value: 150 px of vertical travel sweep its
    // whole range, so 30 px down take a fifth of it.
    const QPoint centre = AroundModKnob(0, 0);
    DragTo(widget, centre, centre + QPoint(0, 30));
    root.RunUpdate();
    EXPECT_EQ(mod->GetValue(1), 100 - 100 * 30 / 150);
    ASSERT_FALSE(modMessages.log.empty());
    EXPECT_EQ(modMessages.log.front(), "-12:31:1");
    EXPECT_TRUE(modMessages.Contains("31:1:80"));
    EXPECT_EQ(modMessages.log.back(), "-13:31:1");

    // Shift asks for a fine drag, which the main value does not take.
    DragTo(widget, centre, centre + QPoint(0, 30), Qt::ShiftModifier);
    root.RunUpdate();
    EXPECT_EQ(mod->GetValue(1), 80 - 100 * 30 / 150);

    // Ctrl on the left sector's ring puts value 2 under the pointer: the
    // share of the 88 degrees turned clockwise from 224.
    const QPoint from = AroundModKnob(35, 180), to = AroundModKnob(35, 202);
    DragTo(widget, from, to, Qt::ControlModifier);
    root.RunUpdate();
    const double pointer = std::atan2(-(to.y() - (kModTop + 50.0)), to.x() - (kModLeft + 50.0)) * 180.0 / M_PI;
    const double expected = (224.0 - (pointer < 0 ? pointer + 360 : pointer)) / 88.0 * 100.0;
    EXPECT_NEAR(double(mod->GetValue(2)), expected, 1.0);

    // Alt-click on the disc: the listeners are asked to reset value 1
    // between the begin and the end of an edit.
    modMessages.log.clear();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::AltModifier, centre);
    root.RunUpdate();
    EXPECT_EQ(modMessages.log, (std::vector<std::string>{"-12:31:1", "-17:31:1", "-13:31:1"}));
    EXPECT_EQ(mod->GetValue(1), 60) << "a reset request leaves the value to its owner";

    // The spread's image: 30 px up give a fifth of its range, 27 degrees.
    const QPoint spreadAt(kSpreadLeft + 25, kSpreadTop + 10);
    DragTo(widget, spreadAt, spreadAt - QPoint(0, 30));
    root.RunUpdate();
    EXPECT_EQ(spread->GetValue(1), 150 * 30 / 150);
    EXPECT_NEAR(spread->GetSpreadAngle(), 27.0, 1e-4);
    EXPECT_TRUE(spreadMessages.Contains("32:1:30"));
    EXPECT_EQ(spread->GetPressedColumn(GKessaKnob::kSpreadImage), 0);

    QTest::mouseMove(widget, QPoint(kWindowWidth - 5, kWindowHeight - 5));
    root.RunUpdate();
    QTest::qWait(50);
    const QImage first = Grab(window);
    mod->Invalidate();
    spread->Invalidate();
    root.RunUpdate();
    QTest::qWait(50);
    const QImage second = Grab(window);
    EXPECT_EQ(first, second) << "the same values draw the same picture";
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_graph_layer_gui_tests", "synth-knobs-end");
    EXPECT_EQ(DifferFromKept(first, "synth_knobs"), 0);

    root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

// The sector knob with all rings shown: thumbs on the middle ring,
// pointers on the inner and outer rings, the two dots, arcs from each
// sector's start; a ring drag turns a value with the pointer.
TEST_F(SynthKnobsGui, SectorKnobRingsPointersAndDots) {
    constexpr int kWidth = 220, kHeight = 200;
    GView::TInfo info;
    info.Set(0, 0, 0, kWidth, kHeight, true, true, true, true, false, false);
    GBaseView root(info);
    new CLoggingView(&root, 9, {0, 0, kWidth, kHeight}, nullptr, "background", kPlate);
    auto* knob = new GKessaSectorKnob(&root, Frame(41, 0, 0, kWidth, kHeight), 41);
    const long start[12] = {50, 30, 70, 25, 60, 90, 75, 40, 20, 85, 50, 50};
    for (long id = 0; id < 12; ++id) knob->SetValueRange(start[id], 0, 100, id);
    knob->SetShowInner(true);
    knob->SetShowOuter(true);
    knob->SetShowExtra(true);
    knob->SetImage(GKessaSectorKnob::kThumbImage, Plain(8, 8, GRGB(255, 250, 250, 250)), 0);
    for (long id = 0; id < 12; ++id) knob->SetThumbOffset({4, 4}, id);
    MessageLog messages;
    knob->AddListener(&messages);
    root.Open(true, true, true);

    appkit::Window window({kWidth, kHeight}, appkit::WindowStyle::titled);
    auto* host = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {kWidth, kHeight}}));
    root.AttachToHost(host);
    window.orderFront();
    QWidget* widget = appkit::widgetOf(*host);
    // Value 0 (50 of 0..100) puts the top thumb at 90 degrees, 83 px above
    // the centre (109, 110).
    const QColor thumb(250, 250, 250);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Grab(window).pixelColor(109, 27) == thumb; }, 2000));

    // A Ctrl-drag on the right sector's middle ring puts value 3 under the
    // pointer: 35 degrees of its 70 from -35 counter-clockwise give 50.
    const auto at = [](double distance, double degrees) {
        const double a = degrees * M_PI / 180.0;
        return QPoint(int(std::lround(109 + distance * std::cos(a))), int(std::lround(110 - distance * std::sin(a))));
    };
    DragTo(widget, at(85, -20), at(85, 0), Qt::ControlModifier);
    root.RunUpdate();
    EXPECT_NEAR(double(knob->GetValue(3)), 50.0, 1.0);
    EXPECT_TRUE(messages.Contains("-13:41:3"));

    QTest::mouseMove(widget, QPoint(2, 2));
    root.RunUpdate();
    QTest::qWait(50);
    const QImage first = Grab(window);
    knob->Invalidate();
    root.RunUpdate();
    QTest::qWait(50);
    EXPECT_EQ(first, Grab(window)) << "the same values draw the same picture";
    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_graph_layer_gui_tests", "synth-sector-knob");
    EXPECT_EQ(DifferFromKept(first, "synth_sector_knob"), 0);
    root.AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
}

}  // namespace
