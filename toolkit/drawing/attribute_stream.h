#pragma once
// Drawing attributes through a toolkit stream as tagged records: a blend
// mode ("COMP"), line ("ALIN"), fill ("AFIL"), text ("ATEX") and name
// ("ANAM"); an attribute set is its line, fill, text and name records in this
// order. Gradients are not written. A wrong tag or version throws the
// conditional error and leaves the object as it was.

#include "toolkit/drawing/attributes.h"
#include "toolkit/foundation/stream.h"
#include "toolkit/images/blend_modes.h"

constexpr uint32_t kModeRecordTag = 0x434F4D50;  // "COMP"
constexpr uint32_t kViewRecordTag = 0x76696577;  // "view"

GStream& operator<<(GStream& stream, const GMode& mode);
// Clears the callback and its user data.
GStream& operator>>(GStream& stream, GMode& mode);
GStream& operator<<(GStream& stream, const GILine& line);
GStream& operator>>(GStream& stream, GILine& line);
GStream& operator<<(GStream& stream, const GIFill& fill);
GStream& operator>>(GStream& stream, GIFill& fill);
GStream& operator<<(GStream& stream, const GIText& text);
GStream& operator>>(GStream& stream, GIText& text);
GStream& operator<<(GStream& stream, const GIName& name);
GStream& operator>>(GStream& stream, GIName& name);
GStream& operator<<(GStream& stream, const GAttribute& attribute);
GStream& operator>>(GStream& stream, GAttribute& attribute);

// The header of a view record: its tag and version 1, nothing after. The
// reader takes the two words and checks neither, so a view record of any
// version can be skipped over.
GStream& GWriteViewHeader(GStream& stream);
GStream& GReadViewHeader(GStream& stream);

// Reads a tag and a version and throws the conditional error unless the tag
// matches; gives the version back. Shared by the drawing records.
int32_t GReadRecordHeader(GStream& stream, uint32_t tag);
void GWriteRecordHeader(GStream& stream, uint32_t tag, int32_t version);
