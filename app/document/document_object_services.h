#pragma once
// What the document object asks of the engine, the batch runner and the
// older-document reader. The application fills these in; tests use fakes.

#include <string>
#include <vector>

#include "app/document/older_document.h"
#include "app/document/package.h"

class SvDocument;

class SvDocumentServices {
public:
    virtual ~SvDocumentServices() = default;
    // While the engine starts no document can be opened.
    virtual bool engineIsInitializing() { return false; }
    // Renders the document's disc into a disc-image file at the path with the
    // batch runner; on failure the runner shows its results. True on success.
    virtual bool renderDiscImage(SvDocument&, const std::string&) { return false; }
    // Reads an older document file into package contents; false when it
    // cannot be read.
    virtual bool readOlderDocument(const std::string& path, SvDocPackageContents& contents) {
        return SvOlderDoc_Read(contents, path);
    }
    // The import batch for audio files added to the document (see
    // SvDocumentHost::importAudioFiles); by default every path is taken as it is.
    virtual std::vector<std::vector<std::string>> importAudioFiles(SvDocument&, const std::vector<std::string>& paths) {
        std::vector<std::vector<std::string>> entries;
        for (const auto& path : paths) entries.push_back({path});
        return entries;
    }
};

// The process-wide services; quiet defaults until the application installs
// its own. Null restores the defaults.
SvDocumentServices& SvCurrentDocumentServices();
void SvSetDocumentServices(SvDocumentServices* services);
