// One instance per user: a later start hands its request to the first one.

#include "platform/appkit/instance_channel.h"

#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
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

// The program claims its socket at once but serves it only once launched:
// a request sent meanwhile waits, also while the event loop runs, and is
// taken when serving starts.
TEST_F(InstanceChannelTest, ARequestSentBeforeServingWaitsInTheBacklogUntilServed) {
  const fs::path socket = folder / "instance";
  InstanceChannel first(socket);
  ASSERT_TRUE(first.claim());
  EXPECT_TRUE(first.isListening());
  EXPECT_FALSE(first.isServing());
  EXPECT_FALSE(InstanceChannel(socket).claim());  // taken already

  std::atomic<bool> sent{false}, handed{false};
  std::thread later([&] {
    sent = true;
    handed = InstanceChannel(socket).sendToRunningInstance({"open", "/Early.wav"}, 20000);
  });
  std::vector<std::vector<std::string>> received;
  QTest::qWaitFor([&] { return sent.load(); }, 5000);
  QTest::qWait(500);  // the event loop runs, as during a launch alert
  EXPECT_FALSE(handed);
  EXPECT_TRUE(received.empty());

  ASSERT_TRUE(first.serve([&](const std::vector<std::string>& lines) { received.push_back(lines); }));
  EXPECT_TRUE(first.isServing());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 10000));
  later.join();
  EXPECT_TRUE(handed);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], (std::vector<std::string>{"open", "/Early.wav"}));
}

// A launch that ends before serving (a quit during it) leaves no socket
// for the next start to wait on.
TEST_F(InstanceChannelTest, AClaimNeverServedLeavesNoSocketBehind) {
  const fs::path socket = folder / "instance";
  {
    InstanceChannel claimed(socket);
    ASSERT_TRUE(claimed.claim());
    EXPECT_TRUE(fs::exists(socket));
  }
  EXPECT_FALSE(fs::exists(socket));
  InstanceChannel next(socket);
  EXPECT_TRUE(next.listen({}));
}

// A later start that finds the socket takes nobody answering for a crashed
// instance and replaces it, so the path must never be there before it
// answers. A watcher connects the moment the path appears, while claims
// come and go; it must never be refused.
TEST_F(InstanceChannelTest, TheSocketIsThereOnlyOnceItAnswers) {
  const fs::path socket = folder / "instance";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, socket.c_str(), socket.string().size() + 1);
  std::atomic<bool> done{false};
  std::atomic<int> seen{0}, refused{0};
  std::thread watcher([&] {
    while (!done) {
      struct stat info {};
      if (::stat(socket.c_str(), &info) != 0) continue;
      const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      // A refusal after the claim went away again is no fault.
      if (!connected && errno == ECONNREFUSED && ::stat(socket.c_str(), &info) == 0) ++refused;
      ::close(fd);
      ++seen;
    }
  });
  for (int claim = 0; claim < 300; ++claim) {
    InstanceChannel channel(socket);
    ASSERT_TRUE(channel.claim());
    while (seen.load() == 0 && claim == 0) std::this_thread::yield();
  }
  done = true;
  watcher.join();
  EXPECT_GT(seen.load(), 0);
  EXPECT_EQ(refused.load(), 0) << "the path was there before the socket listened";
  // Nothing is left beside the channel's own name.
  EXPECT_TRUE(fs::is_empty(folder));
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

TEST_F(InstanceChannelTest, AFileNameWithALineFeedArrivesAsOneName) {
  const fs::path socket = folder / "instance";
  InstanceChannel running(socket);
  std::vector<std::string> received;
  ASSERT_TRUE(running.listen([&](const std::vector<std::string>& entries) { received = entries; }));
  const std::vector<std::string> request{"open", "/discs/two\nlines.sv3", "/discs/\n"};
  bool handed = false;
  std::thread later([&] { handed = InstanceChannel(socket).sendToRunningInstance(request); });
  for (int i = 0; i < 500 && received.empty(); ++i) QTest::qWait(10);
  later.join();
  EXPECT_TRUE(handed);
  EXPECT_EQ(received, request);
}

// Sets environment variables (or removes them for nullopt) while in scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::initializer_list<std::pair<const char*, std::optional<std::string>>> settings) {
    for (const auto& [name, value] : settings) {
      const char* old = ::getenv(name);
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(InstanceChannelTest, WithoutARuntimeFolderTheSocketIsInAPrivateFolderOfTheUsersCache) {
  const fs::path home = folder / "home", xdgCache = folder / "xdg-cache", shared = folder / "shared-tmp";
  fs::create_directories(home);
  fs::create_directories(shared);
  struct Case {
    const char* what;
    std::optional<std::string> xdgCacheHome;
    fs::path expectedFolder;
  };
  const Case cases[] = {
      {"home's cache", std::nullopt, home / ".cache" / "senvola-test-runtime"},
      {"XDG cache", xdgCache.string(), xdgCache / "senvola-test-runtime"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnvironment environment{{"XDG_RUNTIME_DIR", std::nullopt},
                                  {"XDG_CACHE_HOME", c.xdgCacheHome},
                                  {"HOME", home.string()},
                                  {"TMPDIR", shared.string()}};
    const auto path = platform::appkit::instanceSocketPath("senvola-test");
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, c.expectedFolder / "instance");
    struct stat info {};
    ASSERT_EQ(::lstat(c.expectedFolder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
    // A folder there that others may enter is refused, not used.
    ::chmod(c.expectedFolder.c_str(), 0755);
    EXPECT_FALSE(platform::appkit::instanceSocketPath("senvola-test").has_value());
  }
  EXPECT_TRUE(fs::is_empty(shared));
  ScopedEnvironment nowhere{{"XDG_RUNTIME_DIR", std::nullopt}, {"XDG_CACHE_HOME", std::nullopt}, {"HOME", std::nullopt}};
  EXPECT_FALSE(platform::appkit::instanceSocketPath("senvola-test").has_value());
}

int openDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// A connection to the socket that never writes, made the way any local
// program could.
int connectIdle(const fs::path& socket) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST_F(InstanceChannelTest, IdleConnectionsNeitherPileUpNorKeepARealRequestOut) {
  constexpr int kIdle = 600;
  constexpr int kMostOpenAtOnce = 16;
  const fs::path socket = folder / "instance";
  InstanceChannel running(socket);
  std::vector<std::string> received;
  ASSERT_TRUE(running.listen([&](const std::vector<std::string>& entries) { received = entries; }));
  const int before = openDescriptors();

  std::vector<int> idle;
  std::atomic<bool> connected{false};
  std::thread connector([&] {
    for (int i = 0; i < kIdle; ++i) idle.push_back(connectIdle(socket));
    connected = true;
  });
  while (!connected) QTest::qWait(10);
  connector.join();
  EXPECT_EQ(std::count(idle.begin(), idle.end(), -1), 0);
  QTest::qWait(200);
  // Our own ends of the idle connections aside, the channel holds at most
  // its limit of them.
  EXPECT_LE(openDescriptors() - before - kIdle, kMostOpenAtOnce + 2);

  const auto start = std::chrono::steady_clock::now();
  std::atomic<bool> handed{false};
  std::thread later([&] { handed = InstanceChannel(socket).sendToRunningInstance({"open", "/discs/A.sv3"}); });
  while (received.empty() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) QTest::qWait(10);
  later.join();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(handed);
  EXPECT_EQ(received, (std::vector<std::string>{"open", "/discs/A.sv3"}));
  EXPECT_LT(took, std::chrono::seconds(7)) << "the request waited beyond the idle connections' deadline";

  for (int fd : idle)
    if (fd >= 0) ::close(fd);
  QTest::qWait(200);
  EXPECT_LE(openDescriptors(), before + 2);
}

}  // namespace

#include "platform/appkit/instance_request.h"

namespace {

using platform::appkit::InstanceRequestReader;

TEST(InstanceRequestTest, EntriesComeBackWhateverPiecesTheBytesArriveIn) {
  using namespace std::string_literals;
  const std::string bytes =
      platform::appkit::encodeInstanceRequest({"open", "", "/a\nb.sv3", "/no\0such"s, "/c.wav", "/d\n\n.aif"});
  EXPECT_EQ(bytes, "open\0/a\nb.sv3\0/c.wav\0/d\n\n.aif\0\0"s);
  for (size_t piece : {size_t{1}, size_t{3}, bytes.size()}) {
    InstanceRequestReader reader;
    InstanceRequestReader::State state = InstanceRequestReader::State::incomplete;
    for (size_t at = 0; at < bytes.size(); at += piece) state = reader.append(std::string_view(bytes).substr(at, piece));
    EXPECT_EQ(state, InstanceRequestReader::State::complete) << piece;
    EXPECT_EQ(reader.lines(), (std::vector<std::string>{"open", "/a\nb.sv3", "/c.wav", "/d\n\n.aif"})) << piece;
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
  EXPECT_EQ(reader.append(std::string_view("\0\0", 2)), InstanceRequestReader::State::tooLong);
  EXPECT_TRUE(reader.lines().empty());
}

}  // namespace
