#include "au-cache/editor_view_controller.h"

#include "au-cache/localized.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/screen.h"
#include "platform/appkit/window.h"
#include "platform/appkit/window_sizing.h"

namespace ak = platform::appkit;

namespace {

const ak::Color kTextColor{0, 0, 0, 1};
const ak::Color kBackground{1, 1, 1, 1};

}  // namespace

std::unique_ptr<PLVViewController> PLVViewController::controllerWithDefaultGUIForAudioUnit(
    platform::audiounit::Instance* unit, ak::View& parentView, ak::Window& parentWindow) {
  if (!unit) return nullptr;
  // The units' own editors cannot be embedded in our windows here, so every
  // unit gets the generic view.
  return std::unique_ptr<PLVViewController>(new PLVViewController(*unit, parentView, parentWindow));
}

PLVViewController::PLVViewController(platform::audiounit::Instance& unit, ak::View& parentView, ak::Window& parentWindow)
    : unit_(unit), parentView_(parentView), parentWindow_(parentWindow) {
  layout_ = PLVLayoutGenericView(unit_.parameters());
  buildGenericView();
  embed(layout_.size);
}

PLVViewController::~PLVViewController() {
  for (ak::Slider* slider : sliders_)
    if (slider) slider->setAction(nullptr);
  for (ak::CheckBox* box : checkBoxes_)
    if (box) box->setAction(nullptr);
  if (editor_) editor_->setHidden(true);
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

void PLVViewController::embed(const ak::Size& editorSize) {
  const ak::Rect window = parentWindow_.frame();
  const ak::Size area = parentView_.frame().size;
  const ak::Size border{window.size.width - area.width, window.size.height - area.height};
  ak::Size size = editorSize;
  const ak::Rect screen = ak::mainScreenVisibleFrame();
  if (screen.size.width > 0 && screen.size.height > 0) size = PLVFitEditorSize(editorSize, screen.size, border);
  editor_->setFrame({{0, 0}, size});
  editorSizeChanged(size);
}

void PLVViewController::editorSizeChanged(const ak::Size& size) {
  if (handlingResize_ || size.width <= 0 || size.height <= 0) return;
  handlingResize_ = true;
  const ak::Rect area = parentView_.frame();
  if (area.size.width != size.width || area.size.height != size.height) {
    const ak::Size content = parentWindow_.contentSize();
    ak::setWindowContentSize(parentWindow_, {content.width + size.width - area.size.width,
                                             content.height + size.height - area.size.height});
    parentView_.setFrame({area.origin, size});
    editor_->setFrame({{0, 0}, size});
  }
  handlingResize_ = false;
}
