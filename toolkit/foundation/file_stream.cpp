#include "toolkit/foundation/file_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/carbon/data_fork.h"

using platform::carbon::DataFork;
using platform::carbon::ForkAccess;
using platform::carbon::Status;
using platform::carbon::succeeded;

GStreamForkFile::GStreamForkFile(const GFileRef& file) : file_(file) {}
GStreamForkFile::~GStreamForkFile() = default;

bool GStreamForkFile::Create() {
    // An existing file counts as created and keeps its contents.
    const int descriptor = ::open(file_.Path().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) return false;
    ::close(descriptor);
    return true;
}

bool GStreamForkFile::Open(uint32_t flags) {
    if ((flags & kStreamCreate) && !Create()) return false;
    auto fork = std::make_unique<DataFork>();
    const ForkAccess access = (flags & kStreamWrite) ? ForkAccess::readWrite : ForkAccess::readOnly;
    if (!succeeded(fork->open(file_.Path(), access))) return false;
    fork_ = std::move(fork);
    return true;
}

void GStreamForkFile::Close() {
    if (fork_) fork_->close();
    fork_.reset();
}

bool GStreamForkFile::Read(void* buffer, uint32_t count, uint32_t& actual) {
    actual = 0;
    if (!fork_) return false;
    size_t moved = 0;
    const Status status = fork_->read(buffer, count, moved);
    actual = static_cast<uint32_t>(moved);
    return succeeded(status);
}

bool GStreamForkFile::Write(const void* buffer, uint32_t count, uint32_t& actual) {
    actual = 0;
    if (!fork_) return false;
    size_t moved = 0;
    const Status status = fork_->write(buffer, count, moved);
    actual = static_cast<uint32_t>(moved);
    return succeeded(status);
}

bool GStreamForkFile::ReadExact(void* buffer, uint64_t count) {
    if (!fork_) return false;
    size_t moved = 0;
    return succeeded(fork_->read(buffer, count, moved)) && moved == count;
}

bool GStreamForkFile::WriteExact(const void* buffer, uint64_t count) {
    if (!fork_) return false;
    size_t moved = 0;
    return succeeded(fork_->write(buffer, count, moved)) && moved == count;
}

bool GStreamForkFile::WriteLine(const std::string& text) {
    return WriteExact(text.data(), text.size()) && WriteExact("\r\n", 2);
}

int GStreamForkFile::ReadLine(char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    int stored = 0;
    while (fork_) {
        char c = 0;
        size_t moved = 0;
        if (!succeeded(fork_->read(&c, 1, moved)) || moved != 1) break;
        if (c == '\r') continue;
        if (c == '\n') break;
        if (stored == size - 1) break;  // the byte read here is dropped
        buffer[stored++] = c;
    }
    buffer[stored] = '\0';
    return stored;
}

int GStreamForkFile::ReadLines(char* buffer, int size) {
    if (buffer == nullptr || size <= 0 || !fork_) return 0;
    uint64_t end = 0;
    if (!GetEndOfFile(end)) return 0;
    const int64_t start = fork_->position();
    const int64_t available = static_cast<int64_t>(end) - start;
    const int64_t want = std::min<int64_t>(size - 1, available);
    if (want <= 0) {
        buffer[0] = '\0';
        return 0;
    }
    size_t moved = 0;
    fork_->read(buffer, static_cast<size_t>(want), moved);
    buffer[moved] = '\0';
    for (int64_t i = static_cast<int64_t>(moved) - 1; i >= 0; --i) {
        if (buffer[i] == '\n') {
            buffer[i + 1] = '\0';
            fork_->setPosition(start + i + 1);
            return static_cast<int>(i + 1);
        }
    }
    return static_cast<int>(moved);
}

int GStreamForkFile::CountLines() {
    if (!fork_) return 0;
    const int64_t remembered = fork_->position();
    fork_->setPosition(0);
    int lines = 0;
    char block[4096];
    for (;;) {
        size_t moved = 0;
        fork_->read(block, sizeof block, moved);
        if (moved == 0) break;
        lines += static_cast<int>(std::count(block, block + moved, '\n'));
    }
    fork_->setPosition(remembered);
    return lines;
}

bool GStreamForkFile::SetPosition(int64_t position) { return fork_ && succeeded(fork_->setPosition(position)); }
int64_t GStreamForkFile::Position() const { return fork_ ? fork_->position() : 0; }

bool GStreamForkFile::Seek(int64_t position, long mode) {
    if (!fork_) return false;
    int64_t base = 0;
    if (mode == kSeekFromEnd) {
        if (!succeeded(fork_->size(base))) return false;
    } else if (mode == kSeekRelative) {
        base = fork_->position();
    }
    // Positions past the largest offset are refused rather than wrapped.
    if (position > 0 && base > INT64_MAX - position) return false;
    const int64_t target = base + position;
    return target >= 0 && succeeded(fork_->setPosition(target));
}

bool GStreamForkFile::Tell(int64_t& position) const {
    position = fork_ ? fork_->position() : 0;
    return fork_ != nullptr;
}

bool GStreamForkFile::GetLength(int64_t& length) const {
    length = 0;
    return fork_ && succeeded(fork_->size(length));
}

bool GStreamForkFile::GetEndOfFile(uint64_t& size) const {
    size = 0;
    int64_t bytes = 0;
    if (!fork_ || !succeeded(fork_->size(bytes))) return false;
    size = static_cast<uint64_t>(bytes);
    return true;
}

bool GStreamForkFile::SetEndOfFile(uint64_t size) {
    return fork_ && succeeded(fork_->setSize(static_cast<int64_t>(size)));
}

// ---- File stream ----

GFileStream::GFileStream(const GFileRef& file, uint32_t flags) : GStream(flags), ref_(file) {}
GFileStream::~GFileStream() = default;

bool GFileStream::Open() {
    GStream::Open();
    auto file = std::unique_ptr<GStreamForkFile>(new (std::nothrow) GStreamForkFile(ref_));
    if (!file) return false;
    if (!file->Open(flags_)) return false;
    file_ = std::move(file);
    length_ = GetLength();
    return true;
}

bool GFileStream::Close() {
    GStream::Close();
    if (!file_) return false;
    file_->Close();
    file_.reset();
    return true;
}

bool GFileStream::Seek(int32_t offset, int mode) {
    if (!file_) return false;
    length_ = GetLength();
    return GStream::Seek(offset, mode);
}

void GFileStream::SetLength(uint32_t length) {
    if (file_) file_->SetEndOfFile(length);
    GStream::SetLength(length);
}

uint32_t GFileStream::GetLength() const {
    uint64_t size = 0;
    if (!file_ || !file_->GetEndOfFile(size)) return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(size, 0xFFFFFFFFu));
}

bool GFileStream::WriteRaw(const void* buffer, uint32_t count, uint32_t& actual) {
    actual = 0;
    if (!file_ || !CanWrite()) return false;
    if (!file_->SetPosition(position_)) return false;
    const bool ok = file_->Write(buffer, count, actual);
    length_ = GetLength();
    GStream::Seek(static_cast<int32_t>(actual), kSeekRelative);
    return ok;
}

bool GFileStream::ReadRaw(void* buffer, uint32_t count, uint32_t& actual) {
    actual = 0;
    if (!file_ || !CanRead()) return false;
    if (!file_->SetPosition(position_)) return false;
    const bool ok = file_->Read(buffer, count, actual);
    GStream::Seek(static_cast<int32_t>(actual), kSeekRelative);
    return ok && actual == count;
}
