#pragma once
// Forks, resource files, file dates, type and creator, deleting, and the test
// files that check whether a file of a given size fits on a disk.

#include <cstdint>
#include <optional>
#include <string>

#include "app/document/files/file_references.h"
#include "app/document/files/fs_spec.h"
#include "platform/carbon/data_fork.h"
#include "platform/carbon/four_char_code.h"
#include "platform/carbon/resource_fork.h"

// An open resource file: the fork read into memory, written back by save().
class SvResourceFile {
public:
    SvResourceFile(std::string path, platform::carbon::ResourceFork fork, bool writable)
        : m_path(std::move(path)), m_fork(std::move(fork)), m_writable(writable) {}
    const std::string& path() const { return m_path; }
    bool isWritable() const { return m_writable; }
    platform::carbon::ResourceFork& fork() { return m_fork; }
    const platform::carbon::ResourceFork& fork() const { return m_fork; }
    // False for a read-only opening or when the write fails.
    bool save() const;

private:
    std::string m_path;
    platform::carbon::ResourceFork m_fork;
    bool m_writable;
};

// Opens the file's resource fork. A file that is missing or has no fork is
// first given an empty one (so even a read-only opening can create the file
// or its fork), with the file's type and creator or '????'. Nothing when
// that fails or the fork is damaged (a damaged fork is never overwritten).
std::optional<SvResourceFile> SvOpenResourceFork(const SvFSSpec& spec, bool write);
std::optional<SvResourceFile> SvOpenResourceForkOfFileSpec(const SvFileSpec& file, bool write);
// Gives the file (created when missing) an empty resource fork and the type
// and creator; false on failure, and for a file whose fork is damaged.
bool SvCreateResourceFile(const SvFSSpec& spec, platform::carbon::FourCharCode creator,
                          platform::carbon::FourCharCode type);
bool SvCreateResourceFileForFileSpec(const SvFileSpec& file, platform::carbon::FourCharCode creator,
                                     platform::carbon::FourCharCode type);

// Opens the data fork for writing, or for reading without the flag.
bool SvOpenDataFork(const SvFileSpec& file, bool write, platform::carbon::DataFork& out);

// Creation and modification dates in classic seconds since 1 January 1904;
// both 0 and false on failure. Where the file system keeps no creation date
// the modification date stands for it.
bool SvGetFileDates(const SvFSSpec& spec, uint32_t& created, uint32_t& modified);
// Sets the modification date (classic seconds) when it differs; true when
// the date could be read and, where needed, set.
bool SvRestoreModificationDate(const SvFileSpec& file, uint32_t modified);
bool SvGetTypeAndCreator(const SvFSSpec& spec, platform::carbon::FourCharCode& type,
                         platform::carbon::FourCharCode& creator);
bool SvGetTypeAndCreatorOfFileSpec(const SvFileSpec& file, platform::carbon::FourCharCode& type,
                                   platform::carbon::FourCharCode& creator);
bool SvDeleteFSSpec(const SvFSSpec& spec);
bool SvDeleteFSRef(const platform::carbon::FileRef& ref);

// The current user's home folder; nothing when it cannot be found.
std::optional<std::string> SvHomeFolderPath();

// Creates the file (emptied when it exists): 0 with its reference, the
// negative file-system code of a later failure (the file is removed then),
// or -1 when the file cannot be created.
int SvCreateEmptyFile(const std::string& path, platform::carbon::FileRef& out);
// Reserves the size on the disk, then cuts the file back to 4 bytes: the
// file-system result (0 or a negative code) of reserving; -1 for a negative
// size or a file that cannot be opened.
int SvSetTestForkSize(const platform::carbon::FileRef& ref, int64_t sizeBytes);
// 1 fits, 2 disk or directory full (the file is removed), 3 volume locked or
// write-protected, 4 a file of that name exists, 5 bad name, 6 other errors.
int SvCreateDummyFile(const std::string& path, platform::carbon::FileRef& out, int64_t sizeBytes);
