#include "platform/appkit/menu_button.h"

#include <QMouseEvent>
#include <QPushButton>

#include "platform/appkit/menu_impl.h"
#include "platform/appkit/view_impl.h"

namespace platform::appkit {

struct MenuButton::State {
  Menu* menu = nullptr;
  bool firstItemIsTitle = false;
  std::function<void()> mouseDown;
  std::function<void()> mouseUp;
};

namespace {

class MenuButtonWidget final : public QPushButton {
 public:
  MenuButton::State state;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) {
      QPushButton::mousePressEvent(event);
      return;
    }
    if (state.mouseDown) state.mouseDown();
    setDown(true);
    if (Menu* menu = state.menu) {
      menu->update();
      if (state.firstItemIsTitle && menu->itemCount() > 0) menu->itemAt(0)->impl().action->setVisible(false);
      // A menu without an item to offer closes at once.
      const size_t offered = menu->itemCount() - (state.firstItemIsTitle && menu->itemCount() > 0 ? 1 : 0);
      if (offered > 0) menu->impl().menu->exec(mapToGlobal(rect().bottomLeft()));
    }
    setDown(false);
    if (state.mouseUp) state.mouseUp();
    event->accept();
  }
};

}  // namespace

MenuButton::MenuButton(const Rect& frame, const std::string& title) : View(implWith(new MenuButtonWidget(), frame)) {
  auto* widget = static_cast<MenuButtonWidget*>(widgetOf(*this));
  state_ = &widget->state;
  widget->setText(QString::fromStdString(title));
}

void MenuButton::setTitle(const std::string& title) {
  static_cast<QPushButton*>(widgetOf(*this))->setText(QString::fromStdString(title));
}
std::string MenuButton::title() const {
  return static_cast<QPushButton*>(const_cast<MenuButton*>(this)->impl().widget.data())->text().toStdString();
}
void MenuButton::setMenu(Menu* menu) { state_->menu = menu; }
Menu* MenuButton::menu() const { return state_->menu; }
void MenuButton::setFirstItemIsTitle(bool flag) { state_->firstItemIsTitle = flag; }
void MenuButton::setMouseDownHandler(std::function<void()> handler) { state_->mouseDown = std::move(handler); }
void MenuButton::setMouseUpHandler(std::function<void()> handler) { state_->mouseUp = std::move(handler); }

}  // namespace platform::appkit
