#include "platform/appkit/controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QValidator>

#include <algorithm>
#include <cmath>

#include "platform/appkit/view_impl.h"

namespace platform::appkit {

namespace {

constexpr const char* kKeyEquivalentProperty = "senvolaKeyEquivalent";
constexpr int kSliderSteps = 10000;

template <typename Widget>
Widget* widgetAs(View& view) {
  return static_cast<Widget*>(view.impl().widget.data());
}
template <typename Widget>
const Widget* widgetAs(const View& view) {
  return static_cast<const Widget*>(const_cast<View&>(view).impl().widget.data());
}

QString qs(const std::string& text) { return QString::fromStdString(text); }

// Return, Enter and Escape that reach a window unused click the button
// that answers to them, as panels do.
class KeyEquivalentFilter final : public QObject {
 public:
  static void install() {
    static KeyEquivalentFilter* filter = [] {
      auto* made = new KeyEquivalentFilter();
      qApp->installEventFilter(made);
      return made;
    }();
    (void)filter;
  }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* window = qobject_cast<QWidget*>(object);
    if (!window || !window->isWindow()) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int wanted = key == Qt::Key_Return || key == Qt::Key_Enter ? static_cast<int>(KeyEquivalent::returnKey)
                       : key == Qt::Key_Escape                       ? static_cast<int>(KeyEquivalent::escape)
                                                                     : 0;
    if (wanted == 0) return false;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
      if (button->property(kKeyEquivalentProperty).toInt() != wanted) continue;
      if (button->window() != window || !button->isVisibleTo(window) || !button->isEnabled()) continue;
      button->click();
      return true;
    }
    return false;
  }
};

}  // namespace

// ---- Button ----

Button::Button(const Rect& frame, const std::string& title, std::function<void()> action)
    : View(implWith(new QPushButton(qs(title)), frame)) {
  widgetAs<QPushButton>(*this)->setAutoDefault(false);
  setAction(std::move(action));
}

std::string Button::title() const { return widgetAs<QPushButton>(*this)->text().toStdString(); }
void Button::setTitle(const std::string& title) { widgetAs<QPushButton>(*this)->setText(qs(title)); }

void Button::setAction(std::function<void()> action) {
  auto* button = widgetAs<QPushButton>(*this);
  QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
  if (action) QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { action(); });
}

void Button::setKeyEquivalent(KeyEquivalent key) {
  KeyEquivalentFilter::install();
  auto* button = widgetAs<QPushButton>(*this);
  button->setProperty(kKeyEquivalentProperty, static_cast<int>(key));
  button->setDefault(key == KeyEquivalent::returnKey);
}

void Button::performClick() {
  auto* button = widgetAs<QPushButton>(*this);
  if (button->isEnabled()) button->click();
}

// ---- Check boxes and radio buttons ----

CheckBox::CheckBox(const Rect& frame, const std::string& title, bool checked)
    : View(implWith(new QCheckBox(qs(title)), frame)) {
  widgetAs<QCheckBox>(*this)->setChecked(checked);
}

std::string CheckBox::title() const { return widgetAs<QCheckBox>(*this)->text().toStdString(); }
bool CheckBox::isChecked() const { return widgetAs<QCheckBox>(*this)->isChecked(); }
void CheckBox::setChecked(bool checked) {
  auto* box = widgetAs<QCheckBox>(*this);
  const QSignalBlocker quiet(box);
  box->setChecked(checked);
}

void CheckBox::setAction(std::function<void(bool)> action) {
  auto* box = widgetAs<QCheckBox>(*this);
  QObject::disconnect(box, &QCheckBox::toggled, nullptr, nullptr);
  if (action) QObject::connect(box, &QCheckBox::toggled, box, [action = std::move(action)](bool on) { action(on); });
}

RadioButton::RadioButton(const Rect& frame, const std::string& title, bool selected)
    : View(implWith(new QRadioButton(qs(title)), frame)) {
  widgetAs<QRadioButton>(*this)->setChecked(selected);
}

bool RadioButton::isSelected() const { return widgetAs<QRadioButton>(*this)->isChecked(); }
void RadioButton::setSelected(bool selected) {
  auto* radio = widgetAs<QRadioButton>(*this);
  const QSignalBlocker quiet(radio);
  radio->setChecked(selected);
}

void RadioButton::setAction(std::function<void()> action) {
  auto* radio = widgetAs<QRadioButton>(*this);
  QObject::disconnect(radio, &QRadioButton::clicked, nullptr, nullptr);
  if (action) QObject::connect(radio, &QRadioButton::clicked, radio, [action = std::move(action)] { action(); });
}

// ---- Text ----

TextField::TextField(const Rect& frame, const std::string& text) : View(implWith(new QLineEdit(qs(text)), frame)) {}

std::string TextField::text() const { return widgetAs<QLineEdit>(*this)->text().toStdString(); }
void TextField::setText(const std::string& text) {
  auto* field = widgetAs<QLineEdit>(*this);
  const QSignalBlocker quiet(field);
  field->setText(qs(text));
}
void TextField::setEditable(bool editable) { widgetAs<QLineEdit>(*this)->setReadOnly(!editable); }
void TextField::setMaxLength(int characters) {
  widgetAs<QLineEdit>(*this)->setMaxLength(characters > 0 ? characters : 32767);
}
void TextField::setPlaceholder(const std::string& text) { widgetAs<QLineEdit>(*this)->setPlaceholderText(qs(text)); }
void TextField::setAlignment(TextAlignment alignment) {
  widgetAs<QLineEdit>(*this)->setAlignment(alignment == TextAlignment::center  ? Qt::AlignHCenter
                                           : alignment == TextAlignment::right ? Qt::AlignRight
                                                                               : Qt::AlignLeft);
}
void TextField::setFont(const Font& font) { widgetAs<QLineEdit>(*this)->setFont(toQFont(font)); }

void TextField::setTextChangedHandler(std::function<void(const std::string&)> handler) {
  auto* field = widgetAs<QLineEdit>(*this);
  QObject::disconnect(field, &QLineEdit::textEdited, nullptr, nullptr);
  if (handler)
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [handler = std::move(handler)](const QString& text) { handler(text.toStdString()); });
}

void TextField::setEditingEndedHandler(std::function<void()> handler) {
  auto* field = widgetAs<QLineEdit>(*this);
  QObject::disconnect(field, &QLineEdit::editingFinished, nullptr, nullptr);
  if (handler) QObject::connect(field, &QLineEdit::editingFinished, field, [handler = std::move(handler)] { handler(); });
}

namespace {

class PartialStringValidator final : public QValidator {
 public:
  PartialStringValidator(std::function<bool(const std::string&)> accept, QObject* parent)
      : QValidator(parent), accept_(std::move(accept)) {}
  State validate(QString& input, int&) const override {
    return accept_(input.toStdString()) ? Acceptable : Invalid;
  }

 private:
  std::function<bool(const std::string&)> accept_;
};

}  // namespace

void TextField::setPartialStringValidator(std::function<bool(const std::string&)> validator) {
  auto* field = widgetAs<QLineEdit>(*this);
  const QValidator* old = field->validator();
  field->setValidator(validator ? new PartialStringValidator(std::move(validator), field) : nullptr);
  delete old;
}

void TextField::selectAll() { widgetAs<QLineEdit>(*this)->selectAll(); }

TextView::TextView(const Rect& frame, const std::string& text)
    : View(implWith(new QPlainTextEdit(qs(text)), frame)) {}

std::string TextView::text() const { return widgetAs<QPlainTextEdit>(*this)->toPlainText().toStdString(); }
void TextView::setText(const std::string& text) {
  auto* area = widgetAs<QPlainTextEdit>(*this);
  const QSignalBlocker quiet(area);
  area->setPlainText(qs(text));
}
void TextView::setEditable(bool editable) { widgetAs<QPlainTextEdit>(*this)->setReadOnly(!editable); }
void TextView::setTextChangedHandler(std::function<void()> handler) {
  auto* area = widgetAs<QPlainTextEdit>(*this);
  QObject::disconnect(area, &QPlainTextEdit::textChanged, nullptr, nullptr);
  if (handler) QObject::connect(area, &QPlainTextEdit::textChanged, area, [handler = std::move(handler)] { handler(); });
}

// ---- Pop-up buttons ----
// Separators are rows of the combo box too: item indexes skip them.

namespace {

std::vector<int> itemRows(const QComboBox* box) {
  std::vector<int> rows;
  for (int row = 0; row < box->count(); ++row)
    if (!box->itemData(row, Qt::AccessibleDescriptionRole).toString().contains(QStringLiteral("separator")))
      rows.push_back(row);
  return rows;
}

int rowOfItem(const QComboBox* box, int index) {
  const std::vector<int> rows = itemRows(box);
  return index >= 0 && index < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(index)] : -1;
}

int itemOfRow(const QComboBox* box, int row) {
  const std::vector<int> rows = itemRows(box);
  const auto found = std::find(rows.begin(), rows.end(), row);
  return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

}  // namespace

PopUpButton::PopUpButton(const Rect& frame) : View(implWith(new QComboBox(), frame)) {}

void PopUpButton::addItem(const std::string& title, int tag) {
  widgetAs<QComboBox>(*this)->addItem(qs(title), QVariant(tag));
}
void PopUpButton::addSeparator() {
  auto* box = widgetAs<QComboBox>(*this);
  box->insertSeparator(box->count());
}
void PopUpButton::removeAllItems() {
  auto* box = widgetAs<QComboBox>(*this);
  const QSignalBlocker quiet(box);
  box->clear();
}
int PopUpButton::itemCount() const { return static_cast<int>(itemRows(widgetAs<QComboBox>(*this)).size()); }
std::string PopUpButton::itemTitle(int index) const {
  const auto* box = widgetAs<QComboBox>(*this);
  const int row = rowOfItem(box, index);
  return row < 0 ? std::string() : box->itemText(row).toStdString();
}
int PopUpButton::itemTag(int index) const {
  const auto* box = widgetAs<QComboBox>(*this);
  const int row = rowOfItem(box, index);
  return row < 0 ? 0 : box->itemData(row).toInt();
}
void PopUpButton::setItemEnabled(int index, bool enabled) {
  auto* box = widgetAs<QComboBox>(*this);
  const int row = rowOfItem(box, index);
  auto* model = qobject_cast<QStandardItemModel*>(box->model());
  if (row < 0 || !model) return;
  if (QStandardItem* item = model->item(row)) item->setEnabled(enabled);
}
int PopUpButton::selectedIndex() const {
  const auto* box = widgetAs<QComboBox>(*this);
  return itemOfRow(box, box->currentIndex());
}
void PopUpButton::selectIndex(int index) {
  auto* box = widgetAs<QComboBox>(*this);
  const QSignalBlocker quiet(box);
  box->setCurrentIndex(rowOfItem(box, index));
}
int PopUpButton::selectedTag() const { return itemTag(selectedIndex()); }
bool PopUpButton::selectTag(int tag) {
  for (int index = 0; index < itemCount(); ++index)
    if (itemTag(index) == tag) {
      selectIndex(index);
      return true;
    }
  return false;
}
std::string PopUpButton::selectedTitle() const { return itemTitle(selectedIndex()); }
void PopUpButton::setAction(std::function<void(int)> action) {
  auto* box = widgetAs<QComboBox>(*this);
  QObject::disconnect(box, &QComboBox::activated, nullptr, nullptr);
  if (action)
    QObject::connect(box, &QComboBox::activated, box,
                     [box, action = std::move(action)](int row) { action(itemOfRow(box, row)); });
}

// ---- Progress and sliders ----
// Both keep whole steps; the bar counts in thousandths of its range.

namespace {

constexpr int kProgressSteps = 1000;

int stepOf(double value, double minimum, double maximum, int steps) {
  if (!(maximum > minimum) || !std::isfinite(value)) return 0;
  const double fraction = std::clamp((value - minimum) / (maximum - minimum), 0.0, 1.0);
  return static_cast<int>(std::lround(fraction * steps));
}

}  // namespace

ProgressIndicator::ProgressIndicator(const Rect& frame, double minimum, double maximum)
    : View(implWith(new QProgressBar(), frame)) {
  auto* bar = widgetAs<QProgressBar>(*this);
  bar->setTextVisible(false);
  bar->setProperty("senvolaMinimum", minimum);
  bar->setProperty("senvolaMaximum", maximum);
  bar->setRange(0, kProgressSteps);
  bar->setValue(0);
}

double ProgressIndicator::value() const {
  const auto* bar = widgetAs<QProgressBar>(*this);
  return bar->property("senvolaValue").toDouble();
}

void ProgressIndicator::setValue(double value) {
  auto* bar = widgetAs<QProgressBar>(*this);
  const double minimum = bar->property("senvolaMinimum").toDouble();
  const double maximum = bar->property("senvolaMaximum").toDouble();
  const double kept = std::isfinite(value) ? std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum))
                                           : minimum;
  bar->setProperty("senvolaValue", kept);
  if (!isIndeterminate()) bar->setValue(stepOf(kept, minimum, maximum, kProgressSteps));
}

void ProgressIndicator::setRange(double minimum, double maximum) {
  auto* bar = widgetAs<QProgressBar>(*this);
  bar->setProperty("senvolaMinimum", minimum);
  bar->setProperty("senvolaMaximum", maximum);
  setValue(value());
}

void ProgressIndicator::setIndeterminate(bool indeterminate) {
  auto* bar = widgetAs<QProgressBar>(*this);
  bar->setProperty("senvolaIndeterminate", indeterminate);
  if (indeterminate)
    bar->setRange(0, 0);
  else {
    bar->setRange(0, kProgressSteps);
    setValue(value());
  }
}

bool ProgressIndicator::isIndeterminate() const {
  return widgetAs<QProgressBar>(*this)->property("senvolaIndeterminate").toBool();
}

Slider::Slider(const Rect& frame, double minimum, double maximum, double value)
    : View(implWith(new QSlider(frame.size.height > frame.size.width ? Qt::Vertical : Qt::Horizontal), frame)) {
  auto* slider = widgetAs<QSlider>(*this);
  slider->setRange(0, kSliderSteps);
  slider->setProperty("senvolaMinimum", minimum);
  slider->setProperty("senvolaMaximum", maximum);
  setValue(value);
}

double Slider::value() const {
  const auto* slider = widgetAs<QSlider>(*this);
  const double minimum = slider->property("senvolaMinimum").toDouble();
  const double maximum = slider->property("senvolaMaximum").toDouble();
  return minimum + (maximum - minimum) * slider->value() / kSliderSteps;
}

void Slider::setValue(double value) {
  auto* slider = widgetAs<QSlider>(*this);
  const QSignalBlocker quiet(slider);
  slider->setValue(stepOf(value, slider->property("senvolaMinimum").toDouble(),
                          slider->property("senvolaMaximum").toDouble(), kSliderSteps));
}

void Slider::setAction(std::function<void(double)> action) {
  auto* slider = widgetAs<QSlider>(*this);
  QObject::disconnect(slider, &QSlider::valueChanged, nullptr, nullptr);
  if (action)
    QObject::connect(slider, &QSlider::valueChanged, slider,
                     [this, action = std::move(action)](int) { action(value()); });
}

// ---- Boxes ----

GroupBox::GroupBox(const Rect& frame, const std::string& title) : View(implWith(new QGroupBox(qs(title)), frame)) {}
std::string GroupBox::title() const { return widgetAs<QGroupBox>(*this)->title().toStdString(); }

}  // namespace platform::appkit
