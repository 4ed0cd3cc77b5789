// Controls, sheets and the drawn, interactive view, driven by real mouse
// and key events.

#include "platform/appkit/controls.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QTest>
#include <QUrl>

#include "platform/appkit/cursor.h"
#include "platform/appkit/interactive_view.h"
#include "platform/appkit/view_impl.h"
#include "tests/platform/appkit/gui_fixture.h"

namespace {

using namespace platform::appkit;

class ControlsTest : public guitest::GuiTest {};

TEST_F(ControlsTest, ReturnAndEscapeClickTheirButtonsAndTypedTextStaysWithinItsLimit) {
  Window window({300, 120}, WindowStyle::titled);
  View& content = window.contentView();
  auto* field = content.addSubview(std::make_unique<TextField>(Rect{{10, 10}, {200, 24}}));
  field->setMaxLength(5);
  std::string changed;
  field->setTextChangedHandler([&](const std::string& text) { changed = text; });
  int okClicks = 0;
  int cancelClicks = 0;
  auto* ok = content.addSubview(std::make_unique<Button>(Rect{{200, 80}, {80, 28}}, "OK", [&] { ++okClicks; }));
  auto* cancel =
      content.addSubview(std::make_unique<Button>(Rect{{110, 80}, {80, 28}}, "Cancel", [&] { ++cancelClicks; }));
  ok->setKeyEquivalent(KeyEquivalent::returnKey);
  cancel->setKeyEquivalent(KeyEquivalent::escape);
  window.orderFront();
  QTest::qWait(20);

  QWidget* line = widgetOf(*field);
  line->setFocus();
  QTest::keyClicks(line, "ISRC-code");
  EXPECT_EQ(field->text(), "ISRC-");
  EXPECT_EQ(changed, "ISRC-");
  QTest::keyClick(line, Qt::Key_Return);
  EXPECT_EQ(okClicks, 1);
  QTest::keyClick(line, Qt::Key_Escape);
  EXPECT_EQ(cancelClicks, 1);
  ok->setEnabled(false);
  QTest::keyClick(line, Qt::Key_Enter);
  ok->performClick();
  EXPECT_EQ(okClicks, 1);  // a disabled button answers to nothing
  window.close();
}

TEST_F(ControlsTest, PopUpItemsCountWithoutSeparatorsAndTheUsersChoiceReachesTheAction) {
  Window window({240, 80}, WindowStyle::titled);
  auto* popUp = window.contentView().addSubview(std::make_unique<PopUpButton>(Rect{{10, 10}, {200, 26}}));
  popUp->addItem("16 bit", 16);
  popUp->addSeparator();
  popUp->addItem("24 bit", 24);
  popUp->addItem("8 bit", 8);
  EXPECT_EQ(popUp->itemCount(), 3);
  EXPECT_EQ(popUp->itemTitle(1), "24 bit");
  EXPECT_TRUE(popUp->selectTag(8));
  EXPECT_EQ(popUp->selectedIndex(), 2);
  EXPECT_FALSE(popUp->selectTag(32));
  EXPECT_EQ(popUp->selectedTag(), 8);

  int chosen = -1;
  popUp->setAction([&](int index) { chosen = index; });
  window.orderFront();
  QTest::qWait(20);
  auto* combo = static_cast<QComboBox*>(widgetOf(*popUp));
  combo->setFocus();
  QTest::keyClick(combo, Qt::Key_Up);  // from "8 bit" up to "24 bit"
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(popUp->selectedTag(), 24);
  window.close();
}

TEST_F(ControlsTest, CheckBoxesSlidersAndProgressKeepTheirValues) {
  Window window({240, 160}, WindowStyle::titled);
  View& content = window.contentView();
  auto* box = content.addSubview(std::make_unique<CheckBox>(Rect{{10, 10}, {200, 22}}, "Pre-emphasis"));
  bool seen = false;
  box->setAction([&](bool on) { seen = on; });
  auto* slider = content.addSubview(std::make_unique<Slider>(Rect{{10, 40}, {200, 22}}, -96.0, 0.0, -12.0));
  double slid = 0.0;
  slider->setAction([&](double value) { slid = value; });
  auto* bar = content.addSubview(std::make_unique<ProgressIndicator>(Rect{{10, 70}, {200, 16}}, 0.0, 4.0));
  window.orderFront();
  QTest::qWait(20);

  QTest::mouseClick(widgetOf(*box), Qt::LeftButton, {}, QPoint(8, 11));
  EXPECT_TRUE(box->isChecked());
  EXPECT_TRUE(seen);
  EXPECT_NEAR(slider->value(), -12.0, 0.01);
  auto* qslider = static_cast<QSlider*>(widgetOf(*slider));
  qslider->setFocus();
  QTest::keyClick(qslider, Qt::Key_End);
  EXPECT_DOUBLE_EQ(slid, 0.0);
  bar->setValue(3.0);
  EXPECT_DOUBLE_EQ(bar->value(), 3.0);
  bar->setValue(9.0);
  EXPECT_DOUBLE_EQ(bar->value(), 4.0);
  window.close();
}

TEST_F(ControlsTest, ASheetIsModalForItsWindowAndEndsWithTheCodeOfItsButton) {
  Window document({400, 300}, WindowStyle::titled);
  document.setTitle("Document");
  document.orderFront();
  Window sheet({260, 100}, WindowStyle::borderless);
  sheet.contentView().addSubview(std::make_unique<Label>(Rect{{12, 12}, {220, 20}}, "Set pauses", Font{}, Color{}));
  auto* ok = sheet.contentView().addSubview(
      std::make_unique<Button>(Rect{{160, 60}, {80, 28}}, "OK", [&] { sheet.endSheet(1); }));
  ok->setKeyEquivalent(KeyEquivalent::returnKey);

  int ended = -1;
  sheet.beginSheet(document, [&](int code) { ended = code; });
  QTest::qWait(20);
  EXPECT_TRUE(sheet.isSheet());
  EXPECT_EQ(document.attachedSheet(), &sheet);
  EXPECT_TRUE(widgetOf(sheet)->isModal());
  guitest::saveScreenshot(widgetOf(sheet), "platform_appkit_tests", "sheet");
  QTest::mouseClick(widgetOf(*ok), Qt::LeftButton);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(sheet.isSheet());
  EXPECT_EQ(document.attachedSheet(), nullptr);

  QTimer::singleShot(20, [&] { QTest::keyClick(widgetOf(sheet), Qt::Key_Return); });
  EXPECT_EQ(sheet.runSheet(document), 1);
  EXPECT_FALSE(sheet.isVisible());
  document.close();
}

// Records what reaches it and draws one column and one row.
class RecordingView final : public InteractiveView {
 public:
  using InteractiveView::InteractiveView;
  std::vector<std::string> seen;
  std::vector<MouseEvent> mice;
  std::vector<KeyEvent> keys;
  FileDrop dropped;

  void draw(Painter& painter, const Rect&) override {
    painter.fillRect({{0, 0}, boundsSize()}, Color{1, 1, 1});
    painter.strokeLine({10, 0}, {10, 49}, Color{1, 0, 0});
    painter.strokeSegments({{0, 20}, {99, 20}}, Color{0, 0, 1});
  }
  void mouseDown(const MouseEvent& event) override { record("down", event); }
  void mouseDragged(const MouseEvent& event) override { record("dragged", event); }
  void mouseUp(const MouseEvent& event) override { record("up", event); }
  bool keyDown(const KeyEvent& event) override {
    keys.push_back(event);
    return true;
  }
  bool canDropFiles(const FileDrop&) override { return true; }
  bool dropFiles(const FileDrop& drop) override {
    dropped = drop;
    return true;
  }

 private:
  void record(const std::string& what, const MouseEvent& event) {
    seen.push_back(what);
    mice.push_back(event);
  }
};

TEST_F(ControlsTest, ADragReachesTheViewItStartedInWithTheProgramsModifierNames) {
  Window window({100, 50}, WindowStyle::borderless);
  auto* view = window.contentView().addSubview(std::make_unique<RecordingView>(Rect{{0, 0}, {100, 50}}));
  view->setAcceptsKeys(true);
  view->setAcceptsFileDrops(true);
  window.orderFront();
  QTest::qWait(20);
  QWidget* widget = widgetOf(*view);

  QTest::mousePress(widget, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, QPoint(5, 5));
  QMouseEvent move(QEvent::MouseMove, QPointF(140, 7), widget->mapToGlobal(QPointF(140, 7)), Qt::NoButton,
                   Qt::LeftButton, Qt::MetaModifier);
  QApplication::sendEvent(widget, &move);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(140, 7));
  ASSERT_EQ(view->seen, (std::vector<std::string>{"down", "dragged", "up"}));
  EXPECT_EQ(view->mice[0].modifiers, (Modifiers{.command = true, .option = true}));
  EXPECT_EQ(view->mice[1].modifiers, (Modifiers{.control = true}));
  EXPECT_DOUBLE_EQ(view->mice[1].location.x, 140.0);  // outside the view, still its drag
  EXPECT_EQ(view->mice[2].modifiers, (Modifiers{.shift = true}));

  widget->setFocus();
  QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(widget, Qt::Key_Left, Qt::ShiftModifier);
  ASSERT_EQ(view->keys.size(), 2u);
  EXPECT_EQ(view->keys[0].characters, "a");
  EXPECT_TRUE(view->keys[0].modifiers.command);
  EXPECT_EQ(view->keys[1].key, Key::leftArrow);

  QMimeData files;
  files.setUrls({QUrl::fromLocalFile("/tmp/take 1.wav")});
  QDragEnterEvent enter(QPoint(30, 12), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(30, 12), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &drop);
  ASSERT_EQ(view->dropped.files.size(), 1u);
  EXPECT_EQ(view->dropped.files[0], std::filesystem::path("/tmp/take 1.wav"));
  window.close();
}

TEST_F(ControlsTest, OnePixelLinesCoverExactlyTheColumnAndRowTheyName) {
  Window window({100, 50}, WindowStyle::borderless);
  window.contentView().addSubview(std::make_unique<RecordingView>(Rect{{0, 0}, {100, 50}}));
  window.orderFront();
  QTest::qWait(20);
  const auto file = guitest::outputFolder("platform_appkit_tests") / "interactive-lines.png";
  ASSERT_TRUE(window.saveSnapshot(file));
  const Image picture = Image::fromFile(file);
  auto isRed = [](const Color& c) { return c.red > 0.9 && c.green < 0.1 && c.blue < 0.1; };
  EXPECT_TRUE(isRed(picture.pixelAt(10, 5)));
  EXPECT_FALSE(isRed(picture.pixelAt(9, 5)));
  EXPECT_FALSE(isRed(picture.pixelAt(11, 5)));
  EXPECT_GT(picture.pixelAt(50, 20).blue, 0.9);
  EXPECT_GT(picture.pixelAt(50, 19).green, 0.9);  // white above the row
  EXPECT_GT(picture.pixelAt(50, 21).green, 0.9);
  window.close();
}

TEST_F(ControlsTest, PushedCursorsComeOffInTurnAndImagesKeepTheirHotSpot) {
  const int before = Cursor::pushedCount();
  const unsigned char pixels[4 * 4 * 4] = {};
  const Cursor picture = Cursor::fromImage(Image::fromRGBA(4, 4, pixels, 16), {2, 3});
  EXPECT_TRUE(picture.isImage());
  EXPECT_DOUBLE_EQ(picture.hotSpot().y, 3.0);
  Cursor::standard(Cursor::Shape::resizeLeftRight).push();
  picture.set();
  EXPECT_EQ(Cursor::pushedCount(), before + 1);
  Cursor::pop();
  Cursor::pop();  // one too many changes nothing
  EXPECT_EQ(Cursor::pushedCount(), before);
  EXPECT_TRUE(Image::fromRGBA(0, 4, pixels, 16).isNull());
}

}  // namespace
