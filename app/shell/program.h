#pragma once
// The program: one instance per user, the application object, the menus and
// the document model's surroundings set up, then the launch in order, the
// event loop, and the quit in order.

#include <functional>

int SvProgram_Main(int argc, char** argv);

// The same with `whenLaunched` run from the event loop once the launch has
// finished: a test drives the running program from there as a user would.
int SvProgram_Run(int argc, char** argv, std::function<void()> whenLaunched);
