#include "platform/appkit/cursor.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>

#include "platform/appkit/cursor_impl.h"
#include "platform/appkit/view_impl.h"

namespace platform::appkit {

namespace {

Qt::CursorShape qtShape(Cursor::Shape shape) {
  switch (shape) {
    case Cursor::Shape::arrow: return Qt::ArrowCursor;
    case Cursor::Shape::iBeam: return Qt::IBeamCursor;
    case Cursor::Shape::crosshair: return Qt::CrossCursor;
    case Cursor::Shape::pointingHand: return Qt::PointingHandCursor;
    case Cursor::Shape::openHand: return Qt::OpenHandCursor;
    case Cursor::Shape::closedHand: return Qt::ClosedHandCursor;
    case Cursor::Shape::resizeLeftRight: return Qt::SizeHorCursor;
    case Cursor::Shape::resizeUpDown: return Qt::SizeVerCursor;
    case Cursor::Shape::operationNotAllowed: return Qt::ForbiddenCursor;
    case Cursor::Shape::dragCopy: return Qt::DragCopyCursor;
  }
  return Qt::ArrowCursor;
}

int& pushed() {
  static int count = 0;
  return count;
}

}  // namespace

QCursor Cursor::Impl::qcursor() const {
  if (!image) return QCursor(qtShape(shape));
  return QCursor(QPixmap::fromImage(image->impl().image), static_cast<int>(hotSpot.x), static_cast<int>(hotSpot.y));
}

Cursor::Cursor() : impl_(std::make_unique<Impl>()) {}
Cursor::Cursor(const Cursor& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
Cursor& Cursor::operator=(const Cursor& other) {
  *impl_ = *other.impl_;
  return *this;
}
Cursor::~Cursor() = default;

Cursor Cursor::standard(Shape shape) {
  Cursor cursor;
  cursor.impl_->shape = shape;
  return cursor;
}

Cursor Cursor::fromImage(const Image& image, const Point& hotSpot) {
  Cursor cursor;
  cursor.impl_->image = image;
  cursor.impl_->hotSpot = hotSpot;
  return cursor;
}

bool Cursor::isImage() const { return impl_->image.has_value(); }
Cursor::Shape Cursor::shape() const { return impl_->shape; }
Point Cursor::hotSpot() const { return impl_->hotSpot; }

void Cursor::push() const {
  QApplication::setOverrideCursor(impl_->qcursor());
  ++pushed();
}

void Cursor::pop() {
  if (pushed() == 0) return;
  QApplication::restoreOverrideCursor();
  --pushed();
}

void Cursor::set() const {
  if (pushed() == 0) {
    push();
    return;
  }
  QApplication::changeOverrideCursor(impl_->qcursor());
}

int Cursor::pushedCount() { return pushed(); }

}  // namespace platform::appkit
