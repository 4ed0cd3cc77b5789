#include "app/document/doc_format.h"

namespace {
constexpr int32_t kSaverVersion = 2;
constexpr int32_t kChannels = 2;
constexpr int32_t kSampleBits = 16;
constexpr int32_t kSampleRate = 44100;
}  // namespace

namespace sv {

void setDocFormat(PlistDictionary& dict) {
    setLong(dict, "sv_DocSaverVers", kSaverVersion);
    setLong(dict, "sv_DocNumChannels", kChannels);
    setLong(dict, "sv_DocSampleBits", kSampleBits);
    setLong(dict, "sv_DocSampleRate", kSampleRate);
}

bool hasDocFormat(const PropertyList& dict, bool& firstVersion) {
    bool found = false;
    firstVersion = getLong(dict, "sv_DocSaverVers", &found) == 1 && found;
    if (getLong(dict, "sv_DocNumChannels", &found) != kChannels || !found) return false;
    if (getLong(dict, "sv_DocSampleBits", &found) != kSampleBits || !found) return false;
    return getLong(dict, "sv_DocSampleRate", &found) == kSampleRate && found;
}

}  // namespace sv
