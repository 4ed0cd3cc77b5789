#pragma once
// The document package: a folder holding "Audio" (the document's own audio)
// and "SvDoc" with the XML property lists "documentData" (required),
// "displayState" and "masteringInfo".

#include <optional>
#include <string>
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

// Writes a complete package into a temporary folder beside the destination
// and moves it into place only when every file is written; a failure leaves
// an existing package as it was. The disc-image flag adds the empty
// "bouncedAudio" placeholder to "Audio"; other audio files of the package
// being replaced are kept.
bool SvDocPackage_Write(const SvDocPackageContents& contents, const std::string& packagePath, bool discImage,
                        std::string* error = nullptr);

// The display-state dictionary: version 1, the screen frames and the window
// state when there is one.
platform::foundation::PropertyList SvDocPackage_DisplayStateDict(
    const std::vector<sv::Rect>& screenRects, const std::optional<platform::foundation::PropertyList>& windowState);

std::optional<platform::foundation::PropertyList> SvPlist_FromData(const std::string& bytes);
std::optional<std::string> SvPlist_ToXMLData(const platform::foundation::PropertyList& plist);
