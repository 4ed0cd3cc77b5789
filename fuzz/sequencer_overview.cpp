// Sequencer overviews: the input is an audio file searched for its chunks,
// and the same bytes as a ".ovw" side file, decoded into overview buffers.
// The chunk found lies inside the file; decoding stays inside its buffers
// (the sanitizers watch that).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/document/overview/sequencer_overview.h"
#include "fuzz/fuzz_support.h"
#include "platform/carbon/four_char_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  const auto audio = fuzz::ScratchDir() / "take.wav";
  fuzz::WriteFile(audio, input);
  for (auto type : {platform::carbon::fourCharCode("WAVE"), platform::carbon::fourCharCode("AIFF")}) {
    SvChunkData chunk;
    const int found = SvFindChunk(audio.string(), type, platform::carbon::fourCharCode("CXWV"), chunk);
    fuzz::Require(found >= -5 && found <= 1, "the search answers one of its codes");
    if (found == 1)
      fuzz::Require(chunk.ckFilePos >= 12 && chunk.ckFilePos + 8 + static_cast<int64_t>(chunk.mData.size()) <=
                                                 static_cast<int64_t>(size),
                    "the chunk found lies inside the file");
    else
      fuzz::Require(chunk.mData.empty(), "nothing is kept when no chunk is found");
  }

  // The same bytes as the side file of a file that is no chunk file.
  const auto plain = fuzz::ScratchDir() / "take.snd";
  fuzz::WriteFile(plain, "not audio");
  fuzz::WriteFile(fuzz::ScratchDir() / "take.ovw", input);
  std::vector<int16_t> left(64, 1), right(64, 1);
  SvImportSequencerOverview(plain.string(), plain.string(), left.data(), right.data(), 64);
  return 0;
}
