// The previous version's chunk-file container: a file that opens maps only
// chunks inside it, and every mapped chunk loads with its mapped size.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/document/older_chunk_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto path = fuzz::ScratchDir() / "older";
  fuzz::WriteFile(path, fuzz::AsText(data, size));
  for (auto kind : {kSvOlderDocumentKind, kSvOlderSettingKind, kSvOlderChainKind}) {
    auto reader = Sv2FileReader::open(path.string(), kind, 0);
    if (!reader) continue;
    for (const auto& elem : reader->resMap()) {
      fuzz::Require(elem.m_resSize >= 0 && elem.m_filePos >= 28 &&
                        elem.m_filePos + elem.m_resSize <= static_cast<int64_t>(size),
                    "mapped chunks lie inside the file");
      const auto chunk = reader->loadChunk(static_cast<platform::carbon::FourCharCode>(elem.m_resType), elem.m_resID);
      fuzz::Require(chunk.has_value(), "a mapped chunk loads");
      fuzz::Require(static_cast<int64_t>(chunk->data.size()) ==
                        reader->GetResSize(static_cast<platform::carbon::FourCharCode>(elem.m_resType), elem.m_resID),
                    "a chunk loads with its mapped size");
    }
  }
  return 0;
}
