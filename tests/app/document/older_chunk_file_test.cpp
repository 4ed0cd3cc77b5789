#include "app/document/older_chunk_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void putCode(Bytes& out, const char* code) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(code[i]));
}

struct ChunkSpec {
    const char* type;
    int32_t id;
    Bytes data;
    int64_t length = -1;  // the stored length, when it should differ from 12 + data
};

Bytes container(const char* kind, uint32_t subVersion, const std::vector<ChunkSpec>& chunks, int64_t totalDelta = 0) {
    Bytes body;
    for (const auto& chunk : chunks) {
        putCode(body, chunk.type);
        put32(body, static_cast<uint32_t>(chunk.id));
        put32(body, static_cast<uint32_t>(chunk.length >= 0 ? chunk.length : int64_t(12 + chunk.data.size())));
        body.insert(body.end(), chunk.data.begin(), chunk.data.end());
    }
    Bytes out;
    putCode(out, "SVM2");
    putCode(out, kind);
    put32(out, subVersion);
    put32(out, static_cast<uint32_t>(16 + body.size() + totalDelta));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

class OlderChunkFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "svm2-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string write(const Bytes& bytes) {
        const std::string path = (folder / ("f" + std::to_string(++counter))).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    std::filesystem::path folder;
    int counter = 0;
};

TEST_F(OlderChunkFileTest, MapsChunksInFileOrderAndLoadsTheFirstOfTwins) {
    // The header's total length is below the file's size: mapped to the end.
    const auto path = write(container("svD2", 3,
                                      {{"Text", 1, {'o', 'n', 'e'}},
                                       {"Empt", 5, {}},
                                       {"Text", 1, {'t', 'w', 'o'}},
                                       {"Text", 2, {'x'}}},
                                      -20));
    bool locked = true;
    auto reader = Sv2FileReader::open(path, kSvOlderDocumentKind, 3, &locked);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->subVersion(), 3u);
    ASSERT_EQ(reader->resMap().size(), 4u);
    EXPECT_EQ(reader->resMap()[0].m_filePos, 16 + 12);
    EXPECT_EQ(reader->resMap()[3].m_resID, 2);
    EXPECT_EQ(reader->resMap()[3].m_filePos, 16 + 15 + 12 + 15 + 12);

    const auto first = reader->loadChunk(platform::carbon::fourCharCode("Text"), 1);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->present);
    EXPECT_EQ(first->data, (Bytes{'o', 'n', 'e'}));
    // A chunk without data and one that is not there load as absent.
    for (auto [type, id] : {std::pair{"Empt", 5}, std::pair{"None", 1}}) {
        const auto absent = reader->loadChunk(platform::carbon::fourCharCode(*reinterpret_cast<const char(*)[5]>(type)), id);
        ASSERT_TRUE(absent) << type;
        EXPECT_FALSE(absent->present) << type;
    }
    EXPECT_NE(Sv2FileReader::open(path, kSvOlderDocumentKind, 0), nullptr) << "sub-version 0 takes any";
}

TEST_F(OlderChunkFileTest, RefusesFilesThatDoNotMatchOrDoNotFit) {
    Bytes badSignature = container("svD2", 1, {});
    badSignature[3] = '3';
    const struct {
        const char* what;
        Bytes bytes;
        uint32_t subVersion;
    } cases[] = {
        {"another signature", badSignature, 0},
        {"another kind", container("piPr", 1, {}), 0},
        {"another sub-version", container("svD2", 2, {}), 1},
        {"total length beyond the file", container("svD2", 1, {{"Text", 1, {1}}}, 1), 0},
        {"shorter than the header", [] {
             Bytes b = container("svD2", 1, {});
             b.resize(15);
             return b;
         }(), 0},
        {"chunk length 0", container("svD2", 1, {{"Text", 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0}}), 0},
        {"chunk length below 12", container("svD2", 1, {{"Text", 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 11}}), 0},
        {"chunk past the end", container("svD2", 1, {{"Text", 1, {1, 2}, 100}}), 0},
        {"chunk header cut short", [] {
             Bytes b = container("svD2", 1, {{"Text", 1, {1}}});
             b.insert(b.end(), {'T', 'e', 'x'});
             return b;
         }(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sv2FileReader::open(write(c.bytes), kSvOlderDocumentKind, c.subVersion), nullptr) << c.what;
    EXPECT_EQ(Sv2FileReader::open((folder / "missing").string(), kSvOlderDocumentKind, 0), nullptr);
    EXPECT_EQ(Sv2FileReader::open(folder.string(), kSvOlderDocumentKind, 0), nullptr) << "a folder";
}

}  // namespace
