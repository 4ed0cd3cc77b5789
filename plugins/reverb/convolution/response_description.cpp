#include "plugins/reverb/convolution/response_description.h"

#include <cstdio>
#include <utility>

#include "platform/foundation/property_list.h"

namespace pf = platform::foundation;

namespace {

// A name stands for an output of a host channel kind, or for a fixed number.
struct NameEntry {
    const char* name;
    bool isKind;
    int value;
};

constexpr NameEntry Kind(const char* name, int kind) { return {name, true, kind}; }
constexpr NameEntry Number(const char* name, int value) { return {name, false, value}; }

constexpr NameEntry kSourceNames[] = {
    Kind("L", 0), Kind("R", 1), Kind("Ls", 4), Kind("Rs", 5), Kind("C", 7), Kind("LFE", 8), Kind("Lm", 2),
    Kind("Rm", 3), Kind("Lc", 9), Kind("Rc", 10), Kind("C12", 7), Kind("C1", 10), Kind("C2", 1), Kind("C3", 3),
    Kind("C4", 5), Number("C5", -1), Kind("C6", 6), Number("C7", -1), Kind("C8", 4), Kind("C9", 2), Kind("C10", 0),
    Kind("C11", 9), Number("O", 0), Number("none", 0),
};

constexpr NameEntry kSinkNames[] = {
    Kind("L", 0), Kind("R", 1), Kind("Lc", 9), Kind("Rc", 10), Kind("Ls", 4), Kind("Rs", 5), Kind("C", 7),
    Kind("Cs", 6), Kind("S", 6), Kind("Lm", 2), Kind("Rm", 3), Kind("Stereo L", 0), Kind("PZM L", 0),
    Kind("Dummyhead L", 0), Kind("Stereo R", 1), Kind("PZM R", 1), Kind("Dummyhead R", 1),
    Number("Soundfield W", 100), Number("Soundfield X", 101), Number("Soundfield Y", 102), Number("Soundfield Z", 103),
    Number("B-format W", 100), Number("B-format X", 101), Number("B-format Y", 102), Number("B-format Z", 103),
};

constexpr std::pair<const char*, float> kBFormatKeys[12] = {
    {"BfRotate", 0.0f},     {"BfTilt", 0.0f},          {"BfPattern", 0.5f},      {"BfFrontExt", 0.0f},
    {"BfRearExt", 0.0f},    {"BfZoom", 0.5f},          {"BfCenterTrim", 0.0f},   {"BfFrontLeftTrim", 0.0f},
    {"BfRearLeftTrim", 0.0f}, {"BfRearTrim", 0.0f},    {"BfRearRightTrim", 0.0f}, {"BfFrontRightTrim", 0.0f},
};

int OutputOfKind(const OutputKinds& kinds, long kind) {
    for (size_t j = 0; j < kinds.size(); ++j)
        if (kinds[j] == kind) return static_cast<int>(j);
    return -1;
}

// "S1".."S30", "O1".."O8": numbered positions that all map to 0.
bool NumberedName(std::string_view name, char letter, int last) {
    if (name.size() < 2 || name.size() > 3 || name[0] != letter) return false;
    int n = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return name[1] != '0' && n >= 1 && n <= last;
}

template <size_t N>
std::optional<int> Lookup(const NameEntry (&table)[N], std::string_view name, const OutputKinds& kinds) {
    for (const NameEntry& e : table)
        if (name == e.name) return e.isKind ? OutputOfKind(kinds, e.value) : e.value;
    return std::nullopt;
}

// The property-list reader expands no entities, but a body that declares
// any is not one this program writes: refuse it rather than guess.
bool DeclaresEntitiesOrInternalSubset(std::string_view body) {
    if (body.find("<!ENTITY") != std::string_view::npos) return true;
    const size_t doctype = body.find("<!DOCTYPE");
    if (doctype == std::string_view::npos) return false;
    const size_t end = body.find('>', doctype);
    const std::string_view declaration = body.substr(doctype, end == std::string_view::npos ? body.npos : end - doctype);
    return declaration.find('[') != std::string_view::npos;
}

const std::string* StringAt(const pf::PropertyList& dict, const std::string& key) {
    const pf::PropertyList* v = dict.find(key);
    return v ? v->asString() : nullptr;
}

std::optional<float> NumberAt(const pf::PropertyList& dict, const char* key) {
    const pf::PropertyList* v = dict.find(key);
    if (!v) return std::nullopt;
    if (const double* r = v->asReal()) return static_cast<float>(*r);
    if (const std::int64_t* i = v->asInteger()) return static_cast<float>(*i);
    return std::nullopt;
}

}  // namespace

std::optional<int> SourceNameValue(std::string_view name, const OutputKinds& kinds) {
    if (NumberedName(name, 'S', 30) || NumberedName(name, 'O', 8)) return 0;
    return Lookup(kSourceNames, name, kinds);
}

std::optional<int> SinkNameValue(std::string_view name, const OutputKinds& kinds) { return Lookup(kSinkNames, name, kinds); }

std::optional<SResponseDescription> ParseResponseDescription(std::string_view body, long channels,
                                                             const OutputKinds& kinds, std::string* warnings) {
    if (channels < 1 || body.rfind("bplist", 0) == 0 || DeclaresEntitiesOrInternalSubset(body)) return std::nullopt;
    const std::optional<pf::PropertyList> plist = pf::parsePropertyList(body);
    if (!plist || !plist->isDictionary()) return std::nullopt;

    SResponseDescription d;
    d.source.assign(static_cast<size_t>(channels), -1);
    d.sink.assign(static_cast<size_t>(channels), -1);
    const std::string* firstSource = nullptr;
    for (long c = 0; c < channels; ++c) {
        const std::string number = std::to_string(c + 1);
        if (const std::string* source = StringAt(*plist, "Source" + number)) {
            if (c == 0) firstSource = source;
            else if (!firstSource || *source != *firstSource) ++d.differingSources;
            if (auto value = SourceNameValue(*source, kinds)) d.source[c] = *value;
        }
        if (const std::string* sink = StringAt(*plist, "Sink" + number)) {
            if (auto value = SinkNameValue(*sink, kinds)) {
                d.sink[c] = *value;
                if (*value > 99) {
                    ++d.bFormatChannels;
                    d.sink[c] = *value - 100;
                }
            }
        }
    }
    for (size_t k = 0; k < 12; ++k) {
        const std::optional<float> value = NumberAt(*plist, kBFormatKeys[k].first);
        d.bFormat[k] = value.value_or(kBFormatKeys[k].second);
        if (!value && warnings) {
            char line[48];
            std::snprintf(line, sizeof line, "Cavelle didn't find Bf%zu\n", k);
            *warnings += line;
        }
    }
    if (d.bFormatChannels >= 1) {
        d.mode = ePM_BFormat;
        d.modeText = d.differingSources > 0 ? "Circle B-format" : "Omni B-format";
    } else if (d.differingSources == 0) {
        d.mode = ePM_Direct;
        d.modeText = "Discrete Omni";
        d.source.assign(d.source.size(), 0);
    } else {
        d.mode = ePM_SharedTail;
        d.modeText = "Discrete Circle";
    }
    return d;
}
