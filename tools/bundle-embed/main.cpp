// Writes the table of a resource bundle: every PNG its manifest names, as a
// byte array, and the list of names in strcmp order that the bundle's
// source expands into its records and its map. A name given twice, a
// missing file or one that is not a whole PNG stops the build.
//
//   senvola-bundle-embed <manifest> <image folder> <output.inc>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <algorithm>

#include "tools/bundle-images/manifest.h"

namespace {

namespace fs = std::filesystem;

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

bool IsWholePng(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= sizeof kSignature + sizeof kEnd &&
           std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) &&
           std::equal(std::begin(kEnd), std::end(kEnd), bytes.end() - sizeof kEnd);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "senvola-bundle-embed: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: senvola-bundle-embed <manifest> <image folder> <output.inc>\n");
        return 2;
    }
    std::vector<bundle_manifest::Row> rows;
    std::string error;
    if (!bundle_manifest::Read(argv[1], rows, error)) return Fail(error);
    if (rows.empty()) return Fail(std::string(argv[1]) + ": names no image");
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].name == rows[i - 1].name)
            return Fail(std::string(argv[1]) + ":" + std::to_string(rows[i].line) + ": \"" + rows[i].name +
                        "\" is named twice");

    std::string text = "// Written by senvola-bundle-embed from " + fs::path(argv[1]).filename().string() + ".\n\n";
    std::string list = "#define BUNDLE_IMAGES(X)";
    for (size_t i = 0; i < rows.size(); ++i) {
        const fs::path file = fs::path(argv[2]) / (rows[i].name + ".png");
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        if (!in.is_open() || !IsWholePng(bytes)) return Fail(file.string() + ": missing or not a whole PNG file");
        text += "alignas(4) const unsigned char kImage" + std::to_string(i) + "[] = {";
        for (size_t b = 0; b < bytes.size(); ++b) {
            if (b % 32 == 0) text += "\n";
            text += std::to_string(bytes[b]) + ",";
        }
        text += "\n};\n";
        list += " \\\n    X(" + std::to_string(i) + ", \"" + rows[i].name + "\")";
    }
    text += "\n" + list + "\n";
    // Written beside and renamed, so an interrupted run leaves no half table.
    const std::string partial = std::string(argv[3]) + ".part";
    std::ofstream out(partial, std::ios::binary);
    out << text;
    out.close();
    std::error_code ec;
    if (!out || (fs::rename(partial, argv[3], ec), ec)) {
        fs::remove(partial, ec);
        return Fail(std::string("cannot write ") + argv[3]);
    }
    return 0;
}
