#include "platform/appkit/split_view.h"

#include <QSplitter>

#include "platform/appkit/view_impl.h"

namespace platform::appkit {

namespace {

QSplitter* splitterOf(const View& view) {
  return static_cast<QSplitter*>(const_cast<View&>(view).impl().widget.data());
}

}  // namespace

SplitView::SplitView(const Rect& frame, Orientation orientation)
    : View(implWith(new QSplitter(orientation == Orientation::vertical ? Qt::Vertical : Qt::Horizontal), frame)) {
  splitterOf(*this)->setChildrenCollapsible(false);
  splitterOf(*this)->setOpaqueResize(true);
}

SplitView::Orientation SplitView::orientation() const {
  return splitterOf(*this)->orientation() == Qt::Vertical ? Orientation::vertical : Orientation::horizontal;
}

void SplitView::adoptPane(std::unique_ptr<View> pane) {
  QSplitter* splitter = splitterOf(*this);
  splitter->addWidget(widgetOf(*pane));
  splitter->setCollapsible(splitter->count() - 1, false);
  panes_.push_back(std::move(pane));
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
  QList<int> sizes;
  for (const double extent : extents) sizes.append(static_cast<int>(extent));
  splitterOf(*this)->setSizes(sizes);
}

bool SplitView::isPaneCollapsed(size_t index) const {
  const QList<int> sizes = splitterOf(*this)->sizes();
  return index < static_cast<size_t>(sizes.size()) && sizes[static_cast<qsizetype>(index)] == 0;
}

void SplitView::setPaneCanCollapse(size_t index, bool canCollapse) {
  splitterOf(*this)->setCollapsible(static_cast<int>(index), canCollapse);
}

void SplitView::setPaneMinimumExtent(size_t index, double extent) {
  View* view = pane(index);
  if (!view) return;
  if (orientation() == Orientation::vertical)
    widgetOf(*view)->setMinimumHeight(static_cast<int>(extent));
  else
    widgetOf(*view)->setMinimumWidth(static_cast<int>(extent));
}

void SplitView::setPaneStretches(size_t index, bool stretches) {
  splitterOf(*this)->setStretchFactor(static_cast<int>(index), stretches ? 1 : 0);
}

void SplitView::setDidResizeHandler(std::function<void()> handler) {
  QSplitter* splitter = splitterOf(*this);
  QObject::disconnect(splitter, &QSplitter::splitterMoved, nullptr, nullptr);
  if (handler) QObject::connect(splitter, &QSplitter::splitterMoved, splitter, [handler = std::move(handler)] { handler(); });
}

}  // namespace platform::appkit
