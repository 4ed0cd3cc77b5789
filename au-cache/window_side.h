#pragma once
// The windows a cache may open, supplied by a program that has them. The
// cache itself draws nothing, so that a process without windows (a bounce,
// a tool, a test) maps no windowing library: without an installed side a
// run shows no progress panel and the manager is not run. The program
// installs its window side at start-up.

#include <memory>

#include "au-cache/delegate.h"

class PLVCache;

// The manager window built for one cache, kept between its runs.
class PLVManagerSession {
 public:
  virtual ~PLVManagerSession() = default;
  // Runs the window modally until the user is done; true when anything was changed.
  virtual bool run() = 0;
};

class PLVWindowSide {
 public:
  virtual ~PLVWindowSide() = default;
  // The panel for a run whose host named none; null: none can be shown now.
  virtual PLVProgressPanel* progressPanel() = 0;
  // A manager window for the cache; null: none can be shown now.
  virtual std::unique_ptr<PLVManagerSession> makeManager(PLVCache& cache) = 0;
};

// Installs the side (null: none) and answers the one it replaces; the
// caller keeps it alive while installed.
PLVWindowSide* PLVSetWindowSide(PLVWindowSide* side);
PLVWindowSide* PLVInstalledWindowSide();
