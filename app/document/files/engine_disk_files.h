#pragma once
// The engine-backed form of the audio files' disk-file seam: formats and
// disk files come from the engine's interface functions.

class SvDiskFileEngine;

// The process-wide engine-backed disk files (lives until the program ends).
SvDiskFileEngine& SvEngineDiskFiles();
// Makes the engine the source of every audio file's disk files.
void SvInstallEngineDiskFiles();
