// Writes a C++ source that holds a file's bytes as static data, with their
// length and their toolkit CRC, for a built-in resource record.
//
//   senvola-embed-resource <input> <output.cpp> <name>
//
// defines  const uint8_t <name>Data[], const uint32_t <name>Length and
// const uint32_t <name>Checksum.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "toolkit/foundation/stream.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <input> <output.cpp> <name>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (!in.is_open() || bytes.empty()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const std::string name = argv[3];
    std::ofstream out(argv[2]);
    out << "// Generated at build time from " << argv[1] << ".\n#include <cstdint>\n\n";
    out << "extern const uint8_t " << name << "Data[];\nextern const uint32_t " << name << "Length;\n";
    out << "extern const uint32_t " << name << "Checksum;\n\n";
    out << "alignas(4) const uint8_t " << name << "Data[] = {";
    char hex[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(hex, sizeof hex, "%u,", unsigned(bytes[i]));
        if (i % 24 == 0) out << "\n";
        out << hex;
    }
    out << "\n};\nconst uint32_t " << name << "Length = " << bytes.size() << "u;\n";
    out << "const uint32_t " << name << "Checksum = "
        << GCalcCRC(bytes.data(), static_cast<uint32_t>(bytes.size())) << "u;\n";
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
