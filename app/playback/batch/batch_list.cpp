#include "app/playback/batch/batch_list.h"

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/playback/bad_sample_watch.h"
#include "app/playback/batch/batch_host.h"
#include "app/playback/batch/batch_prefs.h"
#include "app/playback/batch/batch_progress.h"
#include "app/playback/batch/batch_results.h"
#include "app/playback/playlist.h"

SvBatchList::~SvBatchList() {
  // No half-written or placeholder file survives an element that failed.
  for (auto& element : m_batchElems)
    if (element->result() != kSvBatchOk && element->result() != kSvBatchClipping) element->deleteDestinationFiles();
}

std::vector<SvBatchElem*> SvBatchList::elementPointers() const {
  std::vector<SvBatchElem*> pointers;
  for (const auto& element : m_batchElems) pointers.push_back(element.get());
  return pointers;
}

// ---- Set-up ----

bool SvBatchList::setupWithSourceArray(const std::vector<SvRegion*>& regions, int actionType) {
  bool kept = false;
  if (actionType == kSvBatchBounceRegion)
    kept = setupWithRgnArray_toBounce(regions, actionType);
  else if (actionType == kSvBatchCheckRegionClipping || actionType == kSvBatchSearchRegionPeak)
    kept = setupWithRgnArray_toTest(regions, actionType);
  else
    return false;
  return kept && deleteAllDummyFiles();
}

bool SvBatchList::setupWithSourceArray(const std::vector<SvTrackMarker*>& tracks, int actionType) {
  bool kept = false;
  if (actionType == kSvBatchBounceTrack)
    kept = setupWithTrkArray_toBounce(tracks, actionType);
  else if (actionType == kSvBatchCheckTrackClipping || actionType == kSvBatchSearchTrackPeak)
    kept = setupWithTrkArray_toTest(tracks, actionType);
  else
    return false;
  return kept && deleteAllDummyFiles();
}

bool SvBatchList::setupWithMixSource(SvDocData* docData, const std::optional<std::string>& path, int actionType) {
  bool kept = false;
  if (actionType == kSvBatchBounceMix || actionType == kSvBatchBounceMixForBurn)
    kept = setupWithMix_toBounce(docData, path, actionType);
  else if (actionType == kSvBatchCheckDiscClipping || actionType == kSvBatchSearchDocumentPeak)
    kept = setupWithMix_toTest(docData, actionType);
  else
    return false;
  return kept && deleteAllDummyFiles();
}

bool SvBatchList::setupWithRgnArray_toTest(const std::vector<SvRegion*>& regions, int actionType) {
  for (SvRegion* region : regions)
    if (auto element = SvBatchElem::fromRgn(region, actionType, nullptr)) m_batchElems.push_back(std::move(element));
  return !m_batchElems.empty();
}

bool SvBatchList::setupWithTrkArray_toTest(const std::vector<SvTrackMarker*>& tracks, int actionType) {
  for (SvTrackMarker* track : tracks)
    if (auto element = SvBatchElem::fromTrk(track, actionType, nullptr)) m_batchElems.push_back(std::move(element));
  return !m_batchElems.empty();
}

bool SvBatchList::setupWithMix_toTest(SvDocData* docData, int actionType) {
  if (auto element = SvBatchElem::fromMix(docData, actionType, nullptr)) m_batchElems.push_back(std::move(element));
  return !m_batchElems.empty();
}

bool SvBatchList::setupWithMix_toBounce(SvDocData* docData, const std::optional<std::string>& path, int actionType) {
  if (!docData) return false;
  std::unique_ptr<SvNavAudioDescr> destination;
  if (path) {
    destination = std::make_unique<SvNavAudioDescr>();
    destination->setFilePath_forDiscImage(*path);
  } else {
    destination = SvBatch_RunAudioSavePanel(docData->docName(), SvBatch_Str("Bounce Mix to Hard Disk", "StrNavigation"),
                                            SvBatch_Str("Bounces Mix to Hard Disk", "StrNavigation"), nullptr,
                                            SvSavePanelKind::bounce);
    if (!destination) return false;
  }
  auto element = SvBatchElem::fromMix(docData, actionType, std::move(destination));
  if (element && element->createDummyFiles()) m_batchElems.push_back(std::move(element));
  return !m_batchElems.empty();
}

template <typename Item, typename MakeElement, typename NameOf>
bool SvBatchList::setupBounceItems(const std::vector<Item*>& items, const char* titleKey, const char* messageKey,
                                   MakeElement make, NameOf nameOf) {
  std::unique_ptr<SvNavAudioDescr> remembered;
  const int count = static_cast<int>(items.size());
  for (int i = 1; i <= count; ++i) {
    Item* item = items[static_cast<size_t>(i - 1)];
    if (!item) continue;
    const std::string name = nameOf(*item);
    // The document's name for the item is data: it only ever becomes one
    // file name in the chosen folder.
    const std::string fileName = SvNavAudioDescr::fileNameOfItem(name);
    std::unique_ptr<SvNavAudioDescr> destination;
    if (remembered) {
      destination = remembered->cloneNavAudioDescrWithLastPathComponent(fileName);
    } else {
      bool applyToAll = false;
      const std::string title = SvBatch_FillObjects(SvBatch_Str(titleKey, "StrNavigation"), {name});
      const std::string message = SvBatch_Format(SvBatch_Str(messageKey, "StrNavigation").c_str(), i, count);
      destination = SvBatch_RunAudioSavePanel(fileName, title, message, i < count ? &applyToAll : nullptr,
                                              SvSavePanelKind::bounce);
      if (!destination) {
        if (applyToAll) break;  // the user gave up the rest
        continue;
      }
      if (applyToAll) remembered = std::make_unique<SvNavAudioDescr>(*destination);
    }
    if (!destination) continue;
    auto element = make(item, std::move(destination));
    if (element && element->createDummyFiles()) m_batchElems.push_back(std::move(element));
  }
  return !m_batchElems.empty();
}

bool SvBatchList::setupWithRgnArray_toBounce(const std::vector<SvRegion*>& regions, int actionType) {
  return setupBounceItems(
      regions, "Bounce Region \"%@\" to Hard Disk", "Region %d of %d",
      [actionType](SvRegion* region, std::unique_ptr<SvNavAudioDescr> destination) {
        return SvBatchElem::fromRgn(region, actionType, std::move(destination));
      },
      [](const SvRegion& region) { return region.name(); });
}

bool SvBatchList::setupWithTrkArray_toBounce(const std::vector<SvTrackMarker*>& tracks, int actionType) {
  return setupBounceItems(
      tracks, "Bounce Track \"%@\" to Hard Disk", "Track %d of %d",
      [actionType](SvTrackMarker* track, std::unique_ptr<SvNavAudioDescr> destination) {
        return SvBatchElem::fromTrk(track, actionType, std::move(destination));
      },
      [](const SvTrackMarker& track) { return track.marker()->name(); });
}

bool SvBatchList::deleteAllDummyFiles() {
  bool ok = true;
  for (auto& element : m_batchElems)
    if (!element->deleteDummyFiles()) ok = false;
  return ok;
}

double SvBatchList::progressMaxValueSum() const {
  double sum = 0.0;
  for (const auto& element : m_batchElems) sum += element->progressMaxValue();
  return sum;
}

// ---- Run ----

namespace {
bool usesMixChain(int actionType) { return actionType != kSvBatchBounceRegion; }
bool neverStopsAtClip(int actionType) {
  return actionType == kSvBatchBounceMixForBurn || actionType == kSvBatchSearchRegionPeak ||
         actionType == kSvBatchSearchTrackPeak || actionType == kSvBatchSearchDocumentPeak;
}
}  // namespace

void SvBatchList::runElement(SvBatchElem& element, bool stopAtClipPreference, SvDlogProgress& progress) {
  const int type = element.batchActionType();
  SvRegion* region = element.bounceRgn();
  const bool dither = type == kSvBatchCheckRegionClipping || type == kSvBatchSearchRegionPeak
                          ? false
                          : (element.audioDescr() && element.audioDescr()->useDithering());
  // A region's peak is searched at unity gain.
  std::optional<std::pair<double, double>> savedGains;
  if (type == kSvBatchSearchRegionPeak && region) {
    savedGains = std::make_pair(region->gainForChannel(0), region->gainForChannel(1));
    region->setGain(1.0, 0);
    region->setGain(1.0, 1);
  }
  if (SvEngine_SetBouncePlaylist(element.docData(), region, 1, false, false, usesMixChain(type), dither)) {
    progress.startBatchElement(element);
    const bool stopAtClip = neverStopsAtClip(type) ? false : stopAtClipPreference;
    element.setResult(SvBatch_RenderElement(element.bounceStart(), element.bounceLength(), element.audioDescr(),
                                            element.clipTest(), stopAtClip, &progress));
    SvEngine_Release();
    progress.stopBatchElement();
  }
  if (savedGains) {
    region->setGain(savedGains->first, 0);
    region->setGain(savedGains->second, 1);
  }
}

void SvBatchList::runAllCalculations() {
  const bool stopAtClip = SvBatchPrefs_StopBounceAtClip();
  SvDlogProgress& progress = SvBatch_SharedProgress(m_batchElems.size() == 1);
  progress.startBatchList(m_docWindow, progressMaxValueSum(), static_cast<int>(m_batchElems.size()));
  const SvDocData* docData = m_batchElems.empty() ? nullptr : m_batchElems.front()->docData();
  SvBadSampleWatch badSamples;
  if (docData) badSamples.beginRun(*docData);
  for (auto& element : m_batchElems) {
    if (SvDlogProgress::allWasCanceled()) {
      element->setResult(kSvBatchCancelled);
      continue;
    }
    runElement(*element, stopAtClip, progress);
  }
  progress.stopBatchList();
  // Once for the whole run, when its progress has gone.
  if (docData) badSamples.check(*docData);
}

int SvBatchList::runOneCalculation() {
  runAllCalculations();
  return m_batchElems.empty() ? kSvBatchEmpty : m_batchElems.front()->result();
}

bool SvBatchList::doShowResults() const {
  for (const auto& element : m_batchElems)
    if (element->doShowResults()) return true;
  return false;
}

void SvBatchList::showBatchResults() {
  if (doShowResults()) SvBatch_ShowResults(elementPointers(), m_docWindow);
  if (SvBatchPrefs_ReplaceRgnWithBounce()) replaceRgnAudioWithBounce();
}

void SvBatchList::replaceRgnAudioWithBounce() {
  for (auto& element : m_batchElems)
    if (element->batchActionType() == kSvBatchBounceRegion &&
        (element->result() == kSvBatchOk || element->result() == kSvBatchClipping))
      element->replaceRgnAudioWithBounce();
}

// ---- Entry operations ----

namespace {

// The common preliminaries: a free engine, a list, no playback.
std::unique_ptr<SvBatchList> beginBatch(void* window) {
  if (!SvEngine_IsFree()) return nullptr;
  auto list = std::make_unique<SvBatchList>(window);
  SvBatch_Host().stopPlaying();
  return list;
}

void runAndShow(SvBatchList& list, void* window) {
  list.runAllCalculations();
  list.showBatchResults();
  SvBatch_Host().bringWindowToFront(window);
}

}  // namespace

bool SvBatch_BounceDisc(SvDocData* docData, void* window) {
  auto list = beginBatch(window);
  if (!list) return false;
  if (!list->setupWithMixSource(docData, std::nullopt, kSvBatchBounceMix)) return false;
  const int result = list->runOneCalculation();
  list->showBatchResults();
  SvBatch_Host().bringWindowToFront(window);
  return result == kSvBatchOk;
}

bool SvBatch_BounceMixToPath(SvDocData* docData, const std::string& path, void* window) {
  auto list = beginBatch(window);
  if (!list) return false;
  const int result =
      list->setupWithMixSource(docData, path, kSvBatchBounceMix) ? list->runOneCalculation() : kSvBatchEmpty;
  if (result != kSvBatchOk) {
    list->showBatchResults();
    SvBatch_Host().bringWindowToFront(window);
  }
  return result == kSvBatchOk;
}

bool SvBatch_BounceMixForBurn(SvDocData* docData, const std::string& path, void* window) {
  auto list = beginBatch(window);
  if (!list) return false;
  const int result =
      list->setupWithMixSource(docData, path, kSvBatchBounceMixForBurn) ? list->runOneCalculation() : kSvBatchEmpty;
  return result == kSvBatchOk || result == kSvBatchClipping;
}

void SvBatch_BounceTracks(SvDocData*, const std::vector<SvTrackMarker*>& tracks, void* window) {
  auto list = beginBatch(window);
  if (list && list->setupWithSourceArray(tracks, kSvBatchBounceTrack)) runAndShow(*list, window);
}

void SvBatch_BounceRegions(SvDocData*, const std::vector<SvRegion*>& regions, void* window) {
  auto list = beginBatch(window);
  if (list && list->setupWithSourceArray(regions, kSvBatchBounceRegion)) runAndShow(*list, window);
}

void SvBatch_CheckDiscClipping(SvDocData* docData, void* window) {
  auto list = beginBatch(window);
  if (list && list->setupWithMixSource(docData, std::nullopt, kSvBatchCheckDiscClipping)) runAndShow(*list, window);
}

void SvBatch_CheckRegionClipping(SvDocData*, const std::vector<SvRegion*>& regions, void* window) {
  auto list = beginBatch(window);
  if (list && list->setupWithSourceArray(regions, kSvBatchCheckRegionClipping)) runAndShow(*list, window);
}
