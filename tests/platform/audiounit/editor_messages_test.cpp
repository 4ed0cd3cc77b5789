// The frames between the program and an editor's helper process: what one
// end writes the other reads, however the pipe cuts it, atoms in the other
// end's URI numbers, and a frame the reader cannot check stops it for good.

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/audiounit/atom_urids.h"
#include "platform/audiounit/editor_messages.h"
#include "tests/platform/audiounit/atom_fixture.h"

namespace au = platform::audiounit;

namespace {

constexpr const char* kChunkUri = LV2_ATOM__Chunk;

// Names URID 7 only, as atom:Chunk.
const char* chunkAsSeven(std::uint32_t urid) { return urid == 7 ? kChunkUri : nullptr; }

// An atom of type 7 holding the given bytes.
std::vector<std::uint8_t> atomOf(std::vector<std::uint8_t> body, std::uint32_t type = 7) {
  LV2_Atom header{static_cast<std::uint32_t>(body.size()), type};
  std::vector<std::uint8_t> bytes(sizeof header + body.size());
  std::memcpy(bytes.data(), &header, sizeof header);
  std::copy(body.begin(), body.end(), bytes.begin() + sizeof header);
  return bytes;
}

std::vector<std::uint8_t> encoded(std::uint32_t port, const std::vector<std::uint8_t>& atom) {
  return au::encodeAtom(port, atom.data(), static_cast<std::uint32_t>(atom.size()), &chunkAsSeven);
}

void putWord(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
  bytes.insert(bytes.end(), p, p + sizeof value);
}

// An atom frame's body written by hand: the names, then the atom.
std::vector<std::uint8_t> namedBody(const std::vector<std::pair<std::uint32_t, std::string>>& names,
                                    const std::vector<std::uint8_t>& atom) {
  std::vector<std::uint8_t> body;
  putWord(body, static_cast<std::uint32_t>(names.size()));
  for (const auto& [urid, uri] : names) {
    putWord(body, urid);
    putWord(body, static_cast<std::uint32_t>(uri.size()));
    body.insert(body.end(), uri.begin(), uri.end());
  }
  body.insert(body.end(), atom.begin(), atom.end());
  return body;
}

std::vector<std::uint8_t> joined(const std::vector<std::vector<std::uint8_t>>& frames) {
  std::vector<std::uint8_t> stream;
  for (const auto& f : frames) stream.insert(stream.end(), f.begin(), f.end());
  return stream;
}

// A frame written by hand: type, port, body size, body.
std::vector<std::uint8_t> rawFrame(std::uint32_t type, std::uint32_t port, const std::vector<std::uint8_t>& body,
                                   std::uint32_t statedSize) {
  std::vector<std::uint8_t> bytes(12);
  std::memcpy(bytes.data(), &type, 4);
  std::memcpy(bytes.data() + 4, &port, 4);
  std::memcpy(bytes.data() + 8, &statedSize, 4);
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

std::vector<std::uint8_t> words(std::initializer_list<std::uint32_t> values) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t v : values) putWord(bytes, v);
  return bytes;
}

// Tuples inside tuples, `depth` of them.
std::vector<std::uint8_t> nestedTuples(int depth) {
  std::vector<std::uint8_t> atom = words({0, 8});
  for (int i = 1; i < depth; ++i) {
    std::vector<std::uint8_t> outer = words({static_cast<std::uint32_t>(atom.size()), 8});
    outer.insert(outer.end(), atom.begin(), atom.end());
    atom = std::move(outer);
  }
  return atom;
}

std::vector<std::uint8_t> atomFrame(const std::vector<std::uint8_t>& body) {
  return rawFrame(2, 0, body, static_cast<std::uint32_t>(body.size()));
}

// The numbers the hand-written atoms below use, and their names.
const std::vector<std::pair<std::uint32_t, std::string>> kNames = {
    {1, LV2_ATOM__Object}, {2, LV2_ATOM__Int},   {3, "urn:test:key"}, {4, LV2_ATOM__URID},
    {5, LV2_ATOM__Sequence}, {6, LV2_ATOM__Vector}, {7, kChunkUri},    {8, LV2_ATOM__Tuple},
};

std::vector<std::uint8_t> floatBytes(float value) {
  std::vector<std::uint8_t> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

TEST(EditorMessages, WhatOneEndWritesTheOtherReadsInAnyPieces) {
  const auto atom = atomOf({1, 2, 3, 4, 5});
  const auto stream = joined({au::encodeNotice(au::EditorMessageType::Shown), au::encodeControlValue(4, -12.5f),
                              encoded(9, atom),
                              au::encodeNotice(au::EditorMessageType::Closed)});
  for (std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{13}, stream.size()}) {
    SCOPED_TRACE(piece);
    au::EditorMessageReader reader;
    std::vector<au::EditorMessage> got;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      reader.feed(stream.data() + at, std::min(piece, stream.size() - at));
      while (auto m = reader.next()) got.push_back(*m);
    }
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].type, au::EditorMessageType::Shown);
    EXPECT_EQ(got[1].type, au::EditorMessageType::ControlValue);
    EXPECT_EQ(got[1].port, 4u);
    EXPECT_EQ(got[1].controlValue(), -12.5f);
    EXPECT_EQ(got[2].type, au::EditorMessageType::Atom);
    EXPECT_EQ(got[2].port, 9u);
    EXPECT_EQ(au::decodeAtom(got[2], [](const char* uri) { return std::strcmp(uri, kChunkUri) ? 0u : 7u; }), atom);
    EXPECT_EQ(got[3].type, au::EditorMessageType::Closed);
    EXPECT_FALSE(reader.failed());
  }
}

TEST(EditorMessages, AFrameThatCannotBeCheckedStopsTheReaderAfterTheSoundOnes) {
  const auto atom = atomOf({1, 2, 3});
  auto shortAtom = atom;
  shortAtom.pop_back();  // its header says 3 body bytes, the frame holds 2
  const struct {
    const char* what;
    std::vector<std::uint8_t> frame;
  } cases[] = {
      {"unknown type", rawFrame(99, 0, {}, 0)},
      {"control value of 8 bytes", rawFrame(1, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 8)},
      {"NaN control value", rawFrame(1, 0, floatBytes(std::numeric_limits<float>::quiet_NaN()), 4)},
      {"infinite control value", rawFrame(1, 0, floatBytes(INFINITY), 4)},
      {"atom shorter than its header says", atomFrame(namedBody({{7, kChunkUri}}, shortAtom))},
      {"atom longer than its header says", atomFrame(namedBody({{7, kChunkUri}}, words({4, 7, 1, 2})))},
      {"atom without a header", atomFrame(namedBody({}, {1, 2}))},
      {"atom frame without its count of names", atomFrame({1, 0})},
      {"names cut short", atomFrame(words({2, 7, 3, 'u' | 'r' << 8 | 'n' << 16}))},
      {"name of URID 0", atomFrame(namedBody({{0, kChunkUri}, {7, kChunkUri}}, atom))},
      {"empty URI", atomFrame(namedBody({{7, ""}}, atom))},
      {"URI holding a NUL", atomFrame(namedBody({{7, std::string("urn:\0x", 6)}}, atom))},
      {"URID named twice", atomFrame(namedBody({{7, kChunkUri}, {7, kChunkUri}}, atom))},
      {"atom type its frame does not name", atomFrame(namedBody({}, atom))},
      {"object type its frame does not name", atomFrame(namedBody(kNames, words({8, 1, 0, 99})))},
      {"URID value its frame does not name", atomFrame(namedBody(kNames, words({4, 4, 99})))},
      {"object property running past the object",
       atomFrame(namedBody(kNames, words({24, 1, 0, 3, 3, 0, 100, 2})))},
      {"object property cut short", atomFrame(namedBody(kNames, words({12, 1, 0, 3, 3})))},
      {"URID atom of 8 bytes", atomFrame(namedBody(kNames, words({8, 4, 3, 3})))},
      {"sequence event cut short in its time", atomFrame(namedBody(kNames, words({12, 5, 0, 0, 0})))},
      {"vector of URIDs in 8-byte children", atomFrame(namedBody(kNames, words({16, 6, 8, 4, 3, 3})))},
      {"vector of objects", atomFrame(namedBody(kNames, words({16, 6, 8, 1, 0, 3})))},
      {"tuples nested too deep", atomFrame(namedBody(kNames, nestedTuples(au::kAtomMostDepth + 2)))},
      {"notice with a body", rawFrame(3, 0, {1}, 1)},
      {"frame larger than any queue", rawFrame(2, 0, {}, au::kEditorMessageMostBytes + 1)},
  };
  {
    // As deep as an atom may nest, it is read.
    const auto deepest = atomFrame(namedBody(kNames, nestedTuples(au::kAtomMostDepth + 1)));
    au::EditorMessageReader reader;
    reader.feed(deepest.data(), deepest.size());
    EXPECT_TRUE(reader.next()) << reader.error();
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto stream = joined({au::encodeControlValue(1, 0.5f), c.frame, au::encodeControlValue(2, 0.25f)});
    au::EditorMessageReader reader;
    reader.feed(stream.data(), stream.size());
    auto first = reader.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->controlValue(), 0.5f);
    EXPECT_FALSE(reader.next());
    EXPECT_TRUE(reader.failed());
    EXPECT_FALSE(reader.error().empty());
    reader.feed(stream.data(), stream.size());
    EXPECT_FALSE(reader.next());  // for good
  }
}

TEST(EditorMessages, AnAtomArrivesInTheReceiversNumbersBothWays) {
  atomfixture::UriMap editor(1), program(1000);
  // The program knows some of the URIs already, in an order of its own.
  program.map("urn:fixture:second");
  program.map(LV2_ATOM__Object);
  const auto inEditor = atomfixture::forgeMessage(editor.feature());
  const auto inProgram = atomfixture::forgeMessage(program.feature());
  ASSERT_NE(inEditor, inProgram);
  const auto send = [](const std::vector<std::uint8_t>& atom, const atomfixture::UriMap& from,
                       atomfixture::UriMap& to) {
    std::string error;
    const auto frame = au::encodeAtom(
        3, atom.data(), static_cast<std::uint32_t>(atom.size()), [&from](std::uint32_t u) { return from.unmap(u); },
        &error);
    EXPECT_FALSE(frame.empty()) << error;
    au::EditorMessageReader reader;
    for (std::size_t at = 0; at < frame.size(); at += 7) reader.feed(frame.data() + at, std::min<std::size_t>(7, frame.size() - at));
    auto message = reader.next();
    EXPECT_TRUE(message) << reader.error();
    EXPECT_EQ(message ? message->port : 0u, 3u);
    return message ? au::decodeAtom(*message, [&to](const char* uri) { return to.map(uri); })
                   : std::vector<std::uint8_t>{};
  };
  EXPECT_EQ(send(inEditor, editor, program), inProgram);
  EXPECT_EQ(send(inProgram, program, editor), inEditor);
}

TEST(EditorMessages, NoFrameIsWrittenForAnAtomThatCannotTravel) {
  const auto byTable = [](std::uint32_t urid) -> const char* {
    for (const auto& [number, uri] : kNames)
      if (number == urid) return uri.c_str();
    return nullptr;
  };
  const auto atom = atomOf({1, 2, 3});
  std::vector<std::uint8_t> largest(au::kEditorMessageMostBytes - sizeof(LV2_Atom));
  const struct {
    const char* what;
    std::vector<std::uint8_t> atom;
    std::uint32_t size;
  } cases[] = {
      {"cut short", atom, static_cast<std::uint32_t>(atom.size() - 1)},
      {"only a header's half", atom, 4},
      {"type of no name", atomOf({1, 2, 3}, 42), static_cast<std::uint32_t>(atom.size())},
      {"object type of no name", words({8, 1, 0, 99}), 16},
      {"property running past the object", words({24, 1, 0, 3, 3, 0, 100, 2}), 32},
      {"too large with its names", atomOf(largest), au::kEditorMessageMostBytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_TRUE(au::encodeAtom(0, c.atom.data(), c.size, byTable, &error).empty());
    EXPECT_FALSE(error.empty());
  }
  EXPECT_TRUE(au::encodeAtom(0, nullptr, 8, byTable).empty());
}

}  // namespace
