#pragma once
// A free Type 1 font (from the fonts-urw-base35 package) wrapped into binary
// segments, and its independent decoding, both made by type1_fixture.py in
// a temporary folder; plus a writer of small synthetic font programs.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace type1_fixtures {

inline const std::filesystem::path kFontFolder = "/usr/share/fonts/type1/urw-base35";
inline std::filesystem::path FontFile() { return kFontFolder / "NimbusSans-Regular.t1"; }
inline std::filesystem::path AfmFile() { return kFontFolder / "NimbusSans-Regular.afm"; }

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct Folder {
    std::filesystem::path path;
    Folder() {
        path = std::filesystem::temp_directory_path() / ("toolkit-type1-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        const std::string script = std::string(SENVOLA_SOURCE_DIR) + "/tests/toolkit/fonts/type1_fixture.py";
        for (const char* command : {"pfb", "decode"}) {
            const std::string out = (path / (std::string(command) == "pfb" ? "font.pfb" : "decoded.txt")).string();
            const std::string line = "python3 " + script + " " + command + " '" + FontFile().string() + "' '" + out + "'";
            if (std::system(line.c_str()) != 0) std::filesystem::remove(out);
        }
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

inline const Folder& Fixtures() {
    static const Folder folder;
    return folder;
}

// The character metrics of the AFM file: code -> {WX, llx, lly, urx, ury}.
struct AfmChar {
    float wx = 0, llx = 0, lly = 0, urx = 0, ury = 0;
    std::string name;
};
inline std::map<int, AfmChar> ReadAfm(const std::filesystem::path& path) {
    std::map<int, AfmChar> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("C ", 0) != 0) continue;
        std::istringstream fields(line);
        std::string word, skip;
        int code = -1;
        AfmChar c;
        fields >> skip >> code;
        while (fields >> word) {
            if (word == "WX") fields >> c.wx;
            else if (word == "N") fields >> c.name;
            else if (word == "B") fields >> c.llx >> c.lly >> c.urx >> c.ury;
        }
        if (code >= 0) out[code] = c;
    }
    return out;
}

// Type 1 charstring encryption, the inverse of the reader's cipher.
inline std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& plain, uint16_t r) {
    std::vector<uint8_t> out;
    for (uint8_t p : plain) {
        const uint8_t c = static_cast<uint8_t>(p ^ (r >> 8));
        r = static_cast<uint16_t>((c + r) * 52845u + 22719u);
        out.push_back(c);
    }
    return out;
}

// A charstring's number operand in the Type 1 encoding.
inline void Push(std::vector<uint8_t>& out, int v) {
    if (v >= -107 && v <= 107) {
        out.push_back(static_cast<uint8_t>(v + 139));
    } else if (v >= 108 && v <= 1131) {
        out.push_back(static_cast<uint8_t>((v - 108) / 256 + 247));
        out.push_back(static_cast<uint8_t>((v - 108) % 256));
    } else if (v <= -108 && v >= -1131) {
        out.push_back(static_cast<uint8_t>((-v - 108) / 256 + 251));
        out.push_back(static_cast<uint8_t>((-v - 108) % 256));
    } else {
        out.push_back(255);
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(uint32_t(v) >> shift));
    }
}

// "name" with its charstring: operands and commands, encrypted with four
// leading bytes.
inline std::string CharString(const std::string& name, const std::vector<std::vector<int>>& commands) {
    std::vector<uint8_t> plain = {0, 0, 0, 0};
    for (const auto& command : commands) {
        for (size_t i = 0; i + 1 < command.size(); ++i) Push(plain, command[i]);
        const int op = command.back();
        if (op >= 32) plain.push_back(12);
        plain.push_back(static_cast<uint8_t>(op >= 32 ? op - 32 : op));
    }
    const std::vector<uint8_t> cipher = Encrypt(plain, 4330);
    return "/" + name + " " + std::to_string(cipher.size()) + " RD " + std::string(cipher.begin(), cipher.end()) + " ND\n";
}

// A program in one text segment, a trailer segment and the end marker.
inline std::vector<uint8_t> Segments(const std::string& text) {
    std::vector<uint8_t> out = {0x80, 1};
    const uint32_t n = static_cast<uint32_t>(text.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0x80);
    out.push_back(3);
    return out;
}

}  // namespace type1_fixtures
