#pragma once
// The start-up re-check of the installed third-party plug-ins. The engine
// starts with what the plug-in cache kept of each installed folder; the
// folders changed since are read on a worker thread while the document
// windows are up, and the engine's catalogue and the add-plug-in menus take
// them in once they are read (changed plug-ins are then validated again
// behind the cache's progress window, as at any rescan). A folder the cache
// has never seen is read before the engine starts: a document opened at
// start may name its plug-ins.

// Before the engine is made: changed folders are left for the re-check.
void SvPluginRecheck_DeferAtStart();

// After the first window is shown: reads what the engine's start left, on a
// worker thread, and polls for the result on the main run loop. From now on
// a rescan reads changed folders itself.
void SvPluginRecheck_Start();

// At quit: waits for a reading under way and drops its result.
void SvPluginRecheck_Finish();
