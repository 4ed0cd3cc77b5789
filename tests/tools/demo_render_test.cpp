// The demo tool run as scripts/run runs it: it must build, save, reopen,
// play and bounce its document without a sound card or display, and the
// WAVE file it writes must be the document's mix as sox reads it; its work
// folder is gone when it ends.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string runAndRead(const std::string& command, int* status = nullptr) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    const int rc = pclose(pipe);
    if (status) *status = rc;
  }
  return output;
}

fs::path tempDir() {
  std::string pattern = testing::TempDir() + "/demo-render-XXXXXX";
  if (!mkdtemp(pattern.data())) return testing::TempDir();
  return pattern;
}

// The demo's disc, as the tool describes it: the 2-second lead-in, then
// regions of 6 s, 5 s and 5 s of tone, the first trimmed by half a second at
// each end, a 1-second gap before the second and half a second of
// crossfade between the second and the third. The mix bounce leaves out the
// lead-in.
constexpr int64_t kRate = 44100;
constexpr int64_t kLeadIn = 2 * kRate;
constexpr int64_t kDiscFrames = kLeadIn + (6 * kRate - kRate) + kRate + 5 * kRate - kRate / 2 + 5 * kRate;
constexpr int64_t kBounceFrames = kDiscFrames - kLeadIn;

TEST(DemoRender, BuildsSavesReopensPlaysAndBouncesTheDocument) {
  const fs::path dir = tempDir();
  const fs::path out = dir / "demo out.wav";
  // The tool's temporary folder goes here, to be looked at afterwards.
  const fs::path temporary = dir / "temporary";
  ASSERT_TRUE(fs::create_directory(temporary));
  int status = -1;
  const std::string printed = runAndRead("env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR='" + temporary.string() + "' '" +
                                             SENVOLA_DEMO_RENDER "' '" + out.string() + "' 2>&1",
                                         &status);
  ASSERT_EQ(status, 0) << printed;

  // The file, as sox reads it.
  const std::string quoted = "'" + out.string() + "'";
  EXPECT_EQ(runAndRead("sox --i -t " + quoted), "wav\n");
  EXPECT_EQ(runAndRead("sox --i -c " + quoted), "2\n");
  EXPECT_EQ(runAndRead("sox --i -r " + quoted), "44100\n");
  EXPECT_EQ(runAndRead("sox --i -b " + quoted), "16\n");
  EXPECT_EQ(runAndRead("sox --i -s " + quoted), std::to_string(kBounceFrames) + "\n");

  // What the tool says it did.
  const char* expectedLines[] = {
      "built document: 3 regions, 3 tracks, disc length",
      "saved package: ",
      "reopened package: 3 regions, 3 tracks, disc length",
      "playing on the null device from",
      "bounced mix: " ,
      "clipping check: Successful, clipping: No Clipping",
  };
  for (const char* line : expectedLines) EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
  EXPECT_NE(printed.find("(" + std::to_string(kDiscFrames) + " frames)"), std::string::npos) << printed;
  EXPECT_NE(printed.find("bounced mix: " + out.string() + " (" + std::to_string(kBounceFrames) + " frames"),
            std::string::npos)
      << printed;
  const bool withPlugIn = printed.find("mix chain: MDA Overdrive") != std::string::npos;
  EXPECT_NE(printed.find(withPlugIn ? "reopened mix chain: 1 plug-in(s)" : "reopened mix chain: 0 plug-in(s)"),
            std::string::npos)
      << printed;

  // The package was saved in the tool's work folder, which it removed.
  std::smatch saved;
  ASSERT_TRUE(std::regex_search(printed, saved, std::regex("saved package: (.*)\n")));
  EXPECT_EQ(fs::path(saved[1].str()).parent_path().parent_path(), temporary) << saved[1];
  EXPECT_FALSE(fs::exists(fs::path(saved[1].str()))) << saved[1];
  EXPECT_TRUE(fs::is_empty(temporary)) << "the tool left its work folder behind";

  // Playback moved the cursor and the jump reached track 2.
  std::smatch played;
  ASSERT_TRUE(std::regex_search(printed, played, std::regex("after 1.0 s: cursor .*\\(frame (\\d+)\\), track 1")))
      << printed;
  EXPECT_GT(std::stoll(played[1].str()), kLeadIn);
  std::smatch jumped;
  ASSERT_TRUE(std::regex_search(printed, jumped, std::regex("1.0 s after the jump: cursor .*\\(frame (\\d+)\\), track 2")))
      << printed;
  // Track 2 starts after region 1 and the gap.
  const int64_t track2 = kLeadIn + 5 * kRate + kRate;
  EXPECT_GT(std::stoll(jumped[1].str()), track2);
  EXPECT_LT(std::stoll(jumped[1].str()), track2 + 3 * kRate);

  // The peak printed is the peak sox finds in the file, in dB.
  std::smatch peak;
  ASSERT_TRUE(std::regex_search(printed, peak, std::regex("bounce peak: *(-?[0-9.]+) dB"))) << printed;
  const std::string stat = runAndRead("sox " + quoted + " -n stat 2>&1");
  const auto at = stat.find("Maximum amplitude:");
  ASSERT_NE(at, std::string::npos) << stat;
  const double soxPeakDb = 20.0 * std::log10(std::stod(stat.substr(at + 18)));
  EXPECT_NEAR(std::stod(peak[1].str()), soxPeakDb, 0.05);
  fs::remove_all(dir);
}

}  // namespace
