#include "platform/appkit/instance_request.h"

namespace platform::appkit {

std::string encodeInstanceRequest(const std::vector<std::string>& lines) {
  std::string bytes;
  for (std::string line : lines) {
    if (line.empty()) continue;
    for (char& c : line)
      if (c == '\n') c = ' ';
    bytes += line;
    bytes += '\n';
  }
  return bytes + '\n';
}

InstanceRequestReader::State InstanceRequestReader::append(std::string_view bytes) {
  if (state_ != State::incomplete) return state_;
  // The buffer never holds more than the longest request and its end, so
  // a sender cannot make it grow without bound.
  const std::size_t room = kMaxInstanceRequestBytes + 2 - buffer_.size();
  const std::size_t searchFrom = buffer_.empty() ? 0 : buffer_.size() - 1;
  buffer_.append(bytes.substr(0, room));
  // The request ends at its first empty line: right at the start, or after
  // a line feed.
  std::size_t end = std::string::npos;
  if (!buffer_.empty() && buffer_.front() == '\n') end = 0;
  else if (const std::size_t found = buffer_.find("\n\n", searchFrom); found != std::string::npos) end = found + 1;
  if (end == std::string::npos) {
    if (buffer_.size() > kMaxInstanceRequestBytes) state_ = State::tooLong;
    return state_;
  }
  if (end > kMaxInstanceRequestBytes) return state_ = State::tooLong;
  std::size_t start = 0;
  while (start < end) {
    const std::size_t lineEnd = buffer_.find('\n', start);
    lines_.push_back(buffer_.substr(start, lineEnd - start));
    start = lineEnd + 1;
  }
  buffer_.clear();
  return state_ = State::complete;
}

}  // namespace platform::appkit
