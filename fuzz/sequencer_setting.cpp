// Setting files of the sequencer product, in either byte order. Whatever the
// reader takes must add up: the file is exactly as long as its header says,
// the data it keeps is the file itself, and the older format's values are
// the words behind the header. Reading the same bytes from a file must give
// the same result as reading them from memory.

#include <cstddef>
#include <cstdint>
#include <span>

#include "app/playback/sequencer_setting.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const SvCantrixPiPresetReader headerOnly(file, false);
  const SvCantrixPiPresetReader reader(file, true);
  fuzz::Require(headerOnly.IsCantrixPreset() == reader.IsCantrixPreset(), "reading the data changes no verdict");
  fuzz::Require(headerOnly.GetWholeData().empty(), "nothing is kept without the data");
  if (!reader.IsCantrixPreset()) {
    fuzz::Require(reader.GetWholeData().empty() && reader.GetNumChunks() == 0, "a refused file keeps nothing");
  } else {
    fuzz::Require(size >= SvCantrixPiPresetReader::kHeaderSize, "a setting has its header");
    fuzz::Require(reader.GetDataLen() == static_cast<int64_t>(size - SvCantrixPiPresetReader::kHeaderSize),
                  "the data is what follows the header");
    if (reader.GetDataLen() > 0)
      fuzz::Require(reader.GetWholeData() == std::vector<uint8_t>(data, data + size), "the data is the file itself");
    if (reader.IsCantrix5Format())
      fuzz::Require(reader.GetNumChunks() == 0, "the full format has no value list");
    else
      fuzz::Require(static_cast<int64_t>(reader.GetNumChunks()) * 4 <= reader.GetDataLen(), "values lie in the file");
  }

  const auto path = fuzz::ScratchDir() / "setting.pst";
  fuzz::WriteFile(path, fuzz::AsText(data, size));
  const SvCantrixPiPresetReader fromFile(path.string(), nullptr, true);
  fuzz::Require(fromFile.IsCantrixPreset() == reader.IsCantrixPreset() &&
                    fromFile.GetChunkValues() == reader.GetChunkValues() &&
                    fromFile.GetWholeData() == reader.GetWholeData(),
                "a file reads as its bytes do");
  return 0;
}
