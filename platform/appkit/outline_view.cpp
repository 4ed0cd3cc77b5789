#include "platform/appkit/outline_view.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/appkit/menu_impl.h"
#include "platform/appkit/view_impl.h"

namespace platform::appkit {

namespace {

constexpr const char* kTextType = "text/plain";
constexpr int kStepButtonWidth = 14;

// The outline view a drag running now started from.
OutlineView* currentDragSource = nullptr;

OutlineModifiers modifiersOf(Qt::KeyboardModifiers modifiers) {
  OutlineModifiers out;
  out.shift = modifiers & Qt::ShiftModifier;
  out.command = modifiers & Qt::ControlModifier;
  out.option = modifiers & Qt::AltModifier;
  return out;
}

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

struct OutlineView::Private {
  struct Node {
    OutlineItem item = nullptr;
    Node* parent = nullptr;
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;
  };

  class Model;
  class Tree;
  class CellDelegate;

  Private(OutlineView& owner, OutlineDelegate& delegate) : owner(owner), delegate(delegate) {}

  OutlineView& owner;
  OutlineDelegate& delegate;
  std::vector<OutlineColumn> columns;
  std::vector<std::string> dragTypes;
  Node root;
  std::map<OutlineItem, Node*> nodes;
  Model* model = nullptr;
  Tree* tree = nullptr;
  mutable std::vector<Node*> visible;
  mutable bool visibleValid = false;
  int lastEditedRow = -1;
  int lastEditedColumn = -1;
  // A value the closing editor committed, handed to the delegate when the
  // editor is gone.
  struct PendingEdit {
    OutlineItem item = nullptr;
    std::string column;
    OutlineEdit value;
  };
  std::optional<PendingEdit> pendingEdit;
  void commitText(OutlineItem item, const std::string& column, const std::string& text);
  bool quietExpansion = false;

  void build(Node& node, int depth) {
    if (depth > 64) return;  // data that refers to itself stops here
    const int count = delegate.childCount(node.item);
    for (int i = 0; i < count; ++i) {
      OutlineItem item = delegate.child(node.item, i);
      if (!item) continue;
      auto child = std::make_unique<Node>();
      child->item = item;
      child->parent = &node;
      child->row = static_cast<int>(node.children.size());
      nodes[item] = child.get();
      build(*child, depth + 1);
      node.children.push_back(std::move(child));
    }
  }

  QModelIndex indexOf(const Node* node, int column = 0) const;
  const std::vector<Node*>& visibleRows() const;
  OutlineCellKind kindAt(const Node* node, int column) const {
    if (column < 0 || column >= static_cast<int>(columns.size())) return OutlineCellKind::text;
    const OutlineColumn& spec = columns[static_cast<size_t>(column)];
    if (spec.childRowsKind && !delegate.isExpandable(node->item)) return *spec.childRowsKind;
    return spec.kind;
  }
  bool actsInPlace(const Node* node, int column) const {
    if (column < 0 || column >= static_cast<int>(columns.size())) return false;
    const OutlineColumn& spec = columns[static_cast<size_t>(column)];
    const bool child = spec.childRowsKind && !delegate.isExpandable(node->item);
    return spec.editable && (!child || spec.childRowsEditable);
  }
  OutlineDrop dropFrom(const QDropEvent* event) const {
    OutlineDrop drop;
    const QMimeData* mime = event->mimeData();
    for (const QString& format : mime->formats())
      drop.pasteboard[format.toStdString()] = mime->data(format).toStdString();
    for (const std::string& type : dragTypes)
      if (type != kTextType && drop.pasteboard.contains(type)) drop.source = currentDragSource;
    drop.copyOnly = event->modifiers() & Qt::AltModifier;
    return drop;
  }
  std::optional<int> proposal(QDropEvent* event);
};

class OutlineView::Private::Model final : public QAbstractItemModel {
 public:
  explicit Model(Private& p) : p_(p) {}

  void reload() {
    beginResetModel();
    p_.root.children.clear();
    p_.nodes.clear();
    p_.build(p_.root, 0);
    p_.visibleValid = false;
    endResetModel();
  }
  void columnsWillChange() { beginResetModel(); }
  void columnsDidChange() { endResetModel(); }

  Node* nodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : &p_.root;
  }
  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    Node* node = nodeOf(parent);
    if (row < 0 || row >= static_cast<int>(node->children.size()) || column < 0 || column >= columnCount({}))
      return {};
    return createIndex(row, column, node->children[static_cast<size_t>(row)].get());
  }
  QModelIndex parent(const QModelIndex& index) const override {
    if (!index.isValid()) return {};
    Node* node = nodeOf(index);
    if (!node->parent || node->parent == &p_.root) return {};
    return createIndex(node->parent->row, 0, node->parent);
  }
  int rowCount(const QModelIndex& parent) const override {
    if (parent.column() > 0) return 0;
    return static_cast<int>(nodeOf(parent)->children.size());
  }
  int columnCount(const QModelIndex&) const override { return static_cast<int>(p_.columns.size()); }
  bool hasChildren(const QModelIndex& parent) const override {
    if (!parent.isValid()) return !p_.root.children.empty();
    if (parent.column() > 0) return false;
    return p_.delegate.isExpandable(nodeOf(parent)->item);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(p_.columns.size()))
      return {};
    return qs(p_.columns[static_cast<size_t>(section)].title);
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    Node* node = nodeOf(index);
    const OutlineColumn& column = p_.columns[static_cast<size_t>(index.column())];
    const OutlineCell cell = p_.delegate.cell(node->item, column.identifier);
    const OutlineCellKind kind = p_.kindAt(node, index.column());
    switch (role) {
      case Qt::DisplayRole:
        if (kind == OutlineCellKind::checkBox) return {};
        if (kind == OutlineCellKind::popUp) {
          if (cell.popUpIndex < 0 || cell.popUpIndex >= static_cast<int>(column.popUpItems.size())) return {};
          return qs(column.popUpItems[static_cast<size_t>(cell.popUpIndex)]) + QStringLiteral("  \u25BE");
        }
        if (kind == OutlineCellKind::pullDown) return qs(cell.text) + QStringLiteral("  \u25BE");
        return qs(cell.text);
      case Qt::EditRole: return qs(cell.text);
      case Qt::DecorationRole:
        // A QImage keeps its own size as the decoration size.
        if (!cell.image || cell.image->isNull()) return {};
        return cell.image->impl().image;
      case Qt::CheckStateRole:
        if (kind != OutlineCellKind::checkBox) return {};
        return cell.checked ? Qt::Checked : Qt::Unchecked;
      case Qt::FontRole: {
        QFont font = QApplication::font();
        font.setBold(cell.bold);
        if (cell.fontSize > 0) font.setPixelSize(static_cast<int>(std::lround(cell.fontSize)));
        return font;
      }
      case Qt::TextAlignmentRole:
        if (kind == OutlineCellKind::time) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
      case Qt::ForegroundRole:
        if (!cell.enabled) return QColor(Qt::gray);
        return {};
      default: return {};
    }
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    Node* node = nodeOf(index);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    const OutlineCellKind kind = p_.kindAt(node, index.column());
    if ((kind == OutlineCellKind::text || kind == OutlineCellKind::time) &&
        p_.delegate.shouldEdit(node->item, p_.columns[static_cast<size_t>(index.column())].identifier))
      flags |= Qt::ItemIsEditable;
    return flags;
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::EditRole) return false;
    Node* node = nodeOf(index);
    const std::string column = p_.columns[static_cast<size_t>(index.column())].identifier;
    p_.commitText(node->item, column, value.toString().toStdString());
    return true;
  }
  QStringList mimeTypes() const override {
    QStringList types;
    for (const auto& type : p_.dragTypes) types << qs(type);
    types << QString::fromLatin1(kTextType);
    return types;
  }
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }
  QMimeData* mimeData(const QModelIndexList& indexes) const override {
    std::vector<const Node*> chosen;
    for (const QModelIndex& index : indexes) {
      const Node* node = nodeOf(index);
      if (std::find(chosen.begin(), chosen.end(), node) == chosen.end()) chosen.push_back(node);
    }
    const auto& order = p_.visibleRows();
    std::stable_sort(chosen.begin(), chosen.end(), [&order](const Node* a, const Node* b) {
      return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
    });
    std::vector<OutlineItem> items;
    for (const Node* node : chosen) items.push_back(node->item);
    const auto pasteboard = p_.delegate.writeItems(items);
    if (!pasteboard) return nullptr;
    auto* mime = new QMimeData;
    for (const auto& [type, bytes] : *pasteboard) mime->setData(qs(type), QByteArray::fromStdString(bytes));
    currentDragSource = &p_.owner;
    return mime;
  }

 private:
  Private& p_;
};

class OutlineView::Private::CellDelegate final : public QStyledItemDelegate {
 public:
  CellDelegate(Private& p, QObject* parent) : QStyledItemDelegate(parent), p_(p) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    const Node* node = static_cast<const Node*>(index.internalPointer());
    if (!node || p_.kindAt(node, index.column()) != OutlineCellKind::scrubber) return;
    // The two step buttons at the right edge: up above, down below.
    const QRect r = option.rect;
    const int x = r.right() - kStepButtonWidth + 2;
    painter->save();
    painter->setPen(QColor(110, 110, 110));
    painter->drawRect(QRect(x, r.top() + 1, kStepButtonWidth - 4, r.height() - 3));
    painter->drawLine(x, r.center().y(), x + kStepButtonWidth - 4, r.center().y());
    QFont small = painter->font();
    small.setPixelSize(std::max(6, r.height() / 2 - 1));
    painter->setFont(small);
    painter->drawText(QRect(x, r.top(), kStepButtonWidth - 4, r.height() / 2), Qt::AlignCenter, QStringLiteral("\u25B4"));
    painter->drawText(QRect(x, r.center().y(), kStepButtonWidth - 4, r.height() / 2), Qt::AlignCenter,
                      QStringLiteral("\u25BE"));
    painter->restore();
  }
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    current = editor;
    return editor;
  }
  mutable QPointer<QWidget> current;

 private:
  Private& p_;
};

class OutlineView::Private::Tree final : public QTreeView {
 public:
  explicit Tree(Private& p) : p_(p) {
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setAutoExpandDelay(-1);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    header()->setSectionsMovable(true);
    header()->setSortIndicatorShown(false);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    QObject::connect(header(), &QHeaderView::sectionMoved, this, [this](int logical, int, int) {
      // The outline column stays first.
      if (logical == 0 || header()->visualIndex(0) != 0) header()->moveSection(header()->visualIndex(0), 0);
    });
    QObject::connect(header(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
      if (logical < 0 || logical >= static_cast<int>(p_.columns.size())) return;
      const OutlineColumn& c = p_.columns[static_cast<size_t>(logical)];
      const int bounded = static_cast<int>(std::clamp<double>(size, c.minWidth, std::max(c.minWidth, c.maxWidth)));
      if (bounded != size) header()->resizeSection(logical, bounded);
    });
    QObject::connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { expansion(index, true); });
    QObject::connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) { expansion(index, false); });
  }

  CellDelegate* cells = nullptr;

  void startEditing(const QModelIndex& index) { edit(index); }
  bool editing() const { return state() == QAbstractItemView::EditingState; }
  void abort() {
    if (cells && cells->current) closeEditor(cells->current, QAbstractItemDelegate::RevertModelCache);
    p_.pendingEdit.reset();
  }

 protected:
  void expansion(const QModelIndex& index, bool expanded) {
    p_.visibleValid = false;
    if (p_.quietExpansion) return;
    Node* node = static_cast<Node*>(index.internalPointer());
    if (!node) return;
    p_.delegate.itemWillExpand(node->item, expanded);
    p_.delegate.itemDidExpand(node->item, expanded, modifiersOf(QApplication::keyboardModifiers()));
  }

  int rowAt(const QModelIndex& index) const {
    if (!index.isValid()) return -1;
    const auto& rows = p_.visibleRows();
    auto it = std::find(rows.begin(), rows.end(), static_cast<Node*>(index.internalPointer()));
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) {
      QTreeView::mousePressEvent(event);
      return;
    }
    setFocus(Qt::MouseFocusReason);
    const QModelIndex index = indexAt(event->position().toPoint());
    const int column = index.isValid() ? index.column() : columnAt(event->position().toPoint().x());
    if (!p_.delegate.mouseDown(rowAt(index), column, 1, modifiersOf(event->modifiers()))) return;
    if (index.isValid() && actInPlace(index, event)) {
      p_.delegate.mouseUp();
      return;
    }
    pressed_ = true;
    QTreeView::mousePressEvent(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (scrubbing_.isValid()) {
      const double dx = event->position().x() - scrubStartX_;
      const double span = scrubRange_.second - scrubRange_.first;
      const double step = std::max(1.0, span / 200.0);
      const double value = std::clamp(scrubStartValue_ + std::round(dx / 2.0) * step, scrubRange_.first,
                                      scrubRange_.second);
      p_.delegate.scrubTo(nodeAt(scrubbing_)->item, columnId(scrubbing_), value);
      viewport()->update();
      return;
    }
    QTreeView::mouseMoveEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (scrubbing_.isValid()) {
      const QPersistentModelIndex done = scrubbing_;
      scrubbing_ = QPersistentModelIndex();
      p_.delegate.scrubEnded(nodeAt(done)->item, columnId(done));
      p_.delegate.mouseUp();
      viewport()->update();
      return;
    }
    QTreeView::mouseReleaseEvent(event);
    if (pressed_) {
      pressed_ = false;
      p_.delegate.mouseUp();
    }
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    const QModelIndex index = indexAt(event->position().toPoint());
    const int column = index.isValid() ? index.column() : columnAt(event->position().toPoint().x());
    if (!p_.delegate.mouseDown(rowAt(index), column, 2, modifiersOf(event->modifiers()))) return;
    if (index.isValid() && p_.kindAt(nodeAt(index), index.column()) != OutlineCellKind::text &&
        p_.kindAt(nodeAt(index), index.column()) != OutlineCellKind::time) {
      p_.delegate.mouseUp();
      return;
    }
    QTreeView::mouseDoubleClickEvent(event);
    p_.delegate.mouseUp();
  }
  void keyPressEvent(QKeyEvent* event) override {
    char32_t key = 0;
    switch (event->key()) {
      case Qt::Key_Up: key = 0xF700; break;
      case Qt::Key_Down: key = 0xF701; break;
      case Qt::Key_Left: key = 0xF702; break;
      case Qt::Key_Right: key = 0xF703; break;
      case Qt::Key_Delete: key = 0xF728; break;
      case Qt::Key_Backspace: key = 0x7F; break;
      default:
        if (event->text().size() == 1) key = event->text().at(0).unicode();
    }
    if (key && p_.delegate.keyDown(key, modifiersOf(event->modifiers()))) {
      event->accept();
      return;
    }
    QTreeView::keyPressEvent(event);
  }
  void focusInEvent(QFocusEvent* event) override {
    QTreeView::focusInEvent(event);
    p_.delegate.focusChanged(true);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QTreeView::focusOutEvent(event);
    p_.delegate.focusChanged(false);
  }
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    // The editor closes once: a reload the committed value starts must not close it again.
    if (cells && cells->current == editor) cells->current = nullptr;
    QTreeView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    const std::optional<PendingEdit> edit = std::exchange(p_.pendingEdit, std::nullopt);
    const int row = p_.lastEditedRow;
    const int column = p_.lastEditedColumn;
    p_.lastEditedRow = p_.lastEditedColumn = -1;
    if (edit && hint != QAbstractItemDelegate::RevertModelCache)
      p_.delegate.setCellValue(edit->item, edit->column, edit->value);
    if (row < 0 || column < 0) return;
    int nextRow = row, nextColumn = column;
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
      nextRow = row + 1;  // Return: the same column of the next row
    } else if (hint == QAbstractItemDelegate::EditNextItem) {
      nextColumn = column + 1;
    } else if (hint == QAbstractItemDelegate::EditPreviousItem) {
      nextColumn = column - 1;
    } else {
      return;
    }
    if (nextRow >= static_cast<int>(p_.visibleRows().size()) || nextColumn < 0 ||
        nextColumn >= static_cast<int>(p_.columns.size())) {
      setFocus();
      viewport()->update();
      return;
    }
    const QModelIndex next = p_.indexOf(p_.visibleRows()[static_cast<size_t>(nextRow)], nextColumn);
    if (next.isValid() && (model()->flags(next) & Qt::ItemIsEditable)) p_.owner.editCell(nextRow, nextColumn);
  }

  void startDrag(Qt::DropActions supportedActions) override {
    QModelIndexList indexes;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
      if (index.column() == 0) indexes << index;
    if (indexes.isEmpty()) return;
    QMimeData* mime = model()->mimeData(indexes);
    if (!mime) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(supportedActions, Qt::MoveAction);
    currentDragSource = nullptr;
  }
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (acceptsTypes(event->mimeData()))
      event->acceptProposedAction();
    else
      event->ignore();
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (acceptsTypes(event->mimeData()) && p_.proposal(event)) {
      event->acceptProposedAction();
    } else {
      event->ignore();
    }
  }
  void dropEvent(QDropEvent* event) override {
    const auto index = p_.proposal(event);
    if (!index || !p_.delegate.acceptDrop(p_.dropFrom(event), *index)) {
      event->ignore();
      return;
    }
    event->setDropAction(p_.dropFrom(event).copyOnly ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
  }

 private:
  Node* nodeAt(const QModelIndex& index) const { return static_cast<Node*>(index.internalPointer()); }
  std::string columnId(const QModelIndex& index) const {
    return p_.columns[static_cast<size_t>(index.column())].identifier;
  }
  bool acceptsTypes(const QMimeData* mime) const {
    for (const auto& type : p_.dragTypes)
      if (mime->hasFormat(qs(type))) return true;
    return false;
  }

  // Check boxes, pop-ups, pull-downs and scrubbers act on the click itself.
  bool actInPlace(const QModelIndex& index, QMouseEvent* event) {
    Node* node = nodeAt(index);
    if (!p_.actsInPlace(node, index.column())) return false;
    const std::string column = columnId(index);
    const OutlineColumn& spec = p_.columns[static_cast<size_t>(index.column())];
    const QRect rect = visualRect(index);
    switch (p_.kindAt(node, index.column())) {
      case OutlineCellKind::checkBox: {
        const OutlineCell cell = p_.delegate.cell(node->item, column);
        p_.delegate.setCellValue(node->item, column, !cell.checked);
        viewport()->update();
        return true;
      }
      case OutlineCellKind::popUp: {
        QMenu menu;
        const OutlineCell cell = p_.delegate.cell(node->item, column);
        for (size_t i = 0; i < spec.popUpItems.size(); ++i) {
          QAction* action = menu.addAction(qs(spec.popUpItems[i]));
          action->setData(static_cast<int>(i));
          action->setCheckable(true);
          action->setChecked(static_cast<int>(i) == cell.popUpIndex);
        }
        QAction* chosen = menu.exec(viewport()->mapToGlobal(rect.bottomLeft()));
        if (chosen) p_.delegate.setCellValue(node->item, column, chosen->data().toInt());
        viewport()->update();
        return true;
      }
      case OutlineCellKind::pullDown: {
        Menu* menu = p_.delegate.pullDownMenu(node->item, column);
        if (!menu) return true;
        menu->update();
        // The first item is the pull-down's title and is not offered.
        if (menu->itemCount() > 0) menu->itemAt(0)->impl().action->setVisible(false);
        menu->impl().menu->exec(viewport()->mapToGlobal(rect.bottomLeft()));
        viewport()->update();
        return true;
      }
      case OutlineCellKind::scrubber: {
        const auto range = p_.delegate.scrubRange(node->item, column);
        if (!range) return true;
        if (event->position().x() >= rect.right() - kStepButtonWidth) {
          p_.delegate.stepValue(node->item, column, event->position().y() < rect.center().y());
          viewport()->update();
          return true;
        }
        scrubbing_ = index;
        scrubStartX_ = event->position().x();
        scrubRange_ = *range;
        scrubStartValue_ = p_.delegate.scrubValue(node->item, column);
        p_.delegate.scrubBegan(node->item, column);
        return false;  // the release ends the scrub
      }
      default: return false;
    }
  }

  Private& p_;
  bool pressed_ = false;
  QPersistentModelIndex scrubbing_;
  double scrubStartX_ = 0, scrubStartValue_ = 0;
  std::pair<double, double> scrubRange_;
};

// Typed text is handed over once its editor is closed: the new value may
// make the delegate rebuild its rows, and with them this model, which must
// not happen under an open editor.
void OutlineView::Private::commitText(OutlineItem item, const std::string& column, const std::string& text) {
  if (tree->editing())
    pendingEdit = PendingEdit{item, column, text};
  else
    delegate.setCellValue(item, column, text);
}

QModelIndex OutlineView::Private::indexOf(const Node* node, int column) const {
  if (!node || node == &root) return {};
  return model->index(node->row, column, node->parent == &root ? QModelIndex() : indexOf(node->parent, 0));
}

const std::vector<OutlineView::Private::Node*>& OutlineView::Private::visibleRows() const {
  if (visibleValid) return visible;
  visible.clear();
  std::function<void(const Node&)> walk = [&](const Node& node) {
    for (const auto& child : node.children) {
      visible.push_back(child.get());
      if (tree->isExpanded(indexOf(child.get()))) walk(*child);
    }
  };
  walk(root);
  visibleValid = true;
  return visible;
}

std::optional<int> OutlineView::Private::proposal(QDropEvent* event) {
  const QPoint at = event->position().toPoint();
  const QModelIndex index = tree->indexAt(at);
  const OutlineDrop drop = dropFrom(event);
  if (!index.isValid()) return delegate.validateDrop(drop, nullptr, -1);
  const Node* node = static_cast<const Node*>(index.internalPointer());
  const QRect rect = tree->visualRect(index);
  const int quarter = std::max(1, rect.height() / 4);
  OutlineItem parent = node->parent == &root ? nullptr : node->parent->item;
  if (at.y() < rect.top() + quarter) return delegate.validateDrop(drop, parent, node->row);
  if (at.y() >= rect.bottom() - quarter && !parent && !tree->isExpanded(index))
    return delegate.validateDrop(drop, parent, node->row + 1);
  return delegate.validateDrop(drop, node->item, -1);
}

OutlineView::OutlineView(const Rect& frame, OutlineDelegate& delegate)
    : View(implWith(new QWidget(), frame)), p_(std::make_unique<Private>(*this, delegate)) {
  QWidget* holder = impl().widget.data();
  p_->tree = new Private::Tree(*p_);
  p_->tree->setParent(holder);
  p_->tree->setGeometry(0, 0, holder->width(), holder->height());
  p_->model = new Private::Model(*p_);
  p_->model->setParent(p_->tree);
  p_->tree->setModel(p_->model);
  p_->tree->cells = new Private::CellDelegate(*p_, p_->tree);
  p_->tree->setItemDelegate(p_->tree->cells);
  QObject::connect(p_->tree->selectionModel(), &QItemSelectionModel::selectionChanged, p_->tree,
                   [this]() { p_->delegate.selectionDidChange(); });
  // The list fills its holder as the holder is resized.
  struct Filler : QObject {
    QTreeView* tree;
    explicit Filler(QTreeView* t) : tree(t) {}
    bool eventFilter(QObject* object, QEvent* event) override {
      if (event->type() == QEvent::Resize) tree->setGeometry(static_cast<QWidget*>(object)->rect());
      return false;
    }
  };
  auto* filler = new Filler(p_->tree);
  filler->setParent(p_->tree);
  holder->installEventFilter(filler);
}

OutlineView::~OutlineView() {
  if (currentDragSource == this) currentDragSource = nullptr;
  // The list widget answers from this object; it goes first.
  delete p_->tree;
}

void OutlineView::setColumns(const std::vector<OutlineColumn>& columns) {
  p_->model->columnsWillChange();
  p_->columns = columns;
  p_->model->columnsDidChange();
  for (size_t i = 0; i < columns.size(); ++i) {
    p_->tree->header()->resizeSection(static_cast<int>(i), static_cast<int>(std::lround(columns[i].width)));
    p_->tree->header()->setSectionResizeMode(static_cast<int>(i), columns[i].resizable ? QHeaderView::Interactive
                                                                                       : QHeaderView::Fixed);
  }
  reloadData();
}

void OutlineView::addColumn(const OutlineColumn& column) {
  std::vector<OutlineColumn> columns = p_->columns;
  std::vector<double> widths;
  for (size_t i = 0; i < columns.size(); ++i) columns[i].width = columnWidth(i);
  columns.push_back(column);
  setColumns(columns);
}

void OutlineView::removeColumnsAfterFirst() {
  if (p_->columns.size() <= 1) return;
  std::vector<OutlineColumn> columns{p_->columns.front()};
  columns.front().width = columnWidth(0);
  setColumns(columns);
}

size_t OutlineView::columnCount() const { return p_->columns.size(); }
const OutlineColumn& OutlineView::column(size_t index) const { return p_->columns.at(index); }
double OutlineView::columnWidth(size_t index) const {
  return p_->tree->header()->sectionSize(static_cast<int>(index));
}
void OutlineView::setColumnWidth(size_t index, double width) {
  p_->tree->header()->resizeSection(static_cast<int>(index), static_cast<int>(std::lround(width)));
}

void OutlineView::reloadData() {
  abortEditing();
  // Expanded rows whose items survive the reload stay expanded.
  std::vector<OutlineItem> expanded;
  for (const auto& [item, node] : p_->nodes)
    if (p_->tree->isExpanded(p_->indexOf(node))) expanded.push_back(item);
  p_->model->reload();
  p_->quietExpansion = true;
  for (OutlineItem item : expanded)
    if (auto it = p_->nodes.find(item); it != p_->nodes.end()) p_->tree->expand(p_->indexOf(it->second));
  p_->quietExpansion = false;
  p_->visibleValid = false;
}

int OutlineView::numberOfRows() const { return static_cast<int>(p_->visibleRows().size()); }

OutlineItem OutlineView::itemAtRow(int row) const {
  const auto& rows = p_->visibleRows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return nullptr;
  return rows[static_cast<size_t>(row)]->item;
}

int OutlineView::rowForItem(OutlineItem item) const {
  const auto& rows = p_->visibleRows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i]->item == item) return static_cast<int>(i);
  return -1;
}

OutlineItem OutlineView::parentForItem(OutlineItem item) const {
  auto it = p_->nodes.find(item);
  if (it == p_->nodes.end() || it->second->parent == &p_->root) return nullptr;
  return it->second->parent->item;
}

void OutlineView::expandItem(OutlineItem item) {
  auto it = p_->nodes.find(item);
  if (it == p_->nodes.end()) return;
  p_->quietExpansion = true;
  p_->tree->expand(p_->indexOf(it->second));
  p_->quietExpansion = false;
  p_->visibleValid = false;
}

void OutlineView::collapseItem(OutlineItem item) {
  auto it = p_->nodes.find(item);
  if (it == p_->nodes.end()) return;
  p_->quietExpansion = true;
  p_->tree->collapse(p_->indexOf(it->second));
  p_->quietExpansion = false;
  p_->visibleValid = false;
}

bool OutlineView::isItemExpanded(OutlineItem item) const {
  auto it = p_->nodes.find(item);
  return it != p_->nodes.end() && p_->tree->isExpanded(p_->indexOf(it->second));
}

std::set<int> OutlineView::selectedRows() const {
  std::set<int> rows;
  const auto& visible = p_->visibleRows();
  for (const QModelIndex& index : p_->tree->selectionModel()->selectedIndexes()) {
    if (index.column() != 0) continue;
    auto it = std::find(visible.begin(), visible.end(), static_cast<Private::Node*>(index.internalPointer()));
    if (it != visible.end()) rows.insert(static_cast<int>(it - visible.begin()));
  }
  return rows;
}

void OutlineView::selectRows(const std::set<int>& rows) {
  if (rows == selectedRows()) return;
  QItemSelection selection;
  const auto& visible = p_->visibleRows();
  const int lastColumn = std::max(0, static_cast<int>(p_->columns.size()) - 1);
  for (int row : rows) {
    if (row < 0 || row >= static_cast<int>(visible.size())) continue;
    const Private::Node* node = visible[static_cast<size_t>(row)];
    selection.select(p_->indexOf(node, 0), p_->indexOf(node, lastColumn));
  }
  p_->tree->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void OutlineView::deselectRow(int row) {
  std::set<int> rows = selectedRows();
  rows.erase(row);
  selectRows(rows);
}

void OutlineView::scrollRowToVisible(int row) {
  const auto& visible = p_->visibleRows();
  if (row < 0 || row >= static_cast<int>(visible.size())) return;
  p_->tree->scrollTo(p_->indexOf(visible[static_cast<size_t>(row)]));
}

Point OutlineView::scrollOrigin() const {
  return {static_cast<double>(p_->tree->horizontalScrollBar()->value()),
          static_cast<double>(p_->tree->verticalScrollBar()->value())};
}

void OutlineView::setScrollOrigin(const Point& origin) {
  // The scroll bars keep the origin within the content.
  p_->tree->horizontalScrollBar()->setValue(static_cast<int>(std::lround(origin.x)));
  p_->tree->verticalScrollBar()->setValue(static_cast<int>(std::lround(origin.y)));
}

void OutlineView::editCell(int row, size_t column) {
  const auto& visible = p_->visibleRows();
  if (row < 0 || row >= static_cast<int>(visible.size()) || column >= p_->columns.size()) return;
  const Private::Node* node = visible[static_cast<size_t>(row)];
  p_->lastEditedRow = row;
  p_->lastEditedColumn = static_cast<int>(column);
  selectRows({row});
  scrollRowToVisible(row);
  p_->tree->startEditing(p_->indexOf(node, static_cast<int>(column)));
}

void OutlineView::abortEditing() {
  p_->lastEditedRow = p_->lastEditedColumn = -1;
  p_->tree->abort();
}

bool OutlineView::isEditing() const { return p_->tree->editing(); }

void OutlineView::setDragTypes(const std::vector<std::string>& types) { p_->dragTypes = types; }
void OutlineView::setAlternatingRowColors(bool alternate) { p_->tree->setAlternatingRowColors(alternate); }
void OutlineView::setIndentation(double points) { p_->tree->setIndentation(static_cast<int>(std::lround(points))); }
void OutlineView::setFocus() { p_->tree->setFocus(Qt::OtherFocusReason); }
bool OutlineView::hasFocus() const { return p_->tree->hasFocus(); }

}  // namespace platform::appkit
