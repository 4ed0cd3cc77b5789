#include "app/playback/batch/normalize.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/document/small_functions.h"
#include "app/playback/batch/batch_elem.h"
#include "app/playback/batch/batch_host.h"
#include "app/playback/batch/batch_list.h"
#include "app/playback/batch/batch_results.h"
#include "app/playback/playlist.h"

namespace {

constexpr double kMaxNormalizeGain = 8.0;
constexpr int kChangeTypeGains = 10;

std::string audioFileNameOf(const SvRegion& region) {
  return region.audioFile() ? region.audioFile()->fileName() : region.name();
}

void setBothGains(SvDocData& docData, SvRegion& region, double gain) {
  auto record = docData.undoMgr_rgnWillChange(&region, kChangeTypeGains);
  region.setGain(gain, 0);
  region.setGain(gain, 1);
  docData.undoMgr_rgnDidChange(record);
}

// A peak search that also tells a search that ran over silence from one
// that could not run.
struct PeakSearch {
  bool found = false;
  bool silent = false;
  float peak = 0.0f;
  int64_t position = -1;
};

PeakSearch searchPeak(SvDocData* docData, const std::vector<SvRegion*>& regions, void* window) {
  PeakSearch search;
  if (!docData || regions.empty() || !SvEngine_IsFree()) return search;
  SvBatchList list(window);
  SvBatch_Host().stopPlaying();
  if (list.setupWithSourceArray(regions, kSvBatchSearchRegionPeak)) list.runAllCalculations();
  search.found = list.getMaxValue(&search.peak, &search.position);
  if (!search.found) {
    const auto elements = list.elementPointers();
    search.silent = !elements.empty() && std::all_of(elements.begin(), elements.end(), [](const SvBatchElem* element) {
      return element->result() == kSvBatchOk || element->result() == kSvBatchClipping;
    });
  }
  return search;
}

// One line of the gains that normalizing set.
struct GainSet {
  std::string fileName;
  double gain = 0.0;
};

void showGainsSet(const std::vector<GainSet>& gains) {
  if (gains.empty()) return;
  std::string text = SvBatch_Str("Normalize set these gains:");
  for (const GainSet& set : gains)
    text += "\n" + SvBatch_FillObjects(SvBatch_Str("\"%@\": %@"), {set.fileName, SvNormalize_GainText(set.gain)});
  SvBatch_Host().showAlert(text);
}

void normalizeIndividually(SvDocData& docData, const std::vector<SvRegion*>& regions, double target, void* window) {
  std::vector<GainSet> gains;
  for (SvRegion* region : regions) {
    if (!region) continue;
    const PeakSearch search = searchPeak(&docData, {region}, window);
    if (search.silent) {
      SvBatch_Host().showAlert(SvBatch_FillObjects(
          SvBatch_Str("The file \"%@\" can't be normalized: it is silent, so it has no peak to raise."),
          {audioFileNameOf(*region)}));
      continue;
    }
    if (!search.found) {
      SvBatch_Host().showAlert(
          SvBatch_FillObjects(SvBatch_Str("Couldn't read the Peak of the file \"%@\""), {audioFileNameOf(*region)}));
      continue;
    }
    if (search.peak <= 0.0f) continue;
    double gain = target / search.peak;
    if (gain < 0.0) gain = 0.0;
    if (gain > kMaxNormalizeGain) {
      SvBatch_Host().showAlert(SvBatch_FillObjects(
          SvBatch_Str("The file \"%@\" can't be normalized nondestructively: its peak of %@ would need more than "
                      "+18 dB of gain."),
          {audioFileNameOf(*region), SvBatch_PeakText(search.peak)}));
      continue;
    }
    setBothGains(docData, *region, gain);
    gains.push_back({audioFileNameOf(*region), gain});
  }
  showGainsSet(gains);
}

void normalizeTogether(SvDocData& docData, const std::vector<SvRegion*>& regions, double target, void* window) {
  const PeakSearch search = searchPeak(&docData, regions, window);
  if (search.silent) {
    SvBatch_Host().showAlert(
        SvBatch_Str("The selected regions can't be normalized: they are silent, so they have no peak to raise."));
    return;
  }
  if (!search.found) return;
  const double gain = SvNormalize_JointGain(target, search.peak);
  std::vector<GainSet> gains;
  for (SvRegion* region : regions) {
    if (!region) continue;
    setBothGains(docData, *region, gain);
    gains.push_back({audioFileNameOf(*region), gain});
  }
  showGainsSet(gains);
}

}  // namespace

double SvNormalize_Target(double amountDb) {
  const double level = std::clamp(SvGainFromDb(amountDb), 0.0, 1.0);
  return (level * 32767.0 - 100.0) / 32767.0;
}

double SvNormalize_JointGain(double target, double peak) {
  if (!(peak > 0.0)) return 0.0;
  return std::clamp(target / peak, 0.0, kMaxNormalizeGain);
}

bool SvBatch_SearchRegionsPeak(SvDocData* docData, const std::vector<SvRegion*>& regions, int64_t* peakPosition,
                               float* peak, void* window) {
  const PeakSearch search = searchPeak(docData, regions, window);
  if (peak) *peak = search.found ? search.peak : 0.0f;
  if (peakPosition) *peakPosition = search.found ? search.position : -1;
  return search.found;
}

std::string SvNormalize_GainText(double gain) {
  if (!(gain > 0.0)) return "-inf dB";
  return SvBatch_Format("%+.2f dB", 20.0 * std::log10(gain));
}

bool SvBatch_SearchDiscPeak(SvDocData* docData, int64_t* peakPosition, float* peak, void* window) {
  if (peakPosition) *peakPosition = -1;
  if (peak) *peak = 0.0f;
  if (!docData || !SvEngine_IsFree()) return false;
  SvBatchList list(window);
  SvBatch_Host().stopPlaying();
  if (list.setupWithMixSource(docData, std::nullopt, kSvBatchSearchDocumentPeak)) {
    list.runAllCalculations();
    list.showBatchResults();
    SvBatch_Host().bringWindowToFront(window);
  }
  return true;
}

bool SvBatchList::getMaxValue(float* peak, int64_t* offset) const {
  if (peak) *peak = 0.0f;
  if (offset) *offset = -1;
  const SvBatchElem* best = nullptr;
  float bestValue = 0.0f;
  for (const auto& element : m_batchElems) {
    if (element->batchActionType() != kSvBatchSearchRegionPeak) continue;
    if (element->result() != kSvBatchOk && element->result() != kSvBatchClipping) continue;
    if (element->clipRecord().maxValue > bestValue) {
      best = element.get();
      bestValue = element->clipRecord().maxValue;
    }
  }
  if (!best) return false;
  if (peak) *peak = best->clipRecord().maxValue;
  if (offset) *offset = best->clipRecord().maxValueOffset;
  return true;
}

void SvBatch_NormalizeRegions(SvDocData* docData, const std::vector<SvRegion*>& regions, void* window) {
  if (!docData || regions.empty()) return;
  double amount = 0.0;
  bool individually = true;
  const bool several = regions.size() > 1;
  if (!SvBatch_Host().runNormalizeDialog(&amount, several ? &individually : nullptr)) return;
  if (!several) individually = true;
  SvBatch_Host().bringWindowToFront(window);
  const double target = SvNormalize_Target(amount);
  if (individually)
    normalizeIndividually(*docData, regions, target, window);
  else
    normalizeTogether(*docData, regions, target, window);
  docData->dataChange_rgnGraph(false);
}
