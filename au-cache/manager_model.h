#pragma once
// What the plug-in manager window shows and does, apart from drawing: the
// listed units and their order, the derived values of each row (the "use"
// and "nodes" check boxes, type and status texts), the check box changes
// (applied to every selected unit), disabling failed units, rescanning the
// selection, and the count of changes that tells the host whether anything
// changed. The window puts this on screen; tests drive it directly.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "au-cache/delegate.h"

class PLVCache;
class PLVPlugInInfo;

// The table's columns, in their order on screen.
enum class PLVManagerColumn { use, nodes, name, manufacturer, type, status };

class PLVManagerModel : public PLVCacheDelegate {
 public:
  explicit PLVManagerModel(PLVCache& cache);

  // Settings that follow the host: the node column for one host family, the
  // debug area for test hosts.
  static bool hostShowsNodeColumn(const std::string& hostID, const std::string& hostName);
  static bool hostShowsDebugArea(const std::string& hostName);

  bool showsNodeColumn() const { return showsNodeColumn_; }
  void setShowsNodeColumn(bool shows) { showsNodeColumn_ = shows; }
  std::vector<PLVManagerColumn> columns() const;
  std::string columnTitle(PLVManagerColumn column) const;
  std::string instructionText() const;

  // A run: starts the change count and lists the units; ends by dropping
  // the list. `changed` answers whether the run changed anything.
  void beginRun();
  void endRun();
  bool changed() const { return enableChanges_ != 0; }
  int enableChanges() const { return enableChanges_; }

  // The listed units: every unit of the cache but generators without an
  // editor, by maker, name and type.
  const std::vector<PLVPlugInInfo*>& rows() const { return rows_; }
  // Sorts by a column (check box columns put ticked rows first when
  // ascending); equal rows keep the default order.
  void sortByColumn(PLVManagerColumn column, bool ascending);

  // Selected rows, by index in rows().
  void setSelectedRows(std::vector<std::size_t> rows) { selection_ = std::move(rows); }
  const std::vector<std::size_t>& selectedRows() const { return selection_; }
  std::vector<PLVPlugInInfo*> selectedUnits() const;

  // Derived values of a unit.
  static bool enabledForUse(const PLVPlugInInfo& unit);
  static bool mayRunOnNode(const PLVPlugInInfo& unit);
  bool enabledForNode(const PLVPlugInInfo& unit) const;
  static std::string typeText(const PLVPlugInInfo& unit);
  static std::string compatibilityText(const PLVPlugInInfo& unit);
  static bool failedValidation(const PLVPlugInInfo& unit);
  // The text of a cell; check box columns answer "1" or "0".
  std::string cellText(const PLVPlugInInfo& unit, PLVManagerColumn column) const;

  // The check boxes of a row; a change applies to every selected unit.
  void setEnabledForUse(PLVPlugInInfo& unit, bool value);
  void setEnabledForNode(PLVPlugInInfo& unit, bool value);

  // The buttons.
  void disableFailed();
  void rescanSelected();
  // Validates and reads the units; failing ones are disabled when asked.
  void updateAUs(const std::vector<PLVPlugInInfo*>& units, bool disableFailedUnits);

  // Where the validation tool's output goes, and what the window does
  // around an update (show the results window).
  void setResultsView(PLVResultsView* view) { resultsView_ = view; }
  void setUpdateHooks(std::function<void()> before, std::function<void()> after);

  // The cache's questions during an update.
  std::optional<PLVResultsView*> plvcacheResultsViewForShowingAuvalOutput() override;
  std::optional<bool> plvcacheShouldDisableFailedAUs() override { return autoDisableAUs_; }

 private:
  using Setter = void (PLVManagerModel::*)(PLVPlugInInfo&, bool);
  void processMultipleSelection(PLVPlugInInfo& receiver, Setter setter, bool value);
  void sortDefault();

  PLVCache& cache_;
  std::vector<PLVPlugInInfo*> rows_;
  std::vector<std::size_t> selection_;
  bool showsNodeColumn_ = false;
  bool autoDisableAUs_ = false;
  bool processingMultiSelection_ = false;
  int enableChanges_ = 0;
  PLVResultsView* resultsView_ = nullptr;
  std::function<void()> beforeUpdate_, afterUpdate_;
};
