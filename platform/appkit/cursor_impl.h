#pragma once
// The Qt cursor behind ours.

#include <QCursor>

#include <optional>

#include "platform/appkit/cursor.h"

namespace platform::appkit {

struct Cursor::Impl {
  Shape shape = Shape::arrow;
  std::optional<Image> image;
  Point hotSpot;
  QCursor qcursor() const;
};

}  // namespace platform::appkit
