// Stands in for the editor's helper in the tests. FAKE_EDITOR_MODE chooses
// what it does after saying its window is shown: "turn" sets port
// FAKE_EDITOR_PORT (4 unless given) to FAKE_EDITOR_VALUE (-6 unless given) and
// then writes every control value it receives, as "port value" lines, to
// FAKE_EDITOR_LOG until its input closes; "crash" ends at once by a signal;
// "garbage" sends a frame of an unknown type; "close" says the user closed it;
// "atoms" sends the fixture's message atom, in URI numbers of its own, to
// port 1 (which takes none) and then to port 2, and logs each atom it
// receives as "atom PORT same" when it is the fixture's message in its own
// numbers, else "atom PORT other"; "bad-atom" sends an atom frame whose atom
// holds a URID the frame does not name.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audiounit/editor_messages.h"
#include "tests/platform/audiounit/atom_fixture.h"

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
  atomfixture::UriMap uris(5000);  // far from the program's numbers
  const std::vector<std::uint8_t> message = atomfixture::forgeMessage(uris.feature());
  const auto unmap = [&uris](std::uint32_t urid) { return uris.unmap(urid); };
  if (what == "atoms")
    for (std::uint32_t port : {1u, 2u})
      put(au::encodeAtom(port, message.data(), static_cast<std::uint32_t>(message.size()), unmap));
  if (what == "bad-atom") put({2, 0, 0, 0, 2, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 99, 0, 0, 0, 1, 2, 3, 4});
  if (what == "turn")
    put(au::encodeControlValue(port ? static_cast<std::uint32_t>(std::atoi(port)) : 4, value ? std::strtof(value, nullptr) : -6.0f));
  std::FILE* log = std::getenv("FAKE_EDITOR_LOG") ? std::fopen(std::getenv("FAKE_EDITOR_LOG"), "w") : nullptr;
  au::EditorMessageReader reader;
  char buffer[4096];
  for (ssize_t n; (n = ::read(STDIN_FILENO, buffer, sizeof buffer)) > 0;) {
    reader.feed(buffer, static_cast<std::size_t>(n));
    while (auto m = reader.next()) {
      if (log && m->type == au::EditorMessageType::ControlValue) std::fprintf(log, "%u %g\n", m->port, m->controlValue());
      if (log && m->type == au::EditorMessageType::Atom) {
        const bool same = au::decodeAtom(*m, [&uris](const char* uri) { return uris.map(uri); }) == message;
        std::fprintf(log, "atom %u %s\n", m->port, same ? "same" : "other");
      }
    }
  }
  if (log) std::fclose(log);
  return 0;
}
