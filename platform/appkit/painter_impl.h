#pragma once
// Our painter on a QPainter, for the window layer's own widgets.

#include <QPainter>

#include "platform/appkit/window.h"

namespace platform::appkit {

class QtPainter final : public Painter {
 public:
  explicit QtPainter(QPainter& painter);
  void fillRect(const Rect& rect, const Color& color) override;
  void drawImage(const Image& image, const Rect& rect) override;
  void drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color) override;
  Size measureText(const std::string& text, double width, const Font& font) override;
  void drawTextLine(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                    TextAlignment alignment) override;
  void strokeLine(const Point& from, const Point& to, const Color& color, double width) override;
  void strokeSegments(const std::vector<Point>& endpoints, const Color& color, double width) override;
  void strokePolyline(const std::vector<Point>& points, const Color& color, double width) override;
  void strokeRect(const Rect& rect, const Color& color, double width) override;
  void fillPolygon(const std::vector<Point>& points, const Color& color) override;
  void fillEllipse(const Rect& rect, const Color& color) override;
  void setAntialiasing(bool on) override;
  void pushClip(const Rect& rect) override;
  void popClip() override;
  void drawImagePart(const Image& image, const Rect& source, const Rect& destination) override;

 private:
  void usePen(const Color& color, double width);
  QPainter& painter_;
};

}  // namespace platform::appkit
