#pragma once
// The painted background of the transport bar and the accessory views of
// the list tabs.

#include <functional>
#include <vector>

#include "app/window/widgets/counter_art.h"
#include "platform/appkit/interactive_view.h"

// Where a control bar of `frameWidth` draws its side picture: from x 0 on,
// one picture width apart, while x is within the frame (at least once).
std::vector<double> SvControlBar_TileOrigins(double frameWidth, double imageWidth);

using SvPictureSource = std::function<SvRgbaPicture(const std::string& name)>;

// Draws "controlBar_center" at its top left; nothing when it is missing.
class SvTransportView final : public platform::appkit::InteractiveView {
 public:
  explicit SvTransportView(const platform::appkit::Rect& frame, const SvPictureSource& pictures = {});
  void draw(platform::appkit::Painter& painter, const platform::appkit::Rect& dirtyRect) override;

 private:
  platform::appkit::Image m_center;
};

// Tiles "controlBar_sides" along its width, with the arrow cursor over it.
class SvControlBar final : public platform::appkit::InteractiveView {
 public:
  explicit SvControlBar(const platform::appkit::Rect& frame, const SvPictureSource& pictures = {});
  void draw(platform::appkit::Painter& painter, const platform::appkit::Rect& dirtyRect) override;

 private:
  platform::appkit::Image m_sides;
};

// The views beside the tabs of the region, track and chain lists. The
// track list's tells its handler when it was resized.
enum class SvTabAccessoryKind { regions, tracks, regionPlugins, mixPlugins };

class SvTabAccessoryView final : public platform::appkit::InteractiveView {
 public:
  SvTabAccessoryView(const platform::appkit::Rect& frame, SvTabAccessoryKind kind);
  SvTabAccessoryKind kind() const { return m_kind; }
  // Only the track list's view calls it.
  void setResizedHandler(std::function<void()> handler) { m_resized = std::move(handler); }
  void sizeChanged(const platform::appkit::Size& size) override;

 private:
  SvTabAccessoryKind m_kind;
  std::function<void()> m_resized;
};
