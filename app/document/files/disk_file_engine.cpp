#include "app/document/files/disk_file_engine.h"

namespace {
SvDiskFileEngine* currentEngine = nullptr;
}

SvDiskFileEngine* SvCurrentDiskFileEngine() { return currentEngine; }
void SvSetDiskFileEngine(SvDiskFileEngine* engine) { currentEngine = engine; }
