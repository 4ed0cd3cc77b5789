#pragma once
// The rewind and fast-forward buttons of the transport bar: while one is
// held the player plays fast, and the play cursor follows about four times
// a second and on every movement of the mouse.

#include "platform/appkit/interactive_view.h"
#include "platform/foundation/run_loop.h"

class SvPlayer;

// What the buttons ask of the window's player.
class SvFastPlayTarget {
 public:
  virtual ~SvFastPlayTarget() = default;
  // False while a bounce or burn holds the engine or the disc has no audio.
  virtual bool fastPlayAllowed() = 0;
  virtual void doRewind() = 0;
  virtual void doFastForward() = 0;
  virtual void playCursorUpdater_forFastPlay() = 0;
  // Stops, and plays on normally when the player played before.
  virtual void doPlayStop_forFastPlay() = 0;
};

// The window's player as a fast-play target.
class SvPlayerFastPlayTarget final : public SvFastPlayTarget {
 public:
  explicit SvPlayerFastPlayTarget(SvPlayer& player) : m_player(player) {}
  bool fastPlayAllowed() override;
  void doRewind() override;
  void doFastForward() override;
  void playCursorUpdater_forFastPlay() override;
  void doPlayStop_forFastPlay() override;

 private:
  SvPlayer& m_player;
};

class SvFastPlayButton final : public platform::appkit::InteractiveView {
 public:
  static constexpr auto kPeriod = std::chrono::milliseconds(250);

  SvFastPlayButton(const platform::appkit::Rect& frame, bool isRewButton);
  ~SvFastPlayButton() override;

  // The player is not owned; none until set.
  void setPlayer(SvFastPlayTarget* player, bool forRewButton);
  bool isRewButton() const { return m_isRewButton; }
  bool isHighlighted() const { return m_highlighted; }

  void draw(platform::appkit::Painter& painter, const platform::appkit::Rect& dirtyRect) override;
  void mouseDown(const platform::appkit::MouseEvent& event) override;
  void mouseDragged(const platform::appkit::MouseEvent& event) override;
  void mouseUp(const platform::appkit::MouseEvent& event) override;

 private:
  void stopTimers();

  SvFastPlayTarget* m_player = nullptr;
  bool m_isRewButton = false;
  bool m_highlighted = false;
  platform::foundation::TimerId m_ticks = platform::foundation::kNoTimer;
};
