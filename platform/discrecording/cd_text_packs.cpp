#include "platform/discrecording/cd_text_packs.h"

#include <algorithm>

namespace platform::discrecording {

namespace {

constexpr int kMaxPacks = 253;
constexpr int kTextBytesPerPack = 12;

struct TypeOfKey {
    uint8_t packType;
    SvCdTextKey key;
    bool discOnly;
};
constexpr TypeOfKey kTextTypes[] = {
    {kPackTitle, SvCdTextKey::title, false},         {kPackPerformer, SvCdTextKey::performer, false},
    {kPackSongwriter, SvCdTextKey::songwriter, false}, {kPackComposer, SvCdTextKey::composer, false},
    {kPackArranger, SvCdTextKey::arranger, false},   {kPackMessage, SvCdTextKey::specialMessage, false},
    {kPackDiscIdent, SvCdTextKey::discIdent, true},  {kPackGenre, SvCdTextKey::genre, true},
    {kPackClosed, SvCdTextKey::closed, true},        {kPackMcnIsrc, SvCdTextKey::mcnIsrc, false},
};

// One run of packs of a type: the texts of consecutive tracks, each ended
// by a zero byte, cut into 12-byte pieces.
struct PackWriter {
    std::vector<CdTextPack> packs;
    int sequence = 0;

    void writeType(uint8_t type, const std::vector<std::pair<int, std::string>>& texts) {
        std::vector<uint8_t> stream;
        std::vector<int> trackOfByte;
        std::vector<int> charPosOfByte;
        for (const auto& [track, text] : texts) {
            for (size_t i = 0; i <= text.size(); ++i) {
                stream.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
                trackOfByte.push_back(track);
                charPosOfByte.push_back(static_cast<int>(i));
            }
        }
        for (size_t at = 0; at < stream.size(); at += kTextBytesPerPack) {
            CdTextPack pack{};
            pack[0] = type;
            pack[1] = static_cast<uint8_t>(trackOfByte[at]);
            pack[2] = static_cast<uint8_t>(sequence++);
            // Block 0, single-byte characters; the character position says
            // how many characters of this pack's first text came earlier.
            pack[3] = static_cast<uint8_t>(std::min(charPosOfByte[at], 15));
            for (int i = 0; i < kTextBytesPerPack; ++i) {
                const size_t from = at + static_cast<size_t>(i);
                pack[4 + static_cast<size_t>(i)] = from < stream.size() ? stream[from] : 0;
            }
            finish(pack);
            packs.push_back(pack);
        }
    }

    static void finish(CdTextPack& pack) {
        const uint16_t crc = CdTextCrc(pack.data(), 16);
        pack[16] = static_cast<uint8_t>(crc >> 8);
        pack[17] = static_cast<uint8_t>(crc & 0xFF);
    }
};

}  // namespace

uint16_t CdTextCrc(const uint8_t* bytes, size_t count) {
    uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        crc ^= static_cast<uint16_t>(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return static_cast<uint16_t>(~crc);
}

std::optional<std::string> ToLatin1(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
        } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            out.push_back(static_cast<char>(((byte & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F)));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::optional<std::vector<CdTextPack>> MakeCdTextPacks(const SvCdTextBlock& block, int lastTrack, std::string* error) {
    const auto fail = [&](const char* message) -> std::optional<std::vector<CdTextPack>> {
        if (error) *error = message;
        return std::nullopt;
    };
    if (block.empty()) return std::vector<CdTextPack>{};
    lastTrack = std::clamp(lastTrack, 1, SvCdTextBlock::kMaxTrackIndex);

    PackWriter writer;
    std::array<int, 16> packsOfType{};
    for (const TypeOfKey& type : kTextTypes) {
        std::vector<std::pair<int, std::string>> texts;
        bool any = false;
        const int last = type.discOnly ? 0 : lastTrack;
        for (int track = 0; track <= last; ++track) {
            std::string text;
            if (const std::string* value = block.text(track, type.key)) {
                auto latin1 = ToLatin1(*value);
                if (!latin1) return fail("A CD-Text entry cannot be written in ISO Latin-1.");
                text = *latin1;
                any = any || !text.empty();
            }
            texts.emplace_back(track, std::move(text));
        }
        if (type.packType == kPackGenre) {
            // The genre pack opens with the genre code, two bytes high first.
            const auto code = block.value(0, SvCdTextKey::genreCode);
            if (code) any = true;
            if (!any) continue;
            const int32_t number = code ? std::get<int32_t>(*code) : 0;
            std::string prefixed;
            prefixed.push_back(static_cast<char>((number >> 8) & 0xFF));
            prefixed.push_back(static_cast<char>(number & 0xFF));
            texts[0].second = prefixed + texts[0].second;
        }
        if (!any) continue;
        const size_t before = writer.packs.size();
        writer.writeType(type.packType, texts);
        packsOfType[type.packType - 0x80] = static_cast<int>(writer.packs.size() - before);
    }
    if (writer.packs.empty()) return std::vector<CdTextPack>{};
    if (static_cast<int>(writer.packs.size()) + 3 > kMaxPacks) return fail("The CD-Text does not fit on the disc.");

    // The size information: character code, first and last track, copy
    // protection, pack counts of each type, last sequence number of each
    // block and the language code of each block, 36 bytes in three packs.
    packsOfType[kPackSizeInfo - 0x80] = 3;
    std::array<uint8_t, 36> size{};
    size[0] = 0x00;  // ISO 8859-1
    size[1] = 1;
    size[2] = static_cast<uint8_t>(lastTrack);
    size[3] = 0;
    for (int i = 0; i < 16; ++i) size[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(packsOfType[static_cast<size_t>(i)]);
    size[20] = static_cast<uint8_t>(writer.packs.size() + 2);  // the last pack's sequence number
    size[28] = 0;  // language code of block 0: not given
    for (int part = 0; part < 3; ++part) {
        CdTextPack pack{};
        pack[0] = kPackSizeInfo;
        pack[1] = static_cast<uint8_t>(part);
        pack[2] = static_cast<uint8_t>(writer.sequence++);
        pack[3] = 0;
        std::copy_n(size.begin() + part * 12, 12, pack.begin() + 4);
        PackWriter::finish(pack);
        writer.packs.push_back(pack);
    }
    return writer.packs;
}

}  // namespace platform::discrecording
