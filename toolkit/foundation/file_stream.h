#pragma once
// A toolkit stream over a file on disk, plus the line-oriented and
// exact-size operations of the data-fork file it opens.

#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/foundation/file_ref.h"
#include "toolkit/foundation/stream.h"

namespace platform::carbon {
class DataFork;
}

// The open data fork of one file.
class GStreamForkFile {
public:
    explicit GStreamForkFile(const GFileRef& file);
    ~GStreamForkFile();

    // Makes the file when it is missing; true when it exists afterwards (an
    // existing file keeps its contents).
    bool Create();
    // Flag 1 creates a missing file first; 2 and 4 give read and write access.
    bool Open(uint32_t flags);
    void Close();
    bool ReadExact(void* buffer, uint64_t count);
    bool WriteExact(const void* buffer, uint64_t count);
    bool Read(void* buffer, uint32_t count, uint32_t& actual);
    bool Write(const void* buffer, uint32_t count, uint32_t& actual);
    bool WriteLine(const std::string& text);
    // One line without its CR and LF; always NUL-terminated; returns the count stored.
    int ReadLine(char* buffer, int size);
    // A block cut after its last line feed; returns the kept length.
    int ReadLines(char* buffer, int size);
    int CountLines();

    bool SetPosition(int64_t position);
    int64_t Position() const;
    // From the end (kSeekFromEnd) or from the current position
    // (kSeekRelative); any other mode counts from the start. False when closed or before the start.
    bool Seek(int64_t position, long mode);
    // The position and the length; false only when the file is not open.
    bool Tell(int64_t& position) const;
    bool GetLength(int64_t& length) const;
    bool GetEndOfFile(uint64_t& size) const;
    bool SetEndOfFile(uint64_t size);

private:
    GFileRef file_;
    std::unique_ptr<platform::carbon::DataFork> fork_;
};

class GFileStream : public GStream {
public:
    GFileStream(const GFileRef& file, uint32_t flags);
    ~GFileStream() override;

    bool Open() override;
    bool Close() override;
    bool Seek(int32_t offset, int mode) override;
    void SetLength(uint32_t length) override;
    uint32_t GetLength() const override;
    bool WriteRaw(const void* buffer, uint32_t count, uint32_t& actual) override;
    bool ReadRaw(void* buffer, uint32_t count, uint32_t& actual) override;

private:
    std::unique_ptr<GStreamForkFile> file_;
    GFileRef ref_;
};
