#pragma once
// Views side by side or one above the other, with dividers the user drags.
// A pane may be collapsed (dragged to nothing) where that is allowed; its
// extent then reads 0 until it is opened again.

#include <functional>
#include <memory>
#include <vector>

#include "platform/appkit/window.h"

namespace platform::appkit {

class SplitView : public View {
 public:
  enum class Orientation {
    vertical,   // panes stacked from top to bottom
    horizontal  // panes side by side from left to right
  };

  SplitView(const Rect& frame, Orientation orientation);

  Orientation orientation() const;
  // Adds a pane after the others; the split owns it.
  template <typename ViewType>
  ViewType* addPane(std::unique_ptr<ViewType> pane) {
    ViewType* raw = pane.get();
    adoptPane(std::move(pane));
    return raw;
  }
  size_t paneCount() const;
  View* pane(size_t index) const;

  double dividerThickness() const;
  void setDividerThickness(double thickness);
  // The split's own extent along its direction.
  double extent() const;

  // Each pane's extent along the split's direction, 0 for a collapsed one.
  std::vector<double> paneExtents() const;
  // Sets them (dividers take their thickness in between); an extent of 0
  // collapses a pane that may collapse.
  void setPaneExtents(const std::vector<double>& extents);
  bool isPaneCollapsed(size_t index) const;

  void setPaneCanCollapse(size_t index, bool canCollapse);
  // The smallest extent dragging leaves a pane (unless it collapses).
  void setPaneMinimumExtent(size_t index, double extent);
  // Resizing the split gives the change to the panes that stretch.
  void setPaneStretches(size_t index, bool stretches);

  // After the user moved a divider.
  void setDidResizeHandler(std::function<void()> handler);

 private:
  void adoptPane(std::unique_ptr<View> pane);
  std::vector<std::unique_ptr<View>> panes_;
};

}  // namespace platform::appkit
