#pragma once
// The program: one instance per user, the application object, the menus and
// the document model's surroundings set up, then the launch in order, the
// event loop, and the quit in order.

int SvProgram_Main(int argc, char** argv);
