#pragma once
// The table of the program's built-in plug-ins: one row per plug-in (and
// per variant of one), in the order they are scanned and listed. The
// plug-in families register their shell factories into the rows by plug-in
// ID; a row without a factory has no plug-in yet.

#include <cstdint>
#include <vector>

class CPlugInShell;

// Makes a new shell owned by the caller; `variant` is the row's variant
// (0 for a plain row).
using ShellFactory = CPlugInShell* (*)(int32_t variant);

struct TLoaderInfo {
  ShellFactory factory = nullptr;
  int32_t plugInID = 0;
  int32_t variant = 0;
};

class CPlugTab {
 public:
  static constexpr int32_t kSmallestPlugInID = 128;  // numbers below are variants

  static const char* GetVersionText();
  // The toolkit's name, version and build stamp, for the about box.
  static const char* GetToolkitVersionText();
  static int32_t GetTableSize();
  // A new shell, or null when the row has no factory. Callers stay within
  // 0 .. size-1.
  static CPlugInShell* CreateByIndex(int32_t row);
  static int32_t GetPlugInID(int32_t row);
  static int32_t GetVariant(int32_t row);
  // A plug-in ID (above 127) finds its plain row, a smaller number the row
  // of that variant; the search runs from the last row. -1 when none.
  static int32_t IndexOfID(int32_t id);
  static CPlugInShell* CreateByID(int32_t id);
  // The plug-in that a setting names, asked to take it; 0 when the setting
  // names none, no row has it or the plug-in declines.
  static int32_t ImportSettingByID(const void* setting, int32_t size, int32_t flags);

  // Sets the factory of every row with this plug-in ID and variant; false
  // when no row has them.
  static bool RegisterFactory(int32_t plugInID, int32_t variant, ShellFactory factory);
  // Forgets every registered factory.
  static void ClearFactories();
  // Replaces the rows (for tests); an empty list restores the program's table.
  static void ReplaceRows(std::vector<TLoaderInfo> rows);
};
