#include "app/shell/dialogs/small_dialogs.h"

#include "app/document/doc_data.h"
#include "app/shell/dialogs/field_values.h"

using namespace platform::appkit;

SvDlogNormalize::SvDlogNormalize(double* amountOut, bool* individuallyOut)
    : SvDialogWindow({380, 150}, "Normalize"),
      m_form(individuallyOut != nullptr),
      m_amountOut(amountOut),
      m_individuallyOut(individuallyOut) {
  setFrameName("Normalize");
  SvFormLayout layout(content(), 12, 14, 130, 80);
  amount = layout.field("Level (dB):");
  doIndividually = layout.check("Normalize each region on its own");
  doIndividually->setEnabled(m_form.individuallyEnabled);
  amount->setText(m_form.amount);
}

void SvDlogNormalize::doOk() {
  m_form.amount = amount->text();
  m_form.individually = doIndividually->isChecked();
  if (!m_form.amountValue()) {
    // The field takes numbers only.
    SvDialogBeep();
    amount->makeFirstResponder();
    return;
  }
  m_form.confirm(m_amountOut, m_individuallyOut);
  endModal(1);
}

bool SvDlogNormalize::presentDlog(double* amountOut, bool* individuallyOut) {
  SvDlogNormalize dialog(amountOut, individuallyOut);
  return dialog.runModal() == 1;
}

SvDlogPauseSetter::SvDlogPauseSetter() : SvDialogWindow({400, 170}, "Set Pauses") {
  SvFormLayout layout(content(), 12, 14, 110, 120);
  duration = layout.field("Pause length:");
  ignoreGaps = layout.check("Leave tracks without a pause alone");
  shiftRegions = layout.check("Move regions that start a track");
  duration->setText(m_form.duration);
  shiftRegions->setChecked(m_form.shiftRegions);
}

void SvDlogPauseSetter::doOk() {
  m_form.duration = duration->text();
  m_form.ignoreGaps = ignoreGaps->isChecked();
  m_form.shiftRegions = shiftRegions->isChecked();
  if (!m_form.durationIsValid()) {
    SvDialogBeep();
    duration->makeFirstResponder();
    return;
  }
  m_setting = m_form.confirm();
  endModal(1);
}

std::optional<SvPauseSetting> SvDlog_AskPauses() {
  SvDlogPauseSetter dialog;
  if (dialog.runModal() != 1) return std::nullopt;
  return dialog.setting();
}

bool SvDlog_RunSetPauses(SvDocData* docData) {
  if (docData == nullptr) return false;
  const auto setting = SvDlog_AskPauses();
  if (setting) docData->setAllPausesTo(setting->pause, setting->ignoreGaps, setting->shiftRegions);
  return setting.has_value();
}
