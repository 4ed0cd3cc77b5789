#pragma once
// The manifest of a resource bundle: one row per image, read by the image
// generator, by the embedder that builds the bundle's table, and by the
// bundle tests. A row is eight fields separated by '|':
//
//   name | width x height | columns x rows | kind | #rrggbb | extra | editor | control
//
// width and height are one tile's size; a grid of more than one tile is
// written framed by key-coloured separator lines, so the picture is
// columns x (width + 1) + 1 wide. extra holds a knob's pointer angles
// ("225..-45", degrees counter-clockwise from three o'clock, first frame to
// last), a strip's labels ("A-Z", "1-26" or words split by ','), the
// numbers that place a control part in its tile (see the generator's
// README), else "-".
// Blank lines and lines starting with '#' are skipped.

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bundle_manifest {

struct Row {
    std::string name;
    int width = 0;
    int height = 0;
    int columns = 1;
    int rows = 1;
    std::string kind;
    std::string colour;
    std::string extra;
    std::string editor;
    std::string control;
    int line = 0;

    bool IsGrid() const { return columns * rows > 1; }
    int PictureWidth() const { return IsGrid() ? columns * (width + 1) + 1 : width; }
    int PictureHeight() const { return IsGrid() ? rows * (height + 1) + 1 : height; }
    int Frames() const { return columns * rows; }
};

inline std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "AxB" into two positive numbers.
inline bool ParsePair(const std::string& text, int& a, int& b) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    const std::string first = Trim(text.substr(0, x)), second = Trim(text.substr(x + 1));
    a = static_cast<int>(std::strtol(first.c_str(), &end, 10));
    if (first.empty() || *end != '\0') return false;
    b = static_cast<int>(std::strtol(second.c_str(), &end, 10));
    if (second.empty() || *end != '\0') return false;
    return a > 0 && b > 0 && a <= 4096 && b <= 4096;
}

// A knob's angles "from..to"; false when the text is not of that form.
inline bool ParseAngles(const std::string& text, double& from, double& to) {
    const size_t dots = text.find("..");
    if (dots == std::string::npos) return false;
    char* end = nullptr;
    const std::string a = text.substr(0, dots), b = text.substr(dots + 2);
    from = std::strtod(a.c_str(), &end);
    if (a.empty() || *end != '\0') return false;
    to = std::strtod(b.c_str(), &end);
    return !b.empty() && *end == '\0';
}

// Numbers separated by ',' (a box, a centre and radii); empty when any
// part is not a number.
inline std::vector<double> Numbers(const std::string& text) {
    std::vector<double> numbers;
    std::stringstream list(text);
    for (std::string part; std::getline(list, part, ',');) {
        part = Trim(part);
        char* end = nullptr;
        const double value = std::strtod(part.c_str(), &end);
        if (part.empty() || *end != '\0') return {};
        numbers.push_back(value);
    }
    return numbers;
}

// The labels of a strip: a range of capitals or of numbers, or a list.
inline std::vector<std::string> Labels(const std::string& extra) {
    std::vector<std::string> labels;
    const size_t dash = extra.find('-');
    if (extra.size() == 3 && dash == 1 && extra[0] >= 'A' && extra[2] <= 'Z') {
        for (char c = extra[0]; c <= extra[2]; ++c) labels.emplace_back(1, c);
        return labels;
    }
    if (dash != std::string::npos && dash > 0 && extra.find(',') == std::string::npos) {
        const int from = std::atoi(extra.substr(0, dash).c_str()), to = std::atoi(extra.substr(dash + 1).c_str());
        for (int i = from; i <= to && to - from < 1000; ++i) labels.push_back(std::to_string(i));
        return labels;
    }
    std::stringstream list(extra);
    for (std::string word; std::getline(list, word, ',');) labels.push_back(Trim(word));
    return labels;
}

// Reads the rows; on a malformed row sets error to "file:line: why" and
// answers false.
inline bool Read(const std::string& path, std::vector<Row>& rows, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream parts(trimmed);
        for (std::string field; std::getline(parts, field, '|');) fields.push_back(Trim(field));
        const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
        if (fields.size() != 8) {
            error = where + "expected 8 fields separated by '|'";
            return false;
        }
        Row row;
        row.line = lineNumber;
        row.name = fields[0];
        row.kind = fields[3];
        row.colour = fields[4];
        row.extra = fields[5];
        row.editor = fields[6];
        row.control = fields[7];
        if (row.name.empty() || row.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) {
            error = where + "a name is lower-case letters, digits and '_'";
            return false;
        }
        if (!ParsePair(fields[1], row.width, row.height) || !ParsePair(fields[2], row.columns, row.rows)) {
            error = where + "size and grid are written as AxB with positive numbers";
            return false;
        }
        if (row.colour.size() != 7 || row.colour[0] != '#' ||
            row.colour.find_first_not_of("0123456789abcdef", 1) != std::string::npos) {
            error = where + "the colour is written #rrggbb";
            return false;
        }
        rows.push_back(row);
    }
    return true;
}

}  // namespace bundle_manifest
