#pragma once
// The large time display of the document toolbar: track, index, minutes
// and seconds in the digits of a hardware display. It follows the player's
// play-cursor notification and can be set directly while stopped.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/window/widgets/counter_art.h"
#include "platform/appkit/interactive_view.h"
#include "platform/foundation/notification_center.h"

class SvToolbarCounter final : public platform::appkit::InteractiveView {
 public:
  // Finds an application picture by name; an empty picture when missing.
  using PictureSource = std::function<SvRgbaPicture(const std::string& name)>;

  // Null when one of the three pictures is missing.
  static std::unique_ptr<SvToolbarCounter> initCounter(const PictureSource& pictures = SvCounterArt_Picture);
  ~SvToolbarCounter() override;

  void updateCounterTime(int64_t frames, int trackNumber, int indexNumber);
  void receive_updatePlayCursor(const platform::foundation::Notification& notification);

  int64_t currentTime() const { return m_currTime; }
  int trackNumber() const { return m_trackNum; }
  int indexNumber() const { return m_indexNum; }

  void draw(platform::appkit::Painter& painter, const platform::appkit::Rect& dirtyRect) override;

 private:
  SvToolbarCounter(platform::appkit::Image back, platform::appkit::Image bigNums, platform::appkit::Image smallNums);

  platform::appkit::Image m_back;
  platform::appkit::Image m_bigNums;
  platform::appkit::Image m_smallNums;
  int m_trackNum = 0;
  int m_indexNum = 0;
  int64_t m_currTime = 0;
};
