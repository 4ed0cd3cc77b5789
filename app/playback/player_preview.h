#pragma once
// A preview plays a few seconds around the start of each of a set of
// tracks, one piece after another, so that track starts and pauses can be
// checked quickly. This computes the pieces and tells the player where the
// next one starts; the player plays them from its cursor timer.

#include <cstdint>
#include <memory>
#include <vector>

class SvPrefsSv2;
class SvTrackMarker;

// Where a track lies: its pause start, its start (index 1) and its length,
// in frames on the disc timeline.
struct SvPreviewTrack {
  int64_t firstAbsTime = 0;
  int64_t absTime = 0;
  int64_t trackLength = 0;

  static std::vector<SvPreviewTrack> fromTracks(const std::vector<SvTrackMarker*>& tracks);
};

// One piece of a preview.
struct SvPlayerPreviewElem {
  int64_t m_startTime = 0;
  int64_t m_stopTime = 0;

  static SvPlayerPreviewElem previewElemBetweenStart(int64_t start, int64_t stop) { return {start, stop}; }
};

class SvPlayerPreview {
 public:
  // The half second added on both sides of every piece, and the shortest
  // piece that is played.
  static constexpr int64_t kExtraFrames = 22050;
  static constexpr int64_t kShortestPiece = 44100;

  // `startTime` holds on entry the disc stop for the piece that plays the end
  // of the last track up to it (0 or less: none), and receives the first
  // piece's start. Nothing without `startTime`, without tracks, or when no
  // piece is long enough. The seconds before and after come from `prefs`,
  // read afresh for every track.
  static std::unique_ptr<SvPlayerPreview> initWithTracks(const std::vector<SvPreviewTrack>& tracks,
                                                         int64_t* startTime, const SvPrefsSv2& prefs);

  // -1 while the cursor is before the current piece's stop; else moves to
  // the next piece and answers its start; -2 when there is none.
  int64_t updatePreview(int64_t cursor);

  const std::vector<SvPlayerPreviewElem>& previewElems() const { return m_previewElems; }
  int32_t currIndex() const { return m_currIndex; }

 private:
  SvPlayerPreview() = default;

  std::vector<SvPlayerPreviewElem> m_previewElems;
  int32_t m_currIndex = -1;
  int64_t m_currStop = 0;
};
