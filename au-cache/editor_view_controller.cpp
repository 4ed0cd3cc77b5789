#include "au-cache/editor_view_controller.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "au-cache/localized.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/native_window_view.h"
#include "platform/appkit/screen.h"
#include "platform/appkit/window.h"
#include "platform/appkit/window_sizing.h"
#include "platform/audiounit/editor_process.h"
#include "platform/audiounit/plugin_ui.h"

namespace ak = platform::appkit;
namespace au = platform::audiounit;

namespace {

const ak::Color kTextColor{0, 0, 0, 1};
const ak::Color kBackground{1, 1, 1, 1};

// The strip above the editors that holds the switch between them.
constexpr double kSwitchBarHeight = 36;
const ak::Rect kSwitchFrame{{8, 6}, {200, 24}};
enum EditorTag { kOwnEditorTag = 1, kGenericTag = 2 };
// Often enough for meters to move smoothly, seldom enough to cost nothing.
constexpr std::chrono::milliseconds kIdleInterval{30};
// For an editor that never says how large it is.
constexpr ak::Size kOwnEditorFallbackSize{400, 300};
constexpr double kSeparateNoticeWidth = 420;

}  // namespace

std::unique_ptr<PLVViewController> PLVViewController::controllerWithDefaultGUIForAudioUnit(
    platform::audiounit::Instance* unit, ak::View& parentView, ak::Window& parentWindow) {
  if (!unit) return nullptr;
  return std::unique_ptr<PLVViewController>(new PLVViewController(*unit, parentView, parentWindow));
}

PLVViewController::PLVViewController(platform::audiounit::Instance& unit, ak::View& parentView, ak::Window& parentWindow)
    : unit_(unit), parentView_(parentView), parentWindow_(parentWindow) {
  layout_ = PLVLayoutGenericView(unit_.parameters());
  openOwnEditor();
  if (!ownEditor_) openSeparateEditor();
  buildGenericView();
  genericSize_ = fitted(layout_.size);
  if (ownEditor_) {
    addEditorSwitch();
    showOwnEditor(true);
  } else {
    editor_->setFrame({{0, switchBarHeight()}, genericSize_});
    editorSizeChanged(genericSize_);
  }
}

PLVViewController::~PLVViewController() {
  platform::foundation::mainRunLoop().cancelTimer(separateTimer_);
  separateEditor_.reset();
  // Without an own editor here its window already went, and took the editor.
  if (ownEditor_) {
    dropOwnEditor();
    ownView_->setWillGoHandler(nullptr);
  }
  if (switch_) switch_->setAction(nullptr);
  for (ak::Slider* slider : sliders_)
    if (slider) slider->setAction(nullptr);
  for (ak::CheckBox* box : checkBoxes_)
    if (box) box->setAction(nullptr);
  if (editor_) editor_->setHidden(true);
}

void PLVViewController::openOwnEditor() {
  if (!au::PluginUi::isAvailable(unit_) || !ak::NativeWindowView::isAvailable()) return;
  ownView_ = parentView_.addSubview(std::make_unique<ak::NativeWindowView>(ak::Rect{{0, 0}, kOwnEditorFallbackSize}));
  std::string error;
  ownEditor_ = au::PluginUi::open(unit_, ownView_->nativeWindowId(), &error);
  if (!ownEditor_) {
    std::fprintf(stderr, "The plug-in's own editor could not be opened (%s); its generic controls are shown.\n",
                 error.c_str());
    ownView_->setHidden(true);
    return;
  }
  ownView_->setWillGoHandler([this] { dropOwnEditor(); });
  ownSize_ = {static_cast<double>(ownEditor_->requestedWidth()), static_cast<double>(ownEditor_->requestedHeight())};
  if (ownSize_.width <= 0 || ownSize_.height <= 0) ownSize_ = ak::NativeWindowView::nativeWindowSize(ownEditor_->editorWindow());
  if (ownSize_.width <= 0 || ownSize_.height <= 0) ownSize_ = kOwnEditorFallbackSize;
  ownEditor_->setResizeHandler([this](int width, int height) { ownEditorResized(width, height); });
  idleTimer_ = platform::foundation::mainRunLoop().scheduleRepeating(kIdleInterval, [this] { idleOwnEditor(); });
}

void PLVViewController::openSeparateEditor() {
  if (!au::EditorProcess::isAvailable(unit_)) return;
  std::string error;
  separateEditor_ = au::EditorProcess::start(unit_, &error);
  if (!separateEditor_) {
    std::fprintf(stderr, "The plug-in's own editor could not be opened (%s); its generic controls are shown.\n",
                 error.c_str());
    return;
  }
  separateNotice_ = parentView_.addSubview(std::make_unique<ak::Label>(
      kSwitchFrame, PLVLocalized("The plug-in's editor is open in a window of its own."), ak::Font{}, kTextColor));
  separateNotice_->setFrame({kSwitchFrame.origin, {kSeparateNoticeWidth, kSwitchFrame.size.height}});
  separateTimer_ = platform::foundation::mainRunLoop().scheduleRepeating(kIdleInterval, [this] { idleSeparateEditor(); });
}

void PLVViewController::idleSeparateEditor() {
  if (!separateEditor_) return;
  const bool running = separateEditor_->idle();
  for (std::uint32_t port : separateEditor_->takeChangedPorts())
    for (std::size_t i = 0; i < layout_.rows.size(); ++i)
      if (layout_.rows[i].id == port) {
        const float value = unit_.parameter(port);
        if (sliders_[i]) sliders_[i]->setValue(value);
        if (checkBoxes_[i]) checkBoxes_[i]->setChecked(value != 0);
        valueLabels_[i]->setText(PLVParameterValueText(layout_.rows[i], value));
      }
  if (running) return;
  // Closed, ended or crashed: the generic view goes on alone.
  std::fprintf(stderr, "The plug-in's own editor is gone (%s).\n", separateEditor_->why().c_str());
  platform::foundation::mainRunLoop().cancelTimer(separateTimer_);
  separateTimer_ = platform::foundation::kNoTimer;
  separateEditor_.reset();
  separateNotice_->setHidden(true);
}

void PLVViewController::addEditorSwitch() {
  switch_ = parentView_.addSubview(std::make_unique<ak::PopUpButton>(kSwitchFrame));
  switch_->addItem(PLVLocalized("Plug-in Editor"), kOwnEditorTag);
  switch_->addItem(PLVLocalized("Generic Controls"), kGenericTag);
  switch_->setAction([this](int) { showOwnEditor(switch_->selectedTag() == kOwnEditorTag); });
}

bool PLVViewController::showOwnEditor(bool own) {
  if (own && !ownEditor_) return false;
  // The generic view may be behind what the own editor changed.
  if (!own) refreshFromUnit();
  shown_ = own ? Shown::own : Shown::generic;
  editor_->setHidden(own);
  if (ownView_) ownView_->setHidden(!own);
  if (switch_) switch_->selectTag(own ? kOwnEditorTag : kGenericTag);
  const ak::Size size = own ? fitted(ownSize_) : genericSize_;
  shownView()->setFrame({{0, switchBarHeight()}, size});
  editorSizeChanged(size);
  return true;
}

void PLVViewController::idleOwnEditor() {
  if (ownEditor_ && !ownEditor_->idle()) closeOwnEditor();
}

void PLVViewController::ownEditorResized(int width, int height) {
  ownSize_ = {static_cast<double>(width), static_cast<double>(height)};
  if (showsOwnEditor()) editorSizeChanged(fitted(ownSize_));
}

void PLVViewController::closeOwnEditor() {
  dropOwnEditor();
  if (switch_) {
    switch_->setItemEnabled(0, false);
    switch_->setEnabled(false);
  }
  showOwnEditor(false);
}

void PLVViewController::dropOwnEditor() {
  platform::foundation::mainRunLoop().cancelTimer(idleTimer_);
  idleTimer_ = platform::foundation::kNoTimer;
  ownEditor_.reset();
}

double PLVViewController::switchBarHeight() const { return switch_ || separateNotice_ ? kSwitchBarHeight : 0; }

ak::View* PLVViewController::shownView() const {
  return shown_ == Shown::own && ownView_ ? static_cast<ak::View*>(ownView_) : editor_;
}

void PLVViewController::buildGenericView() {
  // Drawn on white, as editors that are not opaque are.
  editor_ = parentView_.addSubview(std::make_unique<ak::DrawnView>(
      ak::Rect{{0, 0}, layout_.size},
      [](ak::Painter& painter, const ak::Size& bounds) { painter.fillRect({{0, 0}, bounds}, kBackground); }));
  if (layout_.rows.empty()) {
    editor_->addSubview(std::make_unique<ak::Label>(ak::Rect{{12, 12}, {layout_.size.width - 24, 28}},
                                                    PLVLocalized("This Audio Unit has no parameters."), ak::Font{},
                                                    kTextColor));
    return;
  }
  for (std::size_t i = 0; i < layout_.rows.size(); ++i) {
    const PLVParameterRow& row = layout_.rows[i];
    const float value = unit_.parameter(row.id);
    editor_->addSubview(std::make_unique<ak::Label>(row.nameFrame, row.name, ak::Font{}, kTextColor));
    if (row.toggled) {
      auto* box = editor_->addSubview(std::make_unique<ak::CheckBox>(row.controlFrame, "", value != 0));
      box->setAction([this, i](bool checked) { parameterChanged(i, checked ? layout_.rows[i].maxValue : layout_.rows[i].minValue); });
      checkBoxes_.push_back(box);
      sliders_.push_back(nullptr);
    } else {
      auto* slider = editor_->addSubview(std::make_unique<ak::Slider>(row.controlFrame, row.minValue, row.maxValue, value));
      slider->setAction([this, i](double v) { parameterChanged(i, static_cast<float>(v)); });
      sliders_.push_back(slider);
      checkBoxes_.push_back(nullptr);
    }
    valueLabels_.push_back(editor_->addSubview(
        std::make_unique<ak::Label>(row.valueFrame, PLVParameterValueText(row, value), ak::Font{}, kTextColor)));
  }
}

void PLVViewController::parameterChanged(std::size_t row, float value) {
  const PLVParameterRow& r = layout_.rows[row];
  unit_.setParameter(r.id, value);
  // The unit may have kept another value (its range, its steps).
  valueLabels_[row]->setText(PLVParameterValueText(r, unit_.parameter(r.id)));
}

void PLVViewController::refreshFromUnit() {
  for (std::size_t i = 0; i < layout_.rows.size(); ++i) {
    const float value = unit_.parameter(layout_.rows[i].id);
    if (sliders_[i]) sliders_[i]->setValue(value);
    if (checkBoxes_[i]) checkBoxes_[i]->setChecked(value != 0);
    valueLabels_[i]->setText(PLVParameterValueText(layout_.rows[i], value));
  }
}

ak::Size PLVViewController::fitted(const ak::Size& editorSize) const {
  const ak::Rect window = parentWindow_.frame();
  const ak::Size area = parentView_.frame().size;
  const ak::Size border{window.size.width - area.width, window.size.height - area.height + switchBarHeight()};
  const ak::Rect screen = ak::mainScreenVisibleFrame();
  if (screen.size.width > 0 && screen.size.height > 0) return PLVFitEditorSize(editorSize, screen.size, border);
  return editorSize;
}

void PLVViewController::editorSizeChanged(const ak::Size& size) {
  if (handlingResize_ || size.width <= 0 || size.height <= 0) return;
  handlingResize_ = true;
  const ak::Rect area = parentView_.frame();
  const ak::Size wanted{size.width, size.height + switchBarHeight()};
  if (area.size.width != wanted.width || area.size.height != wanted.height) {
    const ak::Size content = parentWindow_.contentSize();
    ak::setWindowContentSize(parentWindow_, {content.width + wanted.width - area.size.width,
                                             content.height + wanted.height - area.size.height});
    parentView_.setFrame({area.origin, wanted});
  }
  shownView()->setFrame({{0, switchBarHeight()}, size});
  handlingResize_ = false;
}
