#pragma once
// The track info and index point info dialogs, and the one entry that
// opens the right one for a marker.

#include <string>
#include <utility>
#include <vector>

#include "app/shell/dialogs/dialog_window.h"
#include "app/shell/dialogs/index_info.h"
#include "app/shell/dialogs/track_info.h"

class SvDlogTrackInfo : public SvDialogWindow {
 public:
  explicit SvDlogTrackInfo(SvRegionMarker& marker);
  ~SvDlogTrackInfo() override;
  // NO unless the marker is a track start; else true when any track was
  // written during the run.
  static bool presentDlog(SvRegionMarker* marker);

  SvTrackInfo& info() { return m_info; }
  platform::appkit::GuardedTabView* tabView = nullptr;
  platform::appkit::TextField *trackNum0 = nullptr, *trackNum1 = nullptr, *name = nullptr, *comm = nullptr;
  platform::appkit::TextField *time = nullptr, *pauseDur = nullptr, *cdtLength = nullptr, *isrc = nullptr;
  platform::appkit::CheckBox* preEmphasis = nullptr;
  platform::appkit::PopUpButton* scmsPopup = nullptr;
  platform::appkit::TextField *cdtTitle = nullptr, *cdtPerformer = nullptr, *cdtSongwriter = nullptr,
                              *cdtComposer = nullptr, *cdtArranger = nullptr, *cdtMessage = nullptr;
  platform::appkit::Button *nextButton = nullptr, *prevButton = nullptr;

 protected:
  void doOk() override;

 private:
  void watchTimeField(platform::appkit::TextField* field, SvTrackInfo::TimeField which);
  void show();
  void collect();
  SvTrackInfo m_info;
  std::vector<std::pair<platform::appkit::TextField*, std::string SvTrackInfoFields::*>> m_textFields;
};

class SvDlogIndexInfo : public SvDialogWindow {
 public:
  explicit SvDlogIndexInfo(SvRegionMarker& marker);
  static bool presentDlog(SvRegionMarker* marker);

  SvIndexInfo& info() { return m_info; }
  platform::appkit::TextField *trackNum = nullptr, *indexNum = nullptr, *name = nullptr, *comm = nullptr;
  platform::appkit::TextField *time = nullptr, *trkTime = nullptr;
  platform::appkit::Button *nextButton = nullptr, *prevButton = nullptr;

 protected:
  void doOk() override;

 private:
  void watchTimeField(platform::appkit::TextField* field, SvIndexInfo::TimeField which);
  void show();
  void collect();
  SvIndexInfo m_info;
  std::vector<std::pair<platform::appkit::TextField*, std::string SvIndexInfoFields::*>> m_textFields;
};

// The track info dialog for a track start, the index point dialog for any
// other marker; true when something was written.
bool SvDlog_RunMarkerInfo(SvRegionMarker* marker);
