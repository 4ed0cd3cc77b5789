#include "platform/appkit/instance_channel.h"

#include "platform/appkit/instance_request.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::appkit {

namespace {

// The folder exists, is a real folder (not a link) of ours and only ours.
bool isPrivateFolder(const std::filesystem::path& folder) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

bool makePrivateFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return isPrivateFolder(folder);
}

}  // namespace

std::optional<std::filesystem::path> instanceSocketPath(const std::string& applicationName) {
  if (applicationName.empty() || applicationName.find('/') != std::string::npos) return std::nullopt;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::path folder;
  if (runtime && *runtime == '/' && isPrivateFolder(runtime))
    folder = std::filesystem::path(runtime) / applicationName;
  else
    folder = std::filesystem::temp_directory_path() / (applicationName + "-" + std::to_string(::getuid()));
  if (!makePrivateFolder(folder)) return std::nullopt;
  return folder / "instance";
}

struct InstanceChannel::Impl {
  std::filesystem::path socketPath;
  std::unique_ptr<QLocalServer> server;
  MessageHandler handler;
  std::map<QLocalSocket*, InstanceRequestReader> readers;
};

void InstanceChannel::takeRequest(void* connection) {
  auto* socket = static_cast<QLocalSocket*>(connection);
  InstanceRequestReader& reader = impl_->readers[socket];
  if (reader.state() != InstanceRequestReader::State::incomplete) return;
  const QByteArray bytes = socket->readAll();
  switch (reader.append(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
    case InstanceRequestReader::State::incomplete:
      return;
    case InstanceRequestReader::State::tooLong:
      socket->abort();
      return;
    case InstanceRequestReader::State::complete:
      break;
  }
  socket->write("1");
  socket->flush();
  const std::vector<std::string> lines = reader.lines();
  if (impl_->handler) impl_->handler(lines);
}

InstanceChannel::InstanceChannel(std::filesystem::path socketPath) : impl_(std::make_unique<Impl>()) {
  impl_->socketPath = std::move(socketPath);
}

InstanceChannel::~InstanceChannel() {
  // The server's connections go with it and tell the readers, which must
  // still be there.
  if (impl_->server) impl_->server->close();
  impl_->server.reset();
}

bool InstanceChannel::sendToRunningInstance(const std::vector<std::string>& lines, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(impl_->socketPath.string()));
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(QByteArray::fromStdString(encodeInstanceRequest(lines)));
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  // The running instance answers one byte once it has taken the request.
  if (!socket.waitForReadyRead(timeoutMs)) return false;
  const bool taken = socket.read(1) == "1";
  socket.disconnectFromServer();
  return taken;
}

bool InstanceChannel::listen(MessageHandler handler) {
  if (isListening()) return true;
  const QString name = QString::fromStdString(impl_->socketPath.string());
  // A socket file that nobody answers is left from an instance that died.
  {
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(500)) return false;
  }
  QLocalServer::removeServer(name);
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(name)) return false;
  impl_->handler = std::move(handler);
  QLocalServer* raw = server.get();
  QObject::connect(raw, &QLocalServer::newConnection, [this, raw]() {
    while (QLocalSocket* socket = raw->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QObject::destroyed, [this, socket]() { impl_->readers.erase(socket); });
      QObject::connect(socket, &QLocalSocket::readyRead, [this, socket]() { takeRequest(socket); });
    }
  });
  impl_->server = std::move(server);
  return true;
}

bool InstanceChannel::isListening() const { return impl_->server && impl_->server->isListening(); }

}  // namespace platform::appkit
