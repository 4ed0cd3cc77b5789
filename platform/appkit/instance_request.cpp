#include "platform/appkit/instance_request.h"

namespace platform::appkit {

namespace {

constexpr char kEntryEnd = '\0';

}  // namespace

std::string encodeInstanceRequest(const std::vector<std::string>& entries) {
  std::string bytes;
  for (const std::string& entry : entries) {
    if (entry.empty() || entry.find(kEntryEnd) != std::string::npos) continue;
    bytes += entry;
    bytes += kEntryEnd;
  }
  return bytes + kEntryEnd;
}

InstanceRequestReader::State InstanceRequestReader::append(std::string_view bytes) {
  if (state_ != State::incomplete) return state_;
  // The buffer never holds more than the longest request and its end, so
  // a sender cannot make it grow without bound.
  const std::size_t room = kMaxInstanceRequestBytes + 2 - buffer_.size();
  const std::size_t searchFrom = buffer_.empty() ? 0 : buffer_.size() - 1;
  buffer_.append(bytes.substr(0, room));
  // The request ends at its first empty entry: right at the start, or after
  // the end of another entry.
  static constexpr char kRequestEnd[] = {kEntryEnd, kEntryEnd};
  std::size_t end = std::string::npos;
  if (!buffer_.empty() && buffer_.front() == kEntryEnd) end = 0;
  else if (const std::size_t found = buffer_.find(std::string_view(kRequestEnd, 2), searchFrom); found != std::string::npos)
    end = found + 1;
  if (end == std::string::npos) {
    if (buffer_.size() > kMaxInstanceRequestBytes) state_ = State::tooLong;
    return state_;
  }
  if (end > kMaxInstanceRequestBytes) return state_ = State::tooLong;
  std::size_t start = 0;
  while (start < end) {
    const std::size_t entryEnd = buffer_.find(kEntryEnd, start);
    lines_.push_back(buffer_.substr(start, entryEnd - start));
    start = entryEnd + 1;
  }
  buffer_.clear();
  return state_ = State::complete;
}

}  // namespace platform::appkit
