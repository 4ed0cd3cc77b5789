// The table each built bundle exports: its entry points, its names against
// the manifest, its look-ups and its records.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>

#include "tests/resource-bundles/bundle_fixture.h"

namespace {

using bundle_test::Bundle;
using bundle_test::Bundles;

// The symbols the dynamic symbol table defines, as nm lists them.
std::set<std::string> DefinedDynamicSymbols(const bundle_test::fs::path& file) {
    std::set<std::string> symbols;
    const std::string command = "nm -D --defined-only '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return symbols;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        const size_t space = text.rfind(' ');
        symbols.insert(space == std::string::npos ? text : text.substr(space + 1));
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    return symbols;
}

TEST(ResourceBundle, ExportsOnlyTheFiveUnmangledEntryPoints) {
    ASSERT_FALSE(Bundles().empty());
    const std::set<std::string> expected = {"GetLibRessource", "GetRessource", "ResMap", "ResMapElements", "main"};
    for (const Bundle& b : Bundles()) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(DefinedDynamicSymbols(b.file), expected);
        EXPECT_NE(b.getRessource, nullptr);
        EXPECT_NE(b.getLibRessource, nullptr);
        EXPECT_NE(b.map, nullptr);
        EXPECT_NE(b.count, nullptr);
    }
}

// The map holds exactly the manifest's names, each once, in strcmp order,
// and each entry names the record built with that name.
TEST(ResourceBundle, MapHoldsTheManifestNamesSortedAndUnique) {
    for (const Bundle& b : Bundles()) {
        SCOPED_TRACE(b.name);
        ASSERT_TRUE(b.map && b.count);
        ASSERT_EQ(*b.count, static_cast<int32_t>(b.rows.size()));
        std::vector<std::string> expected;
        for (const auto& row : b.rows) expected.push_back(row.name);
        std::sort(expected.begin(), expected.end(),
                  [](const std::string& x, const std::string& y) { return std::strcmp(x.c_str(), y.c_str()) < 0; });
        for (int32_t i = 0; i < *b.count; ++i) {
            EXPECT_EQ(b.map[i].name, expected[static_cast<size_t>(i)]);
            if (i > 0) {
                EXPECT_LT(std::strcmp(b.map[i - 1].name, b.map[i].name), 0) << b.map[i].name;
            }
            ASSERT_NE(b.map[i].record, nullptr);
            EXPECT_STREQ(b.map[i].record->GetName(), b.map[i].name);
        }
        // The older compressor background sorts before every "uv_" name and
        // the meter bar after them all.
        if (b.name == "ruk5") {
            EXPECT_STREQ(b.map[0].name, "ruk5_back_dunkaro2");
            EXPECT_STREQ(b.map[*b.count - 1].name, "uv_ruk5_vert_01_00");
        }
    }
}

TEST(ResourceBundle, BothLookupsFindEveryNameAndMissLetterCaseAlike) {
    for (const Bundle& b : Bundles()) {
        SCOPED_TRACE(b.name);
        ASSERT_TRUE(b.getRessource && b.getLibRessource && b.map);
        std::set<std::string> names;
        for (const auto& row : b.rows) names.insert(row.name);
        for (const auto& row : b.rows) {
            const GResFormat* viaMain = nullptr;
            const GResFormat* viaLib = nullptr;
            ASSERT_EQ(b.getRessource(row.name.c_str(), &viaMain), 1) << row.name;
            ASSERT_EQ(b.getLibRessource(row.name.c_str(), &viaLib), 1) << row.name;
            EXPECT_EQ(viaMain, viaLib);
            EXPECT_STREQ(viaMain->GetName(), row.name.c_str());

            // Upper-cased, shortened and extended ("hjq_l1" shortens nothing
            // that is not itself a name): not found, and the caller's pointer
            // stays as it was.
            std::string upper = row.name;
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            for (const std::string& miss : {upper, row.name.substr(0, row.name.size() - 1), row.name + "x"}) {
                if (names.count(miss)) continue;
                const GResFormat* untouched = reinterpret_cast<const GResFormat*>(&b);
                const GResFormat* untouchedLib = untouched;
                EXPECT_EQ(b.getRessource(miss.c_str(), &untouched), 0) << miss;
                EXPECT_EQ(b.getLibRessource(miss.c_str(), &untouchedLib), 0) << miss;
                EXPECT_EQ(untouched, reinterpret_cast<const GResFormat*>(&b));
                EXPECT_EQ(untouchedLib, reinterpret_cast<const GResFormat*>(&b));
            }
        }
        const GResFormat* untouched = nullptr;
        EXPECT_EQ(b.getRessource("", &untouched), 0);
        EXPECT_EQ(untouched, nullptr);
    }
}

// Each record is a PNG image record over the drawn file's bytes: its length
// the file's size, the data from the signature through the IEND chunk.
TEST(ResourceBundle, RecordsArePngImagesOverTheWholeDrawnFile) {
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const uint8_t iend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    for (const Bundle& b : Bundles()) {
        SCOPED_TRACE(b.name);
        ASSERT_TRUE(b.getRessource);
        for (const auto& row : b.rows) {
            const GResFormat* record = nullptr;
            ASSERT_EQ(b.getRessource(row.name.c_str(), &record), 1);
            EXPECT_EQ(record->GetType(), GFourCC("imag"));
            EXPECT_EQ(record->GetSubType(), GFourCC("png "));
            EXPECT_EQ(record->GetValue(), 0);
            EXPECT_EQ(record->GetChecksum(), 0u);
            const std::vector<uint8_t> file = bundle_test::ReadBytes(b.images / (row.name + ".png"));
            ASSERT_FALSE(file.empty()) << row.name;
            ASSERT_EQ(record->GetLength(), file.size()) << row.name;
            const uint8_t* data = record->GetData();
            EXPECT_EQ(std::memcmp(data, signature, sizeof signature), 0) << row.name;
            EXPECT_EQ(std::memcmp(data + file.size() - sizeof iend, iend, sizeof iend), 0) << row.name;
            EXPECT_EQ(std::memcmp(data, file.data(), file.size()), 0) << row.name;
        }
    }
}

}  // namespace
