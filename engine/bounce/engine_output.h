#pragma once
// What the engine keeps while it bounces to files, serves a disc image or
// renders CD audio.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/bounce/direct_mapped_reader.h"
#include "engine/files/sample_convert.h"
#include "platform/carbon/data_fork.h"

class CZEPTAudioFile;
struct SRegion;

struct SEngineOutput {
  // File modes of a bounce.
  enum FileMode { kLeft = 0, kRight = 1, kStereo = 2, kTwoFiles = 3, kTest = 4 };
  // File types a bounce can write.
  enum FileType { kAiff = 0, kWave = 1, kSd2 = 2 };
  static constexpr int32_t kBlockFrames = 8192;

  // One output file: the engine's file object, open for appending.
  struct Output {
    CZEPTAudioFile* file = nullptr;  // one reference
  };

  SEngineOutput();
  ~SEngineOutput();
  void ReleaseFiles();

  // The audio files the playlist reads, one reference each, so that a
  // bounce or burn can ask them whether a read failed.
  void TakeSourceFiles(const std::vector<SRegion*>& playlist);
  void ReleaseSourceFiles();
  // Clears the failure marks of the sources and the direct reader.
  void ClearReadFailures();
  // Notes the first source whose read failed since the marks were cleared;
  // false when there is one.
  bool SourcesReadInFull();

  Output outputs[2];
  int64_t bounceStart = 0;
  int64_t bounceLength = 0;
  int32_t fileMode = kTest;
  int32_t savedOutputPair = 0;
  std::vector<float> render;  // interleaved stereo floats of one block

  platform::carbon::DataFork discImage;
  int64_t discImageDataOffset = 0;
  bool discImageBigEndian = false;

  CSVDirectMappedReader reader;
  int64_t nextCddaPosition = -1;  // where the last CD audio request ended

  std::vector<CZEPTAudioFile*> sources;
  std::string failedSource;  // the path of the file a read failed in; empty when none
};

