#pragma once
// The import of audio files through a batch: files the program reads are
// taken as they are (with the partner of a split-stereo file), foreign files
// are converted to standard audio files first, with the conversion save
// panels, the progress sheet and the results table of every batch.

#include <string>
#include <vector>

#include "app/document/document_object_services.h"

inline constexpr const char* kSvBatchListConvert_audioPathArray = "kSvBatchListConvert_audioPathArray";
inline constexpr const char* kSvBatchListConvert_convertSrcPath = "kSvBatchListConvert_convertSrcPath";

// Sets up, runs and reports the import batch for the window; answers the
// audio path arrays to open, each once, in the order given.
std::vector<std::vector<std::string>> SvBatch_ImportAudioFiles(const std::vector<std::string>& paths, void* window);

// The document object's services backed by the batches: rendering a disc
// image (a mix bounce to the path) and importing audio files. The
// application installs it with SvSetDocumentServices, or derives its own.
class SvBatchDocumentServices : public SvDocumentServices {
 public:
  bool renderDiscImage(SvDocument& document, const std::string& path) override;
  std::vector<std::vector<std::string>> importAudioFiles(SvDocument& document,
                                                         const std::vector<std::string>& paths) override;
};
