#include "app/window/widgets/fast_play_button.h"

#include "app/playback/player.h"

using platform::appkit::Color;
using platform::appkit::Point;
using platform::appkit::Rect;

bool SvPlayerFastPlayTarget::fastPlayAllowed() { return m_player.fastPlayAllowed(); }
void SvPlayerFastPlayTarget::doRewind() { m_player.doRewind(); }
void SvPlayerFastPlayTarget::doFastForward() { m_player.doFastForward(); }
void SvPlayerFastPlayTarget::playCursorUpdater_forFastPlay() { m_player.playCursorUpdater_forFastPlay(); }
void SvPlayerFastPlayTarget::doPlayStop_forFastPlay() { m_player.doPlayStop_forFastPlay(); }

SvFastPlayButton::SvFastPlayButton(const Rect& frame, bool isRewButton)
    : InteractiveView(frame), m_isRewButton(isRewButton) {}

SvFastPlayButton::~SvFastPlayButton() { stopTimers(); }

void SvFastPlayButton::setPlayer(SvFastPlayTarget* player, bool forRewButton) {
  m_player = player;
  m_isRewButton = forRewButton;
}

void SvFastPlayButton::stopTimers() {
  if (m_ticks != platform::foundation::kNoTimer) platform::foundation::mainRunLoop().cancelTimer(m_ticks);
  m_ticks = platform::foundation::kNoTimer;
}

void SvFastPlayButton::mouseDown(const platform::appkit::MouseEvent&) {
  if (!m_player || !m_player->fastPlayAllowed()) return;
  if (m_isRewButton)
    m_player->doRewind();
  else
    m_player->doFastForward();
  m_highlighted = true;
  setNeedsDisplay();
  // The first tick comes at once, then one every quarter second while held.
  m_ticks = platform::foundation::mainRunLoop().addTimer(std::chrono::milliseconds(0), kPeriod, [this] {
    if (m_player) m_player->playCursorUpdater_forFastPlay();
  });
}

void SvFastPlayButton::mouseDragged(const platform::appkit::MouseEvent&) {
  if (m_highlighted && m_player) m_player->playCursorUpdater_forFastPlay();
}

void SvFastPlayButton::mouseUp(const platform::appkit::MouseEvent&) {
  if (!m_highlighted) return;
  stopTimers();
  m_highlighted = false;
  setNeedsDisplay();
  if (m_player) m_player->doPlayStop_forFastPlay();
}

void SvFastPlayButton::draw(platform::appkit::Painter& painter, const Rect&) {
  const auto size = boundsSize();
  const Color face = m_highlighted ? Color::fromRGB255(92, 98, 108) : Color::fromRGB255(150, 156, 166);
  painter.fillRect({{0, 0}, size}, face);
  painter.strokeRect({{0, 0}, size}, Color::fromRGB255(60, 64, 70));
  // Two arrows pointing the way the cursor runs.
  const double h = size.height * 0.5;
  const double w = h * 0.8;
  const double top = (size.height - h) / 2;
  const double left = (size.width - 2 * w) / 2;
  painter.setAntialiasing(true);
  for (int arrow = 0; arrow < 2; ++arrow) {
    const double x = left + arrow * w;
    const double tip = m_isRewButton ? x : x + w;
    const double back = m_isRewButton ? x + w : x;
    painter.fillPolygon({Point{back, top}, Point{tip, top + h / 2}, Point{back, top + h}},
                        Color::fromRGB255(28, 30, 34));
  }
  painter.setAntialiasing(false);
}
