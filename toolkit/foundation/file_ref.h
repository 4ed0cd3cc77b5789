#pragma once
// A file or folder on disk as the toolkit sees it: its path, plus the
// creator and type codes that a stream gives the file when it creates it.
// Folders of the system and of the installation are found here, and colon
// paths ("Disk:Folder:picture.png") are split into folder, name and extension.

#include <cstdint>
#include <filesystem>
#include <string>

enum class GFolderKind {
    kApplicationSupport,  // $XDG_DATA_HOME (or ~/.local/share)
    kCaches,              // $XDG_CACHE_HOME (or ~/.cache)
    kPreferences,         // $XDG_CONFIG_HOME (or ~/.config)
    kTemporary,           // $TMPDIR (or /tmp)
};

class GFileRef {
public:
    GFileRef() = default;
    explicit GFileRef(std::filesystem::path path, uint32_t creator = 0, uint32_t type = 0, uint32_t spare = 0);

    // Same folder, names equal without regard to letter case; codes not compared.
    bool operator==(const GFileRef& other) const;
    bool operator!=(const GFileRef& other) const { return !(*this == other); }

    bool Exists() const;
    // True when the file was deleted or was not there.
    bool Delete() const;
    bool GetSize(uint64_t& size) const;

    bool FromFolder(GFolderKind kind);
    bool FromFolder(GFolderKind kind, const std::string& relativePath);
    // The installation's folders, found from the running executable.
    bool FromResources(const std::string& relativePath);
    bool FromBundle(const std::string& relativePath);
    bool FromExecutable(const std::string& relativePath);
    // A relative path with ":" or "/" separators; the result must exist. On
    // failure the reference stays as it was.
    bool ResolveRelative(const std::string& relativePath);
    // "/..." is a POSIX path; anything else a colon path from the root.
    bool FromPath(const std::string& path);
    bool FromPosixPathForNewFile(const std::string& path);
    bool FromURLString(const std::string& text);

    // The colon path of a folder: each name followed by ":".
    static std::string GetFolderPath(const std::filesystem::path& folder);
    bool GetPath(std::string& out, bool posix) const;
    bool GetFileName(std::string& out) const;
    std::string GetFolderName() const;
    bool GetExtension(std::string& out) const;
    bool GetBaseName(std::string& out) const;
    bool GetParentPath(std::string& out) const;

    const std::filesystem::path& Path() const { return path_; }
    uint32_t Creator() const { return creator_; }
    uint32_t Type() const { return type_; }
    uint32_t Spare() const { return spare_; }

private:
    std::filesystem::path path_;
    uint32_t creator_ = 0;
    uint32_t type_ = 0;
    uint32_t spare_ = 0;
};

// The installation's folders. The executable's real path comes from
// /proc/self/exe; resources live in "<prefix>/share/senvola/Resources" for an
// installed program, or in "Resources" beside the executable in a build
// folder. Tests may point them elsewhere with GSetResourceFolderForTesting.
std::filesystem::path GExecutablePath();
std::filesystem::path GBundleFolder();
std::filesystem::path GResourceFolder();
void GSetResourceFolderForTesting(const std::filesystem::path& folder);
