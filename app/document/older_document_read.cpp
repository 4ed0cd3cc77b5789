// Reading an older document: the container, its records and chains, the
// search for its audio files and the mastering info in its resource fork.

#include <filesystem>
#include <fstream>

#include "app/document/files/file_references.h"
#include "app/document/older_document.h"
#include "platform/carbon/big_endian.h"
#include "platform/foundation/string_tables.h"

using platform::foundation::PlistData;
using platform::foundation::PropertyList;
namespace be = platform::carbon::big_endian;
namespace fs = std::filesystem;

namespace {

constexpr const char* kMissingFileMessage = "The file \"%@\" couldn't be found. Would you like to search for it?";
constexpr platform::carbon::FourCharCode kMasteringInfoType = platform::carbon::fourCharCode("sVmi");
constexpr int16_t kMasteringInfoId = 1000;

class CancellingDialogs final : public SvOlderDocDialogs {
public:
    std::optional<SvOlderFileAnswer> askToSearch(const SvOlderFileAlert&) override { return std::nullopt; }
    std::optional<std::string> chooseAudioFile(const std::string&) override { return std::nullopt; }
};
CancellingDialogs cancellingDialogs;
SvOlderDocDialogs* currentDialogs = &cancellingDialogs;

void setError(std::string* error, const std::string& text) {
    if (error != nullptr) *error = text;
}

bool startsWithSignature(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t head[4] = {};
    if (!in.read(reinterpret_cast<char*>(head), 4)) return false;
    return be::read32(head, 0) == kSvOlderSignature;
}

std::string folderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

// Finds the audio files of one document read: by the alias, then by name in
// the document's folder and in the folder the user chose last, then by
// asking. Once the user cancelled, every further search answers at once.
class AudioFileSearch {
public:
    explicit AudioFileSearch(const std::string& documentPath) : m_documentFolder(folderOf(documentPath)) {}

    bool cancelled() const { return m_cancelled; }
    bool hadMissingFiles() const { return m_hadMissingFiles; }

    std::optional<std::string> resolve(const PlistData& alias) {
        if (m_cancelled) return std::nullopt;
        const auto info = SvAliasInfoFromData(alias);
        if (!info) return std::nullopt;  // damaged: there is not even a name to look for
        bool changed = false;
        if (auto path = SvResolveAliasData(alias, changed)) return path;
        if (auto path = SvResolveAliasInFolder(alias, m_documentFolder)) return path;
        if (auto path = SvResolveAliasInFolder(alias, m_chosenFolder)) return path;
        return ask(info->name);
    }

private:
    std::optional<std::string> ask(const std::string& name) {
        SvOlderFileAlert alert;
        alert.message = platform::foundation::localizedString(kMissingFileMessage, platform::foundation::kStrMessages);
        if (const size_t at = alert.message.find("%@"); at != std::string::npos) alert.message.replace(at, 2, name);
        alert.buttons = {"Cancel", "Skip", "Manually"};
        const auto answer = SvCurrentOlderDocDialogs().askToSearch(alert);
        if (!answer || *answer == SvOlderFileAnswer::cancel) {
            m_cancelled = true;
            return std::nullopt;
        }
        m_hadMissingFiles = true;
        if (*answer == SvOlderFileAnswer::skip) return std::nullopt;
        auto chosen = SvCurrentOlderDocDialogs().chooseAudioFile(name);
        if (!chosen || !SvIsRegularFileAtPath(*chosen)) return std::nullopt;  // as "Skip"
        m_chosenFolder = folderOf(*chosen);
        return chosen;
    }

    std::string m_documentFolder;
    std::string m_chosenFolder;
    bool m_cancelled = false;
    bool m_hadMissingFiles = false;
};

void readDiscOptions(Sv2FileReader& reader, Sv2DocData& doc) {
    const auto chunk = reader.loadChunk(kSvOlderDocChunk, kSvOlderDiscChunkId);
    if (!chunk || !chunk->present) return;
    const std::span<const uint8_t> record(chunk->data);
    if (record.size() < 80 || be::read32(record, 0) != platform::carbon::fourCharCode("Disc") ||
        be::read32(record, 4) != 80)
        return;
    doc.SetDiscOptionsData(record.subspan(8));
}

void readCdText(Sv2FileReader& reader, Sv2DocData& doc) {
    const auto chunk = reader.loadChunk(kSvOlderDocChunk, kSvOlderCdTextChunkId);
    if (chunk && chunk->present) doc.CdTextData_SetRawData(chunk->data);
}

// The settings of all chains of a document share one budget: no more
// setting bytes are decoded than the file holds, however often its chains
// name the same setting.
std::vector<Sv2Pi> readChain(Sv2FileReader& reader, int32_t id, int64_t& settingBudget) {
    auto chain = SvOlderPiChain_Decode(reader, kSvOlderChainChunk, id, &settingBudget);
    return chain ? std::move(*chain) : std::vector<Sv2Pi>{};
}

// The regions 'sV!1' 1000, 1001, ... up to the first missing id. False when
// the user cancelled the search for an audio file or a chunk could not be
// read.
bool readRegions(Sv2FileReader& reader, AudioFileSearch& search, int64_t& settingBudget, Sv2DocData& doc) {
    for (int32_t id = kSvOlderFirstRegionChunkId; reader.GetResSize(kSvOlderDocChunk, id) > 0; ++id) {
        const auto chunk = reader.loadChunk(kSvOlderDocChunk, id);
        if (!chunk) return false;
        auto record = SvOlderDoc_ParseRegion(chunk->data);
        if (!record) continue;
        auto path = search.resolve(record->alias);
        if (search.cancelled()) return false;
        if (!path) continue;
        record->region.m_singlePath = std::move(*path);
        // The chains are numbered like the region chunks, so a dropped
        // region does not hand its chain to the next one.
        record->region.m_piArr =
            readChain(reader, kSvOlderFirstRegionChainChunkId + (id - kSvOlderFirstRegionChunkId), settingBudget);
        doc.m_rgnArr.push_back(std::move(record->region));
    }
    return true;
}

// Resource 'sVmi' 1000: 'sVmi', the resource's size, then an XML property
// list holding a dictionary.
std::optional<PropertyList> readMasteringInfo(const Sv2FileReader& reader) {
    const auto* fork = reader.resourceFork();
    const auto* resource = fork != nullptr ? fork->find(kMasteringInfoType, kMasteringInfoId) : nullptr;
    if (resource == nullptr) return std::nullopt;
    const std::span<const uint8_t> data(resource->data);
    if (data.size() < 8 || be::read32(data, 0) != kMasteringInfoType || be::read32(data, 4) != data.size())
        return std::nullopt;
    auto info = SvPlist_FromData(std::string(data.begin() + 8, data.end()));
    if (!info || !info->isDictionary()) return std::nullopt;
    return info;
}

}  // namespace

SvOlderDocDialogs& SvCurrentOlderDocDialogs() { return *currentDialogs; }
void SvSetOlderDocDialogs(SvOlderDocDialogs* dialogs) {
    currentDialogs = dialogs != nullptr ? dialogs : &cancellingDialogs;
}

bool SvOlderDoc_Read(SvDocPackageContents& contents, const std::string& path, std::string* error) {
    if (!startsWithSignature(path)) {
        setError(error, "the file is not a document of the previous version");
        return false;
    }
    auto reader = Sv2FileReader::open(path, kSvOlderDocumentKind, 0);
    if (!reader) {
        setError(error, "the document of the previous version is damaged or not a document");
        return false;
    }
    AudioFileSearch search(path);
    Sv2DocData doc;
    readDiscOptions(*reader, doc);
    readCdText(*reader, doc);
    int64_t settingBudget = reader->dataSize();
    if (!readRegions(*reader, search, settingBudget, doc)) {
        setError(error, search.cancelled() ? "the search for a missing audio file was cancelled"
                                           : "the document of the previous version cannot be read");
        return false;
    }
    doc.m_piArr = readChain(*reader, kSvOlderDiscChainChunkId, settingBudget);
    doc.m_mastDict = readMasteringInfo(*reader);

    contents.documentData = doc.docDataSaverDict();
    contents.displayState.reset();
    contents.masteringInfo = std::move(doc.m_mastDict);
    return true;
}
