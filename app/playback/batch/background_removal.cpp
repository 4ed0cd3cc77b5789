#include "app/playback/batch/background_removal.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The threads of the removals under way; those of a process that ends are
// waited for, so that no renamed file outlives it.
class Removals {
 public:
  ~Removals() { waitForAll(); }

  void start(fs::path aside) {
    std::lock_guard<std::mutex> lock(mutex_);
    threads_.emplace_back([aside = std::move(aside)] {
      std::error_code ignored;
      fs::remove(aside, ignored);
    });
  }

  void waitForAll() {
    std::vector<std::thread> threads;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      threads.swap(threads_);
    }
    for (std::thread& thread : threads) thread.join();
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

Removals& removals() {
  static Removals instance;
  return instance;
}

// A hidden name beside the file that no other file of this or another
// process takes: the process id and a count of this process's removals.
fs::path asideName(const fs::path& path) {
  static std::atomic<unsigned> count{0};
  std::string name(".");
  name += path.filename().string();
  name += ".removing-";
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(count.fetch_add(1));
  return path.parent_path() / name;
}

}  // namespace

bool SvBatch_RemoveFileBehind(const fs::path& path) {
  std::error_code error;
  if (fs::symlink_status(path, error).type() != fs::file_type::regular) return false;
  Removals& running = removals();
  const fs::path aside = asideName(path);
  // Never over a file that happens to bear the name already.
  if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0) return false;
  running.start(aside);
  return true;
}

void SvBatch_WaitForBackgroundRemovals() { removals().waitForAll(); }
