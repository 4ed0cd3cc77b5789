#include "app/window/widgets/time_field.h"

SvTimeField::SvTimeField(const platform::appkit::Rect& frame) : TextField(frame) {
  m_formatter.setTimeFormat(SvSharedTimeFormat());
  setPartialStringValidator([this](const std::string& text) { return m_formatter.isPartialStringValid(text); });
}

int64_t SvTimeField::audioFrames() const {
  const SvFormatter::ParseResult parsed = m_formatter.getObjectValue(text());
  return parsed.ok ? parsed.frames : 0;
}

void SvTimeField::setAudioFrames(int64_t frames) { setText(m_formatter.stringForAudioFrames(frames).value_or("")); }
