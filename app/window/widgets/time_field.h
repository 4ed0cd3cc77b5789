#pragma once
// A text field that shows and reads frame counts in a time format, the
// application's shared one unless set otherwise.

#include <cstdint>

#include "app/document/time_format.h"
#include "platform/appkit/controls.h"

class SvTimeField final : public platform::appkit::TextField {
 public:
  explicit SvTimeField(const platform::appkit::Rect& frame);

  void setTimeFormat(int32_t format) { m_formatter.setTimeFormat(format); }
  int32_t timeFormat() const { return m_formatter.timeFormat(); }
  void setCanBeNegative(bool flag) { m_formatter.setCanBeNegative(flag); }
  bool canBeNegative() const { return m_formatter.canBeNegative(); }

  // The frames the field's text stands for; 0 when it stands for none.
  int64_t audioFrames() const;
  void setAudioFrames(int64_t frames);

 private:
  SvFormatter m_formatter;
};
