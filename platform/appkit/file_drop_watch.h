#pragma once
// Files dragged over a view, taken before the view sees them: the drag
// entering or moving over it, leaving it, and the drop. The watch ends when
// it is destroyed or the view goes away.

#include <functional>
#include <memory>

#include "platform/appkit/input.h"
#include "platform/appkit/window.h"

namespace platform::appkit {

struct FileDropCallbacks {
  // Entering or moving over the view: whether a drop would be taken.
  std::function<bool(const FileDrop&)> dragged;
  // The drag left the view without a drop.
  std::function<void()> exited;
  // The drop: whether it was taken. `files` may be empty when the drag
  // carries no file names.
  std::function<bool(const FileDrop&)> dropped;
};

class FileDropWatch {
 public:
  FileDropWatch(View& view, FileDropCallbacks callbacks);
  ~FileDropWatch();
  FileDropWatch(const FileDropWatch&) = delete;
  FileDropWatch& operator=(const FileDropWatch&) = delete;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::appkit
