#include "app/shell/dialogs/dialog_window.h"

#include <algorithm>

#include "platform/foundation/user_defaults.h"

using namespace platform::appkit;

namespace {

constexpr double kRowHeight = 30;
constexpr double kControlHeight = 24;
constexpr double kButtonBarHeight = 52;

}  // namespace

SvFormLayout::SvFormLayout(View& page, double left, double top, double labelWidth, double fieldWidth)
    : m_page(page), m_left(left), m_top(top), m_labelWidth(labelWidth), m_fieldWidth(fieldWidth) {}

void SvFormLayout::rowLabel(const std::string& text) {
  if (text.empty()) return;
  m_page.addSubview(std::make_unique<Label>(Rect{{m_left, m_top + 4}, {m_labelWidth, 20}}, text, Font{},
                                            Color{0.1, 0.1, 0.1, 1.0}));
}

TextField* SvFormLayout::field(const std::string& label, double width) {
  rowLabel(label);
  auto* made = m_page.addSubview(
      std::make_unique<TextField>(Rect{{fieldLeft(), m_top}, {width > 0 ? width : m_fieldWidth, kControlHeight}}));
  m_top += kRowHeight;
  m_buttonRight = 0;
  return made;
}

TextField* SvFormLayout::readOnly(const std::string& label, double width) {
  TextField* made = field(label, width);
  made->setEditable(false);
  return made;
}

CheckBox* SvFormLayout::check(const std::string& title) {
  // As wide as the page allows, so that long titles are not cut.
  const double width = std::max(m_fieldWidth + 80, m_page.frame().size.width - fieldLeft() - 8);
  auto* made =
      m_page.addSubview(std::make_unique<CheckBox>(Rect{{fieldLeft(), m_top}, {width, kControlHeight}}, title));
  m_top += kRowHeight - 4;
  m_buttonRight = 0;
  return made;
}

PopUpButton* SvFormLayout::popUp(const std::string& label, const std::vector<std::string>& items) {
  rowLabel(label);
  auto* made =
      m_page.addSubview(std::make_unique<PopUpButton>(Rect{{fieldLeft(), m_top}, {m_fieldWidth, kControlHeight + 2}}));
  for (const std::string& item : items) made->addItem(item);
  if (!items.empty()) made->selectIndex(0);
  m_top += kRowHeight + 2;
  m_buttonRight = 0;
  return made;
}

TextField* SvFormLayout::fieldWithCheck(const std::string& label, CheckBox** box, double fieldWidth) {
  const double width = fieldWidth > 0 ? fieldWidth : m_fieldWidth - 90;
  const double top = m_top;
  TextField* made = field(label, width);
  *box = m_page.addSubview(
      std::make_unique<CheckBox>(Rect{{fieldLeft() + width + 10, top}, {80, kControlHeight}}, "Include"));
  return made;
}

Button* SvFormLayout::button(const std::string& title, std::function<void()> action, double width, bool sameRow) {
  double top = m_top;
  if (sameRow && m_buttonRight > 0) {
    top = m_buttonTop;
  } else {
    m_buttonRight = fieldLeft();
    m_buttonTop = m_top;
    m_top += kRowHeight + 2;
  }
  auto* made = m_page.addSubview(
      std::make_unique<Button>(Rect{{m_buttonRight, top}, {width, kControlHeight + 4}}, title, std::move(action)));
  m_buttonRight += width + 8;
  return made;
}

void SvFormLayout::label(const std::string& text) {
  m_page.addSubview(std::make_unique<Label>(Rect{{m_left, m_top + 4}, {m_labelWidth + m_fieldWidth, 20}}, text,
                                            Font{12.0, true}, Color{0.1, 0.1, 0.1, 1.0}));
  m_top += kRowHeight - 6;
}

SvDialogWindow::SvDialogWindow(const Size& contentSize, const std::string& title)
    : m_window(std::make_unique<Window>(contentSize, WindowStyle::titled, WindowLevel::modalPanel)) {
  m_window->setTitle(title);
  const double bottom = contentSize.height - 40;
  m_cancel = content().addSubview(std::make_unique<Button>(Rect{{contentSize.width - 200, bottom}, {90, 28}},
                                                           "Cancel", [this] { doCancel(); }));
  m_ok = content().addSubview(
      std::make_unique<Button>(Rect{{contentSize.width - 102, bottom}, {90, 28}}, "OK", [this] { doOk(); }));
  m_ok->setKeyEquivalent(KeyEquivalent::returnKey);
  m_cancel->setKeyEquivalent(KeyEquivalent::escape);
  m_window->setDidCloseHandler([this] {
    if (m_ending) return;
    if (m_closeHandler) m_closeHandler();
    m_window->stopModal(m_closeCode);
  });
}

SvDialogWindow::~SvDialogWindow() {
  m_window->setDidCloseHandler({});
  for (TextField* field : m_watchedFields) {
    field->setEditingEndedHandler({});
    field->setTextChangedHandler({});
  }
}

GuardedTabView* SvDialogWindow::addTabView() {
  const Size size = m_window->contentSize();
  return content().addSubview(
      std::make_unique<GuardedTabView>(Rect{{10, 10}, {size.width - 20, size.height - kButtonBarHeight - 14}}));
}

int SvDialogWindow::runModal() {
  m_window->center();
  restoreFrame();
  const int code = m_window->runModal();
  saveFrame();
  // Closing moves the focus: no field is checked any more.
  for (TextField* field : m_watchedFields) field->setEditingEndedHandler({});
  m_ending = true;
  m_window->close();
  m_ending = false;
  return code;
}

namespace {

std::string frameKey(const std::string& name) { return "NSWindow Frame " + name; }

}  // namespace

void SvDialogWindow::restoreFrame() {
  if (m_frameName.empty()) return;
  const auto frame = platform::foundation::UserDefaults::standard().dictionaryForKey(frameKey(m_frameName));
  const auto x = frame.find("x"), y = frame.find("y");
  if (x == frame.end() || y == frame.end()) return;
  const auto left = x->second.numberValue(), top = y->second.numberValue();
  if (left && top) m_window->setFrameOrigin({*left, *top});
}

void SvDialogWindow::saveFrame() const {
  if (m_frameName.empty()) return;
  const Rect frame = m_window->frame();
  platform::foundation::UserDefaults::standard().setDictionary(
      frameKey(m_frameName), platform::foundation::PlistDictionary{{"x", frame.origin.x}, {"y", frame.origin.y}});
}

void SvDialogWindow::endModal(int code) { m_window->stopModal(code); }

void SvDialogWindow::setCloseAction(int code, std::function<void()> handler) {
  m_closeCode = code;
  m_closeHandler = std::move(handler);
}

bool SvDialogWindow::saveSnapshot(const std::string& path) const { return m_window->saveSnapshot(path); }
