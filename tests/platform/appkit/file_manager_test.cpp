// Asking the desktop's file manager to show a file.
#include "platform/appkit/file_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using platform::appkit::fileUriOf;

TEST(FileManager, FileUrisEncodeEverythingButTheUnreservedCharacters) {
  struct Case {
    const char* path;
    const char* uri;
  };
  // Percent-encoding of the UTF-8 bytes, as RFC 3986 defines it.
  const Case cases[] = {
      {"/home/user/Disc.bin", "file:///home/user/Disc.bin"},
      {"/tmp/Disc Images/a b.bin", "file:///tmp/Disc%20Images/a%20b.bin"},
      {"/tmp/x;rm -rf ~&.bin", "file:///tmp/x%3Brm%20-rf%20~%26.bin"},
      {"/tmp/\xC3\xA9t\xC3\xA9#1%.bin", "file:///tmp/%C3%A9t%C3%A9%231%25.bin"},
  };
  for (const Case& c : cases) EXPECT_EQ(fileUriOf(c.path), c.uri) << c.path;
}

TEST(FileManager, WithoutASessionBusTheRequestIsRefused) {
  // A bus address where no bus listens: the state of a build machine.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/senvola-test-bus", 1);
  EXPECT_FALSE(platform::appkit::showInFileManager("/tmp/Disc.bin"));
}

}  // namespace
