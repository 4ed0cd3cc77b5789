#pragma once
// One source of a batch (a region, a track, the whole mix or a file) with
// its action, its destination, the placeholder files that reserve the
// destination's names, what its render measured and its result.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/playback/batch/nav_audio_descr.h"
#include "app/playback/batch/render_element.h"
#include "platform/carbon/file_ref.h"

class SvDocData;
class SvRegion;
class SvTrackMarker;

// Action types.
enum SvBatchActionType : int {
  kSvBatchBounceRegion = 1,
  kSvBatchBounceTrack = 2,
  kSvBatchBounceMix = 3,
  kSvBatchBounceMixForBurn = 4,
  kSvBatchCheckRegionClipping = 5,
  kSvBatchCheckTrackClipping = 6,
  kSvBatchCheckDiscClipping = 7,
  kSvBatchSearchRegionPeak = 8,
  kSvBatchSearchTrackPeak = 9,
  kSvBatchSearchDocumentPeak = 10,
  kSvBatchConvertFile = 11,
  kSvBatchFileUsable = 12,
};

// Data types of a source.
inline constexpr int kSvBatchDataRegion = 1;
inline constexpr int kSvBatchDataTrack = 2;
inline constexpr int kSvBatchDataMix = 3;
inline constexpr int kSvBatchDataObject = 4;

// Frames computed for a conversion whose source length is unknown: two minutes.
inline constexpr int64_t kSvBatchUnknownConversionFrames = 5292000;

class SvBatchElem {
 public:
  // The object of a file element: the source path (convert) or the audio
  // path array of a usable file.
  using Object = std::variant<std::string, std::vector<std::string>>;

  // Nothing for a missing source or an action the source does not take.
  static std::unique_ptr<SvBatchElem> fromRgn(SvRegion* region, int actionType,
                                              std::unique_ptr<SvNavAudioDescr> destination);
  static std::unique_ptr<SvBatchElem> fromTrk(SvTrackMarker* track, int actionType,
                                              std::unique_ptr<SvNavAudioDescr> destination);
  static std::unique_ptr<SvBatchElem> fromMix(SvDocData* docData, int actionType,
                                              std::unique_ptr<SvNavAudioDescr> destination);
  static std::unique_ptr<SvBatchElem> fromObj(Object object, int actionType,
                                              std::unique_ptr<SvNavAudioDescr> destination);
  // Drops the placeholders (deleteDummyFiles).
  ~SvBatchElem();
  SvBatchElem(const SvBatchElem&) = delete;
  SvBatchElem& operator=(const SvBatchElem&) = delete;

  int batchActionType() const { return m_batchActionType; }
  int dataType() const { return m_dataType; }
  const SvNavAudioDescr* audioDescr() const { return m_audioDescr.get(); }
  SvBounceClipTest* clipTest() { return &m_clipTest; }
  const SvBounceClipTest& clipRecord() const { return m_clipTest; }
  int result() const { return m_result; }
  void setResult(int result) { m_result = result; }
  SvDocData* docData() const;
  SvRegion* bounceRgn() const { return m_dataType == kSvBatchDataRegion ? m_rgn : nullptr; }
  SvTrackMarker* track() const { return m_trk; }
  int64_t bounceStart() const;
  // A position of the element's batch playlist on the document's disc time,
  // the first pause included: where the counter shows it.
  int64_t discTimeOf(int64_t playlistPosition) const;
  int64_t bounceLength() const;
  int64_t numCalculationFrames() const;
  double progressMaxValue() const;
  std::string sourceName() const;
  std::string fileName() const { return m_audioDescr ? m_audioDescr->fileName() : std::string(); }
  std::string objAsString() const;
  std::vector<std::string> objAsArray() const;

  bool createDummyFiles();
  bool deleteDummyFiles();
  bool deleteDestinationFiles();
  bool hasDummyFiles() const { return m_dummyFileRef0.isDefined() || m_dummyFileRef1.isDefined(); }
  bool doShowResults() const { return m_batchActionType != kSvBatchFileUsable && m_result != kSvBatchCancelled; }
  bool replaceRgnAudioWithBounce();

 private:
  SvBatchElem(int dataType, int actionType, std::unique_ptr<SvNavAudioDescr> destination);
  static bool allowed(int dataType, int actionType);
  bool createOneDummyFile(const std::string& path, platform::carbon::FileRef& ref, int64_t bytes);

  std::unique_ptr<SvNavAudioDescr> m_audioDescr;
  SvRegion* m_rgn = nullptr;
  SvTrackMarker* m_trk = nullptr;
  SvDocData* m_docData = nullptr;
  std::optional<Object> m_obj;
  int m_dataType = 0;
  int m_batchActionType = 0;
  platform::carbon::FileRef m_dummyFileRef0, m_dummyFileRef1;
  SvBounceClipTest m_clipTest;
  int m_result = kSvBatchNotRun;
};
