#pragma once
// A small borderless window that floats above the others and shows a few
// lines of text centred on a pale yellow ground: the drag tooltip of the
// wave views. Creating it puts it on screen (out of sight until it is
// placed); destroying it takes it away.

#include <memory>
#include <string>

#include "platform/appkit/geometry.h"

namespace platform::appkit {

class TooltipWindow {
 public:
  TooltipWindow();
  ~TooltipWindow();
  TooltipWindow(const TooltipWindow&) = delete;
  TooltipWindow& operator=(const TooltipWindow&) = delete;

  // The size the text takes in the tooltip's font ("\n" and "\r" break lines).
  Size measureText(const std::string& text) const;
  // Sets text, size and place at once, so the window never shows the new
  // text at the old size. `topLeft` is in screen coordinates.
  void show(const std::string& text, const Point& topLeft, const Size& contentSize);

  std::string text() const;
  Rect frame() const;
  bool isVisible() const;
  double opacity() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::appkit
