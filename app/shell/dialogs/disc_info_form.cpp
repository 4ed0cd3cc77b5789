#include "app/shell/dialogs/disc_info_form.h"

#include "app/document/code_alerts.h"
#include "app/document/doc_data.h"
#include "app/shell/dialogs/field_values.h"
#include "platform/discrecording/disc_codes.h"

int16_t SvDiscOffsetFromText(const std::string& text) {
  const auto low = static_cast<uint16_t>(static_cast<uint64_t>(SvIntegerFromText(text)) & 0xFFFFu);
  return static_cast<int16_t>(low);
}

void SvDiscInfoForm::readFromDocData(const SvDocData& docData) {
  firstStart = std::to_string(docData.offsetStart1());
  otherStarts = std::to_string(docData.offsetStarts());
  stopPoints = std::to_string(docData.offsetStops());
  indexes = std::to_string(docData.offsetIndexes());
  if (docData.upcEanCode()) upcCode = *docData.upcEanCode();
  silenceAtEnd = SvTextFromFrames(docData.silenceAtEnd());
  pauseLength = SvTextFromFrames(docData.defaultPause());
  const SvCdTextInfo& text = docData.cdTextInfo();
  arranger = text.arranger;
  composer = text.composer;
  message = text.specialMessage;
  songwriter = text.songwriter;
  performer = text.performer;
  albumName = text.title;
}

bool SvDiscInfoForm::writeToDocData(SvDocData& docData) const {
  // The code is checked before anything is written, so a refused form
  // leaves the whole document as it was.
  if (!upcCode.empty() && !SvIsValidMcn(upcCode)) {
    SvShowBadUpcEanAlert();
    return false;
  }
  docData.set_offsetStart1(SvDiscOffsetFromText(firstStart));
  docData.set_offsetStarts(SvDiscOffsetFromText(otherStarts));
  docData.set_offsetStops(SvDiscOffsetFromText(stopPoints));
  docData.set_offsetIndexes(SvDiscOffsetFromText(indexes));
  if (const auto pause = SvFramesFromText(pauseLength, false)) docData.setDefaultPause(*pause);
  if (const auto silence = SvFramesFromText(silenceAtEnd, false)) docData.setSilenceAtEnd(*silence);
  docData.setUpcEanCode(upcCode);
  SvCdTextInfo& text = docData.cdTextInfo();
  text.arranger = arranger;
  text.composer = composer;
  text.specialMessage = message;
  text.songwriter = songwriter;
  text.performer = performer;
  text.title = albumName;
  return true;
}
