#include "app/playback/player_preview.h"

#include <algorithm>

#include "app/document/region_marker.h"
#include "app/prefs/prefs_sv2.h"

namespace {

constexpr int64_t kFramesPerSecond = 44100;

// Seconds from the preferences as frames, with the fixed half second.
// Negative preferences count as 0; absurd ones are capped at a day.
int64_t marginFrames(int64_t seconds) {
  return std::clamp<int64_t>(seconds, 0, 86400) * kFramesPerSecond + SvPlayerPreview::kExtraFrames;
}

}  // namespace

std::vector<SvPreviewTrack> SvPreviewTrack::fromTracks(const std::vector<SvTrackMarker*>& tracks) {
  std::vector<SvPreviewTrack> times;
  for (const SvTrackMarker* track : tracks)
    if (track) times.push_back({track->firstAbsTime(), track->absTime(), track->trackLength()});
  return times;
}

std::unique_ptr<SvPlayerPreview> SvPlayerPreview::initWithTracks(const std::vector<SvPreviewTrack>& tracks,
                                                                 int64_t* startTime, const SvPrefsSv2& prefs) {
  if (!startTime || tracks.empty()) return nullptr;
  std::unique_ptr<SvPlayerPreview> preview(new SvPlayerPreview);
  const int64_t discStop = *startTime;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const SvPreviewTrack& track = tracks[i];
    const int64_t before = marginFrames(prefs.previewSecsBefore());
    const int64_t after = marginFrames(prefs.previewSecsAfter());
    const int64_t start = std::max<int64_t>(0, track.firstAbsTime - before);
    const int64_t stop = std::max<int64_t>(0, track.absTime + after);
    if (stop - start >= kShortestPiece) preview->m_previewElems.push_back({start, stop});
    // After the last track: its end up to the end of the disc.
    if (i + 1 == tracks.size() && discStop > 0) {
      const int64_t endStart = std::max<int64_t>(0, track.absTime + track.trackLength - before);
      if (discStop - endStart >= kShortestPiece) preview->m_previewElems.push_back({endStart, discStop});
    }
  }
  if (preview->m_previewElems.empty()) return nullptr;
  preview->m_currIndex = 0;
  preview->m_currStop = preview->m_previewElems.front().m_stopTime;
  *startTime = preview->m_previewElems.front().m_startTime;
  return preview;
}

int64_t SvPlayerPreview::updatePreview(int64_t cursor) {
  if (cursor < m_currStop) return -1;
  const size_t next = static_cast<size_t>(m_currIndex + 1);
  if (m_currIndex < 0 || next >= m_previewElems.size()) return -2;
  m_currIndex = static_cast<int32_t>(next);
  m_currStop = m_previewElems[next].m_stopTime;
  return m_previewElems[next].m_startTime;
}
