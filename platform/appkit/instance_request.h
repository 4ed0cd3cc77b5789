#pragma once
// What a later instance sends to the running one: its lines, each ended by a
// line feed, then an empty line that ends the request.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::appkit {

// A request longer than this is refused.
inline constexpr std::size_t kMaxInstanceRequestBytes = std::size_t{1} << 20;

// Line feeds inside a line become blanks; empty lines are left out, since
// one would end the request.
std::string encodeInstanceRequest(const std::vector<std::string>& lines);

// Collects a request from the bytes as they arrive.
class InstanceRequestReader {
 public:
  enum class State { incomplete, complete, tooLong };
  // Bytes after the end of a complete request are ignored.
  State append(std::string_view bytes);
  State state() const { return state_; }
  // The lines of a complete request; empty before.
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::string buffer_;
  std::vector<std::string> lines_;
  State state_ = State::incomplete;
};

}  // namespace platform::appkit
