#pragma once
// The head of every "documentData" dictionary: the saver's version and the
// one audio format a document holds, two channels of 16 bits at 44.1 kHz.
// A dictionary that states another format is not a document's.

#include "app/document/plist_forms.h"

namespace sv {

// Writes the saver version and the format.
void setDocFormat(PlistDictionary& dict);

// Whether the dictionary states the document's format; `firstVersion` tells
// whether a first-version saver wrote it.
bool hasDocFormat(const PropertyList& dict, bool& firstVersion);

}  // namespace sv
