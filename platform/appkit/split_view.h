#pragma once
// Views side by side or one above the other, with dividers the user drags.
// A pane may be collapsed (dragged to nothing) where that is allowed; its
// extent then reads 0 until it is opened again, and the split remembers the
// extent it had before, so that it can be opened at that size.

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
  ~SplitView() override;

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
  // The extent a collapsed pane had before it collapsed (its extent when it
  // is open; 0 when it was never open).
  double sizeBeforeCollapse(size_t index) const;
  // Opens a collapsed pane at `extent`, taken from its neighbour after it
  // (the one before it for the last pane). Nothing for an open pane.
  void uncollapsePane(size_t index, double extent);

  void setPaneCanCollapse(size_t index, bool canCollapse);
  bool paneCanCollapse(size_t index) const;
  // The smallest extent dragging leaves a pane (unless it collapses), where
  // no coordinate limit below says otherwise.
  void setPaneMinimumExtent(size_t index, double extent);
  // Resizing the split gives the change to the panes that stretch.
  void setPaneStretches(size_t index, bool stretches);

  // Limits of a divider dragged by the user. Positions are coordinates of
  // the divider's leading edge along the split, from the split's start.
  // `proposed` is the divider's widest range (from the start of the pane
  // before it to where the pane after it has no extent) narrowed by the two
  // panes' minimum extents; a limit handler answers the limit to use.
  using DividerLimit = std::function<double(double proposed, size_t divider)>;
  void setConstrainMinCoordinateHandler(DividerLimit handler);
  void setConstrainMaxCoordinateHandler(DividerLimit handler);
  // Asked for each position the user drags a divider to. A position the
  // handler moves is taken as it stands (a snap); a position it leaves is
  // held within the limits, past which a pane that may collapse collapses
  // once the divider is more than half-way from the limit to the pane's end.
  void setConstrainSplitPositionHandler(DividerLimit handler);
  // Where the user's drag to `proposed` puts divider `divider`, by the rules
  // above, without moving it.
  double constrainedDividerPosition(size_t divider, double proposed) const;
  // Puts a divider at `position` as a drag there would, collapsing a pane
  // given no extent.
  void setDividerPosition(size_t divider, double position);

  // A mouse press on a divider, before the drag.
  void setWillResizeHandler(std::function<void()> handler);
  // After the user moved a divider (once, when the mouse is let go).
  void setDidResizeHandler(std::function<void()> handler);

  struct Rules;

 private:
  void adoptPane(std::unique_ptr<View> pane);
  std::vector<std::unique_ptr<View>> panes_;
  std::unique_ptr<Rules> rules_;
};

}  // namespace platform::appkit
