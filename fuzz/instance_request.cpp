// Requests a later instance hands to the running one: a complete request is
// encoded again and must read back as the same entries, in any pieces.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/appkit/instance_request.h"

using platform::appkit::InstanceRequestReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  InstanceRequestReader reader;
  // Two pieces, split where the first byte says, as bytes arrive on a socket.
  const size_t split = size > 0 ? data[0] % (size + 1) : 0;
  if (reader.append(input.substr(0, split)) == InstanceRequestReader::State::incomplete) reader.append(input.substr(split));
  if (reader.state() != InstanceRequestReader::State::complete) return 0;
  for (const std::string& line : reader.lines())
    fuzz::Require(!line.empty() && line.find('\0') == std::string::npos, "an entry is never empty and holds no NUL");
  InstanceRequestReader again;
  fuzz::Require(again.append(platform::appkit::encodeInstanceRequest(reader.lines())) ==
                    InstanceRequestReader::State::complete,
                "the request written reads back");
  fuzz::Require(again.lines() == reader.lines(), "the request written reads back as the same entries");
  return 0;
}
