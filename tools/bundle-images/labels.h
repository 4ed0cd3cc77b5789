#pragma once
// The control names an editor background carries: the generator writes
// each beside its control, so the editor reads without trying every knob.
// A row is four fields separated by '|':
//
//   background | left,top,width,height | text | left, centre or right
//
// The box is in the background's pixels; the text sits in its middle
// vertically and as the last field says across. Blank lines and lines
// starting with '#' are skipped.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/bundle-images/manifest.h"

namespace bundle_labels {

enum class Align { kLeft, kCentre, kRight };

struct Label {
    std::string background;
    float left = 0, top = 0, width = 0, height = 0;
    std::string text;
    Align align = Align::kCentre;
    int line = 0;
};

inline bool ParseAlign(const std::string& text, Align& align) {
    if (text == "left") align = Align::kLeft;
    else if (text == "centre") align = Align::kCentre;
    else if (text == "right") align = Align::kRight;
    else return false;
    return true;
}

// Reads the rows; on a malformed row sets error to "file:line: why" and
// answers false. A text is printable ASCII, the font's range.
inline bool Read(const std::string& path, std::vector<Label>& labels, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const std::string trimmed = bundle_manifest::Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream parts(trimmed);
        for (std::string field; std::getline(parts, field, '|');) fields.push_back(bundle_manifest::Trim(field));
        const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
        if (fields.size() != 4) {
            error = where + "expected 4 fields separated by '|'";
            return false;
        }
        Label label;
        label.line = lineNumber;
        label.background = fields[0];
        label.text = fields[2];
        const std::vector<double> box = bundle_manifest::Numbers(fields[1]);
        if (box.size() != 4 || box[0] < 0 || box[1] < 0 || box[2] <= 0 || box[3] <= 0) {
            error = where + "the box is left,top,width,height with a positive size";
            return false;
        }
        label.left = static_cast<float>(box[0]);
        label.top = static_cast<float>(box[1]);
        label.width = static_cast<float>(box[2]);
        label.height = static_cast<float>(box[3]);
        if (label.text.empty()) {
            error = where + "a label has a text";
            return false;
        }
        for (const char c : label.text)
            if (c < ' ' || c > '~') {
                error = where + "a text is printable ASCII";
                return false;
            }
        if (!ParseAlign(fields[3], label.align)) {
            error = where + "the alignment is left, centre or right";
            return false;
        }
        labels.push_back(label);
    }
    return true;
}

}  // namespace bundle_labels
