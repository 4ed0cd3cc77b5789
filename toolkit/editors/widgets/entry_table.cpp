#include "toolkit/editors/widgets/entry_table.h"

#include <cstddef>

bool SetTableEntry(GFXEntryTable& table, long index, uint32_t word, const std::pair<int32_t, int32_t>& pair) {
    if (index < 0 || index >= static_cast<long>(table.size())) return false;
    table[static_cast<std::size_t>(index)] = {word, pair.first, pair.second};
    return true;
}
