#pragma once
// The document package: a folder holding "Audio" (the document's own audio)
// and "SvDoc" with the XML property lists "documentData" (required),
// "displayState" and "masteringInfo".

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/document/plist_forms.h"
#include "platform/foundation/property_list.h"

struct SvDocPackageContents {
    std::optional<platform::foundation::PropertyList> documentData;
    std::optional<platform::foundation::PropertyList> displayState;
    std::optional<platform::foundation::PropertyList> masteringInfo;
};

// Reads the package; false (and why, in `error`) when it is not a package or
// its documentData is missing or damaged. Optional lists that are missing or
// damaged are left empty.
bool SvDocPackage_Read(SvDocPackageContents& contents, const std::string& packagePath, std::string* error = nullptr);

// The audio a new package holds besides the empty disc-image placeholder.
// It goes into the new package before that takes the destination's place, so
// that audio which cannot be brought along fails the whole save and leaves
// whatever was at the destination as it was.
struct SvDocPackageAudio {
    // The package the document was read from or last saved to: its "Audio"
    // files go into the new package (hidden ones only when it is saved over
    // itself). Never a package that merely happens to be at the destination.
    // Empty for none.
    std::string ownPackage;
    // Save As: real copies, so that the two packages share no file. Otherwise
    // hard links where the file system allows, copies elsewhere.
    bool separateCopies = false;
    // Files moved into "Audio" under the given names, in place of any file of
    // that name (a rendered disc image): the source path, then the name.
    std::vector<std::pair<std::string, std::string>> movedIn;
};

// Why a package could not be written.
struct SvDocPackageFailure {
    int systemError = 0;  // the file system's errno; 0 for other reasons
    std::string description;
};

// Writes a complete package into a temporary folder beside the destination,
// flushes it to the disk, and moves it into place only when every file is
// written; a failure leaves an existing package as it was and nothing beside
// it. The disc-image flag adds the empty "bouncedAudio" placeholder to
// "Audio"; a file moved in under that name takes its place, a carried one
// does not.
bool SvDocPackage_Write(const SvDocPackageContents& contents, const std::string& packagePath, bool discImage,
                        const SvDocPackageAudio& audio, SvDocPackageFailure* failure = nullptr);
// Saves a package over itself: the audio already in it stays (a new disc
// image starts with the empty placeholder).
bool SvDocPackage_Write(const SvDocPackageContents& contents, const std::string& packagePath, bool discImage,
                        std::string* error = nullptr);

// For tests of full or failing disks: every write of the package writer
// fails with `systemError` once `afterBytes` bytes were written since this
// call; 0 turns it off again.
void SvDocPackage_InjectWriteFailure(int systemError, int64_t afterBytes);

// The display-state dictionary: version 1, the screen frames and the window
// state when there is one.
platform::foundation::PropertyList SvDocPackage_DisplayStateDict(
    const std::vector<sv::Rect>& screenRects, const std::optional<platform::foundation::PropertyList>& windowState);

std::optional<platform::foundation::PropertyList> SvPlist_FromData(const std::string& bytes);
std::optional<std::string> SvPlist_ToXMLData(const platform::foundation::PropertyList& plist);
