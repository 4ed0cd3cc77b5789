#include "platform/appkit/painter_impl.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPolygonF>

#include <algorithm>

#include "platform/appkit/view_impl.h"

namespace platform::appkit {

QRect toQRect(const Rect& rect) {
  return QRect(static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y), static_cast<int>(rect.size.width),
               static_cast<int>(rect.size.height));
}

QRectF toQRectF(const Rect& rect) { return QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height); }

QColor toQColor(const Color& color) {
  return QColor::fromRgbF(static_cast<float>(std::clamp(color.red, 0.0, 1.0)),
                          static_cast<float>(std::clamp(color.green, 0.0, 1.0)),
                          static_cast<float>(std::clamp(color.blue, 0.0, 1.0)),
                          static_cast<float>(std::clamp(color.alpha, 0.0, 1.0)));
}

QFont toQFont(const Font& font) {
  QFont qfont = QApplication::font();
  qfont.setPixelSize(std::max(1, static_cast<int>(font.pixelSize + 0.5)));
  qfont.setBold(font.bold);
  return qfont;
}

Point fromQPoint(const QPointF& point) { return {point.x(), point.y()}; }

namespace {

// Pixel centres: a one-pixel line through whole coordinates lands on the
// pixel column or row it names instead of straddling two.
QPointF centred(const Point& point, double width) {
  const double shift = static_cast<int>(width) % 2 == 1 ? 0.5 : 0.0;
  return {point.x + shift, point.y + shift};
}

}  // namespace

QtPainter::QtPainter(QPainter& painter) : painter_(painter) {}

void QtPainter::usePen(const Color& color, double width) {
  QPen pen(toQColor(color));
  pen.setWidthF(width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter_.setPen(pen);
  painter_.setBrush(Qt::NoBrush);
}

void QtPainter::fillRect(const Rect& rect, const Color& color) { painter_.fillRect(toQRectF(rect), toQColor(color)); }

void QtPainter::drawImage(const Image& image, const Rect& rect) {
  if (!image.isNull()) painter_.drawImage(toQRectF(rect), image.impl().image);
}

void QtPainter::drawImagePart(const Image& image, const Rect& source, const Rect& destination) {
  if (!image.isNull()) painter_.drawImage(toQRectF(destination), image.impl().image, toQRectF(source));
}

void QtPainter::drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color) {
  painter_.setFont(toQFont(font));
  painter_.setPen(toQColor(color));
  painter_.drawText(toQRect(rect), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(text));
}

Size QtPainter::measureText(const std::string& text, double width, const Font& font) {
  QFontMetrics metrics(toQFont(font));
  const QRect bounds = metrics.boundingRect(QRect(0, 0, static_cast<int>(width), 100000),
                                            Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                            QString::fromStdString(text));
  return {static_cast<double>(bounds.width()), static_cast<double>(bounds.height())};
}

void QtPainter::drawTextLine(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                             TextAlignment alignment) {
  const Qt::Alignment horizontal = alignment == TextAlignment::center  ? Qt::AlignHCenter
                                   : alignment == TextAlignment::right ? Qt::AlignRight
                                                                       : Qt::AlignLeft;
  painter_.save();
  painter_.setClipRect(toQRectF(rect), Qt::IntersectClip);
  painter_.setFont(toQFont(font));
  painter_.setPen(toQColor(color));
  painter_.drawText(toQRectF(rect), static_cast<int>(horizontal | Qt::AlignVCenter | Qt::TextSingleLine),
                    QString::fromStdString(text));
  painter_.restore();
}

void QtPainter::strokeLine(const Point& from, const Point& to, const Color& color, double width) {
  usePen(color, width);
  painter_.drawLine(centred(from, width), centred(to, width));
}

void QtPainter::strokeSegments(const std::vector<Point>& endpoints, const Color& color, double width) {
  usePen(color, width);
  QVector<QLineF> lines;
  lines.reserve(static_cast<qsizetype>(endpoints.size() / 2));
  for (size_t i = 0; i + 1 < endpoints.size(); i += 2)
    lines.append(QLineF(centred(endpoints[i], width), centred(endpoints[i + 1], width)));
  painter_.drawLines(lines);
}

void QtPainter::strokePolyline(const std::vector<Point>& points, const Color& color, double width) {
  if (points.size() < 2) return;
  usePen(color, width);
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const Point& point : points) polygon.append(centred(point, width));
  painter_.drawPolyline(polygon);
}

void QtPainter::strokeRect(const Rect& rect, const Color& color, double width) {
  if (rect.size.width <= 0 || rect.size.height <= 0) return;
  usePen(color, width);
  const double inset = width / 2.0;
  painter_.drawRect(QRectF(rect.origin.x + inset, rect.origin.y + inset, std::max(0.0, rect.size.width - width),
                           std::max(0.0, rect.size.height - width)));
}

void QtPainter::fillPolygon(const std::vector<Point>& points, const Color& color) {
  if (points.size() < 3) return;
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const Point& point : points) polygon.append(QPointF(point.x, point.y));
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(toQColor(color));
  painter_.drawPolygon(polygon);
}

void QtPainter::fillEllipse(const Rect& rect, const Color& color) {
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(toQColor(color));
  painter_.drawEllipse(toQRectF(rect));
}

void QtPainter::setAntialiasing(bool on) { painter_.setRenderHint(QPainter::Antialiasing, on); }

void QtPainter::pushClip(const Rect& rect) {
  painter_.save();
  painter_.setClipRect(toQRectF(rect), Qt::IntersectClip);
}

void QtPainter::popClip() { painter_.restore(); }

}  // namespace platform::appkit
