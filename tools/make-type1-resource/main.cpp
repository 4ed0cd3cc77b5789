// Turns a Type 1 font program stored as text with a binary encrypted part
// (the .t1 form) into the segmented form the toolkit's Type 1 resources
// hold: a text segment up to and including the line that starts the
// encrypted part, a binary segment with the encrypted bytes, a text segment
// with the closing zeros, and the end marker. A program that is already
// segmented is copied as it is.
//
//   senvola-make-type1-resource <font.t1> <output>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The zeros that close an encrypted part: 512 of them, in lines.
constexpr size_t kClosingZeros = 512;

void AppendSegment(std::vector<uint8_t>& out, uint8_t type, const uint8_t* data, size_t length) {
    out.push_back(0x80);
    out.push_back(type);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(length >> shift));
    out.insert(out.end(), data, data + length);
}

size_t Find(const std::vector<uint8_t>& data, const std::string& text, size_t from = 0) {
    const auto at = std::search(data.begin() + static_cast<long>(from), data.end(), text.begin(), text.end());
    return at == data.end() ? std::string::npos : static_cast<size_t>(at - data.begin());
}

bool Segment(const std::vector<uint8_t>& font, std::vector<uint8_t>& out) {
    size_t start = Find(font, "eexec");
    if (start == std::string::npos) return false;
    start += 5;
    while (start < font.size() && (font[start] == '\r' || font[start] == '\n')) ++start;
    size_t end = font.size();
    for (size_t at = Find(font, "cleartomark", start); at != std::string::npos; at = Find(font, "cleartomark", at + 1))
        end = at;
    if (end == font.size()) return false;
    // Walk back over the closing zeros and line ends, taking no more zeros
    // than belong to the close: an encrypted byte may happen to be a '0'.
    size_t zeros = 0;
    while (end > start && zeros < kClosingZeros &&
           (font[end - 1] == '0' || font[end - 1] == '\r' || font[end - 1] == '\n')) {
        if (font[end - 1] == '0') ++zeros;
        --end;
    }
    AppendSegment(out, 1, font.data(), start);
    AppendSegment(out, 2, font.data() + start, end - start);
    AppendSegment(out, 1, font.data() + end, font.size() - end);
    out.push_back(0x80);
    out.push_back(0x03);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <font.t1> <output>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> font((std::istreambuf_iterator<char>(in)), {});
    std::vector<uint8_t> out;
    if (!font.empty() && font[0] == 0x80) out = font;
    else if (font.size() < 2 || font[0] != '%' || font[1] != '!' || !Segment(font, out)) {
        std::fprintf(stderr, "%s: %s is not a Type 1 font program\n", argv[0], argv[1]);
        return 1;
    }
    std::ofstream file(argv[2], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
