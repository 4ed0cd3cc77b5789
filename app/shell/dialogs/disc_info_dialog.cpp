#include "app/shell/dialogs/disc_info_dialog.h"

#include "app/document/doc_data.h"

using namespace platform::appkit;

SvDlogDiscInfo::SvDlogDiscInfo(SvDocData& docData, bool forCdText)
    : SvDialogWindow({500, 380}, "Disc Info"), m_docData(docData) {
  tabView = addTabView();
  SvFormLayout disc(*tabView->addTab("Disc Options"), 12, 12, 170, 200);
  disc.label("Offsets (in frames)");
  firstStart = disc.field("First track start:", 90);
  otherStarts = disc.field("Other track starts:", 90);
  stopPoints = disc.field("Track stops:", 90);
  indexes = disc.field("Index points:", 90);
  disc.skip(6);
  pauseLength = disc.field("Default pause:", 120);
  silenceAtEnd = disc.field("Silence at the end:", 120);
  upcCode = disc.field("UPC/EAN code:", 160);

  SvFormLayout text(*tabView->addTab("CD-Text"), 12, 12, 130, 300);
  albumName = text.field("Album title:");
  performer = text.field("Performer:");
  songwriter = text.field("Songwriter:");
  composer = text.field("Composer:");
  arranger = text.field("Arranger:");
  message = text.field("Message:");

  tabView->selectIndex(forCdText ? SvDiscInfoForm::kCdTextTab : SvDiscInfoForm::kDiscOptionsTab);
  m_form.readFromDocData(m_docData);
  show(m_form);
}

void SvDlogDiscInfo::show(const SvDiscInfoForm& form) {
  firstStart->setText(form.firstStart);
  otherStarts->setText(form.otherStarts);
  stopPoints->setText(form.stopPoints);
  indexes->setText(form.indexes);
  pauseLength->setText(form.pauseLength);
  silenceAtEnd->setText(form.silenceAtEnd);
  upcCode->setText(form.upcCode);
  albumName->setText(form.albumName);
  performer->setText(form.performer);
  songwriter->setText(form.songwriter);
  composer->setText(form.composer);
  arranger->setText(form.arranger);
  message->setText(form.message);
}

SvDiscInfoForm SvDlogDiscInfo::collect() const {
  SvDiscInfoForm form;
  form.firstStart = firstStart->text();
  form.otherStarts = otherStarts->text();
  form.stopPoints = stopPoints->text();
  form.indexes = indexes->text();
  form.pauseLength = pauseLength->text();
  form.silenceAtEnd = silenceAtEnd->text();
  form.upcCode = upcCode->text();
  form.albumName = albumName->text();
  form.performer = performer->text();
  form.songwriter = songwriter->text();
  form.composer = composer->text();
  form.arranger = arranger->text();
  form.message = message->text();
  return form;
}

void SvDlogDiscInfo::doOk() {
  // A refused code keeps the dialog open for the user to correct it.
  if (collect().writeToDocData(m_docData)) endModal(1);
}

bool SvDlog_RunDiscInfo(SvDocData* docData, bool forCdText) {
  if (docData == nullptr) return false;
  int code = 0;
  {
    SvDlogDiscInfo dialog(*docData, forCdText);
    code = dialog.runModal();
  }
  if (code == 1) docData->dataChange_structure();
  return code == 1;
}
