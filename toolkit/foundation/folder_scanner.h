#pragma once
// A recursive walk over a folder with a depth limit and the user's cancel
// key, following symbolic links (the file system's aliases), and two finders
// built on it: GFileFinder collects the files whose name matches a wildcard
// pattern and whose type code fits, GFolderFinder does the same for folders.
// The toolkit start finds the user's image files with GFileFinder.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/foundation/file_ref.h"

// What the walk knows of one item of a folder. For a link, the name is the
// link's own and the rest describes its target.
struct GCatalogInfo {
    std::string name;
    bool isFolder = false;
    bool isAlias = false;
    uint32_t type = 0;
    uint32_t creator = 0;
};

// Answers whether the user asked to cancel (the cancel key); the platform
// layer installs it. Without one nothing is ever cancelled.
using GUserCancelCheck = bool (*)();
void GSetUserCancelCheck(GUserCancelCheck check);

class GFolderScanner {
public:
    // Links to folders are followed down to this depth, past the depth limit.
    static constexpr long kAliasDepthLimit = 98;

    GFolderScanner() = default;
    virtual ~GFolderScanner() = default;

    // Walks the folder; depth limit 0 visits only its own items, -1 every
    // level. False when the path is not a readable folder. Errors of the
    // file system inside the walk are thrown as the toolkit's OS errors.
    virtual bool Scan(const std::filesystem::path& folder, long depthLimit);
    virtual void Reset();
    // Asks the cancel key; once set the flag stops the whole walk.
    virtual bool CheckCancel();
    virtual void OnFile(const GCatalogInfo& info, const std::filesystem::path& item);
    virtual void OnFolder(const GCatalogInfo& info, const std::filesystem::path& item);

    bool IsCancelled() const { return cancelled_; }
    long GetDepth() const { return depth_; }

private:
    void Iterate(const std::filesystem::path& folder);
    void VisitItem(const std::filesystem::path& item);
    bool IsBeingWalked(const std::filesystem::path& folder) const;

    long depth_ = 0;
    long depthLimit_ = -1;
    bool cancelled_ = false;
    // Device and inode of every folder on the current path of the walk, so
    // that a link back to one of them is not walked again.
    std::vector<std::pair<uint64_t, uint64_t>> walking_;
};

class GFileFinder : public GFolderScanner {
public:
    // Any type code in a search record.
    static constexpr uint32_t kAnyType = 0x2A2A2A2A;  // "****"

    // The record's path names the start folder and its type code the type
    // to match. False when nothing was found or the walk failed (results
    // found before the failure are kept); else the cursor is at the first.
    bool Find(const GFileRef& searchRecord, const std::string& pattern, long depthLimit);
    // The result at the cursor; past the end an empty reference.
    GFileRef GetCurrent() const;
    // Advances; true while the cursor is on a result.
    bool Next();
    const std::vector<GFileRef>& GetResults() const { return results_; }

    void OnFile(const GCatalogInfo& info, const std::filesystem::path& item) override;

protected:
    void AddIfTypeFits(const GCatalogInfo& info, const std::filesystem::path& item);
    const std::string& GetPattern() const { return pattern_; }

private:
    std::vector<GFileRef> results_;
    size_t cursor_ = 0;
    GFileRef record_;
    std::string pattern_;
};

class GFolderFinder : public GFileFinder {
public:
    void OnFile(const GCatalogInfo&, const std::filesystem::path&) override {}
    void OnFolder(const GCatalogInfo& info, const std::filesystem::path& item) override;
};
