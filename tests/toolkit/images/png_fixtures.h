#pragma once
// PNG fixtures made by png_fixture.py (Python's zlib and struct) in a
// temporary folder, with the expected ARGB decoding of each.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace png_fixtures {

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::string Script() { return std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/images/png_fixture.py"; }

// Removes the fixture folder when the test binary ends.
struct FolderRemover {
    std::filesystem::path path;
    ~FolderRemover() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The fixture folder, made once per test binary.
inline const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("toolkit-png-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        const std::string command = "python3 " + Script() + " make '" + path.string() + "'";
        if (std::system(command.c_str()) != 0) std::filesystem::remove_all(path);
        return path;
    }();
    static const FolderRemover remover{folder};
    return folder;
}

struct Expected {
    uint32_t width = 0, height = 0, colourType = 0;
    std::vector<uint8_t> argb;
};

// Reads an .argb file: width, height (and, from decode, the colour type).
inline Expected ReadArgb(const std::filesystem::path& path, bool withColourType) {
    const std::vector<uint8_t> bytes = ReadFile(path);
    Expected e;
    auto word = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    if (bytes.size() < 8) return e;
    e.width = word(0);
    e.height = word(4);
    size_t at = 8;
    if (withColourType) {
        e.colourType = word(8);
        at = 12;
    }
    e.argb.assign(bytes.begin() + static_cast<long>(at), bytes.end());
    return e;
}

// The independent decoding of a PNG we wrote.
inline Expected DecodeWithPython(const std::filesystem::path& png) {
    const auto out = std::filesystem::path(png).replace_extension(".decoded");
    const std::string command = "python3 " + Script() + " decode '" + png.string() + "' '" + out.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    return ReadArgb(out, true);
}

}  // namespace png_fixtures
