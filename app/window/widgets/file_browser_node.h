#pragma once
// The file browser's tree: folders and the files the program can import,
// each folder read the first time its entries are asked for and kept as
// read; and the mounted local volumes listed beside the tree.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SvxFileBrowserNode {
 public:
  // The shared root, "/".
  static SvxFileBrowserNode& rootItem();

  SvxFileBrowserNode(const std::string& path, SvxFileBrowserNode* parent);

  // The node's name: the last component of the path it was made with.
  const std::string& relativePath() const { return m_relativePath; }
  SvxFileBrowserNode* parent() const { return m_parent; }
  std::string fullPath() const;
  bool isDirectory() const;

  // -1 for a node that is not a folder (or was gone when first read), else
  // how many entries it shows.
  int numberOfChildren();
  SvxFileBrowserNode* childAtIndex(size_t index);

  // Whether the browser lists the entry at `fullPath`: never a name that is
  // empty or starts with "."; folders and files the program can import,
  // converted ones included.
  static bool fileShouldBeShown(const std::string& fullPath);

 private:
  void readChildren();

  std::string m_relativePath;
  // The path a node without parent stands for ("/" for the root).
  std::string m_topPath;
  SvxFileBrowserNode* m_parent;
  bool m_read = false;
  bool m_noChildren = false;
  std::vector<std::unique_ptr<SvxFileBrowserNode>> m_children;
};

// What a tree column shows for a node.
std::string SvxFileBrowser_CellValue(const std::string& columnIdentifier, const SvxFileBrowserNode& node);

// The mount points of local file systems in a mount table (the text of
// /proc/self/mounts), "/" first; remote and virtual file systems are left
// out, as are lines that do not parse.
std::vector<std::string> SvxFileBrowser_LocalVolumesIn(std::string_view mountTable);
// The same for the running system.
std::vector<std::string> SvxFileBrowser_MountedLocalVolumes();
// The name a volume is listed by: its folder's name, or "/" for the root.
std::string SvxFileBrowser_VolumeDisplayName(const std::string& mountPoint);
