#pragma once
// How the host view's drag data meets the window system's: the MIME types
// that carry each kind, the checks outside data passes on the way in, and
// the one place a built drag is run. Only the window layer's own sources
// (and tests that must look at the real drag) include this.
//
// Outside data is trusted for nothing: a URI counts only when it names a
// local regular file (no remote address, no folder, no device), and file
// contents count only up to a size cap.

#include <QDrag>
#include <QMimeData>

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/appkit/toolkit_host.h"

namespace platform::appkit {

inline constexpr char kUriListMime[] = "text/uri-list";
inline constexpr char kUtf8TextMime[] = "text/plain;charset=utf-8";
inline constexpr char kPlainTextMime[] = "text/plain";
inline constexpr char kBytesMime[] = "application/octet-stream";

// Dropped file contents larger than this are not taken.
inline constexpr std::size_t kMaxDroppedFileContents = std::size_t{16} << 20;

// The usable data of a drag, by the editor's type names.
DragData dragDataFromMime(const QMimeData& mime, std::size_t maxFileContents = kMaxDroppedFileContents);
// Every type of the data declared at once; file names and URLs share the
// URI list.
std::unique_ptr<QMimeData> mimeFromDragData(const DragData& data);

Qt::DropActions dropActionsFrom(uint32_t operations);
uint32_t operationsFrom(Qt::DropActions actions);
// The action to answer a drag that allows `possible`, when the editor
// would perform `operations`: copy, else link, else move; ignore when none
// is left. An editor takes what it is given: a drop on it never asks the
// source to remove the original while a copy would do.
Qt::DropAction dropActionFor(uint32_t operations, Qt::DropActions possible);

// Runs a drag the host view built, offering `actions` (by default
// QDrag::exec, which returns when the drag ends), and sees it disposed of.
// Tests put a runner here that looks at the drag instead of running its
// loop; null restores the default.
using DragRunner = std::function<Qt::DropAction(QDrag& drag, Qt::DropActions actions)>;
void setDragRunner(DragRunner runner);
Qt::DropAction runDrag(QDrag& drag, Qt::DropActions actions);

}  // namespace platform::appkit
