#include "app/playback/player.h"

#include "app/document/doc_data.h"
#include "app/playback/engine_glue.h"
#include "app/playback/player_preview.h"
#include "app/playback/playlist.h"
#include "app/prefs/prefs_sv2.h"

using platform::foundation::Notification;
using platform::foundation::NotificationCenter;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

namespace {

SvPlayer* g_currentPlayer = nullptr;
bool g_timeBarClick = false;

constexpr std::chrono::milliseconds kCursorInterval{1000 / 15};

// An erased range holds no position.
constexpr SvTocRange kInvalidTocRange{1, 0, 0, 0, 0, 0};

int64_t numberValue(const PlistDictionary& info, const char* key, bool* found) {
  auto it = info.find(key);
  *found = it != info.end() && it->second.asInteger();
  return *found ? *it->second.asInteger() : 0;
}

}  // namespace

void SvPlayerCommand_sendToggle(const void* sender) {
  NotificationCenter::defaultCenter().post(kSvNotificationRequestPlayCommand, sender,
                                           PlistDictionary{{kSvInfoPlayCommand, int64_t{3}}});
}

void SvPlayerCommand_sendStartOrStop(const void* sender, bool start) {
  NotificationCenter::defaultCenter().post(kSvNotificationRequestPlayCommand, sender,
                                           PlistDictionary{{kSvInfoPlayCommand, int64_t{start ? 1 : 2}}});
}

void SvPlayerCommand_sendPlayRange(const void* sender, int64_t start, int64_t stop) {
  NotificationCenter::defaultCenter().post(
      kSvNotificationRequestPlayRange, sender,
      PlistDictionary{{kSvInfoPlayRangeStart, start}, {kSvInfoPlayRangeStop, stop}});
}

void SvWaveView_SetTimeBarClick(bool clicking) { g_timeBarClick = clicking; }
bool SvWaveView_TimeBarClick() { return g_timeBarClick; }

// ---- Life ----

std::unique_ptr<SvPlayer> SvPlayer::create(SvDocData* docData, SvPlayerController* controller) {
  if (!docData || !controller) return nullptr;
  std::unique_ptr<SvPlayer> player(new SvPlayer);
  SvPlayer* self = player.get();
  // The main loop fires its timers in modal loops and while controls are
  // tracked too, so the cursor keeps moving then.
  player->m_timer = platform::foundation::mainRunLoop().scheduleRepeating(
      kCursorInterval, [self] { self->playCursorUpdater_timerProc(); });
  if (player->m_timer == platform::foundation::kNoTimer) return nullptr;
  player->m_docData = docData;
  player->m_controller = controller;
  player->m_playTimeStop = docData->audioLength();
  player->m_currTocRange = kInvalidTocRange;
  if (!g_currentPlayer) controller->setPlayCursorPosition(0);
  return player;
}

SvPlayer::~SvPlayer() {
  NotificationCenter::defaultCenter().removeObserver(this);
  invalidateController();
  if (g_currentPlayer == this) g_currentPlayer = nullptr;
}

void SvPlayer::invalidateController() {
  if (m_timer != platform::foundation::kNoTimer) platform::foundation::mainRunLoop().cancelTimer(m_timer);
  m_timer = platform::foundation::kNoTimer;
  m_docData = nullptr;
  m_controller = nullptr;
}

void SvPlayer::stopPlaying() {
  if (g_currentPlayer) g_currentPlayer->doPlayStop();
  g_currentPlayer = nullptr;
}

SvPlayer* SvPlayer::currentPlayer() { return g_currentPlayer; }

// ---- Transport ----

void SvPlayer::doPlayStart() {
  if (m_controller) m_lastPlayStartPosition = m_controller->playCursorPosition();
  doPlayStart1();
}

void SvPlayer::doPlayStart1() {
  releasePreview();
  doPlayStart_local();
}

bool SvPlayer::doPlayStart_local() {
  if (!m_controller || !m_docData) return false;
  if (!SvEngine_IsFree() || m_docData->discHasNoAudio() || m_isPlaying) return false;
  if (g_currentPlayer && g_currentPlayer != this) {
    g_currentPlayer->doPlayStop();
    g_currentPlayer = nullptr;
  }
  m_playTimeStop = SvEngine_SetDocPlaylist(m_docData, 0);
  if (m_playTimeStop <= 0) return false;
  int64_t cursor = m_controller->playCursorPosition();
  const int64_t rangeStart = m_controller->playRangeStart();
  const int64_t rangeStop = m_controller->playRangeStop();
  if (rangeStart < rangeStop) {
    if (cursor < rangeStart || cursor >= rangeStop) {
      m_controller->setPlayCursorPosition(rangeStart);
      cursor = rangeStart;
    }
    SvEngine_SetPlayRange(rangeStart, rangeStop - rangeStart);
  }
  m_badSamples.beginRun(*m_docData);
  SvEngine_StartAt(cursor);
  m_isPlaying = true;
  m_controller->playbackWillStart();
  g_currentPlayer = this;
  return true;
}

bool SvPlayer::doPlayStop() {
  releasePreview();
  if (!m_isPlaying) return false;
  m_isPlaying = false;
  SvEngine_Stop();
  SvEngine_Release();
  if (m_controller) m_controller->playbackWillStop();
  // What the last blocks of the run produced.
  if (m_docData) m_badSamples.check(*m_docData);
  invalidateTocRange();
  if (g_currentPlayer == this) g_currentPlayer = nullptr;
  return true;
}

void SvPlayer::doPlayToggle() {
  if (!SvEngine_IsFree()) return;
  if (m_isPlaying)
    doPlayStop();
  else
    doPlayStart();
}

void SvPlayer::doPlayUpdate() {
  releasePreview();
  if (!m_isPlaying || !m_docData) return;
  const int64_t position = SvEngine_GetPlayPosition();
  SvEngine_Stop();
  m_playTimeStop = SvEngine_SetDocPlaylist(m_docData, 0);
  if (m_playTimeStop > 0) SvEngine_StartAt(position);
}

bool SvPlayer::validateTocRange(bool force) {
  if (!m_controller || !m_docData) return false;
  const int64_t p = m_controller->playCursorPosition();
  if (!force && m_currTocRange.m_indexStart <= p && p < m_currTocRange.m_indexStop) return true;
  if (!m_docData->getCurrTocPoint(&m_currTocRange, p)) {
    invalidateTocRange();
    return false;
  }
  m_controller->setTrackNumber(m_currTocRange.m_trackNum);
  m_controller->setIndexNumber(m_currTocRange.m_indexNum);
  m_controller->setTrackStartTime(m_currTocRange.m_index1_pos);
  m_controller->setTrackStopTime(m_currTocRange.m_trackStop);
  m_controller->setDiscStopTime(m_playTimeStop);
  return true;
}

void SvPlayer::invalidateTocRange() {
  m_currTocRange = kInvalidTocRange;
  if (m_controller) {
    m_controller->setTrackNumber(0);
    m_controller->setIndexNumber(0);
  }
}

void SvPlayer::updateProjectLength() {
  if (!m_docData) return;
  m_playTimeStop = m_docData->audioLength();
  updateCounterDisplay1();
}

bool SvPlayer::fastPlayAllowed() {
  releasePreview();
  return SvEngine_IsFree() && m_docData && !m_docData->discHasNoAudio();
}

void SvPlayer::fastPlay(int32_t mode) {
  if (!fastPlayAllowed() || !m_controller) return;
  m_wasPlaying = m_isPlaying;
  if (m_isPlaying) doPlayStop();
  if (g_currentPlayer && g_currentPlayer != this) {
    g_currentPlayer->doPlayStop();
    g_currentPlayer = nullptr;
  }
  m_playTimeStop = SvEngine_SetDocPlaylist(m_docData, mode);
  if (m_playTimeStop <= 0) return;
  SvEngine_SetPlayRange(0, 0);
  m_badSamples.beginRun(*m_docData);
  SvEngine_StartAt(m_controller->playCursorPosition());
  m_isPlaying = true;
  g_currentPlayer = this;
}

void SvPlayer::playCursorUpdater_forFastPlay() {
  if (!m_controller) return;
  m_controller->setPlayCursorPosition(SvEngine_GetPlayPosition());
  validateTocRange(false);
  send_updatePlayCursor();
}

void SvPlayer::doPlayStop_forFastPlay() {
  doPlayStop();
  if (m_wasPlaying) doPlayStart1();
  m_wasPlaying = false;
}

void SvPlayer::playCursorUpdater_timerProc() {
  if (SvEngine_IsBurning() || !m_isPlaying || !m_controller) return;
  const int64_t position = SvEngine_GetPlayPosition();
  m_controller->setPlayCursorPosition(position);
  validateTocRange(false);
  send_updatePlayCursor();
  if (m_docData && m_badSamples.check(*m_docData) && !m_isPlaying) return;
  if (m_playerPreview) {
    const int64_t next = m_playerPreview->updatePreview(position);
    if (next >= 0) {
      setPlayRange(next, next);
      validateTocRange(true);
      send_updatePlayCursor_jumpToCenter();
    } else if (next < -1) {
      doPlayStop();
      releasePreview();
    }
    return;
  }
  if (position >= m_playTimeStop) doPlayStop();
}

// ---- Notifications ----

void SvPlayer::addReceiver_updatePlayCursor(const void* receiver, NotificationCenter::Handler handler) {
  NotificationCenter::defaultCenter().addObserver(receiver, kSvNotificationUpdatePlayCursor, this,
                                                  std::move(handler));
}

void SvPlayer::addSender_requestPlayRange(const void* sender) {
  NotificationCenter::defaultCenter().addObserver(this, kSvNotificationRequestPlayRange, sender,
                                                  [this](const Notification& n) { receive_requestPlayRange(n); });
}

void SvPlayer::addSender_requestPlayCommand(const void* sender) {
  NotificationCenter::defaultCenter().addObserver(this, kSvNotificationRequestPlayCommand, sender,
                                                  [this](const Notification& n) { receive_requestPlayCommand(n); });
}

void SvPlayer::receive_requestPlayCommand(const Notification& notification) {
  bool found = false;
  switch (numberValue(notification.userInfo, kSvInfoPlayCommand, &found)) {
    case 1: doPlayStart(); break;
    case 2: doPlayStop(); break;
    case 3: doPlayToggle(); break;
    default: break;
  }
}

void SvPlayer::receive_requestPlayRange(const Notification& notification) {
  bool foundStart = false, foundStop = false;
  const int64_t start = numberValue(notification.userInfo, kSvInfoPlayRangeStart, &foundStart);
  const int64_t stop = numberValue(notification.userInfo, kSvInfoPlayRangeStop, &foundStop);
  if (!foundStart || !foundStop) return;  // a request without its values asks for nothing
  releasePreview();
  setPlayRange(start, stop);
}

void SvPlayer::postCursor(bool jumpToCenter) {
  if (!m_controller) return;
  NotificationCenter::defaultCenter().post(
      kSvNotificationUpdatePlayCursor, this,
      PlistDictionary{{kSvInfoTrackNumber, int64_t{m_controller->trackNumber()}},
                      {kSvInfoIndexNumber, int64_t{m_controller->indexNumber()}},
                      {kSvInfoPlayPosition, m_controller->playCursorPosition_withCounterMode2()},
                      {kSvInfoJumpToCenter, jumpToCenter}});
}

void SvPlayer::updateCounterDisplay1() {
  validateTocRange(true);
  send_updatePlayCursor();
}

// ---- Play range and navigation ----

void SvPlayer::setPlayRange(int64_t start, int64_t stop) {
  if (!m_controller) return;
  if (start >= stop) {
    const int64_t rangeStart = m_controller->playRangeStart();
    const int64_t rangeStop = m_controller->playRangeStop();
    if (rangeStart < rangeStop && (start < rangeStart || start >= rangeStop)) {
      m_controller->setPlayRangeStart(1);
      m_controller->setPlayRangeStop(0);
      m_controller->doErasePlayRange();
    }
    if (m_isPlaying) {
      SvEngine_Stop();
      SvEngine_StartAt(start);
    } else {
      m_controller->setPlayCursorPosition(start);
      validateTocRange(true);
      send_updatePlayCursor_jumpToCenter();
    }
    return;
  }
  m_controller->setPlayRangeStart(start);
  m_controller->setPlayRangeStop(stop);
  if (m_isPlaying) {
    SvEngine_Stop();
    SvEngine_SetPlayRange(start, stop - start);
    SvEngine_StartAt(start);
  }
}

void SvPlayer::jumpTo(int64_t target) {
  releasePreview();
  setPlayRange(target, target);
  validateTocRange(true);
}

void SvPlayer::doNextRegion() {
  if (m_docData && m_controller) jumpTo(m_docData->next_region_pos(m_controller->playCursorPosition()));
}
void SvPlayer::doPrevRegion() {
  if (m_docData && m_controller) jumpTo(m_docData->prev_region_pos(m_controller->playCursorPosition()));
}
void SvPlayer::doNextTrack() {
  if (m_docData && m_controller) jumpTo(m_docData->next_index1_pos(m_controller->playCursorPosition()));
}
void SvPlayer::doPrevTrack() {
  if (!m_docData || !m_controller) return;
  const int64_t cursor = m_controller->playCursorPosition();
  const int64_t from = cursor - m_currTocRange.m_index1_pos <= kPrevJumpWindow ? m_currTocRange.m_index1_pos : cursor;
  jumpTo(m_docData->prev_index1_pos(from));
}
void SvPlayer::doNextIndex() {
  if (m_docData && m_controller) jumpTo(m_docData->next_indexN_pos(m_controller->playCursorPosition()));
}
void SvPlayer::doPrevIndex() {
  if (!m_docData || !m_controller) return;
  const int64_t cursor = m_controller->playCursorPosition();
  const int64_t from = cursor - m_currTocRange.m_indexStart <= kPrevJumpWindow ? m_currTocRange.m_indexStart : cursor;
  jumpTo(m_docData->prev_indexN_pos(from));
}
void SvPlayer::doDiscStart() {
  jumpTo(0);
  send_updatePlayCursor();
}
void SvPlayer::doJumpToLastPlayStart() {
  jumpTo(m_lastPlayStartPosition);
  send_updatePlayCursor();
}

// ---- Preview ----

void SvPlayer::releasePreview() { m_playerPreview.reset(); }

void SvPlayer::setupPreviewTracks(const std::vector<SvTrackMarker*>& tracks, int64_t untilDiscStop) {
  stopPlaying();
  releasePreview();
  if (!m_controller) return;
  SvPrefsSv2 standard;
  const SvPrefsSv2& prefs = SvEngine_Host().prefs ? *SvEngine_Host().prefs : standard;
  int64_t start = untilDiscStop;
  auto preview = SvPlayerPreview::initWithTracks(SvPreviewTrack::fromTracks(tracks), &start, prefs);
  if (!preview) return;
  m_playerPreview = std::move(preview);
  setPlayRange(start, start);
  validateTocRange(true);
  send_updatePlayCursor();
  // A preview that cannot start is not kept.
  if (!doPlayStart_local()) releasePreview();
}
