#include "platform/audiounit/editor_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/audiounit/host_features.h"
#include "platform/audiounit/lilv_library.h"
#include <lv2/ui/ui.h>

extern char** environ;

namespace platform::audiounit {

namespace {

constexpr const char* kHelperName = "senvola-editor-host";
constexpr std::size_t kReadPieceBytes = 64 * 1024;
// Reads per idle: a helper that never stops writing cannot hold the main
// thread in its loop.
constexpr int kPiecesPerIdle = 16;
constexpr auto kEndGrace = std::chrono::milliseconds(200);

std::filesystem::path besideTheProgram() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(kHelperName) : program.parent_path() / kHelperName;
}

std::filesystem::path& configuredHelperPath() {
  static std::filesystem::path path = besideTheProgram();
  return path;
}

// The plug-in's atoms framed for the editor, and why any was refused.
struct OutgoingAtoms {
  std::vector<std::vector<std::uint8_t>> frames;
  std::vector<std::string> refusals;
};

void receiveAtom(void* context, std::uint32_t port, const void* atom, std::uint32_t size) {
  auto* outgoing = static_cast<OutgoingAtoms*>(context);
  std::string why;
  auto frame = encodeAtom(port, atom, size, &unmapUri, &why);
  if (frame.empty()) {
    outgoing->refusals.push_back("the plug-in's atom from port " + std::to_string(port) + " (" + why + ")");
  } else {
    outgoing->frames.push_back(std::move(frame));
  }
}

}  // namespace

bool EditorProcess::isAvailable(const Instance& unit) {
  const PluginRecord record = unit.pluginRecord();
  if (!record.plugin || !record.world) return false;
  auto* world = static_cast<LilvWorld*>(record.world);
  LilvUIs* editors = lilv_plugin_get_uis(static_cast<const LilvPlugin*>(record.plugin));
  bool found = false;
  for (const char* kind : {LV2_UI__GtkUI, LV2_UI__Qt5UI}) {
    LilvNode* node = lilv_new_uri(world, kind);
    LILV_FOREACH(uis, it, editors) {
      if (lilv_ui_is_a(lilv_uis_get(editors, it), node)) found = true;
    }
    lilv_node_free(node);
  }
  lilv_uis_free(editors);
  return found;
}

std::vector<std::uint32_t> EditorProcess::takeChangedPorts() {
  std::vector<std::uint32_t> ports;
  ports.swap(changedPorts_);
  return ports;
}

void EditorProcess::setHelperPath(const std::filesystem::path& path) { configuredHelperPath() = path; }

std::filesystem::path EditorProcess::helperPath() { return configuredHelperPath(); }

std::unique_ptr<EditorProcess> EditorProcess::start(Instance& unit, std::string* error) {
  auto fail = [error](const std::string& why) -> std::unique_ptr<EditorProcess> {
    if (error) *error = why;
    return nullptr;
  };
  const PluginRecord record = unit.pluginRecord();
  if (!record.plugin) return fail("the unit has no editor of its own");
  // The helper finds the plug-in again, by its URI, in a world of its own.
  const std::string uri =
      lilv_node_as_uri(lilv_plugin_get_uri(static_cast<const LilvPlugin*>(record.plugin)));
  // A socket pair rather than two pipes: a write to a helper that died
  // fails with an error instead of a signal that would end the program.
  int channel[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) return fail("no channel to the editor");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, channel[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
  const std::string helper = helperPath().string();
  std::vector<std::string> argv{helper, uri};
  std::vector<char*> pointers;
  for (auto& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, helper.c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(channel[1]);
  if (rc != 0) {
    ::close(channel[0]);
    return fail("the editor's helper " + helper + " cannot be started");
  }
  ::fcntl(channel[0], F_SETFL, ::fcntl(channel[0], F_GETFL) | O_NONBLOCK);
  std::unique_ptr<EditorProcess> editor(new EditorProcess(unit, pid, channel[0]));
  editor->sendChangedValues();
  return editor;
}

EditorProcess::EditorProcess(Instance& unit, pid_t pid, int channel) : unit_(unit), pid_(pid), channel_(channel) {}

EditorProcess::~EditorProcess() { end("closed"); }

void EditorProcess::refuseAtom(const std::string& what) {
  // The first refusal says why; an editor or plug-in that keeps sending such
  // atoms is not let fill the log, and the rest are counted when it ends.
  if (refusedAtoms_++ == 0) std::fprintf(stderr, "Refused %s.\n", what.c_str());
}

void EditorProcess::end(const std::string& why) {
  if (why_.empty()) why_ = why;
  if (refusedAtoms_ > 1 && channel_ >= 0)
    std::fprintf(stderr, "%zu atoms between the plug-in and its editor were refused in all.\n", refusedAtoms_);
  if (channel_ >= 0) ::close(channel_);
  channel_ = -1;
  if (pid_ <= 0) return;
  // The helper ends when its input closes; one that does not is ended.
  const auto deadline = std::chrono::steady_clock::now() + kEndGrace;
  int status = 0;
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
}

void EditorProcess::send(const std::vector<std::uint8_t>& frame) {
  std::size_t at = 0;
  while (channel_ >= 0 && at < frame.size()) {
    const ssize_t n = ::send(channel_, frame.data() + at, frame.size() - at, MSG_NOSIGNAL);
    if (n > 0) {
      at += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      // A helper that does not read is waited for briefly, never for good.
      pollfd writable{channel_, POLLOUT, 0};
      if (::poll(&writable, 1, 100) <= 0) return end("the editor stopped reading");
    } else {
      return end("the editor ended");
    }
  }
}

void EditorProcess::take(const EditorMessage& message) {
  switch (message.type) {
    case EditorMessageType::ControlValue:
      if (unit_.setParameter(message.port, message.controlValue()) == kNoError) {
        sentValues_[message.port] = unit_.parameter(message.port);  // the editor knows it already
        changedPorts_.push_back(message.port);
      }
      break;
    case EditorMessageType::Atom: {
      // Its URIDs were the helper's; they are this process's now.
      const std::vector<std::uint8_t> atom = decodeAtom(message, &mapUri);
      const std::string what = "the editor's atom for port " + std::to_string(message.port);
      if (atom.empty()) {
        refuseAtom(what + " (a URI it names could not be numbered)");
      } else if (!unit_.sendAtom(message.port, atom.data(), static_cast<std::uint32_t>(atom.size()))) {
        refuseAtom(what + " (the port takes no atoms, the atom is larger than its buffer, or its queue is full)");
      }
      break;
    }
    case EditorMessageType::Shown: shown_ = true; break;
    case EditorMessageType::Closed: end("closed by the user"); break;
  }
}

void EditorProcess::sendChangedValues() {
  auto sendIfChanged = [this](std::uint32_t port, float value) {
    const auto it = sentValues_.find(port);
    if (it != sentValues_.end() && it->second == value) return;
    sentValues_[port] = value;
    send(encodeControlValue(port, value));
  };
  for (const ParameterInfo& p : unit_.parameters()) sendIfChanged(p.id, unit_.parameter(p.id));
  for (const ParameterInfo& p : unit_.outputParameters()) sendIfChanged(p.id, unit_.outputValue(p.id));
  OutgoingAtoms atoms;
  unit_.takeAtoms(&receiveAtom, &atoms);
  for (const std::string& refusal : atoms.refusals) refuseAtom(refusal);
  for (const auto& frame : atoms.frames) send(frame);
}

bool EditorProcess::idle() {
  if (!why_.empty()) return false;
  std::vector<std::uint8_t> piece(kReadPieceBytes);
  for (int i = 0; i < kPiecesPerIdle && channel_ >= 0; ++i) {
    const ssize_t n = ::read(channel_, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    if (n <= 0) {
      end("the editor ended");
      break;
    }
    reader_.feed(piece.data(), static_cast<std::size_t>(n));
    while (auto message = reader_.next()) take(*message);
    if (reader_.failed()) end("the editor sent " + reader_.error());
  }
  if (!why_.empty()) return false;
  sendChangedValues();
  return why_.empty();
}

}  // namespace platform::audiounit
