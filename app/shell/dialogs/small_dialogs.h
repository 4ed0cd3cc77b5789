#pragma once
// The two one-question dialogs: the target level of a normalize, and one
// pause for all selected tracks.

#include <optional>

#include "app/document/document_commands.h"
#include "app/shell/dialogs/dialog_window.h"
#include "app/shell/dialogs/normalize_form.h"
#include "app/shell/dialogs/set_pauses_form.h"

class SvDocData;

class SvDlogNormalize : public SvDialogWindow {
 public:
  SvDlogNormalize(double* amount, bool* doIndividually);

  // Runs the dialog; on OK the level goes through `amount` and the box
  // through `doIndividually`, each only when given. The box is offered
  // only with a place for its answer.
  static bool presentDlog(double* amount, bool* doIndividually);

  platform::appkit::TextField* amount = nullptr;
  platform::appkit::CheckBox* doIndividually = nullptr;

 protected:
  void doOk() override;

 private:
  SvNormalizeForm m_form;
  double* m_amountOut;
  bool* m_individuallyOut;
};

class SvDlogPauseSetter : public SvDialogWindow {
 public:
  SvDlogPauseSetter();

  platform::appkit::TextField* duration = nullptr;
  platform::appkit::CheckBox *ignoreGaps = nullptr, *shiftRegions = nullptr;
  // The answers of the last OK.
  const std::optional<SvPauseSetting>& setting() const { return m_setting; }

 protected:
  void doOk() override;

 private:
  SvSetPausesForm m_form;
  std::optional<SvPauseSetting> m_setting;
};

// Runs the set-pauses dialog; the answers on OK, nothing for Cancel.
std::optional<SvPauseSetting> SvDlog_AskPauses();
// Runs it and, on OK, sets the pauses of the selected tracks as one
// undoable step.
bool SvDlog_RunSetPauses(SvDocData* docData);
