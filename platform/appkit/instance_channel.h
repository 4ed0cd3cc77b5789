#pragma once
// One running instance per user: the first instance listens on a local
// socket; a later one hands its request (entries of text) to it and ends.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::appkit {

// The socket of the application's instance for this user:
// $XDG_RUNTIME_DIR/<name>/instance, else <name>-runtime/instance in the
// user's cache folder ($XDG_CACHE_HOME, else ~/.cache). The folder is made
// private to the user; nothing when it cannot be made or is not the user's
// own (another user could otherwise listen in our place).
std::optional<std::filesystem::path> instanceSocketPath(const std::string& applicationName);

class InstanceChannel {
 public:
  using MessageHandler = std::function<void(const std::vector<std::string>& lines)>;

  explicit InstanceChannel(std::filesystem::path socketPath);
  ~InstanceChannel();

  // Hands the entries to the instance listening on the socket and waits
  // until it has taken them; false when no instance answers in time. The
  // time covers the instance's deadline for other connections, which may
  // keep ours out until then.
  bool sendToRunningInstance(const std::vector<std::string>& lines, int timeoutMs = 8000);

  // Takes the socket for this instance without serving it yet: later
  // starts find it taken, and their requests wait in the socket's backlog
  // until serve(). A socket file that no instance answers is replaced.
  // False when another instance listens or the socket cannot be made.
  bool claim();
  // Serves the claimed socket; each request reaches the handler on the
  // main thread, those waiting in the backlog first. A connection gets 5
  // seconds to hand its request over, and at most 16 are open at once
  // (later ones are closed at once). False when nothing was claimed.
  bool serve(MessageHandler handler);
  // Both at once.
  bool listen(MessageHandler handler);
  // Whether the socket is this instance's (claimed or served).
  bool isListening() const;
  bool isServing() const;

 private:
  enum class SendResult { taken, nobodyListens, closedUnanswered };
  SendResult sendOnce(const std::string& request, int timeoutMs);
  void acceptConnection(void* connection);
  void takeRequest(void* connection);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::appkit
