#pragma once
// The results table of a batch: one row per element that is shown, the
// columns that the batch's action type has, their titles and widths, and
// the text of every cell. A window toolkit shows it modally until OK.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SvBatchElem;

struct SvResultsColumn {
  std::string identifier;
  std::string title;
  double width = 80;
  double minWidth = 20;
  double maxWidth = 500;
  bool rightAligned = false;
};

class SvDlogBatchResults {
 public:
  static constexpr int kNumOfColumns = 7;
  static constexpr const char* kFrameName = "BatchResults";

  // Keeps the elements whose results are shown; nothing when none is.
  static std::unique_ptr<SvDlogBatchResults> initWithBatchElems(const std::vector<SvBatchElem*>& elements);
  // Saves the widths of the columns present.
  ~SvDlogBatchResults();
  SvDlogBatchResults(const SvDlogBatchResults&) = delete;
  SvDlogBatchResults& operator=(const SvDlogBatchResults&) = delete;

  // The columns, then the header text.
  void awakeFromNib();
  std::string headerText() const;
  // What counts as clipping, for the batches that look for it; else empty.
  std::string messageText() const;
  // Positions are shown in this time format (the program's shared one
  // unless set).
  void setTimeFormat(int32_t format) { m_timeFormat = format; }
  int batchActionType() const;
  static std::string columnIdentFromIndex(int index);
  std::optional<SvResultsColumn> setupTableColumn_forColumnIdent(const std::string& identifier) const;
  void setupColumns();
  const std::vector<SvResultsColumn>& columns() const { return m_columns; }
  // The user resized a column.
  void setColumnWidth(size_t index, double width);
  static std::string resultString(int result);
  // A bounce that stopped at its first clip: its file was removed.
  static bool stoppedAtClip(const SvBatchElem& element);

  // Table data.
  int numberOfRows() const { return static_cast<int>(m_batchElems.size()); }
  std::string objectValue(const std::string& columnIdentifier, int row) const;
  bool shouldSelectRow(int) const { return false; }

 private:
  explicit SvDlogBatchResults(std::vector<SvBatchElem*> elements);
  std::vector<double> widths() const;
  std::string positionText(const SvBatchElem& element, int64_t playlistPosition) const;

  std::vector<SvBatchElem*> m_batchElems;
  int32_t m_timeFormat;
  std::vector<SvResultsColumn> m_columns;
};

// Shows the results of the elements modally, their positions in the time
// format of the window; nothing for none.
void SvBatch_ShowResults(const std::vector<SvBatchElem*>& elements, void* window = nullptr);

// The peak as the results show it: "% 2.2lf dB" of 20 log10 (at least -96).
std::string SvBatch_PeakText(float peak);
