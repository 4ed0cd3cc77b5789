#include "platform/appkit/file_manager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>

namespace platform::appkit {

namespace {

// Long enough for a file manager that the bus first has to start.
constexpr int kCallTimeoutMs = 10000;

FileManagerSeam& installedSeam() {
  static FileManagerSeam seam;
  return seam;
}

bool showItemsOnSessionBus(const std::vector<std::string>& uris) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call =
      QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                     QStringLiteral("/org/freedesktop/FileManager1"),
                                     QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  QStringList list;
  for (const std::string& uri : uris) list << QString::fromStdString(uri);
  call << list << QString();  // no start-up notification id
  const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '/';
}

}  // namespace

std::string fileUriOf(const std::filesystem::path& file) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : file.string()) {
    if (isUnreserved(c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

bool showInFileManager(const std::filesystem::path& file) {
  const std::vector<std::string> uris{fileUriOf(file)};
  if (installedSeam()) return installedSeam()(uris);
  return showItemsOnSessionBus(uris);
}

void setFileManagerSeam(FileManagerSeam seam) { installedSeam() = std::move(seam); }

}  // namespace platform::appkit
