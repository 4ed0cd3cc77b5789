#pragma once
// The shell's tests run in a temporary folder with the XDG variables
// pointed into it, like the folder tests below them.

#include "tests/app/document/files/xdg_folder_fixture.h"

namespace shelltest {
using XdgFolderTest = foldertest::XdgFolderTest;
}  // namespace shelltest
