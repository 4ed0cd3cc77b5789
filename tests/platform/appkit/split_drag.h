#pragma once
// Drags a split view's divider with real mouse events on its handle.

#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <QTest>

#include "platform/appkit/split_view.h"
#include "platform/appkit/view_impl.h"

namespace guitest {

// Takes divider `divider` by its handle and lets go where its leading edge
// would be at `to` along the split, passing half-way on the way there.
inline void dragDivider(platform::appkit::SplitView& split, size_t divider, double to) {
  auto* splitter = static_cast<QSplitter*>(platform::appkit::widgetOf(split));
  QSplitterHandle* handle = splitter->handle(static_cast<int>(divider) + 1);
  const bool vertical = split.orientation() == platform::appkit::SplitView::Orientation::vertical;
  const QPoint grip = vertical ? QPoint(handle->width() / 2, 2) : QPoint(2, handle->height() / 2);
  QTest::mousePress(handle, Qt::LeftButton, {}, grip);
  const int along = static_cast<int>(to) + 2;
  const QPoint start = handle->mapToGlobal(grip);
  const QPoint end = splitter->mapToGlobal(vertical ? QPoint(grip.x(), along) : QPoint(along, grip.y()));
  // The handle moves with the drag: each event is placed by its screen point.
  for (const QPoint& global : {(start + end) / 2, end}) {
    const QPointF at = handle->mapFromGlobal(QPointF(global));
    QMouseEvent move(QEvent::MouseMove, at, QPointF(global), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
  }
  QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(end));
}

}  // namespace guitest
