#include "app/playback/batch/batch_results.h"

#include "app/document/small_functions.h"
#include "app/document/time_format.h"
#include "app/playback/batch/batch_elem.h"
#include "app/playback/batch/batch_host.h"
#include "app/playback/batch/batch_prefs.h"

namespace {
std::string nav(const char* key) { return SvBatch_Str(key, "StrNavigation"); }

bool isOneOf(int type, std::initializer_list<int> types) {
  for (int t : types)
    if (t == type) return true;
  return false;
}
}  // namespace

SvDlogBatchResults::SvDlogBatchResults(std::vector<SvBatchElem*> elements)
    : m_batchElems(std::move(elements)), m_timeFormat(SvSharedTimeFormat()) {}

std::unique_ptr<SvDlogBatchResults> SvDlogBatchResults::initWithBatchElems(const std::vector<SvBatchElem*>& elements) {
  std::vector<SvBatchElem*> shown;
  for (SvBatchElem* element : elements)
    if (element && element->doShowResults()) shown.push_back(element);
  if (shown.empty()) return nullptr;
  return std::unique_ptr<SvDlogBatchResults>(new SvDlogBatchResults(std::move(shown)));
}

SvDlogBatchResults::~SvDlogBatchResults() {
  if (!m_columns.empty()) SvBatchPrefs_SetBounceTableWidths(widths());
}

void SvDlogBatchResults::awakeFromNib() { setupColumns(); }

std::string SvDlogBatchResults::headerText() const { return nav("Result Log:"); }

std::string SvDlogBatchResults::messageText() const {
  const int type = batchActionType();
  if (type < 1 || type > 10) return {};
  return SvBatch_FillObjects(nav("Clipping: a sample beyond full scale, or %@ or more full-scale samples in a row."),
                             {std::to_string(SvBatch_FullScaleRunLength())});
}

int SvDlogBatchResults::batchActionType() const {
  return m_batchElems.empty() ? 0 : m_batchElems.front()->batchActionType();
}

std::string SvDlogBatchResults::columnIdentFromIndex(int index) {
  static const char* const identifiers[kNumOfColumns] = {"region_name",      "file_name", "result",   "clipping_offset",
                                                         "max_value_offset", "max_value", "file_path"};
  if (index < 0 || index >= kNumOfColumns) return "--";
  return identifiers[index];
}

std::optional<SvResultsColumn> SvDlogBatchResults::setupTableColumn_forColumnIdent(const std::string& identifier) const {
  const int type = batchActionType();
  const bool writesFiles = isOneOf(type, {1, 2, 3, 4, 11});
  const bool measures = type >= 1 && type <= 10;
  SvResultsColumn column;
  column.identifier = identifier;
  if (identifier == "region_name") {
    if (isOneOf(type, {1, 5, 8}))
      column.title = nav("Region Name");
    else if (isOneOf(type, {2, 6, 9}))
      column.title = nav("Track Name");
    else if (type == 11)
      column.title = nav("Source File Name");
    else if (isOneOf(type, {3, 4, 7, 10}))
      column.title = nav("Document Name");
    else
      return std::nullopt;
  } else if (identifier == "file_name") {
    if (!writesFiles) return std::nullopt;
    column.title = type == 11 ? nav("Destination File Name") : nav("File Name");
  } else if (identifier == "result") {
    column.title = nav("Result");
  } else if (identifier == "clipping_offset") {
    if (!measures) return std::nullopt;
    column.title = nav("Clipping at");
  } else if (identifier == "max_value_offset") {
    if (!measures) return std::nullopt;
    column.title = nav("Peak at");
    column.rightAligned = true;
  } else if (identifier == "max_value") {
    if (!measures) return std::nullopt;
    column.title = nav("Peak Value");
  } else if (identifier == "file_path") {
    if (!writesFiles) return std::nullopt;
    column.title = nav("File Path");
    column.width = 180;
    column.maxWidth = 1000;
  } else {
    return std::nullopt;
  }
  return column;
}

void SvDlogBatchResults::setupColumns() {
  m_columns.clear();
  for (int index = 0; index < kNumOfColumns; ++index)
    if (auto column = setupTableColumn_forColumnIdent(columnIdentFromIndex(index))) m_columns.push_back(*column);
  // Saved widths fit only a table of all seven columns; else this table's
  // own widths are saved.
  const auto saved = SvBatchPrefs_BounceTableWidths();
  if (saved && saved->size() == kNumOfColumns) {
    for (size_t i = 0; i < m_columns.size(); ++i) m_columns[i].width = (*saved)[i];
  } else {
    SvBatchPrefs_SetBounceTableWidths(widths());
  }
}

void SvDlogBatchResults::setColumnWidth(size_t index, double width) {
  if (index < m_columns.size()) m_columns[index].width = width;
}

std::vector<double> SvDlogBatchResults::widths() const {
  std::vector<double> list;
  for (const SvResultsColumn& column : m_columns) list.push_back(static_cast<float>(column.width));
  return list;
}

std::string SvDlogBatchResults::resultString(int result) {
  switch (result) {
    case kSvBatchOk: return nav("Successful");
    case kSvBatchClipping: return nav("Clipping detected");
    case kSvBatchCancelled: return nav("Canceled");
    case kSvBatchError: return nav("Error");
    case kSvBatchEmpty: return nav("Empty");
    default: return "--";
  }
}

std::string SvBatch_PeakText(float peak) {
  return SvBatch_Format(SvBatch_Str("% 2.2lf dB").c_str(), SvDbFromGain(peak));
}

bool SvDlogBatchResults::stoppedAtClip(const SvBatchElem& element) {
  return element.result() == kSvBatchClipping && isOneOf(element.batchActionType(), {1, 2, 3});
}

std::string SvDlogBatchResults::objectValue(const std::string& identifier, int row) const {
  if (row < 0 || row >= numberOfRows()) return {};
  const SvBatchElem& element = *m_batchElems[static_cast<size_t>(row)];
  if (identifier == "region_name") return element.sourceName();
  // A bounce that stopped at its first clip removed its file: the row says
  // so instead of naming a file that is not there.
  const bool stopped = stoppedAtClip(element);
  if (identifier == "result") return stopped ? nav("Stopped at clipping") : resultString(element.result());
  if (element.result() != kSvBatchOk && element.result() != kSvBatchClipping) return {};
  const SvBounceClipTest& clip = element.clipRecord();
  if (identifier == "file_name") return stopped ? std::string() : element.fileName();
  if (identifier == "file_path" && stopped) return nav("No file written");
  if (identifier == "clipping_offset")
    return clip.clippingOffset >= 0 ? positionText(element, clip.clippingOffset) : nav("No Clipping");
  if (identifier == "max_value_offset")
    return clip.maxValueOffset >= 0 ? positionText(element, clip.maxValueOffset) : std::string();
  if (identifier == "max_value") return clip.maxValueOffset >= 0 ? SvBatch_PeakText(clip.maxValue) : std::string();
  if (identifier == "file_path") return element.audioDescr() ? element.audioDescr()->filePath() : std::string();
  return {};
}

std::string SvDlogBatchResults::positionText(const SvBatchElem& element, int64_t playlistPosition) const {
  SvFormatter formatter;
  formatter.setTimeFormat(m_timeFormat);
  return formatter.stringForAudioFrames(element.discTimeOf(playlistPosition)).value_or(std::string());
}

void SvBatch_ShowResults(const std::vector<SvBatchElem*>& elements, void* window) {
  auto results = SvDlogBatchResults::initWithBatchElems(elements);
  if (!results) return;
  results->setTimeFormat(SvBatch_Host().timeFormatOfWindow(window));
  results->awakeFromNib();
  SvBatch_Host().runResultsWindow(*results);
}
