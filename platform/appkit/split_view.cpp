#include "platform/appkit/split_view.h"

#include <QMouseEvent>
#include <QSplitter>
#include <QSplitterHandle>

#include <algorithm>
#include <cmath>

#include "platform/appkit/view_impl.h"

namespace platform::appkit {

struct SplitView::Rules {
  std::vector<double> minimums;
  std::vector<bool> canCollapse;
  // Per pane: its extent before it last collapsed.
  std::vector<double> beforeCollapse;
  // The pane extents when the current drag began; empty between drags.
  std::vector<double> dragStart;
  DividerLimit minCoordinate;
  DividerLimit maxCoordinate;
  DividerLimit splitPosition;
  std::function<void()> willResize;
  std::function<void()> didResize;
};

namespace {

// The split's dividers are tracked here, not by Qt, so that the split's
// limits, snaps and collapsing apply to the user's drags.
class Splitter final : public QSplitter {
 public:
  Splitter(Qt::Orientation orientation, SplitView* owner) : QSplitter(orientation), owner_(owner) {}
  void setRules(SplitView::Rules* rules) { rules_ = rules; }
  SplitView* owner() const { return owner_; }
  SplitView::Rules* rules() const { return rules_; }
  void forgetOwner() {
    owner_ = nullptr;
    rules_ = nullptr;
  }

 protected:
  QSplitterHandle* createHandle() override;

 private:
  SplitView* owner_;
  SplitView::Rules* rules_ = nullptr;
};

class DividerHandle final : public QSplitterHandle {
 public:
  DividerHandle(Qt::Orientation orientation, Splitter* parent) : QSplitterHandle(orientation, parent), split_(parent) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton || !split_->owner()) return QSplitterHandle::mousePressEvent(event);
    offset_ = along(event->position().toPoint());
    pressed_ = true;
    split_->rules()->dragStart = split_->owner()->paneExtents();
    if (split_->rules()->willResize) split_->rules()->willResize();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (pressed_ && (event->buttons() & Qt::LeftButton)) dragTo(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!pressed_ || event->button() != Qt::LeftButton) return QSplitterHandle::mouseReleaseEvent(event);
    pressed_ = false;
    if (!split_->owner()) return;
    split_->rules()->dragStart.clear();
    if (split_->rules()->didResize) split_->rules()->didResize();
  }

 private:
  int along(const QPoint& point) const { return orientation() == Qt::Horizontal ? point.x() : point.y(); }
  void dragTo(QMouseEvent* event) {
    SplitView* owner = split_->owner();
    const int index = split_->indexOf(this);
    if (!owner || index < 1) return;
    const double proposed = along(split_->mapFromGlobal(event->globalPosition().toPoint())) - offset_;
    const size_t divider = static_cast<size_t>(index - 1);
    owner->setDividerPosition(divider, owner->constrainedDividerPosition(divider, proposed));
  }

  Splitter* split_;
  int offset_ = 0;
  bool pressed_ = false;
};

QSplitterHandle* Splitter::createHandle() { return new DividerHandle(orientation(), this); }

Splitter* splitterOf(const View& view) {
  return static_cast<Splitter*>(const_cast<View&>(view).impl().widget.data());
}

// Where pane `index` starts along the split.
double originOf(const std::vector<double>& extents, size_t index, double divider) {
  double origin = 0;
  for (size_t i = 0; i < index; ++i) origin += extents[i] + divider;
  return origin;
}

}  // namespace

SplitView::SplitView(const Rect& frame, Orientation orientation)
    : View(implWith(new Splitter(orientation == Orientation::vertical ? Qt::Vertical : Qt::Horizontal, this), frame)),
      rules_(std::make_unique<Rules>()) {
  Splitter* splitter = splitterOf(*this);
  splitter->setRules(rules_.get());
  splitter->setChildrenCollapsible(false);
  splitter->setOpaqueResize(true);
}

SplitView::~SplitView() {
  if (Splitter* splitter = splitterOf(*this)) splitter->forgetOwner();
}

SplitView::Orientation SplitView::orientation() const {
  return splitterOf(*this)->orientation() == Qt::Vertical ? Orientation::vertical : Orientation::horizontal;
}

void SplitView::adoptPane(std::unique_ptr<View> pane) {
  QSplitter* splitter = splitterOf(*this);
  QWidget* widget = widgetOf(*pane);
  // Only the split's own limits hold a pane: none of the widget's.
  widget->setMinimumSize(1, 1);
  splitter->addWidget(widget);
  splitter->setCollapsible(splitter->count() - 1, false);
  panes_.push_back(std::move(pane));
  rules_->minimums.push_back(0);
  rules_->canCollapse.push_back(false);
  rules_->beforeCollapse.push_back(0);
}

size_t SplitView::paneCount() const { return panes_.size(); }
View* SplitView::pane(size_t index) const { return index < panes_.size() ? panes_[index].get() : nullptr; }

double SplitView::dividerThickness() const { return splitterOf(*this)->handleWidth(); }
void SplitView::setDividerThickness(double thickness) {
  splitterOf(*this)->setHandleWidth(static_cast<int>(thickness));
}

double SplitView::extent() const {
  const QSplitter* splitter = splitterOf(*this);
  return splitter->orientation() == Qt::Vertical ? splitter->height() : splitter->width();
}

std::vector<double> SplitView::paneExtents() const {
  std::vector<double> extents;
  for (const int size : splitterOf(*this)->sizes()) extents.push_back(size);
  return extents;
}

void SplitView::setPaneExtents(const std::vector<double>& extents) {
  // A pane this collapses remembers its extent from before: that of the
  // drag's start while the user drags.
  const std::vector<double> before = rules_->dragStart.empty() ? paneExtents() : rules_->dragStart;
  QList<int> sizes;
  for (size_t i = 0; i < extents.size(); ++i) {
    const int size = static_cast<int>(std::lround(std::max(0.0, extents[i])));
    if (size == 0 && i < before.size() && before[i] > 0 && i < rules_->beforeCollapse.size())
      rules_->beforeCollapse[i] = before[i];
    sizes.append(size);
  }
  splitterOf(*this)->setSizes(sizes);
}

bool SplitView::isPaneCollapsed(size_t index) const {
  const QList<int> sizes = splitterOf(*this)->sizes();
  return index < static_cast<size_t>(sizes.size()) && sizes[static_cast<qsizetype>(index)] == 0;
}

double SplitView::sizeBeforeCollapse(size_t index) const {
  if (index >= panes_.size()) return 0;
  return isPaneCollapsed(index) ? rules_->beforeCollapse[index] : paneExtents()[index];
}

void SplitView::uncollapsePane(size_t index, double extent) {
  if (index >= panes_.size() || panes_.size() < 2 || !isPaneCollapsed(index)) return;
  const std::vector<double> extents = paneExtents();
  const double divider = dividerThickness();
  if (index + 1 < panes_.size()) {
    setDividerPosition(index, originOf(extents, index, divider) + extent);
  } else {
    setDividerPosition(index - 1, originOf(extents, index, divider) - divider - extent);
  }
}

void SplitView::setPaneCanCollapse(size_t index, bool canCollapse) {
  if (index >= panes_.size()) return;
  rules_->canCollapse[index] = canCollapse;
  splitterOf(*this)->setCollapsible(static_cast<int>(index), canCollapse);
}

bool SplitView::paneCanCollapse(size_t index) const { return index < panes_.size() && rules_->canCollapse[index]; }

void SplitView::setPaneMinimumExtent(size_t index, double extent) {
  if (index < panes_.size()) rules_->minimums[index] = std::max(0.0, extent);
}

void SplitView::setPaneStretches(size_t index, bool stretches) {
  splitterOf(*this)->setStretchFactor(static_cast<int>(index), stretches ? 1 : 0);
}

void SplitView::setConstrainMinCoordinateHandler(DividerLimit handler) { rules_->minCoordinate = std::move(handler); }
void SplitView::setConstrainMaxCoordinateHandler(DividerLimit handler) { rules_->maxCoordinate = std::move(handler); }
void SplitView::setConstrainSplitPositionHandler(DividerLimit handler) { rules_->splitPosition = std::move(handler); }

double SplitView::constrainedDividerPosition(size_t divider, double proposed) const {
  if (divider + 1 >= panes_.size()) return proposed;
  const std::vector<double> extents = paneExtents();
  const double thickness = dividerThickness();
  // The widest range: from the start of the pane before the divider to
  // where the pane after it has no extent.
  const double first = originOf(extents, divider, thickness);
  const double last = originOf(extents, divider + 1, thickness) + extents[divider + 1] - thickness;
  auto within = [&](double position) { return std::clamp(position, first, std::max(first, last)); };
  if (rules_->splitPosition) {
    const double snapped = rules_->splitPosition(proposed, divider);
    if (snapped != proposed) return within(snapped);
  }
  const double proposedMin = first + rules_->minimums[divider];
  const double proposedMax = last - rules_->minimums[divider + 1];
  const double low = rules_->minCoordinate ? rules_->minCoordinate(proposedMin, divider) : proposedMin;
  const double high = rules_->maxCoordinate ? rules_->maxCoordinate(proposedMax, divider) : proposedMax;
  double position = proposed;
  if (position < low)
    position = rules_->canCollapse[divider] && position < (first + low) / 2 ? first : low;
  else if (position > high)
    position = rules_->canCollapse[divider + 1] && position > (high + last) / 2 ? last : high;
  return within(position);
}

void SplitView::setDividerPosition(size_t divider, double position) {
  if (divider + 1 >= panes_.size()) return;
  std::vector<double> extents = paneExtents();
  const double thickness = dividerThickness();
  const double first = originOf(extents, divider, thickness);
  const double end = originOf(extents, divider + 1, thickness) + extents[divider + 1];
  position = std::clamp(std::round(position), first, std::max(first, end - thickness));
  extents[divider] = position - first;
  extents[divider + 1] = end - thickness - position;
  setPaneExtents(extents);
}

void SplitView::setWillResizeHandler(std::function<void()> handler) { rules_->willResize = std::move(handler); }
void SplitView::setDidResizeHandler(std::function<void()> handler) { rules_->didResize = std::move(handler); }

}  // namespace platform::appkit
