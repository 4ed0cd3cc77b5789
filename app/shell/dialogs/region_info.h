#pragma once
// The region info dialog as values and rules: name, comment, gains, gap,
// trims, fades, the peak and the audio file's facts of one region, with the
// checks of typed times, the fitting of the fades to a new length, and the
// stepping through the regions that writes each region left.

#include <array>
#include <cstdint>
#include <string>

#include "app/shell/dialogs/info_dialog_state.h"

class SvRegion;

struct SvFadeFields {
  // Pop-up index: 0 no fade, 1 free curve, 2 S-curve, 3 parametric.
  int type = 0;
  std::string length, param;
  int stepper = 0;
  std::string x1, y1, x2, y2;
  bool lengthEnabled = false, paramEnabled = false, pointsEnabled = false;
};

struct SvRegionInfoFields {
  std::string name, comm, gainLeft, gainRight;
  std::string gap, trimStart, trimStop, rgnLength;
  std::string peakTime, peakVal;
  bool peakEnabled = false;
  SvFadeFields fadeIn, fadeOut;
  // The file tab.
  std::string fileName, fileLength, filePeakTime, filePeakVal;
  bool filePeakEnabled = false;
  std::string sampleRate, sampleSize, bitOrdering, fileType, fileMode;
  std::string creationDate, modificationDate, fileSize;
  std::string iconPath;
};

class SvRegionInfo {
 public:
  enum class TimeField { none, gap, trimStart, trimStop, fadeInLength, fadeOutLength };

  // The tab shown at the last closing in this run.
  static int rememberedTab();
  static void rememberTab(int tab);

  explicit SvRegionInfo(SvRegion* region);

  SvRegionInfoFields fields;
  SvInfoDialogState state;
  SvRegion* currentRegion() const { return m_region; }

  // Shows a region: fills the fields, makes it current and sets Next and
  // Previous.
  void setFromRgn(SvRegion* region);
  void readFromObject();

  // Editing of a validated time field begins; any other field forgets it.
  void beginEditing(TimeField field) { m_editedField = field; }
  TimeField editedField() const { return m_editedField; }
  // A field ends editing or another tab is asked for: the remembered
  // field is checked. False keeps the user in the field, which stays the
  // one checked next (OK does not get past a value that was refused).
  bool endEditing() { return timeFieldIsValid(); }
  bool timeFieldIsValid();
  // Shows a new length and fits the fades to it; false when they had to
  // be changed.
  bool updateFieldsRgnLength(int64_t length);

  // The buttons. ok() answers whether the dialog may close; next() and
  // previous() whether they moved.
  bool ok() { return writeToObject(); }
  bool next();
  bool previous();
  bool writeToObject();

  void typeChanged(bool fadeIn, int typeIndex);
  void stepperChanged(bool fadeIn, int value);
  void setLinearFade(bool fadeIn);
  // The region takes another audio file; false, changing nothing, when it
  // refuses it.
  bool exchangeFile(const std::string& path);

 private:
  void writeToObjectSelf();
  void readFile();
  SvFadeFields& fade(bool fadeIn) { return fadeIn ? fields.fadeIn : fields.fadeOut; }

  SvRegion* m_region = nullptr;
  TimeField m_editedField = TimeField::none;
};

// Pop-up index of a curve type and back.
int SvFadeTypeIndex(int curveType);
