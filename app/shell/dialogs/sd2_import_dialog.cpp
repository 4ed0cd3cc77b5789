#include "app/shell/dialogs/sd2_import_dialog.h"

#include "app/document/time_format.h"
#include "app/shell/dialogs/field_values.h"

using namespace platform::appkit;

namespace {

constexpr Size kContentSize{560, 420};
constexpr double kMargin = 14;
const Color kTextColour{0.1, 0.1, 0.1, 1.0};

std::vector<CheckTableView::Column> regionColumns() {
  return {{"name", "Region", CheckTableView::ColumnKind::text, 250},
          {"start", "Start", CheckTableView::ColumnKind::text, 120},
          {"stop", "End", CheckTableView::ColumnKind::text, 120}};
}

std::vector<std::vector<CheckTableView::Cell>> regionRows(const SvSd2ResReader& reader) {
  std::vector<std::vector<CheckTableView::Cell>> rows;
  for (const SvSd2Region& region : reader.sd2RegionArray())
    rows.push_back({{region.m_sd2RegionName, false, true},
                    {SvStringFromAudioFrames(region.m_startTime), false, true},
                    {SvStringFromAudioFrames(region.m_stopTime), false, true}});
  return rows;
}

}  // namespace

SvSd2ImportDialog::SvSd2ImportDialog(const SvSd2ResReader& reader, const SvSd2DialogState& state)
    : SvDialogWindow(kContentSize, "SDII Import"), m_asFile(state.importAsFile) {
  setFrameName("Sd2Import");
  const double width = kContentSize.width - 2 * kMargin;
  double top = 12;
  content().addSubview(std::make_unique<Label>(Rect{{kMargin, top}, {width, 20}}, state.messageText,
                                               Font{12.0, true}, kTextColour));
  top += 28;
  const bool hasRegions = !reader.sd2RegionArray().empty();
  importRegions = content().addSubview(std::make_unique<RadioButton>(
      Rect{{kMargin, top}, {width, 24}}, "Import the chosen SDII regions", !m_asFile));
  importRegions->setEnabled(hasRegions);
  importRegions->setAction([this] { chooseMode(false); });
  top += 26;
  content().addSubview(std::make_unique<Label>(Rect{{kMargin + 20, top}, {width - 20, 20}}, state.headerText, Font{},
                                               kTextColour));
  top += 22;
  const double tableHeight = 170;
  regions = content().addSubview(
      std::make_unique<CheckTableView>(Rect{{kMargin + 20, top}, {width - 20, tableHeight}}, regionColumns()));
  regions->setRows(regionRows(reader));
  regions->setSelectionHandler([this] { updateControls(); });
  top += tableHeight + 6;
  selectAll = content().addSubview(
      std::make_unique<Button>(Rect{{kMargin + 20, top}, {110, 28}}, "Select All", [this] { chooseEveryRegion(); }));
  top += 34;
  importAsFile = content().addSubview(std::make_unique<RadioButton>(
      Rect{{kMargin, top}, {width, 24}}, "Import the entire file as one region", m_asFile));
  importAsFile->setAction([this] { chooseMode(true); });
  top += 30;
  importMarkers = content().addSubview(
      std::make_unique<CheckBox>(Rect{{kMargin, top}, {width, 24}}, "Import markers", state.importMarkers));
  importMarkers->setAction([this](bool) { updateControls(); });
  top += 26;
  markersAsTracks = content().addSubview(std::make_unique<CheckBox>(
      Rect{{kMargin + 20, top}, {width - 20, 24}}, "as track starts (else as index points)", state.markersAsTracks));
  okButton()->setTitle("Import");
  // Every region is offered chosen, as the import without the dialog takes them.
  chooseMode(m_asFile);
}

void SvSd2ImportDialog::chooseMode(bool asFile) {
  m_asFile = asFile;
  importRegions->setSelected(!asFile);
  importAsFile->setSelected(asFile);
  // The list comes alive with every region chosen, as the dialog opens.
  if (!asFile && regions->selectedRows().empty()) {
    chooseEveryRegion();
    return;
  }
  updateControls();
}

void SvSd2ImportDialog::chooseEveryRegion() {
  std::vector<size_t> all;
  for (size_t row = 0; row < regions->rowCount(); ++row) all.push_back(row);
  regions->setSelectedRows(all);
  updateControls();
}

void SvSd2ImportDialog::updateControls() {
  regions->setEnabled(!m_asFile);
  selectAll->setEnabled(!m_asFile);
  markersAsTracks->setEnabled(importMarkers->isChecked());
  // Regions mode imports the rows chosen: with none there is nothing to do.
  okButton()->setEnabled(m_asFile || !regions->selectedRows().empty());
}

void SvSd2ImportDialog::doOk() {
  SvSd2DialogAnswer answer;
  answer.importAsFile = m_asFile;
  answer.importMarkers = importMarkers->isChecked();
  answer.markersAsTracks = answer.importMarkers && markersAsTracks->isChecked();
  if (m_asFile) {
    answer.selectedRows = {0};
  } else {
    answer.selectedRows = regions->selectedRows();
    if (answer.selectedRows.empty()) {
      SvDialogBeep();
      return;
    }
  }
  m_answer = std::move(answer);
  endModal(1);
}

bool SvSd2ImportDialog::run(SvSd2DialogAnswer& answer) {
  if (runModal() != 1) return false;
  answer = m_answer;
  return true;
}
