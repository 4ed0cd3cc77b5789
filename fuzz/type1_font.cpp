// Type 1 font programs over untrusted bytes, in either wrapper: the reader
// unwraps, decrypts, tokenizes and interprets every charstring; a font read
// is then sized, measured and drawn into a small image. Damaged programs are
// refused and read nothing out of bounds.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "fuzz/fuzz_support.h"
#include "toolkit/drawing/port.h"
#include "toolkit/fonts/type1_font.h"
#include "toolkit/images/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    GFontType1 font;
    if (!font.ReadProgram(data, size)) {
      fuzz::Require(!font.HasGlyph('A') && font.GetPostScriptName().empty(), "a refused font keeps nothing");
      return 0;
    }
    font.GetGlyph(255);  // glyphs are built when asked for: all of them, here
    font.SetSize(14);
    GGeoPoint<float> extent;
    font.GetTextExtend("AVa jg\xe9", extent, 0);
    GRP<GImage> image = GImage::CreateBlank(48, 24, kPixelFormatARGB);
    GRP<GPort> port = GPort::CreateForImage(image);
    if (port) font.Draw(port.Get(), {2, 2}, "Ag&");
  } catch (const std::exception&) {
    // Errors thrown by the toolkit stop the reading; that is all they may do.
  }
  return 0;
}
