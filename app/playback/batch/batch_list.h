#pragma once
// A batch: one element per source, set up from the user's selection (with
// the save panels where the action writes audio), run element by element
// through the engine with a progress sheet, then reported. Releasing a list
// deletes the files of every element that did not succeed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/playback/batch/batch_elem.h"

class SvDlogProgress;
class SvDocData;
class SvRegion;
class SvTrackMarker;

class SvBatchList {
 public:
  // An empty list bound to the document window that the sheets attach to.
  explicit SvBatchList(void* docWindow) : m_docWindow(docWindow) {}
  ~SvBatchList();
  SvBatchList(const SvBatchList&) = delete;
  SvBatchList& operator=(const SvBatchList&) = delete;

  void* docWindow() const { return m_docWindow; }
  const std::vector<std::unique_ptr<SvBatchElem>>& batchElems() const { return m_batchElems; }
  std::vector<SvBatchElem*> elementPointers() const;

  // The set-up doors; both answer false for a type their sources do not
  // take, and after a set-up that kept elements, deleteAllDummyFiles.
  bool setupWithSourceArray(const std::vector<SvRegion*>& regions, int actionType);
  bool setupWithSourceArray(const std::vector<SvTrackMarker*>& tracks, int actionType);
  bool setupWithMixSource(SvDocData* docData, const std::optional<std::string>& path, int actionType);

  bool setupWithRgnArray_toBounce(const std::vector<SvRegion*>& regions, int actionType);
  bool setupWithTrkArray_toBounce(const std::vector<SvTrackMarker*>& tracks, int actionType);
  bool setupWithRgnArray_toTest(const std::vector<SvRegion*>& regions, int actionType);
  bool setupWithTrkArray_toTest(const std::vector<SvTrackMarker*>& tracks, int actionType);
  bool setupWithMix_toBounce(SvDocData* docData, const std::optional<std::string>& path, int actionType);
  bool setupWithMix_toTest(SvDocData* docData, int actionType);

  bool deleteAllDummyFiles();
  double progressMaxValueSum() const;
  void runAllCalculations();
  int runOneCalculation();
  bool doShowResults() const;
  void showBatchResults();
  void replaceRgnAudioWithBounce();
  // The highest peak over the region peak searches that ran.
  bool getMaxValue(float* peak, int64_t* offset) const;

  // The import conversion (see batch_convert.h).
  bool setupWithSinglePathsToImport(const std::vector<std::string>& paths);
  std::vector<std::vector<std::string>> runAllCalculations_convert();
  void showBatchResults_convert();

  // Elements are added by the set-ups; tests add their own.
  void addElement(std::unique_ptr<SvBatchElem> element) { m_batchElems.push_back(std::move(element)); }

 private:
  // One bounce set-up over named items: the save panel or the remembered
  // destination for each, then the element if its placeholders are made.
  template <typename Item, typename MakeElement, typename NameOf>
  bool setupBounceItems(const std::vector<Item*>& items, const char* titleKey, const char* messageKey,
                        MakeElement make, NameOf nameOf);
  void runElement(SvBatchElem& element, bool stopAtClipPreference, SvDlogProgress& progress);

  std::vector<std::unique_ptr<SvBatchElem>> m_batchElems;
  void* m_docWindow;
};

// Entry operations of the document's commands; the window is the document
// window that owns the sheets.
bool SvBatch_BounceDisc(SvDocData* docData, void* window);
bool SvBatch_BounceMixToPath(SvDocData* docData, const std::string& path, void* window);
bool SvBatch_BounceMixForBurn(SvDocData* docData, const std::string& path, void* window);
void SvBatch_BounceTracks(SvDocData* docData, const std::vector<SvTrackMarker*>& tracks, void* window);
void SvBatch_BounceRegions(SvDocData* docData, const std::vector<SvRegion*>& regions, void* window);
void SvBatch_CheckDiscClipping(SvDocData* docData, void* window);
void SvBatch_CheckRegionClipping(SvDocData* docData, const std::vector<SvRegion*>& regions, void* window);
