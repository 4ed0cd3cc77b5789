#include "app/window/widgets/toolbar_counter.h"

#include "app/playback/player.h"
#include "app/window/widgets/counter_layout.h"

using platform::appkit::Image;
using platform::appkit::Rect;

namespace {

Image imageOf(const SvRgbaPicture& picture) {
  if (picture.empty()) return Image();
  return Image::fromRGBA(picture.width, picture.height, picture.pixels.data(),
                         static_cast<size_t>(picture.width) * 4);
}

int64_t integerIn(const platform::foundation::Notification& notification, const char* key) {
  const auto found = notification.userInfo.find(key);
  if (found == notification.userInfo.end()) return 0;
  if (const int64_t* value = found->second.asInteger()) return *value;
  return 0;
}

}  // namespace

std::unique_ptr<SvToolbarCounter> SvToolbarCounter::initCounter(const PictureSource& pictures) {
  Image back = imageOf(pictures("Count_back_orange"));
  Image bigNums = imageOf(pictures("Count_BigNum_orange"));
  Image smallNums = imageOf(pictures("Count_SmallNum_orange"));
  if (back.isNull() || bigNums.isNull() || smallNums.isNull()) return nullptr;
  return std::unique_ptr<SvToolbarCounter>(new SvToolbarCounter(back, bigNums, smallNums));
}

SvToolbarCounter::SvToolbarCounter(Image back, Image bigNums, Image smallNums)
    : InteractiveView(Rect{{0, 0}, back.size()}),
      m_back(std::move(back)),
      m_bigNums(std::move(bigNums)),
      m_smallNums(std::move(smallNums)) {}

SvToolbarCounter::~SvToolbarCounter() { platform::foundation::NotificationCenter::defaultCenter().removeObserver(this); }

void SvToolbarCounter::updateCounterTime(int64_t frames, int trackNumber, int indexNumber) {
  m_currTime = frames;
  m_trackNum = trackNumber;
  m_indexNum = indexNumber;
  setNeedsDisplay();
}

void SvToolbarCounter::receive_updatePlayCursor(const platform::foundation::Notification& notification) {
  updateCounterTime(integerIn(notification, kSvInfoPlayPosition),
                    static_cast<int>(integerIn(notification, kSvInfoTrackNumber)),
                    static_cast<int>(integerIn(notification, kSvInfoIndexNumber)));
}

void SvToolbarCounter::draw(platform::appkit::Painter& painter, const Rect&) {
  const double height = m_back.size().height;
  painter.drawImage(m_back, {{0, 0}, m_back.size()});
  for (const SvCounterGlyph& glyph : SvCounter_Layout(m_currTime, m_trackNum, m_indexNum)) {
    const SvCounterGlyphRect source = SvCounter_GlyphRect(glyph.strip, glyph.glyph);
    const Image& strip = glyph.strip == SvCounterStrip::big ? m_bigNums : m_smallNums;
    // Both the strip and the display count y from their bottom edge.
    const double stripTop = strip.size().height - source.y - source.height;
    const double viewTop = height - glyph.y - source.height;
    painter.drawImagePart(strip, {{0, stripTop}, {static_cast<double>(source.width), static_cast<double>(source.height)}},
                          {{static_cast<double>(glyph.x), viewTop},
                           {static_cast<double>(source.width), static_cast<double>(source.height)}});
  }
}
