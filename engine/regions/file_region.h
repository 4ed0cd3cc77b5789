#pragma once
// Regions that play a stretch of an audio file: the file region reads it
// through the file's sector cache, and the play region that the playlist net
// makes adds the fade gains and, for files at another rate, resampling.

#include <cstdint>
#include <memory>

#include "engine/files/file_header.h"
#include "engine/regions/fade_curve.h"
#include "engine/regions/region.h"

class CZEPTAudioFile;
class CZEPTResampleChain;

class CZEPTFileRegion : public CZEPTRegion {
 public:
  // Takes a reference on the file.
  CZEPTFileRegion(int32_t lane, int32_t start, int32_t length, CZEPTAudioFile* file, int32_t fileOffset);

  CZEPTAudioFile* File() const { return file_; }
  void SetFile(CZEPTAudioFile* file);
  int32_t FileOffset() const { return fileOffset_; }
  int32_t Type() const { return type_; }
  void SetType(int32_t type) { type_ = type; }
  int32_t HintCountdown() const { return hintCountdown_; }
  void SetHintCountdown(int32_t n) { hintCountdown_ = n < 1 ? 1 : n; }

  int Hint(int32_t start, int32_t length) override;
  int Unhint(int32_t start, int32_t length) override;
  int Read(SSampleView* left, SSampleView* right, int32_t position, bool synchronous) override;
  int EndRead(SSampleView* left, SSampleView* right, bool synchronous) override;
  void ReleaseCache() override;
  void WithdrawnHints() override { hintCountdown_ = 2; }

 protected:
  ~CZEPTFileRegion() override;
  // Reads the file block holding a file frame into the views; 0 on success.
  // The read takes at least one render block, or wantedFrames when more.
  int ReadFileFrames(int32_t fileFrame, bool synchronous, SSampleView* left, SSampleView* right,
                     int32_t wantedFrames = 0);
  void ReleaseHeldBlock();
  void SetFileOffset(int32_t offset) { fileOffset_ = offset; }

 private:
  CZEPTAudioFile* file_ = nullptr;
  int32_t fileOffset_;
  int32_t type_ = 0;
  int32_t hintCountdown_ = 0;
  SFileRead held_;
  SFileRead heldRight_;
  bool holding_ = false;
};

class CZEPTPlayRegion : public CZEPTFileRegion {
 public:
  // Frames of each half of the read buffer of a resampling region.
  static constexpr int32_t kHalfFrames = 2048;

  CZEPTPlayRegion(int32_t lane, int32_t start, int32_t length, CZEPTAudioFile* file, int32_t fileOffset);

  bool Resamples() const { return resampling_ != nullptr; }
  double RateRatio() const { return ratio_; }

  // The gain of a channel follows the curve from the start to the end gain
  // over [start - head offset, end + tail cut); reversed for a fade-out.
  void SetFade(int32_t channel, float startGain, float endGain, float x1, float y1, float x2, float y2,
               int32_t headOffset, int32_t tailCut, int32_t latencyShift, bool reverse);
  float GainAt(int32_t position, int32_t channel) override;
  bool HasConstantGain(int32_t channel) const override;
  int32_t LatencyShift(int32_t channel) const override;

  int Hint(int32_t start, int32_t length) override;
  int Unhint(int32_t start, int32_t length) override;
  int Read(SSampleView* left, SSampleView* right, int32_t position, bool synchronous) override;
  int EndRead(SSampleView* left, SSampleView* right, bool synchronous) override;
  void ResetResampler() override;

  // Fills the destination with frames resampled to the engine rate from a
  // timeline position on; missing source data gives zeros.
  void ResampledRead(int32_t position, int32_t frames, float* left, float* right, bool synchronous);

 protected:
  ~CZEPTPlayRegion() override;

 private:
  struct Resampling;
  void MapToFile(int32_t& start, int32_t& length) const;

  SChannelFade fades_[2];
  bool reverse_ = false;
  double ratio_ = 1.0;
  std::unique_ptr<Resampling> resampling_;
};
