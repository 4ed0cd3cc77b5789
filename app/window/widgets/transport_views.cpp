#include "app/window/widgets/transport_views.h"

#include "app/window/widgets/control_bar_art.h"

using platform::appkit::Image;
using platform::appkit::Rect;

namespace {

Image pictureNamed(const SvPictureSource& pictures, const std::string& name) {
  const SvRgbaPicture picture = pictures ? pictures(name) : SvControlBarArt_Picture(name);
  if (picture.empty()) return Image();
  return Image::fromRGBA(picture.width, picture.height, picture.pixels.data(), static_cast<size_t>(picture.width) * 4);
}

}  // namespace

std::vector<double> SvControlBar_TileOrigins(double frameWidth, double imageWidth) {
  std::vector<double> origins;
  if (!(imageWidth > 0)) return origins;
  origins.push_back(0);
  for (double x = imageWidth; x < frameWidth; x += imageWidth) origins.push_back(x);
  return origins;
}

SvTransportView::SvTransportView(const Rect& frame, const SvPictureSource& pictures)
    : InteractiveView(frame), m_center(pictureNamed(pictures, "controlBar_center")) {}

void SvTransportView::draw(platform::appkit::Painter& painter, const Rect&) {
  if (!m_center.isNull()) painter.drawImage(m_center, {{0, 0}, m_center.size()});
}

SvControlBar::SvControlBar(const Rect& frame, const SvPictureSource& pictures)
    : InteractiveView(frame), m_sides(pictureNamed(pictures, "controlBar_sides")) {
  setCursor(platform::appkit::Cursor::standard(platform::appkit::Cursor::Shape::arrow));
}

void SvControlBar::draw(platform::appkit::Painter& painter, const Rect&) {
  if (m_sides.isNull()) return;
  for (const double x : SvControlBar_TileOrigins(boundsSize().width, m_sides.size().width))
    painter.drawImage(m_sides, {{x, 0}, m_sides.size()});
}

SvTabAccessoryView::SvTabAccessoryView(const Rect& frame, SvTabAccessoryKind kind)
    : InteractiveView(frame), m_kind(kind) {
  setNeedsDisplay();
}

void SvTabAccessoryView::sizeChanged(const platform::appkit::Size&) {
  if (m_kind == SvTabAccessoryKind::tracks && m_resized) m_resized();
}
