#include "engine/plugins/builtin_table.h"

#include <mutex>

#include "plugin-framework/plugin_shell.h"

namespace {

std::vector<TLoaderInfo> ProgramRows() {
  return {
    {nullptr, 254, 0},  // 0: stereo width, gain and balance
    {nullptr, 173, 0},  // 1: five-band EQ
    {nullptr, 174, 0},  // 2: simple EQ, no own editor
    {nullptr, 167, 0},  // 3: DJ-style EQ, no own editor
    {nullptr, 139, 0},  // 4: single-band parametric EQ, no own editor
    {nullptr, 143, 0},  // 5: high shelving EQ, no own editor
    {nullptr, 142, 0},  // 6: low shelving EQ, no own editor
    {nullptr, 171, 0},  // 7: high-cut filter, no own editor
    {nullptr, 172, 0},  // 8: low-cut filter, no own editor
    {nullptr, 140, 0},  // 9: low-pass filter, no own editor
    {nullptr, 141, 0},  // 10: high-pass filter, no own editor
    {nullptr, 154, 0},  // 11: compressor
    {nullptr, 176, 0},  // 12: simple compressor
    {nullptr, 156, 0},  // 13: expander
    {nullptr, 179, 0},  // 14: noise gate
    {nullptr, 180, 0},  // 15: simple gate
    {nullptr, 157, 0},  // 16: transient shaper
    {nullptr, 164, 0},  // 17: distortion
    {nullptr, 165, 0},  // 18: overdrive
    {nullptr, 163, 0},  // 19: bit and sample-rate reduction
    {nullptr, 168, 0},  // 20: spectral band gate
    {nullptr, 162, 0},  // 21: modulated resonant filter
    {nullptr, 147, 0},  // 22: tape-echo delay
    {nullptr, 148, 0},  // 23: stereo delay with crossfeed
    {nullptr, 181, 0},  // 24: modulation delay
    {nullptr, 145, 0},  // 25: chorus
    {nullptr, 146, 0},  // 26: flanger
    {nullptr, 152, 0},  // 27: phaser
    {nullptr, 161, 0},  // 28: multi-voice chorus
    {nullptr, 159, 0},  // 29: pitch shifter
    {nullptr, 151, 0},  // 30: two-band reverb
    {nullptr, 178, 0},  // 31: reverb with early reflections and room shape
    {nullptr, 150, 0},  // 32: simple reverb
    {nullptr, 166, 0},  // 33: envelope-shaped reverb
    {nullptr, 182, 0},  // 34: stereo direction and spread mixer
    {nullptr, 183, 0},  // 35: gain, phase-invert and channel-swap utility
    {nullptr, 192, 0},  // 36: basic room reverb
    {nullptr, 160, 0},  // 37: de-esser
    {nullptr, 185, 0},  // 38: tremolo and auto-pan
    {nullptr, 187, 0},  // 39: sub-bass octave generator
    {nullptr, 195, 0},  // 40: noise reduction
    {nullptr, 196, 0},  // 41: phase distortion
    {nullptr, 197, 0},  // 42: harmonic exciter
    {nullptr, 191, 0},  // 43: clip distortion
    {nullptr, 193, 0},  // 44: lookahead maximizing limiter
    {nullptr, 194, 0},  // 45: multiband compressor
    {nullptr, 198, 0},  // 46: frequency-band stereo spread
    {nullptr, 199, 0},  // 47: limiter
    {nullptr, 221, 0},  // 48: filterbank of the vocoder family
    {nullptr, 155, 0},  // 49: wah-pedal filter
    {nullptr, 229, 0},  // 50: organ scanner vibrato and chorus
    {nullptr, 228, 0},  // 51: organ-style distortion
    {nullptr, 230, 0},  // 52: rotary speaker cabinet
    {nullptr, 236, 0},  // 53: multi-band channel EQ
    {nullptr, 231, 0},  // 54: convolution reverb
    {nullptr, 245, 0},  // 55: guitar amp simulation
    {nullptr, 241, 0},  // 56: correlation meter
    {nullptr, 255, 0},  // 57: level meter
    {nullptr, 240, 0},  // 58: multi-display meter
    {nullptr, 243, 0},  // 59: linear-phase multi-band EQ
    {nullptr, 249, 0},  // 60: pitch and formant voice transformation
    {nullptr, 252, 0},  // 61: ring modulator and frequency shifter
    {nullptr, 246, 0},  // 62: spectrum-matching EQ
    {nullptr, 239, 0},  // 63: instrument tuner
    {nullptr, 235, 0},  // 64: pitch correction
    {nullptr, 257, 0},  // 65: bass amp simulation
    {nullptr, 258, 0},  // 66: modulated channel-delay stereo spreader
    {nullptr, 259, 0},  // 67: sample delay, no own editor
    {nullptr, 242, 0},  // 68: tempo detection
    {nullptr, 264, 0},  // 69: speech and voice enhancement
    {nullptr, 152, 34},  // 70: phaser, second variant
    {nullptr, 248, 0},  // 71: multi-tap delay
  };
}

struct Table {
  std::vector<TLoaderInfo> rows = ProgramRows();
};

// Registration happens on the main thread before the catalogue starts;
// lookups only read.
Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

const char* CPlugTab::GetVersionText() { return "DSPlib version 393.8"; }

const char* CPlugTab::GetToolkitVersionText() {
  static const char text[] = "Tavora2 2.20 May 15 2008 / 10:57:53";
  return text;
}

int32_t CPlugTab::GetTableSize() { return static_cast<int32_t>(TheTable().rows.size()); }

CPlugInShell* CPlugTab::CreateByIndex(int32_t row) {
  const TLoaderInfo& info = TheTable().rows[static_cast<size_t>(row)];
  return info.factory ? info.factory(info.variant) : nullptr;
}

int32_t CPlugTab::GetPlugInID(int32_t row) { return TheTable().rows[static_cast<size_t>(row)].plugInID; }
int32_t CPlugTab::GetVariant(int32_t row) { return TheTable().rows[static_cast<size_t>(row)].variant; }

int32_t CPlugTab::IndexOfID(int32_t id) {
  const std::vector<TLoaderInfo>& rows = TheTable().rows;
  for (int32_t i = static_cast<int32_t>(rows.size()) - 1; i >= 0; --i) {
    const TLoaderInfo& row = rows[static_cast<size_t>(i)];
    const bool match = id >= kSmallestPlugInID ? (row.plugInID == id && row.variant == 0) : row.variant == id;
    if (match) return i;
  }
  return -1;
}

CPlugInShell* CPlugTab::CreateByID(int32_t id) {
  const int32_t row = IndexOfID(id);
  return row < 0 ? nullptr : CreateByIndex(row);
}

int32_t CPlugTab::ImportSettingByID(const void* setting, int32_t size, int32_t flags) {
  const int32_t id = setting ? static_cast<int32_t>(CPlugInShell::GetSettingPlugInID(setting, size)) : 0;
  if (id == 0) return 0;
  CPlugInShell* shell = CreateByID(id);
  if (!shell) return 0;
  (void)flags;  // no built-in plug-in takes a setting this way
  delete shell;
  return 0;
}

bool CPlugTab::RegisterFactory(int32_t plugInID, int32_t variant, ShellFactory factory) {
  bool found = false;
  for (TLoaderInfo& row : TheTable().rows) {
    if (row.plugInID == plugInID && row.variant == variant) {
      row.factory = factory;
      found = true;
    }
  }
  return found;
}

void CPlugTab::ClearFactories() {
  for (TLoaderInfo& row : TheTable().rows) row.factory = nullptr;
}

void CPlugTab::ReplaceRows(std::vector<TLoaderInfo> rows) {
  TheTable().rows = rows.empty() ? ProgramRows() : std::move(rows);
}
