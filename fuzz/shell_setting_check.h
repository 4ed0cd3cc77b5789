#pragma once
// The common steps of the fuzz targets that offer setting records to the
// built-in plug-ins: a shell started in a configuration at 44.1 kHz, its
// setting exported as a record, and shells kept started for the whole run.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "plugin-framework/plugin_shell.h"
#include "plugin-framework/setting_data.h"
#include "tests/plugin-framework/test_host.h"

namespace fuzz {

// A shell of that type on the host, started in the configuration of those
// channel counts (stereo unless told); stops the run when it cannot be.
template <typename Shell>
std::unique_ptr<Shell> Started(CTestHost& host, long inputs = 2, long outputs = 2) {
  auto shell = std::make_unique<Shell>();
  shell->SetSampleRate(44100.0f);
  shell->SetHost(&host);
  Require(shell->SelectConfiguration(shell->FindConfiguration(inputs, outputs)), "the configuration exists");
  Require(shell->Init() == 0, "the shell starts");
  return shell;
}

inline std::vector<unsigned char> Export(CPlugInShell& shell) {
  std::vector<unsigned char> record(static_cast<size_t>(shell.ExportSetting(nullptr)));
  shell.ExportSetting(record.data());
  return record;
}

// Stops the run when two records differ, naming the shell and the first
// value slot (or header byte) where they part.
inline void RequireSameRecord(const std::vector<unsigned char>& got, const std::vector<unsigned char>& expected,
                              CPlugInShell& shell, const char* what) {
  if (got == expected) return;
  size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  std::fprintf(stderr, "%s: records of %zu and %zu bytes part at byte %zu (value slot %ld)\n", shell.GetLongName(),
               got.size(), expected.size(), at, at >= 24 ? static_cast<long>((at - 24) / 4) : -1L);
  Require(false, what);
}

// How a kept shell is made and started.
template <typename Shell>
struct ShellStart {
  // Null: the shell's default constructor.
  std::function<std::unique_ptr<Shell>()> make;
  long inputs = 2;
  long outputs = 2;
  // Runs before Init, after the sample rate and the host are set.
  std::function<void(Shell&)> prepare;
  // Runs after Init, before the first record is taken.
  std::function<void(Shell&)> started;
  // Whether every record, also one its header turns away, is offered to
  // the shell as started: for a target that checks a refused record against
  // the shell as started in more than its record.
  bool alwaysAsStarted = false;
  // Whether a shell given its first record back is as a started one in what
  // its setting does not show (remembered choices); one that is not is
  // started afresh.
  std::function<bool(Shell&)> asStarted;
};

// A shell started once for the whole run, so that an input costs what
// reading it costs and not a start of every shell the target covers. Every
// record the shell may read is offered to the shell as it was when started,
// which keeps an input's result its own: before such an offer a shell that
// took the previous one gets its first record back and its signal state
// cleared, and when it then exports another record than its first, or holds
// state its setting does not show, it is started afresh. A record turned
// away by its header alone is refused whatever the shell holds, and is
// offered to the shell as it stands.
template <typename Shell>
class KeptShell {
 public:
  // A shell that never processes (`processes` false) keeps its signal
  // state as started, so that it needs no reset between inputs.
  explicit KeptShell(ShellStart<Shell> start = {}, bool processes = true)
      : start_(std::move(start)), processes_(processes) {
    Start();
  }
  KeptShell(const KeptShell&) = delete;
  KeptShell& operator=(const KeptShell&) = delete;

  Shell& operator*() { return *shell_; }
  Shell* operator->() { return shell_.get(); }
  CTestHost& Host() { return host_; }

  // Records this shell, as started, took and exported unchanged. A shell is
  // always offered a record as started, so one that came back whole once
  // comes back whole again and need not be offered twice. They are kept as
  // 64-bit hashes in a table made with the shell: remembering allocates
  // nothing, so an input that adds one does not look like a leak.
  bool CameBackWhole(const std::vector<unsigned char>& record) const {
    const uint64_t hash = Hash(record);
    for (size_t at = hash % kRemembered;; at = (at + 1) % kRemembered) {
      if (cameBack_[at] == 0) return false;
      if (cameBack_[at] == hash) return true;
    }
  }
  void RememberCameBackWhole(const std::vector<unsigned char>& record) {
    if (remembered_ + 1 >= kRemembered) return;  // full: one slot stays empty to end searches
    const uint64_t hash = Hash(record);
    size_t at = hash % kRemembered;
    while (cameBack_[at] != 0 && cameBack_[at] != hash) at = (at + 1) % kRemembered;
    if (cameBack_[at] == 0) ++remembered_;
    cameBack_[at] = hash;
  }

  // Offers a record (flags as ImportSetting's) to the shell as started, or
  // as it stands when the record's header alone turns it away.
  bool Import(const void* data, size_t size, long flags = 0) {
    host_.notifications.clear();
    host_.prepared.clear();
    offeredTo_ = &first_;
    if (!AsStarted()) {
      if (!start_.alwaysAsStarted && TurnedAwayUnread(data, size) && RefusedAsItStands(data, size, flags))
        return false;
      Restore();
    }
    touched_ = shell_->ImportSetting(data, static_cast<long>(size), flags);
    return touched_;
  }

  // The record the shell held when the last record was offered: its first,
  // or what it held when that record was refused as it stood.
  const std::vector<unsigned char>& OfferedTo() const { return *offeredTo_; }

 private:
  void Start() {
    shell_.reset();
    if (start_.make) {
      shell_ = start_.make();
    } else if constexpr (std::is_default_constructible_v<Shell>) {
      shell_ = std::make_unique<Shell>();
    }
    Require(shell_ != nullptr, "the shell is made");
    shell_->SetSampleRate(44100.0f);
    shell_->SetHost(&host_);
    if (start_.prepare) start_.prepare(*shell_);
    Require(shell_->SelectConfiguration(shell_->FindConfiguration(start_.inputs, start_.outputs)),
            "the configuration exists");
    Require(shell_->Init() == 0, "the shell starts");
    if (start_.started) start_.started(*shell_);
    first_ = Export(*shell_);
    touched_ = false;
  }

  // A refused record may still have moved a value before it was refused.
  bool AsStarted() { return !touched_ && Export(*shell_) == first_; }

  // Whether the framework or the shell's own header check turns the record
  // away, so that it is refused before any value is read, whatever the
  // shell holds. Most records a fuzzer makes are such, and a shell that took
  // the last one need not be brought back for them.
  bool TurnedAwayUnread(const void* data, size_t size) {
    const long length = static_cast<long>(size);
    return !IsWholeSettingRecord(data, length) || !shell_->AcceptsSetting(data, length);
  }

  // Offers the record to the shell as it stands; true when it is refused
  // and the shell's record is as before. One it takes, or that moves a
  // value, is offered again to the shell as started.
  bool RefusedAsItStands(const void* data, size_t size, long flags) {
    standing_ = Export(*shell_);
    if (shell_->ImportSetting(data, static_cast<long>(size), flags) || Export(*shell_) != standing_) {
      touched_ = true;
      return false;
    }
    offeredTo_ = &standing_;
    return true;
  }

  void Restore() {
    touched_ = false;
    // A restored choice may bring its preset along over the values read
    // with it; read a second time, the record then meets the choice made.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!shell_->ImportSetting(first_.data(), static_cast<long>(first_.size()), 0)) break;
      if (processes_) shell_->Reset();
      if (Export(*shell_) == first_) {
        if (!start_.asStarted || start_.asStarted(*shell_)) return;
        break;
      }
    }
    // What a record cannot bring back is left behind with a fresh start.
    Start();
  }

  static constexpr size_t kRemembered = 1 << 14;

  // FNV-1a, never 0 (an empty slot).
  static uint64_t Hash(const std::vector<unsigned char>& record) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : record) hash = (hash ^ byte) * 1099511628211ull;
    return hash == 0 ? 1 : hash;
  }

  ShellStart<Shell> start_;
  bool processes_;
  std::vector<uint64_t> cameBack_ = std::vector<uint64_t>(kRemembered, 0);
  size_t remembered_ = 0;
  CTestHost host_;
  std::unique_ptr<Shell> shell_;
  std::vector<unsigned char> first_;
  std::vector<unsigned char> standing_;
  const std::vector<unsigned char>* offeredTo_ = &first_;
  bool touched_ = false;
};

// A kept shell that takes the input and processes, and one that only takes
// the record the first exports, to see that it comes back unchanged.
template <typename Shell>
struct KeptPair {
  explicit KeptPair(const ShellStart<Shell>& start = {}) : shell(start), other(start, false) {}
  KeptShell<Shell> shell;
  KeptShell<Shell> other;
};

// The record `shell` exports, imported by `other` as started, exports as
// itself.
template <typename Shell>
void RequireRoundTrip(CPlugInShell& shell, KeptShell<Shell>& other) {
  const std::vector<unsigned char> first = Export(shell);
  if (other.CameBackWhole(first)) return;
  Require(other.Import(first.data(), first.size()), "an exported record imports");
  RequireSameRecord(Export(*other), first, *other, "an exported record imports to the same values");
  other.RememberCameBackWhole(first);
}

// Runs `blocks` blocks of a full-scale square (32 samples a half period)
// through every input, side chains included, and checks each output sample
// with `ok`. `running` gives the blocks running positions, so that glides
// and tempo-driven parts move too.
template <typename Check>
void RequireSquareProcesses(CPlugInShell& shell, long inputs, long outputs, int blocks, bool running,
                            Check ok, const char* what, long frames = 512) {
  std::vector<float> square(static_cast<size_t>(frames));
  for (long j = 0; j < frames; ++j) square[static_cast<size_t>(j)] = (j / 32) % 2 ? 1.0f : -1.0f;
  std::vector<std::vector<float>> out(static_cast<size_t>(outputs), std::vector<float>(static_cast<size_t>(frames)));
  std::vector<float*> ins(static_cast<size_t>(inputs), square.data()), outs;
  for (auto& channel : out) outs.push_back(channel.data());
  for (int block = 0; block < blocks; ++block) {
    TBufferList list{static_cast<int32_t>(running ? block * frames : 0), static_cast<int32_t>(frames), ins.data(),
                     outs.data()};
    shell.Process(list);
    for (const auto& channel : out)
      for (float sample : channel) Require(ok(sample), what);
  }
}

inline bool Finite(float sample) { return std::isfinite(sample); }

// The check most setting readers share: an accepted setting processes four
// blocks of the square on two outputs to finite samples, and comes back from
// its own export the same. `inputs` counts side chains too.
template <typename Shell>
void RequireAcceptedSettingWorks(KeptPair<Shell>& kept, const uint8_t* data, size_t size, long inputs, bool running) {
  if (!kept.shell.Import(data, size)) return;
  RequireSquareProcesses(*kept.shell, inputs, 2, 4, running, Finite, "an accepted setting processes to finite samples");
  RequireRoundTrip(*kept.shell, kept.other);
}

}  // namespace fuzz
