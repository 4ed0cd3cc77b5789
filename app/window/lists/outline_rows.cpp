#include "app/window/lists/outline_rows.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "app/document/region.h"
#include "app/document/region_marker.h"

std::unique_ptr<SvOutlineListRow> SvOutlineListRow::withDataSource(std::unique_ptr<SvOutlineRowData> data,
                                                                   bool forceMain) {
  if (!data) return nullptr;
  std::unique_ptr<SvOutlineListRow> row(new SvOutlineListRow(std::move(data)));
  const int count = row->m_data->numChildRows();
  if (count > 0 || forceMain) {
    row->m_childRows.emplace();
    for (int i = 0; i < count; ++i)
      if (auto child = withDataSource(row->m_data->dataSourceForChildRow(i), false))
        row->m_childRows->push_back(std::move(child));
  }
  return row;
}

int SvOutlineListRow::numberOfChilds() const {
  return m_childRows ? static_cast<int>(m_childRows->size()) : -1;
}

SvOutlineListRow* SvOutlineListRow::getChildCell(int index) const {
  if (!m_childRows || index < 0 || index >= static_cast<int>(m_childRows->size())) return nullptr;
  return (*m_childRows)[static_cast<size_t>(index)].get();
}

bool SvOutlineListRow::containsChild(const SvOutlineListRow* row) const {
  if (!m_childRows) return false;
  return std::any_of(m_childRows->begin(), m_childRows->end(), [row](const auto& c) { return c.get() == row; });
}

int SvOutlineListRow::getIcon() const {
  if (!m_icon) m_icon = m_data->getIcon();
  return *m_icon;
}

SvCellValue SvOutlineListRow::rowObjectForKey(const std::string& key, bool asRelTime) const {
  if (key.empty()) return {};
  return m_data->rowObjectForKey(key, asRelTime);
}

void SvOutlineListRow::setRowObject(const SvCellValue& value, const std::string& key, bool asRelTime) {
  if (key.empty() || std::holds_alternative<std::monostate>(value)) return;
  const std::shared_ptr<SvOutlineRowData> keep = m_data;
  keep->setRowObject(value, key, asRelTime);
}

void SvOutlineData::initWithArray(std::vector<std::unique_ptr<SvOutlineRowData>> objects) {
  m_mainRows.clear();
  for (auto& object : objects)
    if (auto row = SvOutlineListRow::withDataSource(std::move(object), true)) m_mainRows.push_back(std::move(row));
}

SvOutlineListRow* SvOutlineData::mainRowFromIndex(int index) const {
  if (index < 0 || index >= numberOfMainRows()) return nullptr;
  return m_mainRows[static_cast<size_t>(index)].get();
}

int SvOutlineData::mainIndexFromRow(const SvOutlineListRow* row) const {
  if (!row) return -1;
  for (size_t i = 0; i < m_mainRows.size(); ++i)
    if (m_mainRows[i].get() == row || m_mainRows[i]->containsChild(row)) return static_cast<int>(i);
  return -1;
}

void SvOutlineData::removeRows(const std::vector<const SvOutlineListRow*>& rows) {
  for (const SvOutlineListRow* row : rows) {
    if (!row || !row->isMainRow()) continue;
    auto it = std::find_if(m_mainRows.begin(), m_mainRows.end(), [row](const auto& r) { return r.get() == row; });
    if (it == m_mainRows.end()) {
      std::fprintf(stderr, "NOT FOUND IN m_mainRows\n");
      continue;
    }
    m_mainRows.erase(it);
  }
}

namespace {

std::set<int64_t>& expandedTracks() {
  static std::set<int64_t> tracks;
  return tracks;
}

class DocRowData final : public SvOutlineRowData {
 public:
  explicit DocRowData(SvOutlineRow row) : m_row(row) {}
  int numChildRows() const override { return m_row.numChildRows(); }
  std::unique_ptr<SvOutlineRowData> dataSourceForChildRow(int index) const override {
    SvOutlineRow child = m_row.dataSourceForChildRow(index);
    if (child.isEmpty()) return nullptr;
    return std::make_unique<DocRowData>(child);
  }
  SvCellValue rowObjectForKey(const std::string& key, bool asRelTime) const override {
    return m_row.rowObjectForKey(key, asRelTime);
  }
  void setRowObject(const SvCellValue& value, const std::string& key, bool asRelTime) override {
    m_row.setRowObject(value, key, asRelTime);
  }
  int getIcon() const override { return m_row.getIcon(); }
  std::optional<platform::foundation::PropertyList> pboardData() const override { return m_row.pboardData(); }
  bool rowIsSelectable() const override { return m_row.rowIsSelectable(); }
  bool rowIsSelectableForSelectionType(int type) const override {
    return m_row.rowIsSelectableForSelectionType(type);
  }
  bool isExpanded() const override {
    if (SvRegion* region = m_row.region()) return region->isExpanded();
    if (SvTrackMarker* track = m_row.trackRow()) return expandedTracks().contains(track->marker()->uniqueID_marker());
    return false;
  }
  void setExpandedRow(bool expanded) override {
    if (SvRegion* region = m_row.region()) region->setExpandedRow(expanded);
    if (SvTrackMarker* track = m_row.trackRow()) {
      const int64_t id = track->marker()->uniqueID_marker();
      if (expanded)
        expandedTracks().insert(id);
      else
        expandedTracks().erase(id);
    }
  }
  const void* identity() const override {
    if (SvRegion* region = m_row.region()) return region;
    if (SvRegionMarker* marker = m_row.marker()) return marker;
    return m_row.trackRow();
  }
  const SvOutlineRow* docRow() const override { return &m_row; }

 private:
  SvOutlineRow m_row;
};

}  // namespace

std::unique_ptr<SvOutlineRowData> SvOutlineRowData_ForDocRow(SvOutlineRow row) {
  if (row.isEmpty()) return nullptr;
  return std::make_unique<DocRowData>(row);
}
