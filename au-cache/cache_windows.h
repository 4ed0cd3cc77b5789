#pragma once
// The cache's window side on the program's own windows: the shared
// progress panel and the manager window, shown while the application
// object runs.

// Installs that side for the rest of the process; calling it again changes nothing.
void PLVInstallCacheWindows();
