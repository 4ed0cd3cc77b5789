#pragma once
// Pointer shapes: the system's own and pictures with a hot spot. A pushed
// cursor shows over the whole application until popped (drags push theirs);
// a view's cursor shows while the pointer is over the view.

#include <memory>

#include "platform/appkit/geometry.h"
#include "platform/appkit/window.h"

namespace platform::appkit {

class Cursor {
 public:
  enum class Shape {
    arrow,
    iBeam,
    crosshair,
    pointingHand,
    openHand,
    closedHand,
    resizeLeftRight,
    resizeUpDown,
    operationNotAllowed,
    dragCopy
  };

  static Cursor standard(Shape shape);
  // The hot spot in the image's pixels from its top left.
  static Cursor fromImage(const Image& image, const Point& hotSpot);

  Cursor(const Cursor& other);
  Cursor& operator=(const Cursor& other);
  ~Cursor();

  bool isImage() const;
  Shape shape() const;
  Point hotSpot() const;

  // Shows this cursor everywhere until the matching pop().
  void push() const;
  static void pop();
  // Replaces the cursor pushed last (pushes when none is).
  void set() const;
  // How many pushed cursors are showing.
  static int pushedCount();

  struct Impl;
  const Impl& impl() const { return *impl_; }

 private:
  Cursor();
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::appkit
