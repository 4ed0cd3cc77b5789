#include "platform/appkit/toolbar.h"

#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/appkit/toolbar_impl.h"
#include "platform/appkit/view_impl.h"
#include "platform/foundation/user_defaults.h"

namespace platform::appkit {

namespace {

bool isStandard(const std::string& identifier) {
  return identifier == Toolbar::kSeparatorIdentifier || identifier == Toolbar::kSpaceIdentifier ||
         identifier == Toolbar::kFlexibleSpaceIdentifier;
}

std::string standardLabel(const std::string& identifier) {
  if (identifier == Toolbar::kSeparatorIdentifier) return "Separator";
  if (identifier == Toolbar::kSpaceIdentifier) return "Space";
  return "Flexible Space";
}

QWidget* spacer(bool flexible) {
  auto* widget = new QWidget();
  if (flexible)
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  else
    widget->setFixedWidth(12);
  return widget;
}

Qt::ToolButtonStyle buttonStyle(Toolbar::DisplayMode mode) {
  switch (mode) {
    case Toolbar::DisplayMode::iconOnly: return Qt::ToolButtonIconOnly;
    case Toolbar::DisplayMode::labelOnly: return Qt::ToolButtonTextOnly;
    default: return Qt::ToolButtonTextUnderIcon;
  }
}

// How often the items are asked again while nothing happens in the window:
// commands also become possible or impossible on their own (a bounce ends).
constexpr int kValidationIntervalMs = 500;

void validateNow(Toolbar::Impl& impl) {
  // A copy: a validator may change the toolbar.
  const auto actions = impl.actions;
  for (const auto& [identifier, action] : actions)
    if (action) action->setEnabled(!impl.validator || impl.validator(identifier));
}

// One pass after the event being handled, however many ask for it.
void scheduleValidation(Toolbar::Impl& impl) {
  if (impl.validationPending) return;
  impl.validationPending = true;
  // The bar is the context: when the toolbar goes, so does the pass.
  QTimer::singleShot(0, impl.bar.get(), [&impl] {
    impl.validationPending = false;
    validateNow(impl);
  });
}

// Asks for a pass after each mouse and key event of the bar's window and
// when that window becomes key.
class ValidationTrigger final : public QObject {
 public:
  explicit ValidationTrigger(Toolbar::Impl& impl) : impl_(impl) { qApp->installEventFilter(this); }
  ~ValidationTrigger() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::WindowActivate:
        break;
      default:
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->window() == impl_.bar->window()) scheduleValidation(impl_);
    return false;
  }

 private:
  Toolbar::Impl& impl_;
};

}  // namespace

Toolbar::Toolbar(std::string identifier, ToolbarDelegate& delegate) : impl_(std::make_unique<Impl>()) {
  impl_->identifier = std::move(identifier);
  impl_->delegate = &delegate;
  impl_->bar = std::make_unique<QToolBar>();
  impl_->bar->setMovable(false);
  impl_->bar->setFloatable(false);
  impl_->bar->setToolButtonStyle(buttonStyle(impl_->mode));
  impl_->bar->setObjectName(QString::fromStdString(impl_->identifier));
  // A right click on the bar offers its palette, as the bars of other
  // programs do.
  impl_->bar->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(impl_->bar.get(), &QWidget::customContextMenuRequested, impl_->bar.get(), [this](const QPoint& at) {
    QMenu menu(impl_->bar.get());
    menu.setObjectName(QStringLiteral("ToolbarContextMenu"));
    QAction* customize = menu.addAction(QStringLiteral("Customize Toolbar..."));
    if (menu.exec(impl_->bar->mapToGlobal(at)) == customize) runCustomizationPalette();
  });
  impl_->validationTimer.setInterval(kValidationIntervalMs);
  QObject::connect(&impl_->validationTimer, &QTimer::timeout, impl_->bar.get(), [impl = impl_.get()] {
    if (impl->bar->isVisible()) validateNow(*impl);
  });
}

Toolbar::~Toolbar() {
  impl_->validationTimer.stop();
  impl_->validationTrigger.reset();
  // Lent views go back to their owners before the bar deletes its children.
  for (const QPointer<QWidget>& view : impl_->lentViews)
    if (view) view->setParent(nullptr);
}

const std::string& Toolbar::identifier() const { return impl_->identifier; }
void Toolbar::setAllowsUserCustomization(bool allows) { impl_->allowsCustomization = allows; }
bool Toolbar::allowsUserCustomization() const { return impl_->allowsCustomization; }
void Toolbar::setAutosavesConfiguration(bool autosaves) { impl_->autosaves = autosaves; }
void Toolbar::setDisplayMode(DisplayMode mode) {
  impl_->mode = mode;
  impl_->bar->setToolButtonStyle(buttonStyle(mode));
}
Toolbar::DisplayMode Toolbar::displayMode() const { return impl_->mode; }
std::string Toolbar::autosaveKey() const { return "Toolbar Configuration " + impl_->identifier; }

std::vector<std::string> Toolbar::itemIdentifiers() const {
  if (!impl_->loaded) const_cast<Toolbar*>(this)->rebuild();
  return impl_->shown;
}

void Toolbar::setItemIdentifiers(const std::vector<std::string>& identifiers) {
  impl_->loaded = true;
  impl_->shown = identifiers;
  rebuild();
  if (!impl_->autosaves) return;
  foundation::PlistArray saved;
  for (const std::string& identifier : impl_->shown) saved.emplace_back(identifier);
  foundation::UserDefaults::standard().setArray(autosaveKey(), std::move(saved));
}

void Toolbar::rebuild() {
  if (!impl_->loaded) {
    impl_->loaded = true;
    impl_->shown.clear();
    if (impl_->autosaves)
      for (const auto& value : foundation::UserDefaults::standard().arrayForKey(autosaveKey()))
        if (const std::string* identifier = value.asString()) impl_->shown.push_back(*identifier);
    if (impl_->shown.empty()) impl_->shown = impl_->delegate->defaultItemIdentifiers();
  }
  for (const QPointer<QWidget>& view : impl_->lentViews)
    if (view) view->setParent(nullptr);
  impl_->lentViews.clear();
  impl_->bar->clear();
  impl_->items.clear();
  impl_->actions.clear();

  std::vector<std::string> kept;
  for (const std::string& identifier : impl_->shown) {
    if (identifier == kSeparatorIdentifier) {
      impl_->bar->addSeparator();
    } else if (isStandard(identifier)) {
      impl_->bar->addWidget(spacer(identifier == kFlexibleSpaceIdentifier));
    } else {
      std::optional<ToolbarItem> item = impl_->delegate->itemForIdentifier(identifier, true);
      if (!item) continue;  // a saved identifier nobody knows any more
      if (item->view && widgetOf(*item->view)) {
        // The view sits in a holder of the bar's, so that rebuilding never
        // deletes it.
        auto* holder = new QWidget();
        holder->setFixedSize(static_cast<int>(item->minSize.width), static_cast<int>(item->minSize.height));
        QWidget* view = widgetOf(*item->view);
        view->setParent(holder);
        view->move(0, 0);
        view->show();
        impl_->lentViews.emplace_back(view);
        QAction* action = impl_->bar->addWidget(holder);
        action->setToolTip(QString::fromStdString(item->toolTip));
        holder->setToolTip(QString::fromStdString(item->toolTip));
      } else {
        QAction* action = impl_->bar->addAction(QString::fromStdString(item->label));
        action->setToolTip(QString::fromStdString(item->toolTip));
        action->setObjectName(QString::fromStdString(identifier));
        if (!item->image.isNull()) action->setIcon(QIcon(QPixmap::fromImage(item->image.impl().image)));
        if (item->action) {
          QObject::connect(action, &QAction::triggered, [run = item->action] { run(); });
          impl_->actions.emplace_back(identifier, action);
        }
      }
      impl_->items.push_back(std::move(*item));
    }
    kept.push_back(identifier);
  }
  impl_->shown = std::move(kept);
  if (impl_->validator) validateNow(*impl_);
}

const ToolbarItem* Toolbar::itemWithIdentifier(const std::string& identifier) const {
  if (!impl_->loaded) const_cast<Toolbar*>(this)->rebuild();
  for (const ToolbarItem& item : impl_->items)
    if (item.identifier == identifier) return &item;
  return nullptr;
}

bool Toolbar::performItem(const std::string& identifier) {
  const ToolbarItem* item = itemWithIdentifier(identifier);
  if (!item || !item->action || !isItemEnabled(identifier)) return false;
  item->action();
  return true;
}

void Toolbar::setValidator(Validator validator) {
  impl_->validator = std::move(validator);
  if (!impl_->validator) {
    impl_->validationTimer.stop();
    impl_->validationTrigger.reset();
    for (const auto& entry : impl_->actions)
      if (entry.second) entry.second->setEnabled(true);
    return;
  }
  if (!impl_->validationTrigger) impl_->validationTrigger = std::make_unique<ValidationTrigger>(*impl_);
  impl_->validationTimer.start();
  if (impl_->loaded) validateNow(*impl_);
}

void Toolbar::validateVisibleItems() {
  if (QThread::currentThread() != impl_->bar->thread()) {
    QMetaObject::invokeMethod(impl_->bar.get(), [impl = impl_.get()] { validateNow(*impl); }, Qt::QueuedConnection);
    return;
  }
  if (!impl_->loaded) rebuild();
  validateNow(*impl_);
}

bool Toolbar::isItemEnabled(const std::string& identifier) const {
  if (!impl_->loaded) const_cast<Toolbar*>(this)->rebuild();
  for (const auto& [shown, action] : impl_->actions)
    if (shown == identifier) return action && action->isEnabled();
  // Views and items without an action are left as they are.
  return itemWithIdentifier(identifier) != nullptr;
}

void Toolbar::runCustomizationPalette() {
  if (!impl_->loaded) rebuild();
  QDialog palette(impl_->bar->window());
  palette.setWindowTitle(QStringLiteral("Customize Toolbar"));
  palette.setObjectName(QStringLiteral("toolbarPalette"));
  auto* layout = new QVBoxLayout(&palette);
  auto* list = new QListWidget(&palette);
  list->setObjectName(QStringLiteral("toolbarPaletteItems"));
  list->setDragDropMode(QAbstractItemView::InternalMove);
  layout->addWidget(list);

  auto labelOf = [this](const std::string& identifier) {
    if (isStandard(identifier)) return standardLabel(identifier);
    const auto item = impl_->delegate->itemForIdentifier(identifier, false);
    return item ? (item->paletteLabel.empty() ? item->label : item->paletteLabel) : identifier;
  };
  auto addEntry = [&](const std::string& identifier, bool checked) {
    auto* entry = new QListWidgetItem(QString::fromStdString(labelOf(identifier)), list);
    entry->setData(Qt::UserRole, QString::fromStdString(identifier));
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  };
  // What is shown, in order, then the allowed items that are not; the
  // separator and spaces may be shown more than once, so one more of each
  // is always offered.
  auto fill = [&](const std::vector<std::string>& shown) {
    list->clear();
    for (const std::string& identifier : shown) addEntry(identifier, true);
    for (const std::string& identifier : impl_->delegate->allowedItemIdentifiers())
      if (isStandard(identifier) || std::find(shown.begin(), shown.end(), identifier) == shown.end())
        addEntry(identifier, false);
  };
  fill(impl_->shown);

  auto* buttons = new QDialogButtonBox(&palette);
  QPushButton* defaults = buttons->addButton(QStringLiteral("Use Default Set"), QDialogButtonBox::ResetRole);
  QPushButton* done = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
  done->setObjectName(QStringLiteral("toolbarPaletteDone"));
  defaults->setObjectName(QStringLiteral("toolbarPaletteDefaults"));
  QObject::connect(defaults, &QPushButton::clicked, [&] { fill(impl_->delegate->defaultItemIdentifiers()); });
  QObject::connect(done, &QPushButton::clicked, &palette, &QDialog::accept);
  layout->addWidget(buttons);
  if (palette.exec() != QDialog::Accepted) return;

  std::vector<std::string> chosen;
  for (int row = 0; row < list->count(); ++row)
    if (list->item(row)->checkState() == Qt::Checked)
      chosen.push_back(list->item(row)->data(Qt::UserRole).toString().toStdString());
  setItemIdentifiers(chosen);
}

}  // namespace platform::appkit
