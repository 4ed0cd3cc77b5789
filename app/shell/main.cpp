// The program's entry.
#include "app/shell/program.h"

int main(int argc, char** argv) { return SvProgram_Main(argc, argv); }
