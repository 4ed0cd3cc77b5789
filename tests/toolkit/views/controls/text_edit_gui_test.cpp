// Typing an editable readout's value in place on a real host view drawn
// off screen: a double-click opens the window layer's line edit over the
// readout with the value's text, Return stores the typed number clamped to the range
// with the change messages and the readout shows it; typing past the
// width is refused; Escape, or the pointer leaving the readout, ends the
// edit; keys sent to the host while the line edit is open do not reach
// the readout.

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host_view.h"
#include "platform/appkit/view_impl.h"
#include "platform/appkit/window.h"
#include "tests/platform/appkit/gui_fixture.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/controls/text_edit_attachment.h"
#include "toolkit/views/controls/value.h"
#include "toolkit/views/core/root_view.h"

namespace {

namespace appkit = platform::appkit;
using Strings = std::vector<std::string>;
using Rect = GGeoRect<float>;

constexpr const char* kProgram = "toolkit_view_text_edit_gui_tests";
const Rect kReadoutFrame{20, 20, 100, 44};
constexpr float kMaxWidth = GTextControl::kInlineEditorWidth * 80.0f;

struct MessageSpy : GListener {
    Strings log;
    void Message(GChangeMessage& m) override {
        log.push_back(std::to_string(m.GetId()) + ":" + std::to_string(m.GetValueId()) + ":" +
                      std::to_string(m.GetValue()));
    }
};

// The dark face the readout's white text stands on.
class CFace : public GView {
public:
    using GView::GView;
    void Draw(GPort* port) override {
        port->GIFill::SetColor(GRGB(255, 30, 30, 36));
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
    }
};

class CBackground : public GView {
public:
    using GView::GView;
    void Draw(GPort* port) override {
        port->GIFill::SetColor(GRGB(255, 40, 120, 200));
        port->FillRect({0, 0, GetFrame().Width(), GetFrame().Height()});
    }
};

// An editable readout over the face: one value 0..100 at 40, white text.
GTextControl* MakeReadout(GView* parent) {
    GView::TInfo info;
    info.Set(1, long(kReadoutFrame.left), long(kReadoutFrame.top), long(kReadoutFrame.Width()),
             long(kReadoutFrame.Height()), true, true, false, false, false, false);
    auto* readout = new GTextControl(parent, info, 7, 0, true);
    readout->SetValueRange(40, 0, 100, 0);
    readout->SetValueTextAndUnit("40", "", 0);
    GIText style = gDefaultText;
    style.SetColor(GRGB(255, 255, 255, 255));
    style.SetSize(GTextEditAttachment::kTextSize);
    style.SetAlignment(kAlignCentre);
    readout->SetTextInfo(style, 0, 0);
    return readout;
}

float TextWidth(const std::string& text) {
    GRP<GFont> font = GFont::FindById(gDefaultText.GetTextFont());
    GGeoPoint<float> extent{0, 0};
    if (!font || !font->GetTextExtend(text.c_str(), extent, GTextEditAttachment::kTextSize)) return -1;
    return extent.x;
}

class TextEditGuiTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        guitest::GuiTest::SetUp();
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        GStartupFonts fonts;
        ASSERT_TRUE(GRegisterStartupFonts(fonts));

        GView::TInfo info;
        info.Set(0, 0, 0, 240, 80, true, true, false, false, false, false);
        root = std::make_unique<GBaseView>(info);
        new CBackground(root.get(), 9, {0, 0, 240, 80});
        new CFace(root.get(), 8, kReadoutFrame);
        readout = MakeReadout(root.get());
        readout->AddListener(&spy);
        root->Open(true, true, true);

        window = std::make_unique<appkit::Window>(appkit::Size{240, 80}, appkit::WindowStyle::titled);
        view = window->contentView().addSubview(std::make_unique<appkit::ToolkitHostView>(appkit::Rect{{0, 0}, {240, 80}}));
        root->AttachToHost(view);
        window->orderFront();
        widget = appkit::widgetOf(*view);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Pixel(22, 22) == QColor(30, 30, 36); }, 2000));
    }
    void TearDown() override {
        root->AttachToHost(static_cast<appkit::ToolkitHostView*>(nullptr));
        readout->RemoveListener(&spy);
        root.reset();
        window.reset();
        GFont::ShutdownFonts();
    }

    QColor Pixel(int x, int y) const { return widget->grab().toImage().pixelColor(x, y); }
    // The columns of the readout that hold text: from the first to the last.
    int InkSpan() const {
        const QImage image = widget->grab().toImage();
        int first = -1, last = -1;
        for (int x = int(kReadoutFrame.left); x < int(kReadoutFrame.right); ++x)
            for (int y = int(kReadoutFrame.top); y < int(kReadoutFrame.bottom); ++y)
                if (image.pixelColor(x, y).lightness() > 128) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return first < 0 ? 0 : last - first + 1;
    }
    // As a user does it: the pointer comes onto the readout, a click, and
    // the second click of the double-click with its release (Qt's test
    // double-click is that second press alone).
    QLineEdit* OpenEditor() {
        QMouseEvent onto(QEvent::MouseMove, QPointF(50, 32), widget->mapToGlobal(QPointF(50, 32)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &onto);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(50, 32));
        QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(50, 32));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(50, 32));
        return static_cast<QLineEdit*>(GNativeHost::GetEditControl());
    }
    // The window with the editor's own window painted where it lies on it.
    void SaveScreenshot(const std::string& name) {
        QWidget* top = appkit::widgetOf(*window);
        QPixmap picture = top->grab();
        if (auto* editor = static_cast<QWidget*>(GNativeHost::GetEditWindow())) {
            QPainter painter(&picture);
            painter.drawPixmap(top->mapFromGlobal(editor->mapToGlobal(QPoint(0, 0))), editor->grab());
        }
        picture.save(QString::fromStdString((guitest::outputFolder(kProgram) / (name + ".png")).string()));
    }

    std::unique_ptr<GBaseView> root;
    GTextControl* readout = nullptr;
    MessageSpy spy;
    std::unique_ptr<appkit::Window> window;
    appkit::ToolkitHostView* view = nullptr;
    QWidget* widget = nullptr;
};

TEST_F(TextEditGuiTest, DoubleClickTypeAndReturnSetTheClampedValueWithItsMessages) {
    const int spanOfForty = InkSpan();
    ASSERT_GT(spanOfForty, 0) << "the readout shows its text";
    QLineEdit* line = OpenEditor();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text().toStdString(), "40");
    EXPECT_EQ(line->selectedText().toStdString(), "40") << "the text is selected, so typing replaces it";
    const QPoint fieldOnScreen = widget->mapToGlobal(QPoint(int(kReadoutFrame.left), int(kReadoutFrame.top)));
    EXPECT_NEAR(line->mapToGlobal(QPoint(0, 0)).x(), fieldOnScreen.x(), 8);
    EXPECT_NEAR(line->mapToGlobal(QPoint(0, 0)).y(), fieldOnScreen.y(), 8);
    EXPECT_GE(line->width(), int(kMaxWidth)) << "the field is as wide as the text may be";

    spy.log.clear();
    QTest::keyClicks(line, "250");
    EXPECT_EQ(line->text().toStdString(), "250");
    SaveScreenshot("readout-typing");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_FALSE(GNativeHost::IsTextEditOpen());
    EXPECT_EQ(readout->GetValue(0), 100) << "250 is clamped to the range";
    EXPECT_EQ(spy.log, (Strings{"-14:1:0", "7:0:100", "7:0:100", "-15:1:0"}));
    EXPECT_EQ(readout->GetValueDisplayText(0), "100");

    root->RunUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return InkSpan() > spanOfForty + 3; }, 2000))
        << "the readout shows three digits where it showed two";
    SaveScreenshot("readout-after-return");
}

// A value that takes text keeps what was typed, decimals and all, and
// announces it although no whole number changed.
TEST_F(TextEditGuiTest, ATextEntryValueKeepsTheTypedTextAndAnnouncesIt) {
    readout->SetValueObject(GValue::Create(nullptr, nullptr, GTextEditAttachment::kTextEntryKind, 0, 100, 0), 0);
    readout->SetValueRange(40, 0, 100, 0);
    QLineEdit* line = OpenEditor();
    ASSERT_NE(line, nullptr);
    spy.log.clear();
    QTest::keyClicks(line, "40.75 Hz");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_FALSE(GNativeHost::IsTextEditOpen());
    EXPECT_EQ(readout->GetValueText(0), "40.75 Hz");
    EXPECT_EQ(readout->GetValue(0), 40) << "the number stays where it was";
    EXPECT_EQ(spy.log, (Strings{"-14:1:0", "7:0:40", "7:0:40", "-15:1:0"}));
}

TEST_F(TextEditGuiTest, TypingPastTheWidthIsRefusedAndEscapeKeepsTheValue) {
    QLineEdit* line = OpenEditor();
    ASSERT_NE(line, nullptr);
    spy.log.clear();
    QTest::keyClicks(line, QString(40, QChar('8')));
    const std::string typed = line->text().toStdString();
    ASSERT_LT(typed.size(), 40u) << "typing stopped";
    // Each key was let in while the text before it was narrower than the
    // limit: the last one made it as wide or wider, the next was refused.
    EXPECT_LT(TextWidth(typed.substr(0, typed.size() - 1)), kMaxWidth);
    EXPECT_GE(TextWidth(typed), kMaxWidth);
    SaveScreenshot("readout-full-field");

    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_FALSE(GNativeHost::IsTextEditOpen());
    EXPECT_EQ(readout->GetValue(0), 40);
    EXPECT_EQ(readout->GetValueDisplayText(0), "40");
    EXPECT_TRUE(spy.log.empty());
}

TEST_F(TextEditGuiTest, ThePointerLeavingTheReadoutEndsTheEditButMovingOntoTheFieldDoesNot) {
    QLineEdit* line = OpenEditor();
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "7");

    // Onto the line edit's own window: the host is left, the readout is not.
    auto* editorWindow = static_cast<QWidget*>(GNativeHost::GetEditWindow());
    const QPoint onField = editorWindow->mapToGlobal(editorWindow->rect().center());
    QCursor::setPos(onField);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == onField; }, 2000));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
    EXPECT_TRUE(GNativeHost::IsTextEditOpen());

    QMouseEvent away(QEvent::MouseMove, QPointF(200, 60), widget->mapToGlobal(QPointF(200, 60)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &away);
    EXPECT_FALSE(GNativeHost::IsTextEditOpen());
    EXPECT_EQ(readout->GetValue(0), 7) << "what was typed is kept";
}

TEST_F(TextEditGuiTest, KeysAndClicksAtTheHostWhileTheFieldIsOpenDoNotReachTheReadout) {
    QLineEdit* line = OpenEditor();
    ASSERT_NE(line, nullptr);
    spy.log.clear();
    QTest::keyClick(widget, '+');
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(50, 32));
    EXPECT_TRUE(GNativeHost::IsTextEditOpen());
    EXPECT_EQ(readout->GetValue(0), 40);
    EXPECT_TRUE(spy.log.empty());

    QTest::keyClick(line, Qt::Key_Escape);
    QTest::keyClick(widget, '+');
    EXPECT_EQ(readout->GetValue(0), 41) << "closed, the step key is the readout's again";
}

}  // namespace
