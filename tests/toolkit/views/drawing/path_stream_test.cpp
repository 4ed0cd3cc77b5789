// The path record: the tag 0x50415448, version 1 and the word count N as raw
// little-endian words, then the N words as stored.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "path_elements.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/views/drawing/path.h"

namespace {

using namespace paths_test;
using Bytes = std::vector<uint8_t>;

Bytes Written(const GPath& path) {
    Bytes bytes(4096);
    GMemoryStream out(bytes.data(), uint32_t(bytes.size()), kBigEndian);
    path.Write(out);
    bytes.resize(out.GetPosition());
    return bytes;
}

// Reads with a big-endian stream: the record must not take the stream's order.
void ReadInto(GPath& path, const Bytes& bytes) {
    GMemoryStream in(static_cast<const void*>(bytes.data()), uint32_t(bytes.size()), kBigEndian);
    path.Read(in);
}

// Little-endian bytes of 32-bit words, laid out by hand.
void Put(Bytes& bytes, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(word >> shift));
}
void PutFloat(Bytes& bytes, float value) { Put(bytes, std::bit_cast<uint32_t>(value)); }

Bytes Header(uint32_t wordCount) {
    Bytes bytes = {'H', 'T', 'A', 'P', 1, 0, 0, 0};
    Put(bytes, wordCount);
    return bytes;
}

GPath Shapes() {
    GPath path;
    path.AddRoundRect({1, 2, 30, 20}, 3, 4);
    path.AddRingSegment({10, 10}, 3, 6, 10, 200, 7, 1);
    path.AddQuadTo({1.25f, -2}, {3, 4});
    path.AddArcTo({5, 6}, {7, 8}, 0.5f, -1, 2);
    path.AddArc({0, 0}, 2, 0, 180, 4, 0);
    path.ClosePath();
    return path;
}

TEST(PathRecord, RoundTripsByteForByte) {
    for (const GPath& original : {GPath(), Shapes()}) {
        const Bytes first = Written(original);
        ASSERT_EQ(first.size(), 12u + 4u * uint32_t(original.GetWordCount()));
        EXPECT_EQ(std::string(first.begin(), first.begin() + 4), "HTAP");
        GPath read;
        ReadInto(read, first);
        EXPECT_EQ(read.GetWordCount(), original.GetWordCount());
        EXPECT_EQ(read.GetCapacity(), original.GetWordCount());  // exactly N
        EXPECT_EQ(Written(read), first);
        if (original.GetWordCount() > 0) {
            EXPECT_EQ(std::memcmp(read.GetWords(), original.GetWords(), 4 * size_t(read.GetWordCount())), 0);
        }
    }
}

TEST(PathRecord, ReadsARecordLaidOutByHand) {
    Bytes bytes = Header(3 + 7 + 8 + 1 + 1);
    Put(bytes, 1);
    PutFloat(bytes, 1.5f);
    PutFloat(bytes, -2);
    Put(bytes, 4);
    for (float v : {10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f}) PutFloat(bytes, v);
    Put(bytes, 5);
    for (float v : {3.0f, 4.0f, 20.0f, 21.0f, 0.75f}) PutFloat(bytes, v);
    Put(bytes, 0xFFFFFFFF);
    Put(bytes, 1);
    Put(bytes, 0);   // an empty element
    Put(bytes, 15);
    // The first words as bytes: tag, version 1, N = 20, move-to, 1.5f = 0x3FC00000.
    ASSERT_EQ(Bytes(bytes.begin(), bytes.begin() + 20),
              (Bytes{0x48, 0x54, 0x41, 0x50, 1, 0, 0, 0, 20, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0xC0, 0x3F}));

    GPath path;
    ReadInto(path, bytes);
    ExpectElements(path, {
        MoveTo(1.5f, -2),
        CurveTo({10, 11}, {12, 13}, {14, 15}),
        {GPath::kArcTo, {3, 4, 20, 21, 0.75f, std::bit_cast<float>(0xFFFFFFFFu), std::bit_cast<float>(1u)}},
        {GPath::kEmptyElement, {}},
        Close(),
    }, 0);
    EXPECT_EQ(path.GetWords()[16], 0xFFFFFFFFu);
    EXPECT_EQ(path.GetElementCount(), 5);
    EXPECT_EQ(path.GetBounds(), GGeoRect<float>(1.5f, -2, 20, 21));
    EXPECT_EQ(Written(path), bytes);
}

TEST(PathRecord, ReadStopsAtTheEndOfItsWords) {
    Bytes bytes = Written(Shapes());
    const size_t recordSize = bytes.size();
    bytes.insert(bytes.end(), {'n', 'e', 'x', 't'});
    GMemoryStream in(static_cast<const void*>(bytes.data()), uint32_t(bytes.size()), kNativeOrder);
    GPath path;
    path.Read(in);
    EXPECT_EQ(in.GetPosition(), recordSize);
}

// Damaged records throw the toolkit's conditional error and leave the path
// with the elements it had.
TEST(PathRecord, RefusesDamagedRecordsAndKeepsThePath) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    auto withWords = [](Bytes bytes, std::initializer_list<uint32_t> words) {
        for (uint32_t w : words) Put(bytes, w);
        return bytes;
    };
    const Case cases[] = {
        {"tag in the other byte order", withWords({'P', 'A', 'T', 'H', 1, 0, 0, 0}, {1, 15})},
        {"version 2", withWords({'H', 'T', 'A', 'P', 2, 0, 0, 0}, {1, 15})},
        {"version in the other byte order", withWords({'H', 'T', 'A', 'P', 0, 0, 0, 1}, {1, 15})},
        {"negative count", withWords(Header(0xFFFFFFFF), {15})},
        {"count beyond the stream", withWords(Header(4), {15, 15, 15})},
        {"huge count", withWords(Header(0x7FFFFFFF), {15})},
        {"move-to cut short by the count", withWords(Header(2), {1, 0, 0})},
        {"arc-to cut short", withWords(Header(8), {2, 0, 0, 5, 0, 0, 0, 0})},
        {"header cut short", Bytes{'H', 'T', 'A', 'P', 1, 0}},
        {"nothing", Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GPath path = Shapes();
        const Bytes before = Written(path);
        EXPECT_THROW(ReadInto(path, c.bytes), GSystemException);
        EXPECT_EQ(Written(path), before);
    }
}

TEST(PathRecord, UnknownCodesAreOneWordThatVisitorsStopAt) {
    Bytes bytes = Header(5);
    for (uint32_t w : {99u, 1u, 0u, 0u, 15u}) Put(bytes, w);
    GPath path;
    ReadInto(path, bytes);
    EXPECT_EQ(path.GetElementCount(), 3);
    EXPECT_EQ(path.NextElement(0), 1);
    EXPECT_EQ(path.GetBounds(), GGeoRect<float>(0, 0, 0, 0));

    struct CCounting : GPath::Visitor {
        int calls = 0;
        bool ended = false;
        bool End() override { return ended = true; }
        void MoveTo(GPath::Point&) override { ++calls; }
        void LineTo(GPath::Point&) override { ++calls; }
        void QuadTo(GPath::Point&, GPath::Point&) override { ++calls; }
        void CubicTo(GPath::Point&, GPath::Point&, GPath::Point&) override { ++calls; }
        void ArcTo(GPath::Point&, GPath::Point&, float&, int32_t&, int32_t&) override { ++calls; }
    } visitor;
    EXPECT_FALSE(path.Visit(&visitor));
    EXPECT_EQ(visitor.calls, 0);
    EXPECT_FALSE(visitor.ended);
}

TEST(PathRecord, WriteIntoAFullStreamThrows) {
    Bytes bytes(20);
    GMemoryStream out(bytes.data(), uint32_t(bytes.size()), kNativeOrder);
    EXPECT_THROW(Shapes().Write(out), GSystemException);
}

}  // namespace
