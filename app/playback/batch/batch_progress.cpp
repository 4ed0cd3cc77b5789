#include "app/playback/batch/batch_progress.h"

#include <cmath>
#include <cstdio>

#include "app/playback/batch/batch_elem.h"
#include "app/playback/batch/batch_host.h"

namespace {

// Shared by both controllers.
struct SharedProgressState {
  bool allCancelled = false;
  int lastStep = 0;
};
SharedProgressState& shared() {
  static SharedProgressState state;
  return state;
}

struct ElementTexts {
  const char* header = nullptr;
  bool headerHasFileName = false;
  const char* message = nullptr;
};

ElementTexts textsForType(int type) {
  switch (type) {
    case kSvBatchBounceRegion: return {"Bounce Region \"%@\" as audio file \"%@\"", true, "Region %d of %d"};
    case kSvBatchBounceTrack: return {"Bounce Track \"%@\" as audio file \"%@\"", true, "Track %d of %d"};
    case kSvBatchBounceMix:
    case kSvBatchBounceMixForBurn: return {"Bouncing Senvola Document \"%@\"", false, nullptr};
    case kSvBatchCheckRegionClipping: return {"Checking Clipping of Region \"%@\"", false, "Region %d of %d"};
    case kSvBatchCheckTrackClipping: return {"Checking Clipping of Track \"%@\"", false, "Track %d of %d"};
    case kSvBatchCheckDiscClipping: return {"Checking Clipping of Senvola Document \"%@\"", false, nullptr};
    case kSvBatchSearchRegionPeak: return {"Searching for Peak of Region \"%@\"", false, "Region %d of %d"};
    case kSvBatchSearchTrackPeak: return {"Searching for Peak of Track \"%@\"", false, "Track %d of %d"};
    case kSvBatchSearchDocumentPeak: return {"Searching for Peak of Senvola Document \"%@\"", false, nullptr};
    case kSvBatchConvertFile:
      return {"Converting \"%@\" to audio file \"%@\"", true, "File to convert %d of %d"};
    default: return {};
  }
}

}  // namespace

void SvDlogProgress::setView(SvProgressView* view) {
  if (view == m_view) return;
  m_view = view;
  m_windowLoaded = false;
}

void SvDlogProgress::setHeaderText(const std::string& text) {
  if (m_windowLoaded && m_view) {
    m_headerString = text;
    m_view->setHeaderText(text);
    return;
  }
  if (m_headerPending && text == m_headerString) return;
  m_headerString = text;
  m_headerPending = true;
}

void SvDlogProgress::setMessageText(const std::string& text) {
  if (m_windowLoaded && m_view) {
    m_messageString = text;
    m_view->setMessageText(text);
    return;
  }
  if (m_messagePending && text == m_messageString) return;
  m_messageString = text;
  m_messagePending = true;
}

void SvDlogProgress::awakeFromNib() {
  if (!m_view) return;
  if (m_headerPending) m_view->setHeaderText(m_headerString);
  if (m_messagePending) m_view->setMessageText(m_messageString);
  m_headerPending = m_messagePending = false;
}

void SvDlogProgress::progressOne_setMinValue(double min, double max) {
  m_minValOne = min;
  m_maxValOne = max;
  if (m_view) m_view->setProgressOne(0.0);
}

void SvDlogProgress::progressAll_setMinValue(double min, double max) {
  m_minValAll = min;
  m_maxValAll = max;
  if (m_view) m_view->setProgressAll(0.0);
}

void SvDlogProgress::progressOne_setCurrValue(double value) {
  if (m_maxValOne - m_minValOne > 0 && m_view)
    m_view->setProgressOne((value - m_minValOne) * 100.0 / (m_maxValOne - m_minValOne));
}

void SvDlogProgress::progressAll_setCurrValue(double value) {
  if (m_maxValAll - m_minValAll > 0 && m_view)
    m_view->setProgressAll((value - m_minValAll) * 100.0 / (m_maxValAll - m_minValAll));
}

void SvDlogProgress::progress_setCurrValue(double value) {
  progressOne_setCurrValue(value);
  progressAll_setCurrValue(value + m_currOffsetAll);
}

bool SvDlogProgress::allWasCanceled() { return shared().allCancelled; }

void SvDlogProgress::startBatchList(void* documentWindow, double totalSpan, int count) {
  // A batch that runs without a sheet must not inherit an earlier cancel.
  shared().allCancelled = false;
  m_currElem = 1;
  m_numElems = count;
  m_currOffsetAll = 0.0;
  m_modalSessionValid = false;
  if (!m_view || !documentWindow) return;
  if (!m_windowLoaded) {
    if (!m_view->loadWindow()) return;
    m_windowLoaded = true;
    awakeFromNib();
  }
  m_pendingStopCode = SvProgressView::kSessionContinues;
  progress_setCurrValue(0.0);
  setHeaderText(std::string());
  setMessageText(std::string());
  m_view->beginSheet(documentWindow);
  progressAll_setMinValue(0.0, totalSpan);
  m_modalSessionValid = m_view->beginModalSession();
}

void SvDlogProgress::stopBatchList() {
  if (!allWasCanceled()) stopBatchList_local();
}

void SvDlogProgress::stopBatchList_local() {
  if (!m_view || !m_windowLoaded) return;
  if (m_modalSessionValid) m_view->endModalSession();
  m_modalSessionValid = false;
  m_view->endSheet();
}

void SvDlogProgress::startBatchElement(const SvBatchElem& element) {
  if (allWasCanceled()) return;
  progressOne_setMinValue(0.0, element.progressMaxValue());
  progress_setCurrValue(0.0);
  m_doCancelOne = false;
  const ElementTexts texts = textsForType(element.batchActionType());
  if (texts.header) {
    std::vector<std::string> values{element.sourceName()};
    if (texts.headerHasFileName) values.push_back(element.fileName());
    setHeaderText(SvBatch_FillObjects(SvBatch_Str(texts.header), values));
  }
  if (texts.message) setMessageText(SvBatch_Format(SvBatch_Str(texts.message).c_str(), m_currElem, m_numElems));
  ++m_currElem;
}

void SvDlogProgress::stopBatchElement() {
  if (allWasCanceled()) return;
  progress_setCurrValue(m_maxValOne);
  m_currOffsetAll += m_maxValOne - m_minValOne;
}

bool SvDlogProgress::doBatchElementBit(double framesDone) {
  progress_setCurrValue(framesDone);
  if (!m_modalSessionValid || !m_view) return true;
  int code = m_view->runModalSessionOnce();
  if (m_pendingStopCode != SvProgressView::kSessionContinues) {
    code = m_pendingStopCode;
    m_pendingStopCode = SvProgressView::kSessionContinues;
  }
  if (code == 1 || code == 2) {
    if (code == 2) std::fprintf(stderr, "Error: The media seems to have been removed\n");
    stopBatchList_local();
    shared().allCancelled = true;
    return false;
  }
  if (code == SvProgressView::kSessionContinues) {
    if (!m_doCancelOne) return true;
    m_doCancelOne = false;
    return false;
  }
  return false;
}

void SvDlogProgress::doBatchElementBit_init() { shared().lastStep = 0; }

bool SvDlogProgress::doBatchElementBit_one(double percent) {
  const int step = static_cast<int>(std::floor(percent));
  if (step <= shared().lastStep) return true;
  shared().lastStep = step;
  return doBatchElementBit(percent);
}

SvDlogProgress& SvBatch_SharedProgress(bool singleElement) {
  static SvDlogProgress single(true);
  static SvDlogProgress several(false);
  SvDlogProgress& progress = singleElement ? single : several;
  progress.setView(SvBatch_Host().progressView(singleElement));
  return progress;
}
