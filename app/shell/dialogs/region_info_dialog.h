#pragma once
// The region info dialog: one region's settings, fades and file on three
// tabs, with Previous and Next stepping through the regions.

#include <string>
#include <utility>
#include <vector>

#include "app/shell/dialogs/dialog_window.h"
#include "app/shell/dialogs/region_info.h"

class SvDlogRgnInfo : public SvDialogWindow {
 public:
  explicit SvDlogRgnInfo(SvRegion& region);
  ~SvDlogRgnInfo() override;

  // Runs the dialog; true when any region was written, also when it ended
  // with Cancel after Previous or Next.
  static bool presentDlog(SvRegion* region);

  SvRegionInfo& info() { return m_info; }
  platform::appkit::GuardedTabView* tabView = nullptr;
  platform::appkit::TextField *rgnName = nullptr, *rgnComm = nullptr, *gainLeft = nullptr, *gainRight = nullptr;
  platform::appkit::TextField *rgnGap = nullptr, *trimStart = nullptr, *trimStop = nullptr, *rgnLength = nullptr;
  platform::appkit::TextField *rgnPeakTime = nullptr, *rgnPeakVal = nullptr;
  struct FadeControls {
    platform::appkit::PopUpButton* type = nullptr;
    platform::appkit::TextField *length = nullptr, *param = nullptr;
    platform::appkit::Button *stepUp = nullptr, *stepDown = nullptr, *linear = nullptr;
    platform::appkit::TextField *x1 = nullptr, *y1 = nullptr, *x2 = nullptr, *y2 = nullptr;
  } fadeIn, fadeOut;
  platform::appkit::TextView* fileName1 = nullptr;
  platform::appkit::TextField *fileLength = nullptr, *filePeakTime = nullptr, *filePeakVal = nullptr;
  platform::appkit::TextField *fileSampleRate = nullptr, *fileSampleSize = nullptr, *fileBitOrdering = nullptr,
                              *fileType = nullptr, *fileMode = nullptr;
  platform::appkit::TextField *fileCreaDate1 = nullptr, *fileModDate1 = nullptr, *fileSize1 = nullptr;
  platform::appkit::Button *nextButton = nullptr, *prevButton = nullptr, *exchangeButton = nullptr;

 protected:
  void doOk() override;

 private:
  void buildRegionTab(platform::appkit::View& page);
  void buildFadeTab(platform::appkit::View& page);
  void buildFileTab(platform::appkit::View& page);
  void buildFade(SvFormLayout& layout, FadeControls& controls, bool isFadeIn);
  void watchTimeField(platform::appkit::TextField* field, SvRegionInfo::TimeField which);
  void show();
  void collect();
  void step(bool forward);
  void exchangeFile();

  SvRegionInfo m_info;
  platform::appkit::View* m_fadePage = nullptr;
  std::vector<std::pair<platform::appkit::TextField*, std::string SvRegionInfoFields::*>> m_textFields;
};

// The region's info dialog; afterwards the wave view is redrawn when a
// region was written.
bool SvDlog_RunRegionInfo(SvRegion* region);
