// Pointing a region at another audio file, brought in through the import
// batch (which converts a file of another format first).

#include <utility>

#include "app/document/doc_data.h"
#include "app/document/region.h"

bool SvRegion::changeAudioFileTo(const std::string& path) {
    if (path.empty()) return false;
    SvDocumentHost* host = m_docData != nullptr ? m_docData->getDocument() : nullptr;
    const std::vector<std::vector<std::string>> entries =
        host != nullptr ? host->importAudioFiles({path}) : std::vector<std::vector<std::string>>{{path}};
    if (entries.empty() || entries.front().empty()) return false;
    SvAudioFile* file = SvAudioFile::audioFileFromPathArray(entries.front());
    if (file == nullptr) return false;
    if (file == m_audioFile) return true;
    // Join the new file before leaving the old one, which may close.
    file->numUserRgnsIncr(this);
    SvAudioFile* old = std::exchange(m_audioFile, file);
    if (old != nullptr) old->numUserRgnsDecr(this);
    return true;
}
