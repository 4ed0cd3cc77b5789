// The path's stream record over untrusted bytes. A damaged record throws
// the toolkit's own exception and leaves the path as it was; a record read is
// written back to the very bytes it came from, its elements end exactly at
// its word count, a visit, a move and a copy walk it within bounds, an
// element inserted and removed again leaves the words as they were, and the
// path is filled and stroked into a small image with each kind of join
// (whatever its coordinates, the flattening takes bounded steps).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "toolkit/drawing/port.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/images/image.h"
#include "toolkit/views/drawing/path.h"
#include "toolkit/views/drawing/path_stroker.h"

namespace {

// Hands every element back unchanged.
class CStillVisitor : public GPath::Visitor {
public:
    void MoveTo(GPath::Point&) override {}
    void LineTo(GPath::Point&) override {}
    void QuadTo(GPath::Point&, GPath::Point&) override {}
    void CubicTo(GPath::Point&, GPath::Point&, GPath::Point&) override {}
    void ArcTo(GPath::Point&, GPath::Point&, float&, int32_t&, int32_t&) override {}
};

std::vector<uint8_t> Written(const GPath& path) {
    std::vector<uint8_t> bytes(12 + 4 * size_t(path.GetWordCount()));
    GMemoryStream out(bytes.data(), static_cast<uint32_t>(bytes.size()), kNativeOrder);
    path.Write(out);
    fuzz::Require(out.GetPosition() == bytes.size(), "a path record is 12 bytes and its words");
    return bytes;
}

std::vector<uint32_t> WordsOf(const GPath& path) {
    return std::vector<uint32_t>(path.GetWords(), path.GetWords() + path.GetWordCount());
}

void CheckWalks(GPath& path) {
    int32_t position = 0, elements = 0;
    for (; position < path.GetWordCount(); ++elements) position = path.NextElement(position);
    fuzz::Require(position == path.GetWordCount(), "a path read holds whole elements");
    fuzz::Require(elements == path.GetElementCount(), "the element count is the walk's");

    const std::vector<uint32_t> words = WordsOf(path);
    CStillVisitor visitor;
    path.Visit(&visitor);
    path.GetBounds();
    fuzz::Require(WordsOf(path) == words, "a visit that changes nothing keeps the words");
    path.InsertLineTo(elements / 2, {1, 2});
    path.RemoveElement(elements / 2);
    fuzz::Require(WordsOf(path) == words, "an element inserted and removed leaves the words");

    GPath copy(path);
    fuzz::Require(WordsOf(copy) == words, "a copy holds the same words");
    copy.SetPosition(GPath::Point(3, 4));
    copy.AddPath(path);
}

// Separate element outlines, mitred joins and bevelled joins.
void CheckDrawing(GPath& path) {
    static GRP<GImage> image = GImage::CreateBlank(32, 32, kPixelFormatARGB);
    static GRP<GPort> port = GPort::CreateForImage(image);
    const std::vector<uint32_t> words = WordsOf(path);
    path.GIFill::SetColor(GRGB(255, 10, 20, 30));
    path.GILine::SetColor(GRGB(200, 200, 100, 0));
    path.GILine::SetWidth(2);
    for (long style : {0x110L, 0x40L, 0L}) {
        path.GILine::SetStyle(style);
        path.Draw(port);
        GPathStroker stroker(path);
        stroker.Start(path);
    }
    fuzz::Require(WordsOf(path) == words, "drawing a path leaves its words");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GMemoryStream stream(static_cast<const void*>(data), static_cast<uint32_t>(size), kNativeOrder);
    GPath path;
    path.AddMoveTo(1, 2);
    const std::vector<uint32_t> before = WordsOf(path);
    try {
        path.Read(stream);
    } catch (const std::exception&) {
        fuzz::Require(WordsOf(path) == before, "a refused record leaves the path as it was");
        return 0;
    }
    const std::vector<uint8_t> written = Written(path);
    fuzz::Require(written.size() == stream.GetPosition() && std::memcmp(written.data(), data, written.size()) == 0,
                  "a record read is written back byte for byte");
    CheckWalks(path);
    CheckDrawing(path);
    return 0;
}
