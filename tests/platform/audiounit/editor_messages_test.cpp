// The frames between the program and an editor's helper process: what one
// end writes the other reads, however the pipe cuts it, and a frame the
// reader cannot check stops it for good.

#include <gtest/gtest.h>
#include <lv2/atom/atom.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/audiounit/editor_messages.h"

namespace au = platform::audiounit;

namespace {

// An atom of type 7 holding the given bytes.
std::vector<std::uint8_t> atomOf(std::vector<std::uint8_t> body) {
  LV2_Atom header{static_cast<std::uint32_t>(body.size()), 7};
  std::vector<std::uint8_t> bytes(sizeof header + body.size());
  std::memcpy(bytes.data(), &header, sizeof header);
  std::copy(body.begin(), body.end(), bytes.begin() + sizeof header);
  return bytes;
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

std::vector<std::uint8_t> floatBytes(float value) {
  std::vector<std::uint8_t> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

TEST(EditorMessages, WhatOneEndWritesTheOtherReadsInAnyPieces) {
  const auto atom = atomOf({1, 2, 3, 4, 5});
  const auto stream = joined({au::encodeNotice(au::EditorMessageType::Shown), au::encodeControlValue(4, -12.5f),
                              au::encodeAtom(9, atom.data(), static_cast<std::uint32_t>(atom.size())),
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
    EXPECT_EQ(got[2].body, atom);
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
      {"atom shorter than its header says", rawFrame(2, 0, shortAtom, static_cast<std::uint32_t>(shortAtom.size()))},
      {"atom without a header", rawFrame(2, 0, {1, 2}, 2)},
      {"notice with a body", rawFrame(3, 0, {1}, 1)},
      {"frame larger than any queue", rawFrame(2, 0, {}, au::kEditorMessageMostBytes + 1)},
  };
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

TEST(EditorMessages, NoFrameIsWrittenForAnAtomThatIsNotWhole) {
  const auto atom = atomOf({1, 2, 3});
  EXPECT_TRUE(au::encodeAtom(0, atom.data(), static_cast<std::uint32_t>(atom.size() - 1)).empty());
  EXPECT_TRUE(au::encodeAtom(0, atom.data(), 4).empty());
  EXPECT_TRUE(au::encodeAtom(0, nullptr, 8).empty());
}

}  // namespace
