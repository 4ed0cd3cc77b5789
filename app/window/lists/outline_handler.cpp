#include "app/window/lists/outline_handler.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/window/lists/row_icons.h"
#include "platform/appkit/menu.h"

using platform::appkit::OutlineCell;
using platform::appkit::OutlineCellKind;
using platform::appkit::OutlineColumn;
using platform::appkit::OutlineEdit;
using platform::appkit::OutlineItem;
using platform::appkit::OutlineModifiers;
using platform::appkit::OutlineView;

namespace {

// Set while a handler expands or collapses rows itself; the expansion
// reports that arrive meanwhile are its own.
bool expandingRows = false;
OutlineModifiers currentModifiers;

SvOutlineListRow* rowOf(OutlineItem item) {
  return const_cast<SvOutlineListRow*>(static_cast<const SvOutlineListRow*>(item));
}

std::string numberText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}

}  // namespace

SvOutlineHandler::SvOutlineHandler(SvListKind kind, std::string outlineColumn, double outlineColumnWidth)
    : m_kind(kind), m_outlineColumn(std::move(outlineColumn)), m_outlineColumnWidth(outlineColumnWidth) {
  m_formatter.setCanBeNegative(true);
}

SvOutlineHandler::~SvOutlineHandler() = default;

OutlineView* SvOutlineHandler::makeView(platform::appkit::View& parent, const platform::appkit::Rect& frame) {
  m_view = parent.addSubview(std::make_unique<OutlineView>(frame, *this));
  m_view->setIndentation(12);
  m_view->setAlternatingRowColors(true);
  m_view->addColumn(SvOutlineSetup_OutlineColumn(m_outlineColumn, m_outlineColumnWidth));
  setupOutlineColumns(nullptr);
  return m_view;
}

void SvOutlineHandler::makeCornerButton(platform::appkit::View& parent, const platform::appkit::Rect& frame) {
  m_cornerButton = std::make_unique<SvCornerButton>(parent, frame, [this] { return settingsMenu1(); });
}

void SvOutlineHandler::setupOutlineColumns(const SvColumnSetup* setup) {
  if (!m_view) return;
  const SvColumnSetup columns = setup ? *setup : SvOutlineSetup_DefaultSetup(m_kind);
  m_view->abortEditing();
  m_view->removeColumnsAfterFirst();
  for (const OutlineColumn& column : SvOutlineSetup_Columns(SvOutlineSetup_Definitions(m_kind), columns))
    m_view->addColumn(column);
}

SvColumnSetup SvOutlineHandler::outlineColumnsState() const {
  SvColumnSetup state;
  if (!m_view) return state;
  for (size_t i = 1; i < m_view->columnCount(); ++i)
    state.push_back({m_view->column(i).identifier, m_view->columnWidth(i)});
  return state;
}

void SvOutlineHandler::updateOutline(std::vector<std::unique_ptr<SvOutlineRowData>> objects) {
  const platform::appkit::Point origin = m_view ? m_view->scrollOrigin() : platform::appkit::Point{};
  // The view answers from the old rows until its reload has let go of them
  // (and of an open editor): they are freed after it.
  const SvOutlineData previous = std::exchange(m_outlineData, SvOutlineData{});
  m_outlineData.initWithArray(std::move(objects));
  if (!m_view) return;
  m_view->reloadData();
  expandingRows = true;
  for (int i = 0; i < m_outlineData.numberOfMainRows(); ++i) {
    SvOutlineListRow* row = m_outlineData.mainRowFromIndex(i);
    if (row->dataSource().isExpanded()) m_view->expandItem(row);
  }
  expandingRows = false;
  m_view->setScrollOrigin(origin);
}

void SvOutlineHandler::reloadData1() {
  if (m_view) m_view->reloadData();
}

SvOutlineListRow* SvOutlineHandler::rowAt(int row) const {
  return m_view ? rowOf(m_view->itemAtRow(row)) : nullptr;
}

std::vector<SvOutlineRowData*> SvOutlineHandler::selectedMainRows(bool mainRows) const {
  std::vector<SvOutlineRowData*> objects;
  if (!m_view) return objects;
  for (int r : m_view->selectedRows()) {
    OutlineItem item = m_view->itemAtRow(r);
    if (!item) continue;
    if (mainRows && !rowOf(item)->isMainRow() && m_view->parentForItem(item)) item = m_view->parentForItem(item);
    SvOutlineRowData* data = &rowOf(item)->dataSource();
    const bool known = std::any_of(objects.begin(), objects.end(),
                                   [data](SvOutlineRowData* d) { return d->identity() == data->identity(); });
    if (!known) objects.push_back(data);
  }
  return objects;
}

std::set<int> SvOutlineHandler::indexesForIdentities(const std::vector<const void*>& identities) const {
  std::set<int> rows;
  for (int r = 0; r < rowCount(); ++r) {
    const void* identity = rowAt(r)->dataSource().identity();
    if (std::find(identities.begin(), identities.end(), identity) != identities.end()) rows.insert(r);
  }
  return rows;
}

void SvOutlineHandler::selectOutlineRowIndexes(const std::set<int>& rows) {
  if (!m_view) return;
  m_view->selectRows(rows);
  if (!rows.empty()) m_view->scrollRowToVisible(*rows.begin());
}

void SvOutlineHandler::removeOutlineSelection() {
  if (m_view) m_view->selectRows({});
}

int SvOutlineHandler::currentSelectionType() const {
  const int type = m_host ? m_host->selectionType() : 0;
  return type != 0 ? type : selectionTypeOfMainRows();
}

void SvOutlineHandler::selectAll() {
  if (m_view) m_view->selectRows(SvOutlineSelection_All(*this, currentSelectionType()));
}

std::string SvOutlineHandler::timeStringForAudioFrame(int64_t frames) const {
  return m_formatter.stringForAudioFrames(frames).value_or(std::string());
}

const OutlineModifiers& SvOutlineHandler::eventModifiers() { return currentModifiers; }

// --- the view's questions ---

int SvOutlineHandler::childCount(OutlineItem parent) {
  if (!parent) return m_outlineData.numberOfMainRows();
  return std::max(0, rowOf(parent)->numberOfChilds());
}

OutlineItem SvOutlineHandler::child(OutlineItem parent, int index) {
  if (!parent) return m_outlineData.mainRowFromIndex(index);
  return rowOf(parent)->getChildCell(index);
}

bool SvOutlineHandler::isExpandable(OutlineItem item) { return item && rowOf(item)->isMainRow(); }

const OutlineColumn* SvOutlineHandler::columnNamed(const std::string& identifier) const {
  if (!m_view) return nullptr;
  for (size_t i = 0; i < m_view->columnCount(); ++i)
    if (m_view->column(i).identifier == identifier) return &m_view->column(i);
  return nullptr;
}

OutlineCell SvOutlineHandler::cell(OutlineItem item, const std::string& column) {
  if (!item) return {};
  const SvOutlineListRow& row = *rowOf(item);
  OutlineCell cell = cellFromValue(row, column, row.rowObjectForKey(column, relativeTimes()));
  // The row keeps its icon number; the pictures live as long as the program.
  if (column == m_outlineColumn) cell.image = SvOutlineRow_IconImage(row.getIcon());
  return cell;
}

OutlineCell SvOutlineHandler::cellFromValue(const SvOutlineListRow& row, const std::string& column,
                                            const SvCellValue& value) const {
  OutlineCell cell;
  const OutlineColumn* spec = columnNamed(column);
  OutlineCellKind kind = spec ? spec->kind : OutlineCellKind::text;
  if (spec && spec->childRowsKind && !row.isMainRow()) kind = *spec->childRowsKind;
  if (const auto* text = std::get_if<std::string>(&value)) {
    cell.text = *text;
  } else if (const auto* number = std::get_if<int64_t>(&value)) {
    if (kind == OutlineCellKind::time)
      cell.text = timeStringForAudioFrame(*number);
    else if (kind == OutlineCellKind::popUp)
      cell.popUpIndex = static_cast<int>(*number);
    else if (kind == OutlineCellKind::checkBox)
      cell.checked = *number != 0;
    else
      cell.text = std::to_string(*number);
  } else if (const auto* real = std::get_if<double>(&value)) {
    cell.text = numberText(*real);
  } else if (const auto* flag = std::get_if<bool>(&value)) {
    cell.checked = *flag;
    if (kind != OutlineCellKind::checkBox) cell.text = *flag ? "1" : "0";
  } else if (const auto* label = std::get_if<SvBoldLabel>(&value)) {
    cell.text = label->text;
    cell.bold = true;
    cell.fontSize = label->fontSize;
  }
  if (column == m_outlineColumn) cell.bold = true;
  return cell;
}

bool SvOutlineHandler::shouldEdit(OutlineItem item, const std::string& column) {
  if (!item) return false;
  const OutlineColumn* spec = columnNamed(column);
  if (!spec || !spec->editable) return false;
  return shouldEditColumn(*rowOf(item), column);
}

void SvOutlineHandler::setCellValue(OutlineItem item, const std::string& column, const OutlineEdit& edit) {
  if (!item) return;
  SvCellValue value;
  const OutlineColumn* spec = columnNamed(column);
  if (const auto* text = std::get_if<std::string>(&edit)) {
    if (spec && spec->kind == OutlineCellKind::time) {
      const SvFormatter::ParseResult parsed = m_formatter.getObjectValue(*text);
      if (!parsed.ok) return;  // text that is no time changes nothing
      value = parsed.frames;
    } else {
      value = *text;
    }
  } else if (const auto* flag = std::get_if<bool>(&edit)) {
    value = *flag;
  } else if (const auto* index = std::get_if<int>(&edit)) {
    value = int64_t{*index};
  }
  rowOf(item)->setRowObject(value, column, relativeTimes());
  rowValueWasSet();
}

bool SvOutlineHandler::updateSelectionWithClickOnRowIndex(int row, bool mouseDown) {
  if (row >= rowCount()) row = -1;
  while (row >= 1 && !rowIsSelectable(row)) --row;
  outlineView_mouseDownOnItem(row >= 0 ? rowAt(row) : nullptr);
  if (!m_view) return true;
  const SvClickOutcome outcome = SvOutlineSelection_Click(*this, m_view->selectedRows(), row, mouseDown,
                                                          currentModifiers, currentSelectionType());
  if (outcome.selection) m_view->selectRows(*outcome.selection);
  return outcome.proceed;
}

bool SvOutlineHandler::mouseDown(int row, int column, int clickCount, const OutlineModifiers& modifiers) {
  if (clickCount == 2 && column == 0 && rowAt(row)) {
    outlineDoubleAction(rowAt(row));
    return false;
  }
  currentModifiers = modifiers;
  const bool proceed = updateSelectionWithClickOnRowIndex(row, true);
  if (!proceed) currentModifiers = {};
  return proceed;
}

void SvOutlineHandler::mouseUp() {
  outlineView_mouseUp();
  currentModifiers = {};
}

bool SvOutlineHandler::keyDown(char32_t key, const OutlineModifiers& modifiers) {
  if (!m_view) return false;
  currentModifiers = modifiers;
  bool handled = true;
  const std::set<int> selected = m_view->selectedRows();
  switch (key) {
    case 0x7F:
    case 0xF728: deleteKeyWasPressed(); break;
    case 0xF702:
    case 0xF703:
      if (!selected.empty())
        if (OutlineItem item = m_view->itemAtRow(*selected.begin())) {
          if (key == 0xF702)
            m_view->collapseItem(item);
          else
            m_view->expandItem(item);
        }
      break;
    case 0xF700:
    case 0xF701: {
      const int type = currentSelectionType();
      const auto row = key == 0xF700 ? SvOutlineSelection_ArrowUp(*this, selected, modifiers.shift, type)
                                     : SvOutlineSelection_ArrowDown(*this, selected, modifiers.shift, type);
      if (row) {
        updateSelectionWithClickOnRowIndex(*row, false);
        m_view->scrollRowToVisible(*row);
      }
      break;
    }
    default: handled = false;
  }
  currentModifiers = {};
  return handled;
}

void SvOutlineHandler::itemWillExpand(OutlineItem, bool expand) { itemWillExpand(expand); }

void SvOutlineHandler::itemDidExpand(OutlineItem item, bool expanded, const OutlineModifiers& modifiers) {
  if (expandingRows || !item || !m_view) return;
  if (modifiers.option) {
    expandingRows = true;
    for (int i = 0; i < m_outlineData.numberOfMainRows(); ++i) {
      SvOutlineListRow* row = m_outlineData.mainRowFromIndex(i);
      if (m_view->isItemExpanded(row) == expanded) continue;
      if (expanded)
        m_view->expandItem(row);
      else
        m_view->collapseItem(row);
    }
    for (int i = 0; i < m_outlineData.numberOfMainRows(); ++i)
      m_outlineData.mainRowFromIndex(i)->dataSource().setExpandedRow(expanded);
    expandingRows = false;
  } else {
    rowOf(item)->dataSource().setExpandedRow(expanded);
  }
  if (expanded) updateSelectionAfterExpanding();
}

void SvOutlineHandler::focusChanged(bool) {
  if (m_host) m_host->firstResponderStateChanged1();
}

int SvOutlineHandler::rowCount() const { return m_view ? m_view->numberOfRows() : 0; }

bool SvOutlineHandler::rowIsSelectable(int row) const {
  SvOutlineListRow* r = rowAt(row);
  return r && r->dataSource().rowIsSelectable();
}

bool SvOutlineHandler::rowIsSelectableForSelectionType(int row, int selectionType) const {
  SvOutlineListRow* r = rowAt(row);
  return r && r->dataSource().rowIsSelectableForSelectionType(selectionType);
}
