#include "au-cache/progress_window.h"

#include "au-cache/localized.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/modal_session.h"
#include "platform/appkit/window.h"

namespace ak = platform::appkit;

namespace {

constexpr double kWidth = 460;
constexpr double kHeight = 124;
const ak::Color kTextColor{0, 0, 0, 1};

}  // namespace

PLVProgressController& PLVProgressController::shared() {
  static PLVProgressController* controller = new PLVProgressController();
  return *controller;
}

PLVProgressController::PLVProgressController()
    : window_(std::make_unique<ak::Window>(ak::Size{kWidth, kHeight}, ak::WindowStyle::titled, ak::WindowLevel::modalPanel)) {
  window_->setTitle(PLVLocalized("Audio Units"));
  ak::View& content = window_->contentView();
  mainTextField_ = content.addSubview(
      std::make_unique<ak::Label>(ak::Rect{{20, 14}, {kWidth - 40, 20}}, "", ak::Font{13, true}, kTextColor));
  progressBar_ = content.addSubview(std::make_unique<ak::ProgressIndicator>(ak::Rect{{20, 40}, {kWidth - 40, 18}}, 0.0, 1.0));
  secondaryTextField_ = content.addSubview(
      std::make_unique<ak::Label>(ak::Rect{{20, 62}, {kWidth - 40, 18}}, "", ak::Font{11, false}, kTextColor));
  abortButton_ = content.addSubview(std::make_unique<ak::Button>(ak::Rect{{kWidth - 110, 86}, {90, 28}},
                                                                 PLVLocalized("Abort"), [this] { clickedAbort(); }));
  abortButton_->setKeyEquivalent(ak::KeyEquivalent::escape);
  // Closing the panel by hand asks for an abort, as the button does.
  window_->setShouldCloseHandler([this] {
    if (!session_) return true;
    clickedAbort();
    return false;
  });
}

PLVProgressController::~PLVProgressController() = default;

void PLVProgressController::open() {
  abortState_ = false;
  window_->center();
  if (!session_) session_ = std::make_unique<ak::ModalSession>(*window_);
}

void PLVProgressController::setProgress(double value, double maximum) {
  value_ = value;
  maximum_ = maximum;
  progressBar_->setRange(0.0, maximum > 0 ? maximum : 1.0);
  progressBar_->setValue(value);
}

void PLVProgressController::setMainText(const std::string& text) { mainTextField_->setText(text); }
void PLVProgressController::setSecondaryText(const std::string& text) { secondaryTextField_->setText(text); }
std::string PLVProgressController::mainText() const { return mainTextField_->text(); }
std::string PLVProgressController::secondaryText() const { return secondaryTextField_->text(); }

void PLVProgressController::runModalSessionOnce() {
  if (session_) session_->runOnce();
}

void PLVProgressController::redraw() { window_->contentView().displayNow(); }

void PLVProgressController::close() {
  session_.reset();
  window_->close();
}
