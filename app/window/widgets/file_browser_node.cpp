#include "app/window/widgets/file_browser_node.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/document/files/conversion_filter.h"

namespace fs = std::filesystem;

namespace {

std::string lastComponent(const std::string& path) {
  if (path == "/") return path;
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const size_t slash = trimmed.rfind('/');
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// One cache for the whole browser: a movie is opened once to learn whether
// its sound can be imported.
SvConvCache& sharedConversionCache() {
  static SvConvCache cache;
  return cache;
}

}  // namespace

SvxFileBrowserNode& SvxFileBrowserNode::rootItem() {
  static SvxFileBrowserNode root("/", nullptr);
  return root;
}

SvxFileBrowserNode::SvxFileBrowserNode(const std::string& path, SvxFileBrowserNode* parent)
    : m_relativePath(lastComponent(path)), m_topPath(parent ? std::string() : path), m_parent(parent) {}

std::string SvxFileBrowserNode::fullPath() const {
  if (!m_parent) return m_topPath;
  const std::string parentPath = m_parent->fullPath();
  return parentPath.back() == '/' ? parentPath + m_relativePath : parentPath + "/" + m_relativePath;
}

bool SvxFileBrowserNode::isDirectory() const {
  std::error_code error;
  return fs::is_directory(fullPath(), error);
}

bool SvxFileBrowserNode::fileShouldBeShown(const std::string& fullPath) {
  const std::string name = lastComponent(fullPath);
  if (name.empty() || name[0] == '.') return false;
  return SvAudioChooserFilter(fullPath, true, true, &sharedConversionCache());
}

void SvxFileBrowserNode::readChildren() {
  m_read = true;
  if (!isDirectory()) {
    m_noChildren = true;
    return;
  }
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(fullPath(), fs::directory_options::skip_permission_denied, error), end;
       !error && entry != end; entry.increment(error))
    names.push_back(entry->path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    auto child = std::make_unique<SvxFileBrowserNode>(name, this);
    if (fileShouldBeShown(child->fullPath())) m_children.push_back(std::move(child));
  }
}

int SvxFileBrowserNode::numberOfChildren() {
  if (!m_read) readChildren();
  return m_noChildren ? -1 : static_cast<int>(m_children.size());
}

SvxFileBrowserNode* SvxFileBrowserNode::childAtIndex(size_t index) {
  if (!m_read) readChildren();
  return index < m_children.size() ? m_children[index].get() : nullptr;
}

std::string SvxFileBrowser_CellValue(const std::string& column, const SvxFileBrowserNode& node) {
  if (column == "fileName") return node.relativePath();
  if (column == "fileSize") return "1";
  if (column == "fileDuration") return "2";
  if (column == "fileKind") return "3";
  if (column == "fileDate") return "4";
  return {};
}

namespace {

// File systems on local disks and removable media.
const std::set<std::string, std::less<>>& localFileSystems() {
  static const std::set<std::string, std::less<>> types = {
      "ext2", "ext3", "ext4", "xfs", "btrfs", "vfat", "exfat", "ntfs", "ntfs3", "fuseblk",
      "f2fs", "hfs", "hfsplus", "iso9660", "udf", "jfs", "reiserfs", "zfs", "msdos"};
  return types;
}

// Mount tables write a space, tab, newline and backslash as \040, \011,
// \012 and \134.
std::string unescapeMountField(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) && isOctal(field[i + 2]) &&
        isOctal(field[i + 3])) {
      const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      out.push_back(static_cast<char>(value));
      i += 3;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> SvxFileBrowser_LocalVolumesIn(std::string_view table) {
  std::vector<std::string> volumes{"/"};
  size_t start = 0;
  while (start < table.size()) {
    size_t end = table.find('\n', start);
    if (end == std::string_view::npos) end = table.size();
    std::istringstream line{std::string(table.substr(start, end - start))};
    start = end + 1;
    std::string device, mountPoint, type;
    if (!(line >> device >> mountPoint >> type)) continue;
    if (!localFileSystems().count(type)) continue;
    const std::string point = unescapeMountField(mountPoint);
    if (point.empty() || point[0] != '/' || point.find('\0') != std::string::npos) continue;
    if (std::find(volumes.begin(), volumes.end(), point) == volumes.end()) volumes.push_back(point);
  }
  return volumes;
}

std::vector<std::string> SvxFileBrowser_MountedLocalVolumes() {
  std::ifstream mounts("/proc/self/mounts");
  std::ostringstream text;
  text << mounts.rdbuf();
  return SvxFileBrowser_LocalVolumesIn(text.str());
}

std::string SvxFileBrowser_VolumeDisplayName(const std::string& mountPoint) { return lastComponent(mountPoint); }
