#include "platform/appkit/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::appkit {

namespace {

Rect toRect(const QRect& r) {
  return {{static_cast<double>(r.x()), static_cast<double>(r.y())},
          {static_cast<double>(r.width()), static_cast<double>(r.height())}};
}

}  // namespace

Rect mainScreenVisibleFrame() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? toRect(screen->availableGeometry()) : Rect{};
}

std::vector<Rect> screenVisibleFrames() {
  std::vector<Rect> frames;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) frames.push_back(toRect(primary->availableGeometry()));
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != primary) frames.push_back(toRect(screen->availableGeometry()));
  return frames;
}

std::vector<Rect> screenFrames() {
  std::vector<Rect> frames;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) frames.push_back(toRect(primary->geometry()));
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != primary) frames.push_back(toRect(screen->geometry()));
  return frames;
}

}  // namespace platform::appkit
