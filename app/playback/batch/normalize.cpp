#include "app/playback/batch/normalize.h"

#include <algorithm>
#include <memory>

#include "app/document/doc_data.h"
#include "app/document/region.h"
#include "app/document/small_functions.h"
#include "app/playback/batch/batch_host.h"
#include "app/playback/batch/batch_list.h"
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

void normalizeIndividually(SvDocData& docData, const std::vector<SvRegion*>& regions, double target, void* window) {
  for (SvRegion* region : regions) {
    if (!region) continue;
    float peak = 0.0f;
    int64_t position = -1;
    if (!SvBatch_SearchRegionsPeak(&docData, {region}, &position, &peak, window)) {
      SvBatch_Host().showAlert(
          SvBatch_FillObjects(SvBatch_Str("Couldn't read the Peak of the file \"%@\""), {audioFileNameOf(*region)}));
      peak = 0.0f;
    }
    if (peak <= 0.0f) continue;
    double gain = target / peak;
    if (gain < 0.0) gain = 0.0;
    if (gain > kMaxNormalizeGain) {
      SvBatch_Host().showAlert(SvBatch_FillObjects(SvBatch_Str("The file \"%@\" can't be normalized nondestructively"),
                                                   {audioFileNameOf(*region)}));
      continue;
    }
    setBothGains(docData, *region, gain);
  }
}

void normalizeTogether(SvDocData& docData, const std::vector<SvRegion*>& regions, double target, void* window) {
  float peak = 0.0f;
  int64_t position = -1;
  if (!SvBatch_SearchRegionsPeak(&docData, regions, &position, &peak, window)) return;
  const double gain = SvNormalize_JointGain(target, peak);
  for (SvRegion* region : regions)
    if (region) setBothGains(docData, *region, gain);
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
  if (peak) *peak = 0.0f;
  if (peakPosition) *peakPosition = -1;
  if (!docData || regions.empty() || !SvEngine_IsFree()) return false;
  SvBatchList list(window);
  SvBatch_Host().stopPlaying();
  if (list.setupWithSourceArray(regions, kSvBatchSearchRegionPeak)) list.runAllCalculations();
  return list.getMaxValue(peak, peakPosition);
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
