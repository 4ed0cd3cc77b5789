#pragma once
// What a later instance sends to the running one: its entries, each ended by
// a NUL byte, then an empty entry that ends the request. NUL is the one byte
// no file name can hold, so any name (line feeds included) arrives whole.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::appkit {

// A request longer than this is refused.
inline constexpr std::size_t kMaxInstanceRequestBytes = std::size_t{1} << 20;

// Empty entries are left out, since one would end the request; so are
// entries holding a NUL byte, which no file name can.
std::string encodeInstanceRequest(const std::vector<std::string>& entries);

// Collects a request from the bytes as they arrive.
class InstanceRequestReader {
 public:
  enum class State { incomplete, complete, tooLong };
  // Bytes after the end of a complete request are ignored.
  State append(std::string_view bytes);
  State state() const { return state_; }
  // The entries of a complete request; empty before.
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::string buffer_;
  std::vector<std::string> lines_;
  State state_ = State::incomplete;
};

}  // namespace platform::appkit
