// A small toolkit editor in a host view on a real window, drawn off screen
// and driven with Qt's test events: it draws through the host's drawing
// pass, answers the mouse and keys, sets cursors, shows its tooltip and
// takes a typed value through the inline text editor.

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <string>

#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/host/host_root_view.h"

namespace {

namespace appkit = platform::appkit;

// A gain editor: a bar that the mouse drags, a value field that takes a
// typed value after a double click, up and down arrow keys, and a tooltip
// over the bar.
class GainEditor : public GHostRootView {
public:
    static constexpr GGeoRect<float> kBar{10, 10, 210, 40};
    static constexpr GGeoRect<float> kField{10, 50, 110, 72};
    float gain = 0;  // dB, -20 .. +20
    bool pressed = false;
    std::vector<std::string> dropTypes;
    std::vector<std::string> hostDropTypes() override { return dropTypes; }
    long bitmapFont = 0, type1Font = 0;
    GToolTip tip{this, 7};

    void Render(GPort& port, const GGeoRect<float>& bounds) override {
        port.Clear(GRGB(255, 236, 236, 240));
        port.GIFill::SetColor(GRGB(255, 60, 60, 70));
        port.FillRect(kBar);
        const float filled = kBar.left + (gain + 20) / 40 * kBar.Width();
        port.GIFill::SetColor(pressed ? GRGB(255, 250, 160, 40) : GRGB(255, 70, 170, 90));
        port.FillRect({kBar.left, kBar.top, filled, kBar.bottom});
        port.GIFill::SetColor(GRGB(255, 255, 255, 255));
        port.FillRect(kField);
        port.GIText::SetAlignment(kAlignTopLeft);
        port.GIText::SetColor(GRGB(255, 0, 0, 0));
        port.GIText::SetFont(bitmapFont);
        port.GIText::SetSize(12);
        port.DrawText({kField.left + 4, kField.top + 3, kField.right, kField.bottom}, {0, 0}, ValueText());
        port.GIText::SetFont(type1Font);
        port.GIText::SetSize(16);
        port.DrawText({120, 50, bounds.right, 74}, {0, 0}, "Gain");
    }
    std::string ValueText() const {
        char text[32];
        std::snprintf(text, sizeof text, "%+.1f dB", gain);
        return text;
    }
    void SetGainFromX(float x) {
        gain = std::clamp((x - kBar.left) / kBar.Width() * 40 - 20, -20.0f, 20.0f);
        Invalidate();
    }

    void MouseDown(const appkit::MouseEvent& event) override {
        const float x = float(event.location.x), y = float(event.location.y);
        if (kField.Contains(x, y) && event.clickCount == 2) {
            GetNativeHost().StartTextEdit(kField, ValueText(), this, &GainEditor::Typed, &GainEditor::AtMostEight);
            return;
        }
        if (!kBar.Contains(x, y)) return;
        pressed = true;
        GetNativeHost().SetThemeCursor(kCursorClosedHand);
        SetGainFromX(x);
    }
    void MouseDragged(const appkit::MouseEvent& event) override {
        if (pressed) SetGainFromX(float(event.location.x));
    }
    void MouseUp(const appkit::MouseEvent&) override {
        pressed = false;
        GetNativeHost().SetThemeCursor(kCursorOpenHand);
        Invalidate();
    }
    void MouseMoved(const appkit::MouseEvent& event) override {
        const float x = float(event.location.x), y = float(event.location.y);
        if (kBar.Contains(x, y)) {
            GetNativeHost().SetThemeCursor(kCursorOpenHand);
            tip.SetPosition({x, y});
            tip.Show();
        } else {
            GetNativeHost().SetThemeCursor(kField.Contains(x, y) ? kCursorIBeam : kCursorArrow);
            tip.Hide();
        }
    }
    bool KeyDown(const appkit::KeyEvent& event) override {
        if (event.key != appkit::Key::upArrow && event.key != appkit::Key::downArrow) return false;
        gain = std::clamp(gain + (event.key == appkit::Key::upArrow ? 0.5f : -0.5f), -20.0f, 20.0f);
        Invalidate();
        return true;
    }
    std::string ToolTipText(const GToolTip& shown) override {
        return shown.GetTag() == 7 ? "Gain " + ValueText() : std::string();
    }

    static void Typed(void* context, bool changed) {
        auto* self = static_cast<GainEditor*>(context);
        if (!changed) return;
        self->gain = std::clamp(std::strtof(GNativeHost::GetEditText().c_str(), nullptr), -20.0f, 20.0f);
        self->Invalidate();
    }
    // The field takes at most eight characters: a key that would make the
    // text longer is dropped.
    static bool AtMostEight(void*, long selectionEnd, long selectionStart) {
        const long kept = long(GNativeHost::GetEditText().size()) - (selectionEnd - selectionStart);
        return kept < 8;
    }
};

class HostViewTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        ASSERT_TRUE(GRegisterStartupFonts(fonts));
        GInstallHostToolTipWindow();
        editor.bitmapFont = fonts.bitmap;
        editor.type1Font = fonts.type1;
    }
    void TearDown() override {
        editor.AttachTo(nullptr);
        GFont::ShutdownFonts();
    }
    QColor PixelAt(appkit::Window& window, int x, int y) { return appkit::widgetOf(window)->grab().toImage().pixelColor(x, y); }
    GStartupFonts fonts;
    GainEditor editor;
};

TEST_F(HostViewTest, EditorDrawsAndAnswersMouseKeysCursorsTooltipAndTypedValues) {
    appkit::Window window({240, 90}, appkit::WindowStyle::titled);
    window.setTitle("Gain");
    auto* view = window.contentView().addSubview(
        std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {240, 90}}));
    editor.AttachTo(view);
    window.orderFront();
    QTest::qWait(30);
    QWidget* widget = appkit::widgetOf(*view);

    // The picture reaches the screen only through the paint: at 0 dB the
    // bar is green up to its middle and dark beyond.
    EXPECT_GT(PixelAt(window, 50, 25).green(), 150);
    EXPECT_LT(PixelAt(window, 150, 25).green(), 80);

    // Hovering the bar: open hand and the tooltip with the value.
    QMouseEvent hover(QEvent::MouseMove, QPointF(60, 25), widget->mapToGlobal(QPointF(60, 25)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &hover);
    EXPECT_EQ(view->currentCursor(), appkit::HostCursor::openHand);
    EXPECT_EQ(widget->cursor().shape(), Qt::OpenHandCursor);
    ASSERT_TRUE(appkit::hostToolTip::isShown());
    EXPECT_EQ(appkit::hostToolTip::text(), "Gain +0.0 dB");
    EXPECT_EQ(appkit::hostToolTip::frame().origin.x, widget->mapToGlobal(QPoint(60, 25)).x());

    // A drag to three quarters of the bar sets +10 dB; the cursor closes
    // while dragging.
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(50, 25));
    EXPECT_EQ(view->currentCursor(), appkit::HostCursor::closedHand);
    QMouseEvent drag(QEvent::MouseMove, QPointF(160, 25), widget->mapToGlobal(QPointF(160, 25)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drag);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(160, 25));
    EXPECT_FLOAT_EQ(editor.gain, 10);
    EXPECT_EQ(view->currentCursor(), appkit::HostCursor::openHand);
    QTest::qWait(20);
    EXPECT_GT(PixelAt(window, 150, 25).green(), 150);
    EXPECT_LT(PixelAt(window, 190, 25).green(), 80);

    // Keys: the up arrow adds half a decibel.
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_Up);
    EXPECT_FLOAT_EQ(editor.gain, 10.5f);

    // Leaving the bar for the field: I-beam, the tooltip goes.
    QMouseEvent toField(QEvent::MouseMove, QPointF(40, 60), widget->mapToGlobal(QPointF(40, 60)), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &toField);
    EXPECT_EQ(view->currentCursor(), appkit::HostCursor::iBeam);
    EXPECT_FALSE(appkit::hostToolTip::isShown());

    // A double click on the field opens the inline editor over it; a typed
    // value and Return set the gain.
    QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(40, 60));
    ASSERT_TRUE(GNativeHost::IsTextEditOpen());
    auto* line = static_cast<QLineEdit*>(GNativeHost::GetEditControl());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text().toStdString(), "+10.5 dB");
    const QPoint fieldOnScreen = widget->mapToGlobal(QPoint(int(GainEditor::kField.left), int(GainEditor::kField.top)));
    EXPECT_NEAR(line->mapToGlobal(QPoint(0, 0)).x(), fieldOnScreen.x(), 8);
    EXPECT_NEAR(line->mapToGlobal(QPoint(0, 0)).y(), fieldOnScreen.y(), 8);
    line->selectAll();
    QTest::keyClicks(line, "-6.5");
    QTest::keyClicks(line, "00000000");  // only four more fit
    EXPECT_EQ(line->text().toStdString(), "-6.50000");
    for (int i = 0; i < 4; ++i) QTest::keyClick(line, Qt::Key_Backspace);
    guitest::saveScreenshot(static_cast<QWidget*>(GNativeHost::GetEditWindow()), "toolkit_host_tests", "host-editing");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_FALSE(GNativeHost::IsTextEditOpen());
    EXPECT_FLOAT_EQ(editor.gain, -6.5f);
    // Escape gives a new edit up: the editor hears "not changed" and the
    // text is the one it opened with. (Qt's test double-click is a press
    // alone: the release comes first.)
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(40, 60));
    QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(40, 60));
    line = static_cast<QLineEdit*>(GNativeHost::GetEditControl());
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "5");
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_FALSE(GNativeHost::IsTextEditOpen());
    EXPECT_FLOAT_EQ(editor.gain, -6.5f);
    EXPECT_EQ(GNativeHost::GetEditText(), "-6.5 dB");
    QTest::qWait(20);

    guitest::saveScreenshot(appkit::widgetOf(window), "toolkit_host_tests", "host-view");
    // A synthetic mouse-up reaches the editor like a real one.
    editor.pressed = true;
    editor.GetNativeHost().SendMouseUp(1, {5, 5});
    EXPECT_FALSE(editor.pressed);

    // A cursor picture and drag and drop registration.
    GRP<GImage> arrow = GImage::CreateBlank(16, 16, kPixelFormatARGB);
    EXPECT_TRUE(editor.GetNativeHost().SetCursorImage(arrow, {3, 3}));
    EXPECT_EQ(widget->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(widget->cursor().hotSpot(), QPoint(3, 3));
    // The host takes drops only of the types the editor names: none here.
    editor.GetNativeHost().InstallDragAndDrop();
    EXPECT_FALSE(widget->acceptDrops());
    editor.dropTypes = {platform::appkit::dragType::kFileNames};
    editor.GetNativeHost().InstallDragAndDrop();
    EXPECT_TRUE(widget->acceptDrops());
    EXPECT_EQ(view->dropTypes(), editor.dropTypes);
    editor.GetNativeHost().DeinstallDragAndDrop();
    EXPECT_FALSE(widget->acceptDrops());
    window.close();
}

TEST_F(HostViewTest, AViewThatGoesFirstLeavesTheEditorDetachedWithItsTextEditorClosed) {
    {
        appkit::Window window({240, 90}, appkit::WindowStyle::borderless);
        auto* view = window.contentView().addSubview(
            std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {240, 90}}));
        editor.AttachTo(view);
        window.orderFront();
        QTest::qWait(20);
        QTest::mouseDClick(appkit::widgetOf(*view), Qt::LeftButton, {}, QPoint(40, 60));
        ASSERT_TRUE(GNativeHost::IsTextEditOpen());
    }
    EXPECT_EQ(editor.GetView(), nullptr);
    EXPECT_EQ(editor.GetNativeHost().GetHost(), nullptr);
    EXPECT_FALSE(GNativeHost::IsTextEditOpen());
}

}  // namespace
