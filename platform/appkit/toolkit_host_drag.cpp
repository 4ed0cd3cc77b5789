#include "platform/appkit/toolkit_host_drag.h"

#include "platform/appkit/drag_payloads.h"

#include <QDir>
#include <QList>
#include <QUrl>

#include <filesystem>
#include <string>
#include <system_error>

namespace platform::appkit {

namespace {

// A regular file on this machine; a link counts by what it points to.
bool isLocalRegularFile(const QUrl& url) {
  // A user name or a port says the address is meant for another machine.
  if (!url.isValid() || !url.isLocalFile() || !url.host().isEmpty() || !url.userInfo().isEmpty() || url.port() != -1)
    return false;
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(url.toLocalFile().toStdString()), error);
}

void takeFiles(const QMimeData& mime, DragData& data) {
  DragItem names, urls;
  for (const QUrl& url : mime.urls()) {
    if (!isLocalRegularFile(url)) continue;
    // The path without doubled slashes ("//etc" would read as a machine's
    // name in an address), and the address written from it.
    const QString path = QDir::cleanPath(url.toLocalFile());
    names.strings.push_back(path.toStdString());
    urls.strings.push_back(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString());
  }
  if (names.strings.empty()) return;
  data[dragType::kFileNames] = std::move(names);
  data[dragType::kUrls] = std::move(urls);
}

void takeString(const QMimeData& mime, DragData& data) {
  const char* format = mime.hasFormat(kUtf8TextMime) ? kUtf8TextMime : kPlainTextMime;
  if (!mime.hasFormat(format)) return;
  data[dragType::kString].strings.push_back(mime.data(format).toStdString());
}

void takeContents(const QMimeData& mime, std::size_t maxFileContents, DragData& data) {
  if (!mime.hasFormat(kBytesMime)) return;
  const QByteArray bytes = mime.data(kBytesMime);
  if (static_cast<std::size_t>(bytes.size()) > maxFileContents) return;
  data[dragType::kFileContents].bytes.assign(bytes.begin(), bytes.end());
}

QByteArray bytesOf(const std::vector<uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

DragRunner& installedRunner() {
  static DragRunner runner;
  return runner;
}

}  // namespace

DragData dragDataFromMime(const QMimeData& mime, std::size_t maxFileContents) {
  DragData data;
  if (mime.hasUrls()) takeFiles(mime, data);
  takeString(mime, data);
  takeContents(mime, maxFileContents, data);
  return data;
}

DragData dragDataFromPayloads(const std::map<std::string, std::string>& payloadsByMimeType,
                              std::size_t maxFileContents) {
  QMimeData mime;
  for (const auto& [type, bytes] : payloadsByMimeType)
    mime.setData(QString::fromStdString(type), QByteArray::fromStdString(bytes));
  return dragDataFromMime(mime, maxFileContents);
}

std::unique_ptr<QMimeData> mimeFromDragData(const DragData& data) {
  auto mime = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const auto& [type, item] : data) {
    if (type == dragType::kFileNames)
      for (const std::string& name : item.strings) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(name)));
    else if (type == dragType::kUrls)
      for (const std::string& url : item.strings) urls.push_back(QUrl(QString::fromStdString(url)));
    else if (type == dragType::kString && !item.strings.empty())
      mime->setData(kUtf8TextMime, QByteArray::fromStdString(item.strings.front()));
    else if (type == dragType::kFileContents)
      mime->setData(kBytesMime, bytesOf(item.bytes));
  }
  if (!urls.isEmpty()) mime->setUrls(urls);
  return mime;
}

Qt::DropActions dropActionsFrom(uint32_t operations) {
  Qt::DropActions actions;
  if (operations & kDragCopy) actions |= Qt::CopyAction;
  if (operations & kDragMove) actions |= Qt::MoveAction;
  if (operations & kDragLink) actions |= Qt::LinkAction;
  return actions;
}

uint32_t operationsFrom(Qt::DropActions actions) {
  uint32_t operations = kDragNone;
  if (actions & Qt::CopyAction) operations |= kDragCopy;
  if (actions & Qt::MoveAction) operations |= kDragMove;
  if (actions & Qt::LinkAction) operations |= kDragLink;
  return operations;
}

Qt::DropAction dropActionFor(uint32_t operations, Qt::DropActions possible) {
  const Qt::DropActions allowed = dropActionsFrom(operations) & possible;
  for (Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction, Qt::MoveAction})
    if (allowed & action) return action;
  return Qt::IgnoreAction;
}

void setDragRunner(DragRunner runner) { installedRunner() = std::move(runner); }

Qt::DropAction runDrag(QDrag& drag, Qt::DropActions actions) {
  if (const DragRunner& runner = installedRunner()) {
    const Qt::DropAction action = runner(drag, actions);
    drag.deleteLater();
    return action;
  }
  // A drag that ran is Qt's to dispose of: some window systems keep it
  // until the drop target has finished with it.
  return drag.exec(actions);
}

}  // namespace platform::appkit
