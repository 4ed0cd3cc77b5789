#include "platform/appkit/instance_channel.h"

#include "platform/appkit/instance_request.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

bool isAbsolute(const char* path) { return path && *path == '/'; }

// The user's own cache folder, made when missing: $XDG_CACHE_HOME, else
// ~/.cache. Never a shared folder, where another user could listen first.
std::optional<std::filesystem::path> userCacheFolder() {
  std::filesystem::path folder;
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); isAbsolute(cache))
    folder = cache;
  else if (const char* home = std::getenv("HOME"); isAbsolute(home))
    folder = std::filesystem::path(home) / ".cache";
  else
    return std::nullopt;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
  return folder;
}

// A connection that has not handed over its request by then is closed, and
// no more than so many are open at once: idle or endless senders must not
// use up the program's descriptors nor keep a real request out for long.
constexpr int kConnectionDeadlineMs = 5000;
constexpr std::size_t kMaxOpenConnections = 16;
// A sender whose connection is closed unanswered (the instance was busy with
// others) tries again within its time.
constexpr int kRetryPauseMs = 50;

}  // namespace

std::optional<std::filesystem::path> instanceSocketPath(const std::string& applicationName) {
  if (applicationName.empty() || applicationName.find('/') != std::string::npos || applicationName == "." ||
      applicationName == "..")
    return std::nullopt;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::path folder;
  if (isAbsolute(runtime) && isPrivateFolder(runtime))
    folder = std::filesystem::path(runtime) / applicationName;
  else if (const auto cache = userCacheFolder())
    folder = *cache / (applicationName + "-runtime");
  else
    return std::nullopt;
  if (!makePrivateFolder(folder)) return std::nullopt;
  return folder / "instance";
}

struct InstanceChannel::Impl {
  std::filesystem::path socketPath;
  int claimedSocket = -1;  // bound and listening, not yet served
  std::unique_ptr<QLocalServer> server;
  MessageHandler handler;
  std::map<QLocalSocket*, InstanceRequestReader> readers;
};

void InstanceChannel::acceptConnection(void* connection) {
  auto* socket = static_cast<QLocalSocket*>(connection);
  if (impl_->readers.size() >= kMaxOpenConnections) {
    socket->abort();
    socket->deleteLater();
    return;
  }
  impl_->readers.emplace(socket, InstanceRequestReader{});
  QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  QObject::connect(socket, &QObject::destroyed, [this, socket]() { impl_->readers.erase(socket); });
  QObject::connect(socket, &QLocalSocket::readyRead, [this, socket]() { takeRequest(socket); });
  // The timer goes with the connection; a connection still open then is
  // one that will not finish.
  QTimer::singleShot(kConnectionDeadlineMs, socket, [socket]() {
    socket->abort();
    socket->deleteLater();
  });
}

void InstanceChannel::takeRequest(void* connection) {
  auto* socket = static_cast<QLocalSocket*>(connection);
  const auto found = impl_->readers.find(socket);
  if (found == impl_->readers.end()) return;
  InstanceRequestReader& reader = found->second;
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
  // The path goes first, so that a later start never finds it unanswered and
  // takes it for one left by a crash.
  if (impl_->server || impl_->claimedSocket >= 0) {
    std::error_code ignored;
    std::filesystem::remove(impl_->socketPath, ignored);
  }
  // The server's connections go with it and tell the readers, which must
  // still be there.
  if (impl_->server) impl_->server->close();
  impl_->server.reset();
  // Claimed but never served: the requests waiting in the backlog are
  // refused with it.
  if (impl_->claimedSocket >= 0) ::close(impl_->claimedSocket);
}

InstanceChannel::SendResult InstanceChannel::sendOnce(const std::string& request, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(impl_->socketPath.string()));
  if (!socket.waitForConnected(timeoutMs)) return SendResult::nobodyListens;
  socket.write(QByteArray::fromStdString(request));
  if (!socket.waitForBytesWritten(timeoutMs)) return SendResult::closedUnanswered;
  // The running instance answers one byte once it has taken the request.
  if (!socket.waitForReadyRead(timeoutMs)) return SendResult::closedUnanswered;
  const bool taken = socket.read(1) == "1";
  socket.disconnectFromServer();
  return taken ? SendResult::taken : SendResult::closedUnanswered;
}

bool InstanceChannel::sendToRunningInstance(const std::vector<std::string>& lines, int timeoutMs) {
  const std::string request = encodeInstanceRequest(lines);
  // The instance refuses a request this long every time.
  if (request.size() > kMaxInstanceRequestBytes + 1) return false;
  QElapsedTimer elapsed;
  elapsed.start();
  for (;;) {
    const int left = timeoutMs - static_cast<int>(elapsed.elapsed());
    if (left <= 0) return false;
    switch (sendOnce(request, left)) {
      case SendResult::taken:
        return true;
      case SendResult::nobodyListens:
        return false;
      case SendResult::closedUnanswered:
        break;
    }
    QThread::msleep(kRetryPauseMs);
  }
}

bool InstanceChannel::claim() {
  if (isListening()) return true;
  const std::string path = impl_->socketPath.string();
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return false;
  // A socket file that nobody answers is left from an instance that died.
  {
    QLocalSocket probe;
    probe.connectToServer(QString::fromStdString(path));
    if (probe.waitForConnected(500)) return false;
  }
  QLocalServer::removeServer(QString::fromStdString(path));
  // Bound and listening on our own descriptor rather than through the
  // toolkit's server: the toolkit would take connections off the backlog
  // whenever its event loop runs, also during the launch.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Bound under a name of its own and linked at the channel's path only once
  // it listens: a later start that finds the path finds it answering, where
  // it would otherwise take a socket bound but not yet listening for one left
  // by a crash, and the link fails if another start got there first.
  std::string pending = path + "." + std::to_string(::getpid());
  if (pending.size() >= sizeof address.sun_path) pending = path;  // no room: bound at the path itself
  ::unlink(pending.c_str());
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, pending.c_str(), pending.size() + 1);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  // Only this user may connect; the folder around it is private as well.
  const bool listening = bound && ::chmod(pending.c_str(), 0600) == 0 && ::listen(fd, SOMAXCONN) == 0;
  const bool published = listening && (pending == path || ::link(pending.c_str(), path.c_str()) == 0);
  if (bound && (pending != path || !published)) ::unlink(pending.c_str());
  if (!published) {
    ::close(fd);
    return false;
  }
  impl_->claimedSocket = fd;
  return true;
}

bool InstanceChannel::serve(MessageHandler handler) {
  if (isServing()) return true;
  if (impl_->claimedSocket < 0) return false;
  auto server = std::make_unique<QLocalServer>();
  if (!server->listen(impl_->claimedSocket)) return false;
  impl_->claimedSocket = -1;  // the server owns it now
  impl_->handler = std::move(handler);
  QLocalServer* raw = server.get();
  QObject::connect(raw, &QLocalServer::newConnection, [this, raw]() {
    while (QLocalSocket* socket = raw->nextPendingConnection()) acceptConnection(socket);
  });
  impl_->server = std::move(server);
  // Requests that waited in the backlog are taken from the event loop, as
  // any later one is.
  return true;
}

bool InstanceChannel::listen(MessageHandler handler) { return claim() && serve(std::move(handler)); }

bool InstanceChannel::isListening() const { return impl_->claimedSocket >= 0 || isServing(); }

bool InstanceChannel::isServing() const { return impl_->server && impl_->server->isListening(); }

}  // namespace platform::appkit
