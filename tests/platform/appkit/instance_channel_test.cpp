// One instance per user: a later start hands its request to the first one.

#include "platform/appkit/instance_channel.h"

#include <QTest>

#include <sys/stat.h>
#include <fstream>
#include <thread>

#include "tests/platform/appkit/gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::appkit::InstanceChannel;

class InstanceChannelTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    std::string pattern = ::testing::TempDir() + "svinst-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

TEST_F(InstanceChannelTest, ALaterStartHandsItsLinesToTheListeningOne) {
  const fs::path socket = folder / "instance";
  InstanceChannel first(socket);
  std::vector<std::vector<std::string>> received;
  ASSERT_TRUE(first.listen([&](const std::vector<std::string>& lines) { received.push_back(lines); }));

  InstanceChannel second(socket);
  EXPECT_FALSE(second.listen({}));  // the first one answers there
  bool handed = false;
  std::thread later([&] { handed = InstanceChannel(socket).sendToRunningInstance({"open", "/a b/Disc.sv3", "/x.wav"}); });
  while (received.empty()) QTest::qWait(10);
  later.join();
  EXPECT_TRUE(handed);
  EXPECT_EQ(received[0], (std::vector<std::string>{"open", "/a b/Disc.sv3", "/x.wav"}));
}

TEST_F(InstanceChannelTest, NobodyListeningMeansNotHandedAndAStaleSocketIsReplaced) {
  const fs::path socket = folder / "instance";
  EXPECT_FALSE(InstanceChannel(socket).sendToRunningInstance({"open"}, 200));
  {
    InstanceChannel died(socket);
    ASSERT_TRUE(died.listen({}));
  }
  std::ofstream(socket) << "";  // left behind by a crash
  InstanceChannel next(socket);
  EXPECT_TRUE(next.listen({}));
}

TEST_F(InstanceChannelTest, TheSocketFolderIsPrivateAndMustBeOurs) {
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  ::chmod(folder.c_str(), 0700);
  const auto path = platform::appkit::instanceSocketPath("senvola-test");
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(*path, folder / "senvola-test" / "instance");
  struct stat info {};
  ASSERT_EQ(::stat(path->parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // A folder others may write to is refused.
  ::chmod(path->parent_path().c_str(), 0777);
  EXPECT_FALSE(platform::appkit::instanceSocketPath("senvola-test").has_value());
  EXPECT_FALSE(platform::appkit::instanceSocketPath("../escape").has_value());
  ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace

#include "platform/appkit/instance_request.h"

namespace {

using platform::appkit::InstanceRequestReader;

TEST(InstanceRequestTest, LinesComeBackWhateverPiecesTheBytesArriveIn) {
  const std::string bytes = platform::appkit::encodeInstanceRequest({"open", "", "/a\nb.sv3", "/c.wav"});
  EXPECT_EQ(bytes, "open\n/a b.sv3\n/c.wav\n\n");
  for (size_t piece : {size_t{1}, size_t{3}, bytes.size()}) {
    InstanceRequestReader reader;
    InstanceRequestReader::State state = InstanceRequestReader::State::incomplete;
    for (size_t at = 0; at < bytes.size(); at += piece) state = reader.append(std::string_view(bytes).substr(at, piece));
    EXPECT_EQ(state, InstanceRequestReader::State::complete) << piece;
    EXPECT_EQ(reader.lines(), (std::vector<std::string>{"open", "/a b.sv3", "/c.wav"})) << piece;
  }
  InstanceRequestReader empty;
  EXPECT_EQ(empty.append(platform::appkit::encodeInstanceRequest({})), InstanceRequestReader::State::complete);
  EXPECT_TRUE(empty.lines().empty());
}

TEST(InstanceRequestTest, ARequestWithoutEndIsRefusedOnceTooLong) {
  InstanceRequestReader reader;
  const std::string chunk(64 * 1024, 'x');
  InstanceRequestReader::State state = InstanceRequestReader::State::incomplete;
  for (int i = 0; i < 20 && state == InstanceRequestReader::State::incomplete; ++i) state = reader.append(chunk);
  EXPECT_EQ(state, InstanceRequestReader::State::tooLong);
  EXPECT_EQ(reader.append("\n\n"), InstanceRequestReader::State::tooLong);
  EXPECT_TRUE(reader.lines().empty());
}

}  // namespace
