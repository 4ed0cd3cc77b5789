#pragma once
// The base of the document window's list handlers: the data source and
// delegate of one outline view. It keeps the list's rows, answers the view
// from them, remembers expansion in the data objects, runs the selection
// rules and the list keys, and leaves to its subclasses what a list shows,
// how it reacts to clicks, edits, deletions and drops.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/document/time_format.h"
#include "app/window/lists/column_setup.h"
#include "app/window/lists/list_host.h"
#include "app/window/lists/outline_rows.h"
#include "app/window/lists/outline_selection.h"
#include "app/window/lists/pop_up_button.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/outline_view.h"

class SvOutlineHandler : public platform::appkit::OutlineDelegate, public SvSelectableRows {
 public:
  SvOutlineHandler(SvListKind kind, std::string outlineColumn, double outlineColumnWidth);
  ~SvOutlineHandler() override;

  // Makes the list's view inside `parent` and sets up its columns.
  platform::appkit::OutlineView* makeView(platform::appkit::View& parent, const platform::appkit::Rect& frame);
  platform::appkit::OutlineView* outlineView() const { return m_view; }
  // The button in the list's corner that shows the settings menu.
  void makeCornerButton(platform::appkit::View& parent, const platform::appkit::Rect& frame);
  void setHost(SvListHost* host) { m_host = host; }
  SvListHost* host() const { return m_host; }
  SvDocData* docData() const { return m_host ? m_host->docData() : nullptr; }
  const SvOutlineData& outlineData() const { return m_outlineData; }

  // Columns: the kind's default set-up, or a saved one; the outline column stays first.
  void setupOutlineColumns(const SvColumnSetup* setup);
  SvColumnSetup outlineColumnsState() const;

  void updateOutline(std::vector<std::unique_ptr<SvOutlineRowData>> objects);
  void reloadData1();
  // The data objects of the selected rows, in row order, without
  // duplicates; with `mainRows` a child row stands for its main row.
  std::vector<SvOutlineRowData*> selectedMainRows(bool mainRows) const;
  std::set<int> indexesForIdentities(const std::vector<const void*>& identities) const;
  void selectOutlineRowIndexes(const std::set<int>& rows);
  void removeOutlineSelection();
  void selectAll();

  int32_t timeFormat() const { return m_formatter.timeFormat(); }
  bool setTimeFormat(int32_t format) { return m_formatter.setTimeFormat(format); }
  std::string timeStringForAudioFrame(int64_t frames) const;
  // The modifiers of the event being handled; none outside event handling.
  static const platform::appkit::OutlineModifiers& eventModifiers();

  // Hooks.
  // A double click in the outline column.
  virtual void outlineDoubleAction(SvOutlineListRow*) {}
  virtual std::unique_ptr<platform::appkit::Menu> settingsMenu1() { return nullptr; }
  virtual void deleteKeyWasPressed() {}
  virtual void outlineView_mouseDownOnItem(SvOutlineListRow*) {}
  virtual void outlineView_mouseUp() {}
  virtual void updateSelectionAfterExpanding() {}
  virtual void itemWillExpand(bool) {}
  virtual int selectionTypeOfMainRows() const { return 0; }
  virtual bool isDraggingOutlineData() const { return false; }
  virtual bool relativeTimes() const { return false; }
  // Whether typing may edit the column in this row.
  virtual bool shouldEditColumn(const SvOutlineListRow&, const std::string&) const { return false; }
  // A value was set in a row (after the row took it).
  virtual void rowValueWasSet() {}

  // The view's questions.
  int childCount(platform::appkit::OutlineItem parent) override;
  platform::appkit::OutlineItem child(platform::appkit::OutlineItem parent, int index) override;
  bool isExpandable(platform::appkit::OutlineItem item) override;
  platform::appkit::OutlineCell cell(platform::appkit::OutlineItem item, const std::string& column) override;
  bool shouldEdit(platform::appkit::OutlineItem item, const std::string& column) override;
  void setCellValue(platform::appkit::OutlineItem item, const std::string& column,
                    const platform::appkit::OutlineEdit& edit) override;
  bool mouseDown(int row, int column, int clickCount, const platform::appkit::OutlineModifiers& modifiers) override;
  void mouseUp() override;
  bool keyDown(char32_t key, const platform::appkit::OutlineModifiers& modifiers) override;
  void itemWillExpand(platform::appkit::OutlineItem item, bool expand) override;
  void itemDidExpand(platform::appkit::OutlineItem item, bool expanded,
                     const platform::appkit::OutlineModifiers& modifiers) override;
  void focusChanged(bool) override;

  // The selection rules' questions.
  int rowCount() const override;
  bool rowIsSelectable(int row) const override;
  bool rowIsSelectableForSelectionType(int row, int selectionType) const override;

  // The click rules, as the view runs them on a click or an arrow key.
  bool updateSelectionWithClickOnRowIndex(int row, bool mouseDown);

 protected:
  SvOutlineListRow* rowAt(int row) const;
  // The cell value as the view shows it.
  virtual platform::appkit::OutlineCell cellFromValue(const SvOutlineListRow& row, const std::string& column,
                                                      const SvCellValue& value) const;
  const platform::appkit::OutlineColumn* columnNamed(const std::string& identifier) const;
  int currentSelectionType() const;

  SvOutlineData m_outlineData;

 private:
  SvListKind m_kind;
  std::string m_outlineColumn;
  double m_outlineColumnWidth;
  SvFormatter m_formatter;
  platform::appkit::OutlineView* m_view = nullptr;
  SvListHost* m_host = nullptr;
  std::unique_ptr<SvCornerButton> m_cornerButton;
};
