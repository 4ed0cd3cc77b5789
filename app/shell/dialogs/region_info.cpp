#include "app/shell/dialogs/region_info.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "app/document/doc_data.h"
#include "app/document/small_functions.h"
#include "app/document/time_format.h"
#include "app/shell/dialogs/field_values.h"

namespace {

int g_rememberedTab = 0;

std::string decibelText(int32_t negativePeak) { return SvStringFromDecibels(SvDbFromSample(-negativePeak)); }

std::string dateText(uint32_t macSeconds) {
  const auto date = SvDateFromMacSeconds(macSeconds);
  if (!date || macSeconds == 0) return {};
  const std::time_t seconds = std::chrono::system_clock::to_time_t(*date);
  std::tm local{};
  localtime_r(&seconds, &local);
  char buffer[64];
  return std::string(buffer, std::strftime(buffer, sizeof buffer, "%x %H:%M", &local));
}

// One value of the region, changed as one undoable step when it changed.
template <typename Change>
void recorded(SvRegion& region, int changeType, Change&& change) {
  SvDocData* doc = region.docData();
  const auto record = doc ? doc->undoMgr_rgnWillChange(&region, changeType) : std::nullopt;
  change();
  if (doc) doc->undoMgr_rgnDidChange(record);
}

void writeCurve(SvFadeCurve& curve, const SvFadeFields& fade) {
  const auto number = [](const std::string& text) { return SvNumberFromText(text).value_or(0.0); };
  switch (fade.type) {
    case 1: curve.set2pntsParam(number(fade.x1), number(fade.y1), number(fade.x2), number(fade.y2)); break;
    case 2: curve.setSFadeParam(static_cast<int>(SvIntegerFromText(fade.param))); break;
    case 3: curve.setOldFadeParam(static_cast<int>(SvIntegerFromText(fade.param))); break;
    default: break;
  }
}

void readCurve(const SvFadeCurve& curve, int64_t length, SvFadeFields& fade, SvRegionInfo& dialog, bool fadeIn) {
  fade.length = SvTextFromFrames(length);
  dialog.typeChanged(fadeIn, SvFadeTypeIndex(curve.curveType()));
  fade.param = std::to_string(curve.curveParam());
  fade.stepper = curve.curveParam();
  fade.x1 = SvTextFromNumber(curve.x1());
  fade.x2 = SvTextFromNumber(curve.x2());
  fade.y1 = SvTextFromNumber(curve.y1());
  fade.y2 = SvTextFromNumber(curve.y2());
}

}  // namespace

int SvFadeTypeIndex(int curveType) {
  switch (curveType) {
    case SvFadeCurve::kTwoPoints: return 1;
    case SvFadeCurve::kSCurve: return 2;
    case SvFadeCurve::kParametric: return 3;
    default: return 0;
  }
}

int SvRegionInfo::rememberedTab() { return g_rememberedTab; }
void SvRegionInfo::rememberTab(int tab) { g_rememberedTab = tab; }

SvRegionInfo::SvRegionInfo(SvRegion* region) {
  state.tab = g_rememberedTab;
  setFromRgn(region);
}

void SvRegionInfo::setFromRgn(SvRegion* region) {
  m_region = region;
  if (region == nullptr) return;
  readFromObject();
  state.nextEnabled = region->nextRegion() != nullptr;
  state.prevEnabled = region->prevRegion() != nullptr;
}

void SvRegionInfo::readFromObject() {
  SvRegion& region = *m_region;
  if (SvDocData* doc = region.docData()) {
    doc->doDeselectAllRegions1();
    doc->doSelectRegion1(&region);
  }
  state.title = SvMessageWithNumbers("Region [%d] Info", {region.regionNumber()});
  fields.name = region.name();
  fields.comm = region.comm();
  fields.gainLeft = SvTextFromNumber(SvDbFromGain(region.gainForChannel(0)));
  fields.gainRight = SvTextFromNumber(SvDbFromGain(region.gainForChannel(1)));
  fields.gap = SvTextFromFrames(region.offsetToPrevRgn());
  fields.trimStart = SvTextFromFrames(region.trimAtBegin());
  fields.trimStop = SvTextFromFrames(region.trimAtEnd());
  fields.rgnLength = SvTextFromFrames(region.audioLength());
  const int64_t peakOffset = region.peakRgnOffset();
  fields.peakEnabled = peakOffset >= 0;
  fields.peakTime = fields.peakEnabled ? SvTextFromFrames(peakOffset) : "-";
  fields.peakVal = fields.peakEnabled ? decibelText(region.peakRgnValue()) : "-";
  readCurve(region.fadeInCurve(), region.fadeInLength(), fields.fadeIn, *this, true);
  readCurve(region.fadeOutCurve(), region.fadeOutLength(), fields.fadeOut, *this, false);
  readFile();
}

void SvRegionInfo::readFile() {
  const SvAudioFile* file = m_region->audioFile();
  if (file == nullptr) return;
  fields.fileLength = SvTextFromFrames(file->audioLength());
  SvRangePeak peak;
  const bool measured = file->updateRangePeak(peak, 0, file->audioLength()) && peak.peakOffset() >= 0;
  fields.filePeakEnabled = measured;
  fields.filePeakTime = measured ? SvTextFromFrames(peak.peakOffset()) : "-";
  fields.filePeakVal = measured ? decibelText(peak.peakValue()) : "-";
  const SvAudioFormat& format = file->audioFormat();
  fields.sampleRate = format.sampleRateString();
  fields.sampleSize = format.sampleSizeString();
  fields.bitOrdering = format.sampleEndianString();
  fields.fileType = format.fileTypeString();
  fields.fileMode = format.audioFileModeString();
  fields.fileName.clear();
  for (int which = 0; which < file->numOfDiskFiles(); ++which) fields.fileName += file->filePath(which) + "\r\r";
  fields.iconPath = file->filePath(0);
  const SvDiskFile* first = file->diskFile(0);
  fields.creationDate = first ? dateText(first->creationDate()) : std::string();
  fields.modificationDate = first ? dateText(first->modificationDate()) : std::string();
  // A split stereo pair is two disk files of the first one's size.
  const double bytes = static_cast<double>(file->fileSize(0)) * (file->audioFileMode() == 3 ? 2.0 : 1.0);
  fields.fileSize = SvStringFromMegabytes(bytes / 1048576.0);
}

void SvRegionInfo::typeChanged(bool fadeIn, int typeIndex) {
  SvFadeFields& f = fade(fadeIn);
  f.type = typeIndex;
  f.lengthEnabled = typeIndex != 0;
  f.pointsEnabled = typeIndex == 1;
  f.paramEnabled = typeIndex == 2 || typeIndex == 3;
  if (f.paramEnabled && SvIntegerFromText(f.param) == 0) {
    const int replacement = typeIndex == 2 ? 50 : -50;
    f.param = std::to_string(replacement);
    f.stepper = replacement;
  }
}

void SvRegionInfo::stepperChanged(bool fadeIn, int value) {
  SvFadeFields& f = fade(fadeIn);
  f.stepper = value;
  if (f.paramEnabled) f.param = std::to_string(value);
}

void SvRegionInfo::setLinearFade(bool fadeIn) {
  SvFadeFields& f = fade(fadeIn);
  if (f.type == 1) {
    f.x1 = f.y1 = f.x2 = f.y2 = "0.5";
  } else if (f.type == 2 || f.type == 3) {
    f.param = "0";
    f.stepper = 0;
  }
}

bool SvRegionInfo::updateFieldsRgnLength(int64_t length) {
  fields.rgnLength = SvTextFromFrames(length);
  const int64_t fadeIn = SvFramesFromText(fields.fadeIn.length, false).value_or(0);
  const int64_t fadeOut = SvFramesFromText(fields.fadeOut.length, false).value_or(0);
  if (length >= fadeIn + fadeOut) {
    fields.fadeIn.length = SvTextFromFrames(fadeIn);
    fields.fadeOut.length = SvTextFromFrames(fadeOut);
    return true;
  }
  const int64_t current = m_region ? m_region->audioLength() : 0;
  if (current > 0 && length > 0) {
    const double ratio = static_cast<double>(length) / static_cast<double>(current);
    fields.fadeIn.length = SvTextFromFrames(std::llround(static_cast<double>(fadeIn) * ratio));
    fields.fadeOut.length = SvTextFromFrames(std::llround(static_cast<double>(fadeOut) * ratio));
  } else {
    fields.fadeIn.length = fields.fadeOut.length = SvTextFromFrames(0);
  }
  return false;
}

bool SvRegionInfo::timeFieldIsValid() {
  const TimeField field = m_editedField;
  if (field == TimeField::none) return true;
  m_editedField = TimeField::none;
  if (m_region == nullptr) return false;
  SvRegion& region = *m_region;
  // A text the formatter refuses counts as the stored value put back.
  const int64_t trimStart = SvFramesFromText(fields.trimStart, false).value_or(-1);
  const int64_t trimStop = SvFramesFromText(fields.trimStop, false).value_or(-1);
  const auto gapValue = SvFramesFromText(fields.gap, true);
  int64_t length = 0;
  const int error = gapValue ? region.regionChangeError_wouldBeValid(trimStart, trimStop, *gapValue, length)
                             : SvRegion::kRgnChangeInvalidValues;
  switch (field) {
    case TimeField::gap:
    case TimeField::trimStart:
    case TimeField::trimStop:
      if (error != SvRegion::kRgnChangeValid) {
        if (field == TimeField::gap) fields.gap = SvTextFromFrames(region.offsetToPrevRgn());
        if (field == TimeField::trimStart) fields.trimStart = SvTextFromFrames(region.trimAtBegin());
        if (field == TimeField::trimStop) fields.trimStop = SvTextFromFrames(region.trimAtEnd());
        SvDialogBeep();
        m_editedField = field;
        return false;
      }
      if (field != TimeField::gap) updateFieldsRgnLength(length);
      return true;
    case TimeField::fadeInLength:
    case TimeField::fadeOutLength: {
      // Only the resulting length matters here, not the verdict.
      if (updateFieldsRgnLength(length)) return true;
      SvDialogBeep();
      // The user stays in the field, so it is checked again on OK.
      m_editedField = field;
      return false;
    }
    case TimeField::none: break;
  }
  return true;
}

void SvRegionInfo::writeToObjectSelf() {
  SvRegion& region = *m_region;
  region.setName(fields.name);
  region.setComm(fields.comm);
  recorded(region, kSvRgnChange_gain, [&] {
    region.setGain(SvGainFromDb(SvNumberFromText(fields.gainLeft).value_or(0.0)), 0);
    region.setGain(SvGainFromDb(SvNumberFromText(fields.gainRight).value_or(0.0)), 1);
  });
  recorded(region, kSvRgnChange_fadeInCurve, [&] { writeCurve(region.fadeInCurve(), fields.fadeIn); });
  recorded(region, kSvRgnChange_fadeOutCurve, [&] { writeCurve(region.fadeOutCurve(), fields.fadeOut); });
  if (const auto gap = SvFramesFromText(fields.gap, true))
    recorded(region, kSvRgnChange_offsetToPrev, [&] { region.setOffsetToPrevRgn(*gap); });
  if (const auto trim = SvFramesFromText(fields.trimStart, false))
    recorded(region, kSvRgnChange_trimAtBegin, [&] { region.setTrimLength(*trim, true); });
  if (const auto trim = SvFramesFromText(fields.trimStop, false))
    recorded(region, kSvRgnChange_trimAtEnd, [&] { region.setTrimLength(*trim, false); });
  const auto fadeLength = [](const SvFadeFields& f) {
    return f.type == 0 ? int64_t{0} : SvFramesFromText(f.length, false).value_or(0);
  };
  const int64_t fadeIn = fadeLength(fields.fadeIn);
  if (fadeIn != region.fadeInLength())
    recorded(region, kSvRgnChange_fadeInLength, [&] {
      region.setFadeLength(fadeIn, true);
      region.setAutoFadeIn(false);
    });
  const int64_t fadeOut = fadeLength(fields.fadeOut);
  if (fadeOut != region.fadeOutLength())
    recorded(region, kSvRgnChange_fadeOutLength, [&] {
      region.setFadeLength(fadeOut, false);
      region.setAutoFadeOut(false);
    });
  state.setDirty = true;
}

bool SvRegionInfo::writeToObject() {
  if (!timeFieldIsValid()) return false;
  if (m_region == nullptr) return false;
  writeToObjectSelf();
  if (SvDocData* doc = m_region->docData()) doc->dataChange_structure();
  return true;
}

bool SvRegionInfo::next() {
  SvRegion* neighbour = m_region ? m_region->nextRegion() : nullptr;
  if (neighbour == nullptr || !writeToObject()) return false;
  setFromRgn(neighbour);
  return true;
}

bool SvRegionInfo::previous() {
  SvRegion* neighbour = m_region ? m_region->prevRegion() : nullptr;
  if (neighbour == nullptr || !writeToObject()) return false;
  setFromRgn(neighbour);
  return true;
}

bool SvRegionInfo::exchangeFile(const std::string& path) {
  if (m_region == nullptr || !m_region->changeAudioFileTo(path)) return false;
  readFromObject();
  if (SvDocData* doc = m_region->docData()) doc->dataChange_structure();
  return true;
}
