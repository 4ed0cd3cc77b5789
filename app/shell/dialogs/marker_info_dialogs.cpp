#include "app/shell/dialogs/marker_info_dialogs.h"

#include "app/document/doc_data.h"

using namespace platform::appkit;

namespace {

// Both dialogs: Previous and Next at the bottom left.
std::pair<Button*, Button*> addStepButtons(SvDialogWindow& dialog, std::function<void(bool)> step) {
  const double bottom = dialog.window().contentSize().height - 40;
  Button* prev = dialog.content().addSubview(
      std::make_unique<Button>(Rect{{12, bottom}, {100, 28}}, "Previous", [step] { step(false); }));
  Button* next = dialog.content().addSubview(
      std::make_unique<Button>(Rect{{120, bottom}, {100, 28}}, "Next", [step] { step(true); }));
  return {prev, next};
}

// A field whose first change marks it as the one checked when editing
// ends; a refused value keeps the user in it.
template <typename Info, typename Which>
void watchField(TextField* field, Info& info, Which which, std::function<void()> collect, std::function<void()> show) {
  field->setTextChangedHandler([&info, which](const std::string&) { info.beginEditing(which); });
  field->setEditingEndedHandler([&info, field, which, collect, show] {
    if (info.editedField() != which) return;
    collect();
    const bool valid = info.endEditing();
    show();
    if (!valid) {
      info.beginEditing(which);
      field->makeFirstResponder();
    }
  });
}

}  // namespace

// ---- Track info ----

SvDlogTrackInfo::SvDlogTrackInfo(SvRegionMarker& marker) : SvDialogWindow({540, 440}, "CD Track Info"), m_info(&marker) {
  setFrameName("TrackInfo");
  tabView = addTabView();
  SvFormLayout track(*tabView->addTab("Track"), 12, 12, 140, 300);
  trackNum0 = track.readOnly("Track:", 60);
  name = track.field("Name:");
  comm = track.field("Comment:");
  time = track.field("Start:", 120);
  pauseDur = track.field("Pause:", 120);
  cdtLength = track.readOnly("Length:", 120);
  track.skip(6);
  isrc = track.field("ISRC:", 160);
  preEmphasis = track.check("Pre-emphasis");
  scmsPopup = track.popUp("Copy protection:", {SvTrackInfo::kScmsItems[0], SvTrackInfo::kScmsItems[1],
                                               SvTrackInfo::kScmsItems[2]});
  SvFormLayout text(*tabView->addTab("CD-Text"), 12, 12, 140, 300);
  trackNum1 = text.readOnly("Track:", 60);
  cdtTitle = text.field("Title:");
  cdtPerformer = text.field("Performer:");
  cdtSongwriter = text.field("Songwriter:");
  cdtComposer = text.field("Composer:");
  cdtArranger = text.field("Arranger:");
  cdtMessage = text.field("Message:");
  m_textFields = {{trackNum0, &SvTrackInfoFields::trackNum0}, {trackNum1, &SvTrackInfoFields::trackNum1},
                  {name, &SvTrackInfoFields::name},           {comm, &SvTrackInfoFields::comm},
                  {time, &SvTrackInfoFields::time},           {pauseDur, &SvTrackInfoFields::pauseDur},
                  {cdtLength, &SvTrackInfoFields::cdtLength}, {isrc, &SvTrackInfoFields::isrc},
                  {cdtTitle, &SvTrackInfoFields::cdtTitle},   {cdtPerformer, &SvTrackInfoFields::cdtPerformer},
                  {cdtSongwriter, &SvTrackInfoFields::cdtSongwriter},
                  {cdtComposer, &SvTrackInfoFields::cdtComposer},
                  {cdtArranger, &SvTrackInfoFields::cdtArranger},
                  {cdtMessage, &SvTrackInfoFields::cdtMessage}};
  watchTimeField(time, SvTrackInfo::TimeField::time);
  watchTimeField(pauseDur, SvTrackInfo::TimeField::pauseDur);
  std::tie(prevButton, nextButton) = addStepButtons(*this, [this](bool forward) {
    collect();
    if (forward)
      m_info.next();
    else
      m_info.previous();
    show();
  });
  tabView->setShouldSelectHandler([this](int) {
    collect();
    const bool valid = m_info.timeFieldIsValid();
    show();
    return valid;
  });
  tabView->selectIndex(m_info.state.tab);
  show();
}

SvDlogTrackInfo::~SvDlogTrackInfo() { SvTrackInfo::rememberTab(tabView->selectedIndex()); }

void SvDlogTrackInfo::watchTimeField(TextField* field, SvTrackInfo::TimeField which) {
  forgetOnClose(field);
  watchField(field, m_info, which, [this] { collect(); }, [this] { show(); });
}

void SvDlogTrackInfo::show() {
  window().setTitle(m_info.state.title);
  for (auto& [field, member] : m_textFields) field->setText(m_info.fields.*member);
  preEmphasis->setChecked(m_info.fields.preEmphasis);
  scmsPopup->selectIndex(m_info.fields.scms);
  nextButton->setEnabled(m_info.state.nextEnabled);
  prevButton->setEnabled(m_info.state.prevEnabled);
}

void SvDlogTrackInfo::collect() {
  for (auto& [field, member] : m_textFields) m_info.fields.*member = field->text();
  m_info.fields.preEmphasis = preEmphasis->isChecked();
  m_info.fields.scms = scmsPopup->selectedIndex();
}

void SvDlogTrackInfo::doOk() {
  collect();
  const bool written = m_info.ok();
  show();
  if (written) endModal(1);
}

bool SvDlogTrackInfo::presentDlog(SvRegionMarker* marker) {
  if (!SvTrackInfo::canPresent(marker)) return false;
  SvDlogTrackInfo dialog(*marker);
  dialog.runModal();
  return dialog.m_info.state.setDirty;
}

// ---- Index point info ----

SvDlogIndexInfo::SvDlogIndexInfo(SvRegionMarker& marker)
    : SvDialogWindow({480, 300}, "Index Point Info"), m_info(&marker) {
  setFrameName("IndexInfo");
  SvFormLayout layout(content(), 16, 16, 150, 260);
  trackNum = layout.readOnly("Track:", 60);
  indexNum = layout.readOnly("Index:", 60);
  name = layout.field("Name:");
  comm = layout.field("Comment:");
  time = layout.field("Disc time:", 120);
  trkTime = layout.field("Time in the track:", 120);
  m_textFields = {{trackNum, &SvIndexInfoFields::trackNum}, {indexNum, &SvIndexInfoFields::indexNum},
                  {name, &SvIndexInfoFields::name},         {comm, &SvIndexInfoFields::comm},
                  {time, &SvIndexInfoFields::time},         {trkTime, &SvIndexInfoFields::trkTime}};
  watchTimeField(time, SvIndexInfo::TimeField::time);
  watchTimeField(trkTime, SvIndexInfo::TimeField::trkTime);
  std::tie(prevButton, nextButton) = addStepButtons(*this, [this](bool forward) {
    collect();
    if (forward)
      m_info.next();
    else
      m_info.previous();
    show();
  });
  show();
}

void SvDlogIndexInfo::watchTimeField(TextField* field, SvIndexInfo::TimeField which) {
  forgetOnClose(field);
  watchField(field, m_info, which, [this] { collect(); }, [this] { show(); });
}

void SvDlogIndexInfo::show() {
  window().setTitle(m_info.state.title);
  for (auto& [field, member] : m_textFields) field->setText(m_info.fields.*member);
  nextButton->setEnabled(m_info.state.nextEnabled);
  prevButton->setEnabled(m_info.state.prevEnabled);
}

void SvDlogIndexInfo::collect() {
  for (auto& [field, member] : m_textFields) m_info.fields.*member = field->text();
}

void SvDlogIndexInfo::doOk() {
  collect();
  const bool written = m_info.ok();
  show();
  if (written) endModal(1);
}

bool SvDlogIndexInfo::presentDlog(SvRegionMarker* marker) {
  if (!SvIndexInfo::canPresent(marker)) return false;
  SvRegionMarker* shown = nullptr;
  bool written = false;
  {
    SvDlogIndexInfo dialog(*marker);
    dialog.runModal();
    written = dialog.m_info.state.setDirty;
    shown = dialog.m_info.currentMarker();
  }
  if (written && shown != nullptr && shown->docData() != nullptr) shown->docData()->dataChange_marker();
  return written;
}

bool SvDlog_RunMarkerInfo(SvRegionMarker* marker) {
  if (marker == nullptr) return false;
  return marker->isTrackStart() ? SvDlogTrackInfo::presentDlog(marker) : SvDlogIndexInfo::presentDlog(marker);
}
