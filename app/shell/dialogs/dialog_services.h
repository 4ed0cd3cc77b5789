#pragma once
// The document commands' way to the dialogs: disc options and CD-Text,
// region, mastering and marker info, the mastering notes export and the
// pause setter.

#include "app/document/document_commands.h"

class SvDialogCommandServices : public SvDocCommandServices {
 public:
  void showDiscInfo(SvDocument& document, bool forCdText) override;
  void showRegionInfo(SvDocument& document, SvRegion& region) override;
  void showMasteringInfo(SvDocument& document) override;
  void showMarkerInfo(SvDocument& document, SvRegionMarker& marker) override;
  void exportTextInfo(SvDocument& document) override;
  // The document window comes to the front again afterwards.
  std::optional<SvPauseSetting> runPauseSetter(SvDocument& document) override;
};
