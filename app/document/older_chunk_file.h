#pragma once
// The chunk-file container of the previous major version's documents,
// setting files and chain files: a 16-byte header ('SVM2', kind, sub-version,
// total length) and a flat run of typed, numbered chunks, all big-endian.
// Read only, for conversion. The file is outside data: a header that does
// not match or a chunk that does not fit the file refuses the whole file.

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/carbon/four_char_code.h"
#include "platform/carbon/resource_fork.h"

inline constexpr platform::carbon::FourCharCode kSvOlderSignature = platform::carbon::fourCharCode("SVM2");
inline constexpr platform::carbon::FourCharCode kSvOlderDocumentKind = platform::carbon::fourCharCode("svD2");
inline constexpr platform::carbon::FourCharCode kSvOlderSettingKind = platform::carbon::fourCharCode("piPr");
inline constexpr platform::carbon::FourCharCode kSvOlderChainKind = platform::carbon::fourCharCode("piPh");

// One entry of the chunk map.
struct SvResMapElem {
    int32_t m_resType = 0;
    int32_t m_resID = 0;
    int64_t m_resSize = 0;  // data bytes, without the 12-byte header
    int64_t m_filePos = 0;  // where the data starts
};

// One chunk's data; present is false for a chunk that is not in the file
// or has no data.
struct SvChunkBuffer {
    bool present = false;
    std::vector<uint8_t> data;
};

class Sv2FileReader {
public:
    // Opens the file and maps its chunks; nothing for a missing or
    // unreadable file, another signature, kind or sub-version (0 takes any),
    // a total length beyond the file, or a damaged chunk run. `locked` tells
    // whether the file can only be read.
    static std::unique_ptr<Sv2FileReader> open(const std::string& path, platform::carbon::FourCharCode kind,
                                               uint32_t subVersion, bool* locked = nullptr);

    // The chunk map from offset 16 up to `end`; nothing when a header cannot
    // be read, a length is below 12 or a chunk runs past the end.
    static std::optional<std::vector<SvResMapElem>> BuildResMap(std::istream& in, int64_t end);

    const std::vector<SvResMapElem>& resMap() const { return m_ResMap; }
    uint32_t subVersion() const { return m_subVersion; }
    // The data bytes of all mapped chunks together.
    int64_t dataSize() const { return m_dataSize; }
    // The data size of the first chunk with that type and id (0 when there
    // is none) and where its data starts.
    int64_t GetResSize(platform::carbon::FourCharCode type, int32_t id, int64_t* dataPos = nullptr) const;
    // The chunk's data; nothing when it cannot be read.
    std::optional<SvChunkBuffer> loadChunk(platform::carbon::FourCharCode type, int32_t id);
    // The file's resource fork; null when it has none.
    const platform::carbon::ResourceFork* resourceFork() const { return m_resources ? &*m_resources : nullptr; }

private:
    std::ifstream m_in;
    std::vector<SvResMapElem> m_ResMap;
    std::optional<platform::carbon::ResourceFork> m_resources;
    uint32_t m_subVersion = 0;
    int64_t m_dataSize = 0;
};
