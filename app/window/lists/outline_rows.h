#pragma once
// The rows of one outline list. A row wraps one data object (a region, a
// marker, a track row, a plug-in or a parameter) that answers the row-data
// questions below; the list keeps its top-level rows, each forced to be a
// main row so that it can be expanded even without children.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/list_rows.h"
#include "platform/foundation/property_list.h"

class SvParameterListView;

// What a data object shown in an outline list answers.
class SvOutlineRowData {
 public:
  virtual ~SvOutlineRowData() = default;
  virtual int numChildRows() const = 0;
  virtual std::unique_ptr<SvOutlineRowData> dataSourceForChildRow(int index) const = 0;
  virtual SvCellValue rowObjectForKey(const std::string& key, bool asRelTime) const = 0;
  virtual void setRowObject(const SvCellValue& value, const std::string& key, bool asRelTime) = 0;
  virtual int getIcon() const { return kSvRowIconNone; }
  // What dragging the object carries; nothing when it cannot be dragged.
  virtual std::optional<platform::foundation::PropertyList> pboardData() const { return std::nullopt; }
  virtual void setOutlineView(SvParameterListView*) {}
  // Whether the object asks to be selected after a drop (answers once).
  virtual bool wantsToBeSelected1() { return false; }
  virtual bool rowIsSelectable() const = 0;
  virtual bool rowIsSelectableForSelectionType(int selectionType) const = 0;
  virtual bool isExpanded() const = 0;
  virtual void setExpandedRow(bool expanded) = 0;
  // The object behind the row; two rows of one object answer the same.
  virtual const void* identity() const = 0;
  // The document's row behind it; none for plug-in rows.
  virtual const SvOutlineRow* docRow() const { return nullptr; }
};

class SvOutlineListRow {
 public:
  // Nothing for no object. With `forceMain`, or when the object has
  // children, the row is a main row and gets one child row per child object.
  static std::unique_ptr<SvOutlineListRow> withDataSource(std::unique_ptr<SvOutlineRowData> data, bool forceMain);

  bool isMainRow() const { return m_childRows.has_value(); }
  // -1 for a leaf.
  int numberOfChilds() const;
  SvOutlineListRow* getChildCell(int index) const;
  bool containsChild(const SvOutlineListRow* row) const;

  SvOutlineRowData& dataSource() const { return *m_data; }
  int getIcon() const;
  SvCellValue rowObjectForKey(const std::string& key, bool asRelTime) const;
  void setRowObject(const SvCellValue& value, const std::string& key, bool asRelTime);
  bool wantsToBeSelected() { return m_data->wantsToBeSelected1(); }

 private:
  explicit SvOutlineListRow(std::unique_ptr<SvOutlineRowData> data) : m_data(std::move(data)) {}
  // Shared so that an edit that makes the list rebuild its rows finishes
  // with its data object alive.
  std::shared_ptr<SvOutlineRowData> m_data;
  std::optional<std::vector<std::unique_ptr<SvOutlineListRow>>> m_childRows;
  mutable std::optional<int> m_icon;
};

class SvOutlineData {
 public:
  // Replaces every row by one forced main row per object, in order.
  void initWithArray(std::vector<std::unique_ptr<SvOutlineRowData>> objects);
  int numberOfMainRows() const { return static_cast<int>(m_mainRows.size()); }
  SvOutlineListRow* mainRowFromIndex(int index) const;
  // The index of the main row that is `row` or holds it; -1 when none.
  int mainIndexFromRow(const SvOutlineListRow* row) const;
  // Main rows of the list are taken out; leaves are passed over, and a main
  // row not in the list is logged.
  void removeRows(const std::vector<const SvOutlineListRow*>& rows);

 private:
  std::vector<std::unique_ptr<SvOutlineListRow>> m_mainRows;
};

// The document's rows (regions, markers, track rows) as outline data. A
// region remembers its own expansion; a track row's is kept by its track
// start's unique ID for the rest of the run.
std::unique_ptr<SvOutlineRowData> SvOutlineRowData_ForDocRow(SvOutlineRow row);
