#include "app/playback/batch/render_element.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/document/sd2_resources.h"
#include "app/playback/batch/batch_host.h"
#include "app/playback/batch/nav_audio_descr.h"
#include "app/playback/engine_glue.h"

namespace {

// The engine's file mode for "no file", with the sample size it takes.
constexpr int kTestFileMode = 4;
constexpr int kTestSampleSize = 5;

bool openEngine(int64_t start, int64_t length, const SvNavAudioDescr* destination) {
  if (!destination) return SvEngine_OpenBounce(kTestFileMode, 0, kTestSampleSize, nullptr, start);
  if (destination->fileSizeLargerThan2GB(length)) {
    SvBatch_Host().showAlert(SvBatch_Str(
        "Error initiating the bounce process. Please make sure the size of the bounce file does not exceed 2GB."));
    return false;
  }
  const bool split = destination->fileMode() == SvNavAudioDescr::kFileModeSplit && destination->filePath_R();
  const std::string first = destination->filePath();
  const std::string second = split ? *destination->filePath_R() : std::string();
  const char* specs[2] = {first.c_str(), split ? second.c_str() : nullptr};
  return SvEngine_OpenBounce(destination->fileMode(), destination->fileType(), destination->sampleSize(), specs,
                             start);
}

void writeSd2Regions(const SvNavAudioDescr& destination, int64_t length) {
  if (destination.fileType() != SvNavAudioDescr::kFileTypeSd2) return;
  SvFSSpec first, second;
  if (!destination.getFSSpec0(first, second)) return;
  SvWriteSd2RegionResource(first, length);
  if (destination.fileMode() == SvNavAudioDescr::kFileModeSplit && second.isValid())
    SvWriteSd2RegionResource(second, length);
}

// A block that failed because a region's file could not be read names the
// file: the user can restore it, where a bare "Error" says nothing.
void reportUnreadableSource() {
  const std::string path = SvEngine_ReadFailurePath();
  if (path.empty()) return;
  SvBatch_Host().showAlert(SvBatch_FillObjects(
      SvBatch_Str("The audio file \"%@\" could not be read. It may have been moved, changed or damaged."), {path}));
}

void deleteFiles(const SvNavAudioDescr& destination) {
  SvBatch_RemoveFile(destination.filePath());
  if (destination.fileMode() == SvNavAudioDescr::kFileModeSplit && destination.filePath_R())
    SvBatch_RemoveFile(*destination.filePath_R());
}

}  // namespace

int SvBatch_RenderElement(int64_t start, int64_t length, const SvNavAudioDescr* destination,
                          SvBounceClipTest* clipTest, bool stopAtClip, SvBatchProgress* progress) {
  if (length <= 0) return kSvBatchEmpty;
  if (clipTest) {
    clipTest->clippingOffset = -1;
    clipTest->maxValue = 0.0f;
  }
  if (!openEngine(start, length, destination)) return kSvBatchError;
  SvEngine_SetChannelSlot(nullptr, 0);
  SvEngine_SetChannelSlot(nullptr, 1);

  int64_t position = start;
  int64_t remaining = length;
  double maximum = 0.0;
  bool clipped = false, cancelled = false, failed = false;
  int64_t clipPosition = -1, peakPosition = -1;
  while (remaining > 0) {
    if (progress && !progress->doBatchElementBit(static_cast<double>(position - start))) {
      cancelled = true;
      break;
    }
    const int64_t block = std::min(remaining, kSvBatchBlockFrames);
    if (!SvEngine_BounceBlock(position, block)) {
      failed = true;
      reportUnreadableSource();
      break;
    }
    const double peak = SvEngine_GetBouncePeak();
    if (peak > maximum) {
      peakPosition = SvEngine_GetBouncePeakPosition();
      if (peak > 1.0 && !clipped) {
        clipPosition = peakPosition;
        clipped = true;
        if (stopAtClip) {
          maximum = peak;
          break;
        }
      }
      maximum = peak;
    }
    position += block;
    remaining -= block;
  }
  if (clipTest) {
    clipTest->clippingOffset = clipPosition;
    clipTest->maxValueOffset = peakPosition;
    clipTest->maxValue = static_cast<float>(maximum);
  }
  if (!SvEngine_FinishBounce()) failed = true;

  const int result = failed ? kSvBatchError : cancelled ? kSvBatchCancelled : clipped ? kSvBatchClipping : kSvBatchOk;
  if (result == kSvBatchOk || (result == kSvBatchClipping && !stopAtClip)) {
    if (destination) writeSd2Regions(*destination, length);
    return kSvBatchOk;
  }
  if (destination) deleteFiles(*destination);
  return result;
}
