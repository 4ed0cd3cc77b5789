#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// Runs the independent Python reader and writer of sidecars
// (apple_double_fixture.py) and answers what it printed; empty on failure.
inline std::string runFixtureScript(const std::string& command, const std::filesystem::path& sidecar) {
  const std::string script = std::string(SENVOLA_SOURCE_DIR) + "/tests/platform/carbon/apple_double_fixture.py";
  const std::string line = "python3 '" + script + "' " + command + " '" + sidecar.string() + "'";
  std::FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string output;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, got);
  return ::pclose(pipe) == 0 ? output : std::string();
}
