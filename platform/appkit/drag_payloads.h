#pragma once
// The data of a drag as the window system hands it over: bytes by MIME
// type. What the editor may take of it, checked as for a real drop (see
// toolkit_host_drag.h), for callers that hold no window-system objects.

#include <cstddef>
#include <map>
#include <string>

#include "platform/appkit/toolkit_host.h"

namespace platform::appkit {

DragData dragDataFromPayloads(const std::map<std::string, std::string>& payloadsByMimeType, std::size_t maxFileContents);

}  // namespace platform::appkit
