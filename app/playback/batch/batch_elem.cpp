#include "app/playback/batch/batch_elem.h"

#include <filesystem>

#include "app/document/doc_data.h"
#include "app/document/files/audio_format.h"
#include "app/document/region.h"
#include "app/document/region_marker.h"
#include "app/playback/batch/batch_host.h"
#include "app/playback/batch/placeholder_file.h"

namespace {
constexpr int64_t kFirstPause = 88200;
}

SvBatchElem::SvBatchElem(int dataType, int actionType, std::unique_ptr<SvNavAudioDescr> destination)
    : m_audioDescr(std::move(destination)), m_dataType(dataType), m_batchActionType(actionType) {}

SvBatchElem::~SvBatchElem() { deleteDummyFiles(); }

bool SvBatchElem::allowed(int dataType, int actionType) {
  switch (dataType) {
    case kSvBatchDataRegion:
      return actionType == kSvBatchBounceRegion || actionType == kSvBatchCheckRegionClipping ||
             actionType == kSvBatchSearchRegionPeak;
    case kSvBatchDataTrack:
      return actionType == kSvBatchBounceTrack || actionType == kSvBatchCheckTrackClipping ||
             actionType == kSvBatchSearchTrackPeak;
    case kSvBatchDataMix:
      return actionType == kSvBatchBounceMix || actionType == kSvBatchBounceMixForBurn ||
             actionType == kSvBatchCheckDiscClipping || actionType == kSvBatchSearchDocumentPeak;
    case kSvBatchDataObject: return actionType == kSvBatchConvertFile || actionType == kSvBatchFileUsable;
    default: return false;
  }
}

std::unique_ptr<SvBatchElem> SvBatchElem::fromRgn(SvRegion* region, int actionType,
                                                  std::unique_ptr<SvNavAudioDescr> destination) {
  if (!region || !allowed(kSvBatchDataRegion, actionType)) return nullptr;
  std::unique_ptr<SvBatchElem> element(new SvBatchElem(kSvBatchDataRegion, actionType, std::move(destination)));
  element->m_rgn = region;
  return element;
}

std::unique_ptr<SvBatchElem> SvBatchElem::fromTrk(SvTrackMarker* track, int actionType,
                                                  std::unique_ptr<SvNavAudioDescr> destination) {
  if (!track || !allowed(kSvBatchDataTrack, actionType)) return nullptr;
  std::unique_ptr<SvBatchElem> element(new SvBatchElem(kSvBatchDataTrack, actionType, std::move(destination)));
  element->m_trk = track;
  return element;
}

std::unique_ptr<SvBatchElem> SvBatchElem::fromMix(SvDocData* docData, int actionType,
                                                  std::unique_ptr<SvNavAudioDescr> destination) {
  if (!docData || !allowed(kSvBatchDataMix, actionType)) return nullptr;
  std::unique_ptr<SvBatchElem> element(new SvBatchElem(kSvBatchDataMix, actionType, std::move(destination)));
  element->m_docData = docData;
  return element;
}

std::unique_ptr<SvBatchElem> SvBatchElem::fromObj(Object object, int actionType,
                                                  std::unique_ptr<SvNavAudioDescr> destination) {
  if (!allowed(kSvBatchDataObject, actionType)) return nullptr;
  std::unique_ptr<SvBatchElem> element(new SvBatchElem(kSvBatchDataObject, actionType, std::move(destination)));
  element->m_obj = std::move(object);
  return element;
}

SvDocData* SvBatchElem::docData() const {
  switch (m_dataType) {
    case kSvBatchDataRegion: return m_rgn->docData();
    case kSvBatchDataTrack: return m_trk->docData();
    case kSvBatchDataMix: return m_docData;
    default: return nullptr;
  }
}

int64_t SvBatchElem::bounceStart() const {
  // The batch playlist leaves out the 2-second first pause.
  return m_dataType == kSvBatchDataTrack ? m_trk->absTime() - kFirstPause : 0;
}

int64_t SvBatchElem::discTimeOf(int64_t playlistPosition) const {
  switch (m_dataType) {
    case kSvBatchDataRegion: return m_rgn->startAbsTime() + playlistPosition;
    case kSvBatchDataTrack:
    case kSvBatchDataMix: return playlistPosition + kFirstPause;
    default: return playlistPosition;
  }
}

int64_t SvBatchElem::bounceLength() const {
  switch (m_dataType) {
    case kSvBatchDataRegion: return m_rgn->audioLength();
    case kSvBatchDataTrack: return m_trk->trackLength();
    case kSvBatchDataMix: return m_docData->audioLength() - kFirstPause;
    default: return 0;
  }
}

int64_t SvBatchElem::numCalculationFrames() const {
  if (m_dataType != kSvBatchDataObject) return bounceLength();
  if (m_batchActionType != kSvBatchConvertFile) return 0;
  if (auto format = SvAudioFormat::audioFormatWithPath(objAsString()); format && format->getNumFramesReal() > 0)
    return format->getNumFramesReal();
  return kSvBatchUnknownConversionFrames;
}

double SvBatchElem::progressMaxValue() const {
  if (m_batchActionType == kSvBatchConvertFile) return 100.0;
  if (m_batchActionType == kSvBatchFileUsable) return 0.0;
  return static_cast<double>(numCalculationFrames());
}

std::string SvBatchElem::sourceName() const {
  switch (m_dataType) {
    case kSvBatchDataRegion: return m_rgn->name();
    case kSvBatchDataTrack: return m_trk->marker()->name();
    case kSvBatchDataMix: return m_docData->docName();
    default:
      if (m_batchActionType == kSvBatchConvertFile) return std::filesystem::path(objAsString()).filename().string();
      return {};
  }
}

std::string SvBatchElem::objAsString() const {
  if (m_obj)
    if (const auto* path = std::get_if<std::string>(&*m_obj)) return *path;
  return {};
}

std::vector<std::string> SvBatchElem::objAsArray() const {
  if (m_obj)
    if (const auto* paths = std::get_if<std::vector<std::string>>(&*m_obj)) return *paths;
  return {};
}

bool SvBatchElem::createOneDummyFile(const std::string& path, platform::carbon::FileRef& ref, int64_t bytes) {
  const int code = SvFile_CreatePlaceholder(path, ref, bytes);
  if (code == kSvPlaceholderOk) return true;
  ref = {};
  SvBatch_Host().showAlert(SvPlaceholderAlertText(code, bytes));
  return false;
}

bool SvBatchElem::createDummyFiles() {
  const int64_t frames = numCalculationFrames();
  if (frames <= 0 || !m_audioDescr || hasDummyFiles()) return false;
  const int sampleSize = m_audioDescr->sampleSize();
  if (sampleSize < 1 || sampleSize > 3 || m_audioDescr->fileType() > 2) return false;
  const int64_t channels = m_audioDescr->fileMode() == SvNavAudioDescr::kFileModeInterleaved ? 2 : 1;
  const int64_t bytes = frames * channels * sampleSize;
  if (!createOneDummyFile(m_audioDescr->filePath(), m_dummyFileRef0, bytes)) return false;
  if (m_audioDescr->fileMode() != SvNavAudioDescr::kFileModeSplit || !m_audioDescr->filePath_R()) return true;
  if (createOneDummyFile(*m_audioDescr->filePath_R(), m_dummyFileRef1, bytes)) return true;
  m_dummyFileRef0.deleteFile();
  m_dummyFileRef0 = {};
  return false;
}

bool SvBatchElem::deleteDummyFiles() {
  // A bounce's placeholders are its destination files, which the engine
  // then writes.
  if (m_batchActionType >= kSvBatchBounceRegion && m_batchActionType <= kSvBatchBounceMixForBurn) return true;
  bool ok = true;
  for (platform::carbon::FileRef* ref : {&m_dummyFileRef0, &m_dummyFileRef1}) {
    if (!ref->isDefined()) continue;
    if (!platform::carbon::succeeded(ref->deleteFile())) ok = false;
    *ref = {};
  }
  return ok;
}

bool SvBatchElem::deleteDestinationFiles() {
  if (!m_audioDescr) return true;
  bool ok = true;
  if (m_audioDescr->filePath_R() && !SvBatch_RemoveFile(*m_audioDescr->filePath_R())) ok = false;
  if (!SvBatch_RemoveFile(m_audioDescr->filePath())) ok = false;
  return ok;
}

bool SvBatchElem::replaceRgnAudioWithBounce() {
  if (m_result != kSvBatchOk || !bounceRgn() || !m_audioDescr) return false;
  const int mode = m_audioDescr->fileMode();
  if (mode != SvNavAudioDescr::kFileModeInterleaved && mode != SvNavAudioDescr::kFileModeSplit) return false;
  SvDocData* owner = m_rgn->docData();
  if (!owner || !owner->replaceRgnWithBounce(m_rgn, m_audioDescr->pathArray())) return false;
  // The region is gone now; the element keeps no pointer to it.
  m_rgn = nullptr;
  m_dataType = 0;
  return true;
}
