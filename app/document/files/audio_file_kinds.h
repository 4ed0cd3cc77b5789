#pragma once
// Which files count as audio files and as documents: by the extension of
// their name and by their Finder type (kept in the file's sidecar).

#include <string>
#include <vector>

// "aiff", "aif", "sd2", "wave", "wav", "caf", in any case.
bool SvIsAudioFileExtension(const std::string& extension);
// For the open panels' file type menus: the extensions of the audio files
// read as they are, and those of every file an import takes (the former,
// then those whose sound is converted).
std::vector<std::string> SvReadAudioExtensions();
std::vector<std::string> SvImportedAudioExtensions();
// The four characters of a Finder type: "Sd2f", "AIFF", "WAVE", ".WAV",
// "MooV", "Mp3 ", "caff".
bool SvIsAudioFileType(const std::string& finderType);
// "CdrD".
bool SvIsDocumentFileType(const std::string& finderType);

// The four characters of the file's Finder type; empty when it has none or
// cannot be read.
std::string SvFinderTypeOfPath(const std::string& path);
// The extension of the path's last component, without its dot.
std::string SvPathExtension(const std::string& path);
// A folder shown and chosen as one file: the document package.
bool SvIsPackageFolder(const std::string& path);

// Whether a file handed to the application can be opened as audio: by its
// Finder type or extension, or, with allowConversion, because it can be
// converted.
bool SvCanOpenAudioFile(const std::string& path, bool allowConversion);
