#include "platform/appkit/file_drop_watch.h"

#include <QDropEvent>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "platform/appkit/view_impl.h"

namespace platform::appkit {

namespace {

FileDrop dropFrom(const QDropEvent& event) {
  FileDrop drop;
  drop.location = {event.position().x(), event.position().y()};
  const Qt::KeyboardModifiers keys = event.modifiers();
  // Command, Option and Control are Ctrl, Alt and Meta, as everywhere.
  drop.modifiers = Modifiers{keys.testFlag(Qt::ControlModifier), keys.testFlag(Qt::AltModifier),
                             keys.testFlag(Qt::MetaModifier), keys.testFlag(Qt::ShiftModifier)};
  if (const QMimeData* data = event.mimeData())
    for (const QUrl& url : data->urls())
      if (url.isLocalFile()) drop.files.emplace_back(url.toLocalFile().toStdString());
  return drop;
}

}  // namespace

class DropFilter : public QObject {
 public:
  explicit DropFilter(FileDropCallbacks callbacks) : callbacks_(std::move(callbacks)) {}

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        const bool take = callbacks_.dragged && callbacks_.dragged(dropFrom(*drag));
        if (take)
          drag->acceptProposedAction();
        else
          drag->ignore();
        return true;
      }
      case QEvent::DragLeave:
        if (callbacks_.exited) callbacks_.exited();
        return true;
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (callbacks_.dropped && callbacks_.dropped(dropFrom(*drop)))
          drop->acceptProposedAction();
        else
          drop->ignore();
        return true;
      }
      default:
        return false;
    }
  }

 private:
  FileDropCallbacks callbacks_;
};

struct FileDropWatch::Impl {
  QPointer<QWidget> widget;
  std::unique_ptr<DropFilter> filter;
};

FileDropWatch::FileDropWatch(View& view, FileDropCallbacks callbacks) : impl_(std::make_unique<Impl>()) {
  impl_->widget = widgetOf(view);
  impl_->filter = std::make_unique<DropFilter>(std::move(callbacks));
  if (impl_->widget) {
    impl_->widget->setAcceptDrops(true);
    impl_->widget->installEventFilter(impl_->filter.get());
  }
}

FileDropWatch::~FileDropWatch() {
  if (impl_->widget) impl_->widget->removeEventFilter(impl_->filter.get());
}

}  // namespace platform::appkit
