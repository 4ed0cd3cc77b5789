#pragma once
// The toolkit's glyph-name table for Type 1 fonts: one row per toolkit
// character code with its glyph name and, where it has one, its code in the
// standard encoding. A font's encoding renames rows; its charstrings are
// then filed under the code of the row that carries their name.

#include <cstdint>
#include <string>
#include <vector>

struct GType1NameRow {
    std::string name;
    int32_t standardCode = -1;
    int32_t toolkitCode = 0;
};

class GType1NameTable {
public:
    // The built-in contents, sorted by name.
    GType1NameTable() { Reset(); }
    void Reset();
    // Every name cleared, for an explicit encoding.
    void ClearNames();
    // Gives the name to the row whose standard code is code; false when no
    // row has that code.
    bool Rename(int32_t standardCode, const std::string& name);
    void Sort();
    // The toolkit code of the glyph name, or -1.
    int32_t Find(const std::string& name) const;
    // The toolkit code of the row with that standard code, or 0.
    int32_t CodeForStandard(int32_t standardCode) const;
    // The name given to a toolkit code (empty when it has none).
    std::string NameOf(int32_t toolkitCode) const;
    // The built-in table's name of a toolkit code, without making a table.
    static const char* BuiltInName(int32_t toolkitCode);

private:
    std::vector<GType1NameRow> rows_;
};
