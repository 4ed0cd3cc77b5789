// Stands in for the editor's helper in the tests. FAKE_EDITOR_MODE chooses
// what it does after saying its window is shown: "turn" sets port
// FAKE_EDITOR_PORT (4 unless given) to FAKE_EDITOR_VALUE (-6 unless given) and
// then writes every control value it receives, as "port value" lines, to
// FAKE_EDITOR_LOG until its input closes; "crash" ends at once by a signal;
// "garbage" sends a frame of an unknown type; "close" says the user closed it.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audiounit/editor_messages.h"

namespace au = platform::audiounit;

namespace {

void put(const std::vector<std::uint8_t>& frame) {
  if (::write(STDOUT_FILENO, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) std::exit(3);
}

}  // namespace

int main() {
  const char* mode = std::getenv("FAKE_EDITOR_MODE");
  const std::string what = mode ? mode : "turn";
  put(au::encodeNotice(au::EditorMessageType::Shown));
  if (what == "crash") std::abort();
  if (what == "garbage") put({99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  if (what == "close") put(au::encodeNotice(au::EditorMessageType::Closed));
  const char* port = std::getenv("FAKE_EDITOR_PORT");
  const char* value = std::getenv("FAKE_EDITOR_VALUE");
  if (what == "turn")
    put(au::encodeControlValue(port ? static_cast<std::uint32_t>(std::atoi(port)) : 4, value ? std::strtof(value, nullptr) : -6.0f));
  std::FILE* log = std::getenv("FAKE_EDITOR_LOG") ? std::fopen(std::getenv("FAKE_EDITOR_LOG"), "w") : nullptr;
  au::EditorMessageReader reader;
  char buffer[4096];
  for (ssize_t n; (n = ::read(STDIN_FILENO, buffer, sizeof buffer)) > 0;) {
    reader.feed(buffer, static_cast<std::size_t>(n));
    while (auto m = reader.next())
      if (log && m->type == au::EditorMessageType::ControlValue) std::fprintf(log, "%u %g\n", m->port, m->controlValue());
  }
  if (log) std::fclose(log);
  return 0;
}
