#include "app/shell/dialogs/dialog_services.h"

#include "app/document/document.h"
#include "app/shell/dialogs/disc_info_dialog.h"
#include "app/shell/dialogs/marker_info_dialogs.h"
#include "app/shell/dialogs/mastering_info_dialog.h"
#include "app/shell/dialogs/region_info_dialog.h"
#include "app/shell/dialogs/small_dialogs.h"

void SvDialogCommandServices::showDiscInfo(SvDocument& document, bool forCdText) {
  SvDlog_RunDiscInfo(&document.docData(), forCdText);
}

void SvDialogCommandServices::showRegionInfo(SvDocument&, SvRegion& region) { SvDlog_RunRegionInfo(&region); }

void SvDialogCommandServices::showMasteringInfo(SvDocument& document) { SvDlog_RunMasteringInfo(&document); }

void SvDialogCommandServices::showMarkerInfo(SvDocument&, SvRegionMarker& marker) { SvDlog_RunMarkerInfo(&marker); }

void SvDialogCommandServices::exportTextInfo(SvDocument& document) {
  SvMasteringNotes_Save(document.masteringInfo(), document.docData());
}

std::optional<SvPauseSetting> SvDialogCommandServices::runPauseSetter(SvDocument& document) {
  auto setting = SvDlog_AskPauses();
  if (SvDocWindow* window = document.docWindow()) window->bringToFront();
  return setting;
}
