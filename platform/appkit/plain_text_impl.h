#pragma once
// Tool tips have no plain-text setting of their own: Qt reads any tip that
// looks like markup as markup. Outside strings (file and plug-in names, disc
// texts) must show as they are, so such a tip is escaped first.

#include <QString>
#include <QTextDocument>

namespace platform::appkit {

inline QString literalToolTip(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace platform::appkit
