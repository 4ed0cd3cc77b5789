#pragma once
// The transport of one document window: starts and stops the engine,
// follows its play position with a timer on the main run loop (1/15 s),
// keeps the cursor's track and index, runs fast forward and rewind, moves
// through regions, tracks and indexes, and talks to the window's views
// through notifications. One player owns the transport at a time.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/document/toc_range.h"
#include "app/playback/bad_sample_watch.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"

class SvDocData;
class SvPlayerPreview;
class SvTrackMarker;

inline constexpr const char* kSvNotificationRequestPlayCommand = "SvNotification_requestPlayCommand";
inline constexpr const char* kSvNotificationRequestPlayRange = "SvNotification_requestPlayRange";
inline constexpr const char* kSvNotificationUpdatePlayCursor = "SvNotification_updatePlayCursor";
inline constexpr const char* kSvInfoPlayCommand = "SvNotificationInfo_playCommand";
inline constexpr const char* kSvInfoPlayRangeStart = "SvNotificationInfo_playRangeStart";
inline constexpr const char* kSvInfoPlayRangeStop = "SvNotificationInfo_playRangeStop";
inline constexpr const char* kSvInfoTrackNumber = "SvNotificationInfo_trackNumber";
inline constexpr const char* kSvInfoIndexNumber = "SvNotificationInfo_indexNumber";
inline constexpr const char* kSvInfoPlayPosition = "SvNotificationInfo_playPosition";
inline constexpr const char* kSvInfoJumpToCenter = "SvNotificationInfo_jumpToCenter";

// What the window controller keeps for the player: the cursor, the play
// range (start 1 and stop 0: none) and the counter values.
class SvPlayerController {
 public:
  virtual ~SvPlayerController() = default;
  virtual int64_t playCursorPosition() const = 0;
  virtual void setPlayCursorPosition(int64_t position) = 0;
  virtual int64_t playRangeStart() const = 0;
  virtual int64_t playRangeStop() const = 0;
  virtual void setPlayRangeStart(int64_t start) = 0;
  virtual void setPlayRangeStop(int64_t stop) = 0;
  virtual void doErasePlayRange() = 0;
  virtual void setTrackNumber(int32_t number) = 0;
  virtual void setIndexNumber(int32_t number) = 0;
  virtual int32_t trackNumber() const = 0;
  virtual int32_t indexNumber() const = 0;
  virtual void setTrackStartTime(int64_t frames) = 0;
  virtual void setTrackStopTime(int64_t frames) = 0;
  virtual void setDiscStopTime(int64_t frames) = 0;
  virtual int64_t playCursorPosition_withCounterMode2() const = 0;
  virtual void playbackWillStart() = 0;
  virtual void playbackWillStop() = 0;
};

// Requests any object may post, naming itself as the sender.
void SvPlayerCommand_sendToggle(const void* sender);
void SvPlayerCommand_sendStartOrStop(const void* sender, bool start);
void SvPlayerCommand_sendPlayRange(const void* sender, int64_t start, int64_t stop);

// Set while the wave view handles a click on its time bar.
void SvWaveView_SetTimeBarClick(bool clicking);
bool SvWaveView_TimeBarClick();

class SvPlayer {
 public:
  static constexpr int64_t kPrevJumpWindow = 44099;

  // Nothing without a document or controller, or when the timer cannot be made.
  static std::unique_ptr<SvPlayer> create(SvDocData* docData, SvPlayerController* controller);
  ~SvPlayer();
  SvPlayer(const SvPlayer&) = delete;
  SvPlayer& operator=(const SvPlayer&) = delete;

  static void stopPlaying();
  static SvPlayer* currentPlayer();

  void invalidateController();
  bool isPlaying() const { return m_isPlaying; }
  int64_t playTimeStop() const { return m_playTimeStop; }
  const SvTocRange& currTocRange() const { return m_currTocRange; }

  void doPlayStart();
  void doPlayStart1();
  bool doPlayStart_local();
  bool doPlayStop();
  void doPlayToggle();
  void doPlayUpdate();
  bool validateTocRange(bool force);
  void invalidateTocRange();
  void updateProjectLength();
  bool fastPlayAllowed();
  void doFastForward() { fastPlay(4); }
  void doRewind() { fastPlay(5); }
  void playCursorUpdater_forFastPlay();
  void doPlayStop_forFastPlay();
  void playCursorUpdater_timerProc();

  // Navigation, play range and notifications.
  void addReceiver_updatePlayCursor(const void* receiver,
                                    platform::foundation::NotificationCenter::Handler handler);
  void addSender_requestPlayRange(const void* sender);
  void addSender_requestPlayCommand(const void* sender);
  void receive_requestPlayCommand(const platform::foundation::Notification& notification);
  void receive_requestPlayRange(const platform::foundation::Notification& notification);
  void send_updatePlayCursor() { postCursor(false); }
  void send_updatePlayCursor_jumpToCenter() { postCursor(!SvWaveView_TimeBarClick()); }
  void updateCounterDisplay1();
  void setPlayRange(int64_t start, int64_t stop);
  void doNextRegion();
  void doPrevRegion();
  void doNextTrack();
  void doPrevTrack();
  void doNextIndex();
  void doPrevIndex();
  void doDiscStart();
  void doJumpToLastPlayStart();

  // Preview: plays a few seconds around the start of each track in turn, and
  // with a disc stop above 0 the end of the last track up to it. Any other
  // use of the transport drops the preview.
  void setupPreviewTracks(const std::vector<SvTrackMarker*>& tracks, int64_t untilDiscStop);
  const SvPlayerPreview* playerPreview() const { return m_playerPreview.get(); }
  void releasePreview();

 private:
  SvPlayer() = default;
  void fastPlay(int32_t mode);
  void jumpTo(int64_t target);
  void postCursor(bool jumpToCenter);

  int64_t m_playTimeStop = 0;
  int64_t m_lastPlayStartPosition = 0;
  platform::foundation::TimerId m_timer = platform::foundation::kNoTimer;
  bool m_isPlaying = false;
  bool m_wasPlaying = false;
  SvTocRange m_currTocRange;
  SvPlayerController* m_controller = nullptr;
  SvDocData* m_docData = nullptr;
  std::unique_ptr<SvPlayerPreview> m_playerPreview;
  SvBadSampleWatch m_badSamples;
};
