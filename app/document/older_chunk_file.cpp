// Reading the chunk-file container of the previous major version.

#include "app/document/older_chunk_file.h"

#include <filesystem>
#include <unistd.h>

#include "platform/carbon/big_endian.h"

namespace {

namespace be = platform::carbon::big_endian;

constexpr int64_t kFileHeaderSize = 16;
constexpr int64_t kChunkHeaderSize = 12;

bool readAt(std::istream& in, int64_t at, uint8_t* out, int64_t count) {
    in.clear();
    in.seekg(at);
    if (!in) return false;
    in.read(reinterpret_cast<char*>(out), count);
    return in.gcount() == count;
}

}  // namespace

std::optional<std::vector<SvResMapElem>> Sv2FileReader::BuildResMap(std::istream& in, int64_t end) {
    std::vector<SvResMapElem> map;
    int64_t offset = kFileHeaderSize;
    while (offset < end) {
        uint8_t header[kChunkHeaderSize];
        if (end - offset < kChunkHeaderSize || !readAt(in, offset, header, kChunkHeaderSize)) return std::nullopt;
        const int64_t length = be::read32(header, 8);
        if (length < kChunkHeaderSize || length > end - offset) return std::nullopt;
        SvResMapElem elem;
        elem.m_resType = static_cast<int32_t>(be::read32(header, 0));
        elem.m_resID = static_cast<int32_t>(be::read32(header, 4));
        elem.m_resSize = length - kChunkHeaderSize;
        elem.m_filePos = offset + kChunkHeaderSize;
        map.push_back(elem);
        offset += length;
    }
    return map;
}

std::unique_ptr<Sv2FileReader> Sv2FileReader::open(const std::string& path, platform::carbon::FourCharCode kind,
                                                   uint32_t subVersion, bool* locked) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return nullptr;
    const int64_t end = static_cast<int64_t>(size);

    std::unique_ptr<Sv2FileReader> reader(new Sv2FileReader());
    reader->m_in.open(path, std::ios::binary);
    if (!reader->m_in.is_open()) return nullptr;
    uint8_t header[kFileHeaderSize];
    if (end < kFileHeaderSize || !readAt(reader->m_in, 0, header, kFileHeaderSize)) return nullptr;
    if (be::read32(header, 0) != kSvOlderSignature || be::read32(header, 4) != kind) return nullptr;
    reader->m_subVersion = be::read32(header, 8);
    if (subVersion != 0 && reader->m_subVersion != subVersion) return nullptr;
    if (int64_t{be::read32(header, 12)} > end) return nullptr;

    auto map = BuildResMap(reader->m_in, end);
    if (!map) return nullptr;
    reader->m_ResMap = std::move(*map);
    for (const auto& elem : reader->m_ResMap) reader->m_dataSize += elem.m_resSize;

    platform::carbon::ResourceFork fork;
    if (platform::carbon::succeeded(platform::carbon::ResourceFork::load(path, fork)))
        reader->m_resources = std::move(fork);
    if (locked != nullptr) *locked = ::access(path.c_str(), W_OK) != 0;
    return reader;
}

int64_t Sv2FileReader::GetResSize(platform::carbon::FourCharCode type, int32_t id, int64_t* dataPos) const {
    for (const auto& elem : m_ResMap)
        if (static_cast<platform::carbon::FourCharCode>(elem.m_resType) == type && elem.m_resID == id) {
            if (dataPos != nullptr) *dataPos = elem.m_filePos;
            return elem.m_resSize;
        }
    return 0;
}

std::optional<SvChunkBuffer> Sv2FileReader::loadChunk(platform::carbon::FourCharCode type, int32_t id) {
    int64_t position = 0;
    const int64_t size = GetResSize(type, id, &position);
    SvChunkBuffer buffer;
    if (size <= 0) return buffer;
    buffer.data.resize(static_cast<size_t>(size));
    if (!readAt(m_in, position, buffer.data.data(), size)) return std::nullopt;
    buffer.present = true;
    return buffer;
}
