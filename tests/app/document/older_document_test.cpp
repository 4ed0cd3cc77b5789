#include "app/document/older_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>

#include "app/document/document.h"
#include "app/document/document_object_services.h"
#include "app/document/files/file_references.h"
#include "app/document/plist_forms.h"
#include "platform/carbon/resource_fork.h"
#include "tests/app/document/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
using platform::foundation::PlistArray;
using platform::foundation::PlistData;
using platform::foundation::PropertyList;
namespace fs = std::filesystem;

// ---- Writing older documents byte by byte ----

void put8(Bytes& out, uint8_t v) { out.push_back(v); }
void put16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}
void put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void putF32(Bytes& out, float v) { put32(out, std::bit_cast<uint32_t>(v)); }
void putF64(Bytes& out, double v) {
    const auto bits = std::bit_cast<uint64_t>(v);
    put32(out, static_cast<uint32_t>(bits >> 32));
    put32(out, static_cast<uint32_t>(bits));
}
void putCode(Bytes& out, const char* code) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(code[i]));
}
void putPascal(Bytes& out, const std::string& text) {
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}
void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// A record: its code, its length including these 8 bytes, then the body.
Bytes record(const char* code, const Bytes& body, int64_t lengthDelta = 0) {
    Bytes out;
    putCode(out, code);
    put32(out, static_cast<uint32_t>(8 + body.size() + lengthDelta));
    append(out, body);
    return out;
}

struct Chunk {
    const char* type;
    int32_t id;
    Bytes data;
};

Bytes container(const std::vector<Chunk>& chunks, const char* signature = "SVM2") {
    Bytes body;
    for (const auto& chunk : chunks) {
        putCode(body, chunk.type);
        put32(body, static_cast<uint32_t>(chunk.id));
        put32(body, static_cast<uint32_t>(12 + chunk.data.size()));
        append(body, chunk.data);
    }
    Bytes out;
    putCode(out, signature);
    putCode(out, "svD2");
    put32(out, 1);
    put32(out, static_cast<uint32_t>(16 + body.size()));
    append(out, body);
    return out;
}

struct DiscSpec {
    const char* variant = "twoD";
    int32_t pause = 66150;
    int32_t fadeCurve = 40;
    std::string upc = "0123456789012";
    int16_t offsets[4] = {3, 5, 7, 9};
    int32_t silence = 4410;
};

Bytes discRecord(const DiscSpec& d) {
    Bytes body;
    putCode(body, d.variant);
    put32(body, static_cast<uint32_t>(d.pause));
    put32(body, static_cast<uint32_t>(d.fadeCurve));
    put32(body, 0xFFFFFFFF);  // not used
    Bytes upc;
    putPascal(upc, d.upc);
    upc.resize(16, 0);
    append(body, upc);
    for (int16_t offset : d.offsets) put16(body, static_cast<uint16_t>(offset));
    put32(body, static_cast<uint32_t>(d.silence));
    body.resize(72, 0xAA);
    return record("Disc", body);
}

Bytes cdTextRecord(const std::vector<std::string>& texts) {
    Bytes body;
    putCode(body, "cDtX");
    for (const auto& text : texts) putPascal(body, text);
    return record("CTxt", body);
}

struct FadeSpec {
    int16_t param = 0;
    uint8_t type = 1;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

Bytes fadeDescr(const FadeSpec& f) {
    Bytes body;
    put16(body, static_cast<uint16_t>(f.param));
    put8(body, f.type);
    put8(body, 0);
    putF32(body, f.x1);
    putF32(body, f.y1);
    putF32(body, f.x2);
    putF32(body, f.y2);
    Bytes out = record("FadP", body);
    out.resize(60, 0);  // each description has 60 bytes inside 'fZa3'
    return out;
}

struct MarkerSpec {
    int32_t position = 0;
    int32_t pause = -1;
    std::string name;
    std::string comment;
    Bytes options;
};

struct OldRegion {
    Bytes alias;
    double leftGain = 0.5, rightGain = 0.25;
    int32_t offsetToPrev = 88200, trimAtBegin = 441, trimAtEnd = 882, fadeInLength = 4410, fadeOutLength = 8820;
    int16_t fadeParamIn = 12, fadeParamOut = 10;
    uint8_t autoIn = 1, autoOut = 0, typeIn = 0, typeOut = 3;
    std::string name = "Intro", comment = "first take";
    bool withPeak = true;
    std::optional<std::pair<FadeSpec, FadeSpec>> fades = std::pair{FadeSpec{0, 3, 0.25f, 0.5f, 0.75f, 1.0f},
                                                                   FadeSpec{-30, 1}};
    uint32_t fadesFlag = 1;
    bool withToc = true;
    std::vector<MarkerSpec> audioMarkers;
    std::vector<MarkerSpec> regionMarkers;
    int32_t tocLengthDelta = 0;
};

Bytes markerEntry(const MarkerSpec& m) {
    Bytes out;
    put32(out, static_cast<uint32_t>(m.position));
    put32(out, static_cast<uint32_t>(m.pause));
    putPascal(out, m.name);
    putPascal(out, m.comment);
    if (m.pause >= 0) {
        put32(out, static_cast<uint32_t>(m.options.size()));
        append(out, m.options);
    }
    return out;
}

Bytes regionRecord(const OldRegion& r) {
    Bytes body;
    // 'fRef', its alias padded to a multiple of 4.
    Bytes alias = r.alias;
    alias.resize((alias.size() + 3) & ~size_t{3}, 0);
    Bytes ref;
    putCode(ref, "Alis");
    append(ref, alias);
    append(body, record("fRef", ref));

    Bytes params;
    putF64(params, r.leftGain);
    putF64(params, r.rightGain);
    for (int32_t v : {r.offsetToPrev, r.trimAtBegin, r.trimAtEnd, r.fadeInLength, r.fadeOutLength})
        put32(params, static_cast<uint32_t>(v));
    put16(params, static_cast<uint16_t>(r.fadeParamIn));
    put16(params, static_cast<uint16_t>(r.fadeParamOut));
    for (uint8_t v : {r.autoIn, r.autoOut, r.typeIn, r.typeOut}) put8(params, v);
    put32(params, 0);  // not used
    putPascal(params, r.name);
    putPascal(params, r.comment);
    if (r.withPeak) {
        Bytes peak;
        for (uint32_t v : {100u, 200u, 150u, 0xFFFF8000u}) put32(peak, v);
        append(params, record("Peak", peak));
    }
    if (r.fades) {
        Bytes fades;
        put32(fades, r.fadesFlag);
        append(fades, fadeDescr(r.fades->first));
        append(fades, fadeDescr(r.fades->second));
        append(params, record("fZa3", fades));
    }
    params.resize((params.size() + 3) & ~size_t{3}, 0);
    append(body, record("fRgP", params));

    if (r.withToc) {
        Bytes toc;
        put32(toc, static_cast<uint32_t>(r.audioMarkers.size()));
        put32(toc, static_cast<uint32_t>(r.regionMarkers.size()));
        for (const auto& m : r.audioMarkers) append(toc, markerEntry(m));
        for (const auto& m : r.regionMarkers) append(toc, markerEntry(m));
        append(body, record("tocD", toc, r.tocLengthDelta));
    }
    return record("fRgn", body);
}

Bytes settingRecord(uint32_t uniqueID, uint8_t ins, uint8_t outs, const std::string& name) {
    Bytes out;
    putCode(out, "PiL0");
    put32(out, static_cast<uint32_t>(18 + 12 * 2 + name.size()));
    put32(out, uniqueID);
    put8(out, ins);
    put8(out, outs);
    put16(out, 2);
    put8(out, 0);
    put8(out, static_cast<uint8_t>(name.size()));
    for (int i = 0; i < 2; ++i) {
        put32(out, 100);
        put32(out, 7 * i);
        put32(out, 0);
    }
    out.insert(out.end(), name.begin(), name.end());
    return out;
}

struct ChainEntry {
    uint32_t uniqueID;
    uint32_t storedManufacturer;
    int16_t settingId;
};

Bytes chainRecord(const std::vector<ChainEntry>& entries) {
    Bytes out;
    putCode(out, "PiP0");
    put32(out, static_cast<uint32_t>(12 + 16 * entries.size()));
    put16(out, static_cast<uint16_t>(entries.size()));
    put16(out, 0);
    for (const auto& e : entries) {
        put32(out, e.uniqueID);
        put32(out, e.storedManufacturer);
        putCode(out, "sV!4");
        put16(out, static_cast<uint16_t>(e.settingId));
        put8(out, 2);
        put8(out, 2);
    }
    return out;
}

Bytes trackOptions(bool emphasis, bool noCopy, const std::string& isrc) {
    Bytes out{static_cast<uint8_t>(emphasis ? 0xE1 : 0), static_cast<uint8_t>(noCopy ? 0xC0 : 0),
              static_cast<uint8_t>(isrc.empty() ? 0 : 12)};
    out.insert(out.end(), isrc.begin(), isrc.end());
    out.resize(20, 0);  // more than the 16 bytes used
    return out;
}

// ---- Reading them ----

class ScriptedDialogs : public SvOlderDocDialogs {
public:
    std::deque<std::optional<SvOlderFileAnswer>> answers;
    std::deque<std::optional<std::string>> chosenFiles;
    std::vector<SvOlderFileAlert> asked;
    std::optional<SvOlderFileAnswer> askToSearch(const SvOlderFileAlert& alert) override {
        asked.push_back(alert);
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::string> chooseAudioFile(const std::string&) override {
        if (chosenFiles.empty()) return std::nullopt;
        auto path = chosenFiles.front();
        chosenFiles.pop_front();
        return path;
    }
};

class OlderDocumentTest : public doctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        SvSetOlderDocDialogs(&dialogs);
    }
    void TearDown() override {
        SvSetOlderDocDialogs(nullptr);
        DocumentTest::TearDown();
    }

    std::string writeDocument(const Bytes& bytes, const std::string& name = "Old.sv2") {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    Bytes aliasOf(const std::string& path) {
        auto data = SvAliasDataFromPath(path);
        EXPECT_TRUE(data.has_value());
        return data ? *data : Bytes{};
    }
    std::string stereoFile(const std::string& name, uint32_t frames = 441000) {
        return makeAudioFile(name, doctest::cdFormat(frames));
    }
    // Reads and expects success.
    PropertyList read(const std::string& path) {
        SvDocPackageContents contents;
        std::string error;
        EXPECT_TRUE(SvOlderDoc_Read(contents, path, &error)) << error;
        EXPECT_FALSE(contents.displayState.has_value());
        return contents.documentData.value_or(PropertyList());
    }
    const PlistArray& regions(const PropertyList& doc) {
        static const PlistArray none;
        const PlistArray* list = sv::getArray(doc, "sv_RegionsList");
        return list != nullptr ? *list : none;
    }
    std::vector<std::string> regionNames(const PropertyList& doc) {
        std::vector<std::string> names;
        for (const auto& region : regions(doc)) names.push_back(*sv::getString(region, "sv_RegionName"));
        return names;
    }
    std::vector<std::string> audioPaths(const PropertyList& region) {
        std::vector<std::string> paths;
        const PropertyList* file = sv::getDict(region, "sv_AudioFile");
        if (file == nullptr) return paths;
        for (const auto& ref : *sv::getArray(*file, "sv_AudioFileRefs")) {
            auto info = SvAliasInfoFromData(*ref.asData());
            paths.push_back(info ? info->path : "?");
        }
        return paths;
    }

    ScriptedDialogs dialogs;
};

PropertyList dict(std::initializer_list<std::pair<const std::string, PropertyList>> entries) {
    return PropertyList(platform::foundation::PlistDictionary(entries));
}

TEST_F(OlderDocumentTest, ConvertsEveryPartOfTheDocument) {
    const std::string audio = stereoFile("take.wav", 441000);
    OldRegion spec;
    spec.alias = aliasOf(audio);
    spec.audioMarkers = {{1000, -1, "cue", "in the file", {}}};
    spec.regionMarkers = {{0, 88200, "Opening", "", trackOptions(true, true, "USABC0400001")},
                          {22050, 0, "", "after", trackOptions(false, false, "")},
                          {44100, -1, "index", "", {}}};
    const Bytes mastering = [] {
        const std::string xml = *SvPlist_ToXMLData(dict({{"note", PropertyList("loud")}}));
        Bytes out;
        putCode(out, "sVmi");
        put32(out, static_cast<uint32_t>(8 + xml.size()));
        out.insert(out.end(), xml.begin(), xml.end());
        return out;
    }();

    const std::string path = writeDocument(container({
        {"sV!1", 999, discRecord({})},
        {"sV!1", 998, cdTextRecord({"Album", "Band", "", "Composer", "Arranger", "Hello"})},
        {"sV!1", 1000, regionRecord(spec)},
        {"sV!3", 999, chainRecord({{0x45513031, 0, 2000}})},
        {"sV!3", 1000, chainRecord({{0x434F4D50, 41, 2001}, {0x45513031, 6, 2000}})},
        {"sV!4", 2000, settingRecord(0x45513031, 2, 2, "Warm")},
        {"sV!4", 2001, settingRecord(0x434F4D50, 2, 2, "")},
    }));
    platform::carbon::ResourceFork fork;
    ASSERT_EQ(fork.add({platform::carbon::fourCharCode("sVmi"), 1000, "", 0, mastering}),
              platform::carbon::Status::ok);
    ASSERT_EQ(fork.save(path), platform::carbon::Status::ok);

    SvDocPackageContents contents;
    ASSERT_TRUE(SvOlderDoc_Read(contents, path));
    ASSERT_TRUE(contents.documentData.has_value());
    const PropertyList& doc = *contents.documentData;
    EXPECT_EQ(contents.masteringInfo, dict({{"note", PropertyList("loud")}}));
    EXPECT_TRUE(dialogs.asked.empty());

    EXPECT_EQ(sv::getLong(doc, "sv_DocSaverVers"), 2);
    EXPECT_EQ(sv::getLong(doc, "sv_DocNumChannels"), 2);
    EXPECT_EQ(sv::getLong(doc, "sv_DocSampleBits"), 16);
    EXPECT_EQ(sv::getLong(doc, "sv_DocSampleRate"), 44100);
    EXPECT_EQ(sv::getLongLong(doc, "sv_DefaultPause"), 66150);
    EXPECT_EQ(*sv::getString(doc, "sv_UpcEanCode"), "0123456789012");
    EXPECT_EQ(sv::getLongLong(doc, "sv_SilenceAtEnd"), 4410);
    EXPECT_EQ(sv::getLong(doc, "sv_OffsetTrackStart1"), 3);
    EXPECT_EQ(sv::getLong(doc, "sv_OffsetTrackStarts"), 5);
    EXPECT_EQ(sv::getLong(doc, "sv_OffsetTrackStops"), 7);
    EXPECT_EQ(sv::getLong(doc, "sv_OffsetTrackIndexes"), 9);
    EXPECT_EQ(*sv::getDict(doc, "sv_DefaultFadeCurve"),
              dict({{"sv_FadeCurveType", PropertyList(int64_t{1})}, {"sv_FadeCurveParam", PropertyList(int64_t{40})}}));
    EXPECT_EQ(*sv::getArray(doc, "sv_CdtDiscDicts"),
              PlistArray{dict({{"language", PropertyList(int64_t{0})},
                               {"title", PropertyList("Album")},
                               {"performer", PropertyList("Band")},
                               {"composer", PropertyList("Composer")},
                               {"arranger", PropertyList("Arranger")},
                               {"specialMessage", PropertyList("Hello")}})});

    // The disc chain: one plug-in, its manufacturer one above the stored field.
    const PropertyList* discChain = sv::getDict(doc, "sv_DiscPiPath");
    ASSERT_NE(discChain, nullptr);
    EXPECT_EQ(*sv::getString(*discChain, "sv_PiPathComm"), "");
    EXPECT_TRUE(sv::getBoolean(*discChain, "sv_PiPathActive"));
    ASSERT_EQ(sv::getArray(*discChain, "sv_PiPathArray")->size(), 1u);
    const PropertyList& plugin = (*sv::getArray(*discChain, "sv_PiPathArray"))[0];
    EXPECT_EQ(plugin, dict({{"sv_PiMainID", PropertyList(int64_t{0x45513031})},
                            {"sv_PiSubID", PropertyList(int64_t{1})},
                            {"sv_PiNumIns", PropertyList(int64_t{2})},
                            {"sv_PiNumOuts", PropertyList(int64_t{2})},
                            {"sv_PiComm", PropertyList("")},
                            {"sv_PiSettingName", PropertyList("Warm")},
                            {"sv_PiActive", PropertyList(true)},
                            {"sv_PiEditorIsOpen", PropertyList(false)},
                            {"sv_PiParsExpanded", PropertyList(false)},
                            {"sv_PiEditorFrame", PropertyList(sv::stringFromRect({}))}}));

    ASSERT_EQ(regions(doc).size(), 1u);
    const PropertyList& region = regions(doc)[0];
    EXPECT_EQ(*sv::getString(region, "sv_RegionName"), "Intro");
    EXPECT_EQ(*sv::getString(region, "sv_RegionComm"), "first take");
    EXPECT_EQ(*sv::getArray(region, "sv_GainFactors"), (PlistArray{PropertyList(0.5), PropertyList(0.25)}));
    EXPECT_EQ(sv::getLongLong(region, "sv_OffsetToPrev"), 88200);
    EXPECT_EQ(sv::getLongLong(region, "sv_TrimAtBegin"), 441);
    EXPECT_EQ(sv::getLongLong(region, "sv_TrimAtEnd"), 882);
    EXPECT_EQ(sv::getLongLong(region, "sv_FadeInLength"), 4410);
    EXPECT_EQ(sv::getLongLong(region, "sv_FadeOutLength"), 8820);
    EXPECT_TRUE(sv::getBoolean(region, "sv_FadeInAuto"));
    EXPECT_FALSE(sv::getBoolean(region, "sv_FadeOutAuto"));
    EXPECT_EQ(*sv::getDict(region, "sv_FadeInCurve"),
              dict({{"sv_FadeCurveType", PropertyList(int64_t{3})},
                    {"sv_FadeCurve_x1", PropertyList(0.25)},
                    {"sv_FadeCurve_y1", PropertyList(0.5)},
                    {"sv_FadeCurve_x2", PropertyList(0.75)},
                    {"sv_FadeCurve_y2", PropertyList(1.0)}}));
    EXPECT_EQ(*sv::getDict(region, "sv_FadeOutCurve"), dict({{"sv_FadeCurveType", PropertyList(int64_t{1})},
                                                             {"sv_FadeCurveParam", PropertyList(int64_t{-30})}}));
    const PropertyList* file = sv::getDict(region, "sv_AudioFile");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(sv::getLong(*file, "sv_AudioFileMode"), 2);
    EXPECT_EQ(sv::getLongLong(*file, "sv_AudioFileLength"), 441000);
    EXPECT_EQ(audioPaths(region), std::vector<std::string>{audio});

    // The region's chain in order, without setting data while no engine
    // catalogue is there to make it.
    const PlistArray& regionChain = *sv::getArray(*sv::getDict(region, "sv_RegionPiPath"), "sv_PiPathArray");
    ASSERT_EQ(regionChain.size(), 2u);
    EXPECT_EQ(sv::getLong(regionChain[0], "sv_PiMainID"), 0x434F4D50);
    EXPECT_EQ(sv::getLong(regionChain[0], "sv_PiSubID"), 42);
    EXPECT_EQ(*sv::getString(regionChain[0], "sv_PiSettingName"), "");
    EXPECT_EQ(sv::getLong(regionChain[1], "sv_PiSubID"), 7);
    EXPECT_EQ(sv::getData(regionChain[1], "sv_PiSettingData"), nullptr);

    const PlistArray& audioMarkers = *sv::getArray(region, "sv_AudioIndexes");
    ASSERT_EQ(audioMarkers.size(), 1u);
    EXPECT_EQ(audioMarkers[0], dict({{"sv_IndexPosition", PropertyList(int64_t{1000})},
                                     {"sv_IndexName", PropertyList("cue")},
                                     {"sv_IndexComm", PropertyList("in the file")},
                                     {"sv_PauseLength", PropertyList(int64_t{-1})},
                                     {"sv_RelToRgnStart", PropertyList(false)}}));
    const PlistArray& regionMarkers = *sv::getArray(region, "sv_RegionIndexes");
    ASSERT_EQ(regionMarkers.size(), 3u);
    EXPECT_EQ(regionMarkers[0],
              dict({{"sv_IndexPosition", PropertyList(int64_t{0})},
                    {"sv_IndexName", PropertyList("Opening")},
                    {"sv_IndexComm", PropertyList("")},
                    {"sv_PauseLength", PropertyList(int64_t{88200})},
                    {"sv_RelToRgnStart", PropertyList(true)},
                    {"sv_PreEmphasis", PropertyList(true)},
                    {"sv_IsrcCode", PropertyList("USABC0400001")},
                    {"sv_ScmsState", PropertyList(int64_t{0})},
                    {"sv_CdtTrackDicts", PropertyList(PlistArray{dict({{"language", PropertyList(int64_t{0})},
                                                                        {"title", PropertyList("Opening")}})})}}));
    EXPECT_FALSE(sv::getBoolean(regionMarkers[1], "sv_PreEmphasis"));
    EXPECT_EQ(*sv::getString(regionMarkers[1], "sv_IsrcCode"), "");
    EXPECT_EQ(sv::getLong(regionMarkers[1], "sv_ScmsState"), 2);
    EXPECT_EQ(sv::getLongLong(regionMarkers[1], "sv_PauseLength"), 0);
    EXPECT_EQ(*sv::getArray(regionMarkers[1], "sv_CdtTrackDicts"),
              PlistArray{dict({{"language", PropertyList(int64_t{0})}})});
    EXPECT_EQ(sv::getLongLong(regionMarkers[2], "sv_PauseLength"), -1);
    EXPECT_EQ(sv::getObject(regionMarkers[2], "sv_ScmsState"), nullptr);

    // The current document takes the converted dictionary as its own.
    doctest::RecordingHost host;
    SvDocData docData;
    docData.setDocument(&host);
    EXPECT_TRUE(docData.setDataWithDocDict(&doc, nullptr));
    ASSERT_EQ(docData.rgnArray().size(), 1u);
    EXPECT_EQ(docData.rgnArray()[0]->name(), "Intro");

    // The document object reads older files through this converter unless
    // the application installs another reader.
    SvDocumentServices defaults;
    SvDocPackageContents again;
    EXPECT_TRUE(defaults.readOlderDocument(path, again));
    EXPECT_EQ(again.documentData, contents.documentData);
}

TEST_F(OlderDocumentTest, DiscOptionsAreLimitedAndDefaulted) {
    const std::string audio = stereoFile("a.wav");
    struct Case {
        const char* what;
        DiscSpec disc;
        int64_t pause, silence, fade;
        std::string upc;
        std::vector<int64_t> offsets;
    };
    auto with = [](auto change) {
        DiscSpec d;
        change(d);
        return d;
    };
    const Case cases[] = {
        {"a oneD disc keeps its offsets and silence", with([](DiscSpec& d) { d.variant = "oneD"; }), 66150, 88200, 40,
         "0123456789012", {0, 0, 0, 0}},
        {"negative pause and silence", with([](DiscSpec& d) { d.pause = -5, d.silence = -1; }), 0, 0, 40,
         "0123456789012", {3, 5, 7, 9}},
        {"fade 150", with([](DiscSpec& d) { d.fadeCurve = 150; }), 66150, 4410, 99, "0123456789012", {3, 5, 7, 9}},
        {"fade -120", with([](DiscSpec& d) { d.fadeCurve = -120; }), 66150, 4410, -99, "0123456789012", {3, 5, 7, 9}},
        {"only the low 16 bits of the fade", with([](DiscSpec& d) { d.fadeCurve = 0x7FFF0005; }), 66150, 4410, 5,
         "0123456789012", {3, 5, 7, 9}},
        {"UPC of 11", with([](DiscSpec& d) { d.upc = "01234567890"; }), 66150, 4410, 40, "", {3, 5, 7, 9}},
        {"UPC of 12", with([](DiscSpec& d) { d.upc = "012345678901"; }), 66150, 4410, 40, "012345678901",
         {3, 5, 7, 9}},
        {"offsets limited to 0..99", with([](DiscSpec& d) { d.offsets[0] = -4, d.offsets[3] = 150; }), 66150, 4410, 40,
         "0123456789012", {0, 5, 7, 99}},
        {"unknown variant", with([](DiscSpec& d) { d.variant = "thrD"; }), 88200, 88200, 0, "", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OldRegion region;
        region.alias = aliasOf(audio);
        const PropertyList doc =
            read(writeDocument(container({{"sV!1", 999, discRecord(c.disc)}, {"sV!1", 1000, regionRecord(region)}})));
        EXPECT_EQ(sv::getLongLong(doc, "sv_DefaultPause"), c.pause);
        EXPECT_EQ(sv::getLongLong(doc, "sv_SilenceAtEnd"), c.silence);
        EXPECT_EQ(sv::getLong(*sv::getDict(doc, "sv_DefaultFadeCurve"), "sv_FadeCurveParam"), c.fade);
        EXPECT_EQ(*sv::getString(doc, "sv_UpcEanCode"), c.upc);
        EXPECT_EQ((std::vector<int64_t>{sv::getLongLong(doc, "sv_OffsetTrackStart1"),
                                        sv::getLongLong(doc, "sv_OffsetTrackStarts"),
                                        sv::getLongLong(doc, "sv_OffsetTrackStops"),
                                        sv::getLongLong(doc, "sv_OffsetTrackIndexes")}),
                  c.offsets);
    }
}

TEST_F(OlderDocumentTest, MissingOrBrokenDiscRecordsLeaveTheDefaults) {
    Bytes shortDisc = discRecord({});
    shortDisc.resize(60);
    Bytes wrongLength = discRecord({});
    wrongLength[7] = 84;
    Bytes brokenText = cdTextRecord({"Album", "B", "C", "D", "E", "F"});
    brokenText.pop_back();  // the last string runs past the record
    brokenText[7] -= 1;
    for (const auto& chunks : std::vector<std::vector<Chunk>>{
             {}, {{"sV!1", 999, shortDisc}, {"sV!1", 998, brokenText}}, {{"sV!1", 999, wrongLength}}}) {
        const PropertyList doc = read(writeDocument(container(chunks)));
        EXPECT_EQ(sv::getLongLong(doc, "sv_DefaultPause"), 88200);
        EXPECT_EQ(sv::getLongLong(doc, "sv_SilenceAtEnd"), 88200);
        EXPECT_EQ(*sv::getString(doc, "sv_UpcEanCode"), "");
        EXPECT_EQ(*sv::getArray(doc, "sv_CdtDiscDicts"), PlistArray{dict({{"language", PropertyList(int64_t{0})}})});
        EXPECT_TRUE(regions(doc).empty());
        EXPECT_TRUE(sv::getArray(*sv::getDict(doc, "sv_DiscPiPath"), "sv_PiPathArray")->empty());
    }
}

TEST_F(OlderDocumentTest, RegionsStopAtTheFirstMissingIdAndSkipOtherRecords) {
    std::vector<Chunk> chunks;
    for (int id : {1000, 1001, 1003}) {
        OldRegion spec;
        spec.alias = aliasOf(stereoFile("r" + std::to_string(id) + ".wav"));
        spec.name = "R" + std::to_string(id);
        chunks.push_back({"sV!1", id, regionRecord(spec)});
    }
    EXPECT_EQ(regionNames(read(writeDocument(container(chunks)))), (std::vector<std::string>{"R1000", "R1001"}));

    chunks[0].data = record("fRgX", {1, 2, 3, 4});  // not a region: passed over
    EXPECT_EQ(regionNames(read(writeDocument(container(chunks)))), std::vector<std::string>{"R1001"});
}

TEST_F(OlderDocumentTest, BrokenRegionsAreDroppedAlone) {
    const std::string audio = stereoFile("a.wav");
    struct Case {
        const char* what;
        std::function<void(OldRegion&)> change;
    };
    const Case cases[] = {
        {"no peak", [](OldRegion& r) { r.withPeak = false, r.fades.reset(); }},
        {"no markers", [](OldRegion& r) { r.withToc = false; }},
        {"markers beyond the record's length",
         [](OldRegion& r) { r.regionMarkers = {{0, -1, "a", "", {}}}, r.tocLengthDelta = -3; }},
        {"a damaged alias", [](OldRegion& r) { r.alias = {'S', 'v', 'A', 'l', 0, 9}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OldRegion good, bad;
        good.alias = bad.alias = aliasOf(audio);
        good.name = "good";
        c.change(bad);
        const PropertyList doc = read(writeDocument(container({{"sV!1", 1000, regionRecord(bad)},
                                                                {"sV!1", 1001, regionRecord(good)},
                                                                {"sV!3", 1000, chainRecord({{7, 0, 2000}})},
                                                                {"sV!4", 2000, settingRecord(7, 2, 2, "x")}})));
        EXPECT_EQ(regionNames(doc), std::vector<std::string>{"good"});
        // Chain 1000 went with the dropped region: the next one has none.
        EXPECT_TRUE(sv::getArray(*sv::getDict(regions(doc)[0], "sv_RegionPiPath"), "sv_PiPathArray")->empty());
    }
}

TEST_F(OlderDocumentTest, FadesComeFromTheDescriptionsOrTheOldFields) {
    const std::string audio = stereoFile("a.wav");
    struct Case {
        const char* what;
        std::function<void(OldRegion&)> change;
        std::optional<PropertyList> fadeIn, fadeOut;
    };
    auto parametric = [](int64_t type, int64_t param) {
        return dict({{"sv_FadeCurveType", PropertyList(type)}, {"sv_FadeCurveParam", PropertyList(param)}});
    };
    const Case cases[] = {
        {"old fields: fade-out parameter negated, type 2 for a non-zero old type",
         [](OldRegion& r) { r.fades.reset(); }, parametric(1, 12), parametric(2, -10)},
        {"old fields with a fade-in type",
         [](OldRegion& r) { r.fades.reset(), r.typeIn = 1, r.typeOut = 0, r.fadeParamOut = -7; },
         parametric(2, 12), parametric(1, 7)},
        {"descriptions of type 2",
         [](OldRegion& r) { r.fades = std::pair{FadeSpec{5, 2}, FadeSpec{-6, 2}}; }, parametric(2, 5),
         parametric(2, -6)},
        {"a description of type 4 is left out",
         [](OldRegion& r) { r.fades = std::pair{FadeSpec{5, 4}, FadeSpec{-6, 1}}; }, std::nullopt,
         parametric(1, -6)},
        {"a zero flag word leaves both out", [](OldRegion& r) { r.fadesFlag = 0; }, std::nullopt, std::nullopt},
        {"two points that are no numbers make no curve",
         [](OldRegion& r) { r.fades = std::pair{FadeSpec{0, 3, NAN, 0, 1, 1}, FadeSpec{0, 1}}; }, std::nullopt,
         parametric(1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OldRegion spec;
        spec.alias = aliasOf(audio);
        c.change(spec);
        const PropertyList doc = read(writeDocument(container({{"sV!1", 1000, regionRecord(spec)}})));
        ASSERT_EQ(regions(doc).size(), 1u);
        const PropertyList* fadeIn = sv::getDict(regions(doc)[0], "sv_FadeInCurve");
        const PropertyList* fadeOut = sv::getDict(regions(doc)[0], "sv_FadeOutCurve");
        EXPECT_EQ(fadeIn ? std::optional(*fadeIn) : std::nullopt, c.fadeIn);
        EXPECT_EQ(fadeOut ? std::optional(*fadeOut) : std::nullopt, c.fadeOut);
    }
}

TEST_F(OlderDocumentTest, TextsThatCannotBeStoredComeOutEmpty) {
    const std::string audio = stereoFile("a.wav");
    OldRegion spec;
    spec.alias = aliasOf(audio);
    spec.name = "bad \xFF\xFE";
    spec.comment = std::string("ctl\x01");
    const std::string longName = std::string(62, 'n') + "\xC3\xA9" + "tail";  // 62 + 2 + 4 bytes
    const Bytes controlInIsrc = trackOptions(false, false, "US\x01" "BC0400001");
    spec.regionMarkers = {{0, 0, longName, std::string("c\0hidden", 8), controlInIsrc},
                          {10, -1, std::string(70, 'x'), "", {}}};
    const PropertyList doc = read(writeDocument(container({{"sV!1", 1000, regionRecord(spec)}})));
    ASSERT_EQ(regions(doc).size(), 1u);
    EXPECT_EQ(*sv::getString(regions(doc)[0], "sv_RegionName"), "");
    EXPECT_EQ(*sv::getString(regions(doc)[0], "sv_RegionComm"), "");
    const PlistArray& markers = *sv::getArray(regions(doc)[0], "sv_RegionIndexes");
    // At most 63 bytes of a name, never half a character.
    EXPECT_EQ(*sv::getString(markers[0], "sv_IndexName"), std::string(62, 'n'));
    EXPECT_EQ(*sv::getString(markers[0], "sv_IndexComm"), "c");
    EXPECT_EQ(*sv::getString(markers[0], "sv_IsrcCode"), "");
    EXPECT_EQ(*sv::getString(markers[1], "sv_IndexName"), std::string(63, 'x'));
    // The converted document can be written as a property list.
    EXPECT_TRUE(SvPlist_ToXMLData(doc).has_value());
}

// A stored ISRC or UPC/EAN code that fails its check is dropped with a note
// and the document is still converted.
TEST_F(OlderDocumentTest, CodesThatFailTheirChecksAreDroppedWithANote) {
    const std::string audio = stereoFile("a.wav");
    const struct {
        std::string isrc, upc;
        std::string readIsrc, readUpc;
        int notes;
    } cases[] = {
        {"USABC0400001", "0123456789012", "USABC0400001", "0123456789012", 0},
        {"USABC04\n0001", "0123456789012", "", "0123456789012", 1},
        {"usabc0400001", "01234567890\n", "", "", 2},
        {"US-ABC-04-01", "01234567890A", "", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isrc);
        OldRegion spec;
        spec.alias = aliasOf(audio);
        spec.regionMarkers = {{0, 0, "Song", "", trackOptions(true, false, c.isrc)}};
        DiscSpec disc;
        disc.upc = c.upc;
        testing::internal::CaptureStderr();
        const PropertyList doc =
            read(writeDocument(container({{"sV!1", 999, discRecord(disc)}, {"sV!1", 1000, regionRecord(spec)}})));
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_EQ(regions(doc).size(), 1u);
        const PlistArray& markers = *sv::getArray(regions(doc)[0], "sv_RegionIndexes");
        ASSERT_EQ(markers.size(), 1u);
        EXPECT_EQ(*sv::getString(markers[0], "sv_IsrcCode"), c.readIsrc);
        EXPECT_TRUE(sv::getBoolean(markers[0], "sv_PreEmphasis"));
        EXPECT_EQ(*sv::getString(doc, "sv_UpcEanCode"), c.readUpc);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), c.notes) << log;
        if (c.readIsrc != c.isrc) {
            EXPECT_NE(log.find("ISRC of track \"Song\""), std::string::npos) << log;
        }
    }
}

TEST_F(OlderDocumentTest, SplitStereoFilesAndUnreadableFormats) {
    const std::string left = makeAudioFile("take.L", doctest::cdFormat(1000, 1));
    const std::string right = makeAudioFile("take.R", doctest::cdFormat(1000, 1));
    const std::string unknown = (folder / "notes.txt").string();
    std::ofstream(unknown) << "text";
    std::vector<Chunk> chunks;
    int id = 1000;
    for (const auto& path : {left, right, unknown}) {
        OldRegion spec;
        spec.alias = aliasOf(path);
        chunks.push_back({"sV!1", id++, regionRecord(spec)});
    }
    const PropertyList doc = read(writeDocument(container(chunks)));
    ASSERT_EQ(regions(doc).size(), 3u);
    for (int i : {0, 1}) {
        const PropertyList& file = *sv::getDict(regions(doc)[i], "sv_AudioFile");
        EXPECT_EQ(sv::getLong(file, "sv_AudioFileMode"), 3);
        EXPECT_EQ(sv::getLongLong(file, "sv_AudioFileLength"), 1000);
        EXPECT_EQ(audioPaths(regions(doc)[i]), (std::vector<std::string>{left, right})) << "left file first";
    }
    const PropertyList& file = *sv::getDict(regions(doc)[2], "sv_AudioFile");
    EXPECT_EQ(sv::getLong(file, "sv_AudioFileMode"), 0);
    EXPECT_EQ(sv::getLongLong(file, "sv_AudioFileLength"), 0);
    EXPECT_EQ(audioPaths(regions(doc)[2]), std::vector<std::string>{unknown});
}

TEST_F(OlderDocumentTest, MissingFilesAreFoundByNameOrAskedFor) {
    // Files recorded in a folder that is gone; some now lie beside the
    // document, others in a folder the user picks.
    const std::string gone = (folder / "gone").string();
    std::vector<Bytes> aliases;
    for (const char* name : {"beside.wav", "a.wav", "b.wav", "c.wav"}) {
        aliases.push_back(aliasOf(stereoFile(std::string("gone/") + name)));
    }
    fs::rename(gone, folder / "moved");
    const std::string beside = stereoFile("beside.wav");
    const std::string b = (folder / "moved" / "b.wav").string();
    const std::string c = (folder / "moved" / "c.wav").string();
    engine.formats[b] = engine.formats[c] = doctest::cdFormat(441000);

    std::vector<Chunk> chunks;
    for (size_t i = 0; i < aliases.size(); ++i) {
        OldRegion spec;
        spec.alias = aliases[i];
        spec.name = "R" + std::to_string(i);
        chunks.push_back({"sV!1", static_cast<int32_t>(1000 + i), regionRecord(spec)});
    }
    const std::string path = writeDocument(container(chunks));

    // "a" is skipped, "b" chosen by hand; "c" is then found in b's folder.
    dialogs.answers = {SvOlderFileAnswer::skip, SvOlderFileAnswer::manually};
    dialogs.chosenFiles = {b};
    const PropertyList doc = read(path);
    EXPECT_EQ(regionNames(doc), (std::vector<std::string>{"R0", "R2", "R3"}));
    EXPECT_EQ(audioPaths(regions(doc)[0]), std::vector<std::string>{beside});
    EXPECT_EQ(audioPaths(regions(doc)[1]), std::vector<std::string>{b});
    EXPECT_EQ(audioPaths(regions(doc)[2]), std::vector<std::string>{c});
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[0].message, "The file \"a.wav\" couldn't be found. Would you like to search for it?");
    EXPECT_EQ(dialogs.asked[0].informative, "");
    EXPECT_EQ(dialogs.asked[0].buttons, (std::vector<std::string>{"Cancel", "Skip", "Manually"}));

    // A cancelled open panel counts as "Skip"; the chosen folder is
    // forgotten between reads.
    dialogs.asked.clear();
    dialogs.answers = {SvOlderFileAnswer::manually, SvOlderFileAnswer::skip, SvOlderFileAnswer::skip};
    EXPECT_EQ(regionNames(read(path)), std::vector<std::string>{"R0"});
    EXPECT_EQ(dialogs.asked.size(), 3u);

    // "Cancel" fails the whole read without another question, and so does
    // an alert that cannot be shown.
    for (const auto& answer : {std::optional(SvOlderFileAnswer::cancel), std::optional<SvOlderFileAnswer>()}) {
        dialogs.asked.clear();
        dialogs.answers = {answer};
        SvDocPackageContents contents;
        std::string error;
        EXPECT_FALSE(SvOlderDoc_Read(contents, path, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(contents.documentData.has_value());
        EXPECT_EQ(dialogs.asked.size(), 1u);
    }
}

TEST_F(OlderDocumentTest, ChainsThatDoNotDecodeStayEmpty) {
    OldRegion spec;
    spec.alias = aliasOf(stereoFile("a.wav"));
    const PropertyList doc = read(writeDocument(container({
        {"sV!1", 1000, regionRecord(spec)},
        {"sV!3", 999, chainRecord({{7, 0, 2000}})},  // its setting is for other channel counts
        {"sV!3", 1000, chainRecord({{7, 0, 0}})},     // an entry without setting
        {"sV!4", 2000, settingRecord(7, 1, 2, "mono in")},
    })));
    EXPECT_TRUE(sv::getArray(*sv::getDict(doc, "sv_DiscPiPath"), "sv_PiPathArray")->empty());
    EXPECT_TRUE(sv::getArray(*sv::getDict(regions(doc)[0], "sv_RegionPiPath"), "sv_PiPathArray")->empty());
}

TEST_F(OlderDocumentTest, MasteringInfoOnlyFromAWholeDictionary) {
    auto resource = [](const char* kind, int64_t sizeDelta, const std::string& body) {
        Bytes out;
        putCode(out, kind);
        put32(out, static_cast<uint32_t>(8 + body.size() + sizeDelta));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    };
    const std::string xml = *SvPlist_ToXMLData(dict({{"k", PropertyList("v")}}));
    const std::string arrayXml = *SvPlist_ToXMLData(PropertyList(PlistArray{PropertyList("v")}));
    const std::vector<Bytes> refused = {resource("sVmX", 0, xml), resource("sVmi", 1, xml),
                                        resource("sVmi", 0, "<plist"), resource("sVmi", 0, arrayXml)};
    for (const auto& data : refused) {
        const std::string path = writeDocument(container({}));
        platform::carbon::ResourceFork fork;
        fork.add({platform::carbon::fourCharCode("sVmi"), 1000, "", 0, data});
        ASSERT_EQ(fork.save(path), platform::carbon::Status::ok);
        SvDocPackageContents contents;
        contents.masteringInfo = dict({{"stale", PropertyList(true)}});
        EXPECT_TRUE(SvOlderDoc_Read(contents, path));
        EXPECT_FALSE(contents.masteringInfo.has_value());
    }
}

TEST_F(OlderDocumentTest, FilesThatAreNotOlderDocumentsAreRefused) {
    OldRegion spec;
    spec.alias = aliasOf(stereoFile("a.wav"));
    const Bytes good = container({{"sV!1", 999, discRecord({})}, {"sV!1", 1000, regionRecord(spec)}});
    Bytes otherKind = good;
    std::copy_n("piPh", 4, otherKind.begin() + 4);
    Bytes zeroLength = good;
    zeroLength[16 + 8 + 3] = 0;  // the first chunk claims a length of 0
    Bytes beyond = good;
    beyond[15] += 1;  // the total length exceeds the file
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"even older", container({}, "CdrD")}, {"another kind", otherKind}, {"a chunk of length 0", zeroLength},
        {"total length beyond the file", beyond}, {"a few bytes", {'S', 'V'}}};
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        SvDocPackageContents contents;
        std::string error;
        EXPECT_FALSE(SvOlderDoc_Read(contents, writeDocument(bytes), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(contents.documentData.has_value());
    }
    SvDocPackageContents contents;
    EXPECT_FALSE(SvOlderDoc_Read(contents, (folder / "missing").string()));
}

TEST_F(OlderDocumentTest, EveryTruncationIsRefusedOrReadsWhatIsWhole) {
    OldRegion spec;
    spec.alias = aliasOf(stereoFile("a.wav"));
    spec.regionMarkers = {{0, 0, "T", "", trackOptions(true, false, "USABC0400001")}};
    Bytes good = container({{"sV!1", 999, discRecord({})},
                            {"sV!1", 998, cdTextRecord({"A", "B", "C", "D", "E", "F"})},
                            {"sV!1", 1000, regionRecord(spec)},
                            {"sV!3", 1000, chainRecord({{7, 0, 2000}})},
                            {"sV!4", 2000, settingRecord(7, 2, 2, "x")}});
    for (size_t size = 0; size < good.size(); ++size) {
        // The header's total length is kept within the shortened file, so
        // the chunk walk itself meets the cut.
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        if (cut.size() >= 16) {
            cut[12] = cut[13] = cut[14] = 0;
            cut[15] = 16;
        }
        SvDocPackageContents contents;
        if (SvOlderDoc_Read(contents, writeDocument(cut))) {
            ASSERT_TRUE(contents.documentData.has_value()) << size;
            EXPECT_LE(regions(*contents.documentData).size(), 1u);
        } else {
            EXPECT_FALSE(contents.documentData.has_value()) << size;
        }
    }
}

}  // namespace

namespace {

TEST_F(OlderDocumentTest, TheDocumentObjectOpensItAsACurrentDocument) {
    OldRegion spec;
    spec.alias = aliasOf(stereoFile("take.wav"));
    spec.regionMarkers = {{0, 88200, "One", "", trackOptions(false, false, "")}};
    const std::string path = writeDocument(container({{"sV!1", 999, discRecord({})}, {"sV!1", 1000, regionRecord(spec)}}));
    {
        SvDocument document;
        platform::documents::DocumentError error;
        ASSERT_TRUE(document.readFromFile(path, SvDocument::kOlderDocumentType, &error));
        EXPECT_EQ(document.fileType(), SvDocument::kDocumentType);
        EXPECT_TRUE(document.loadedFromSv2Doc());
        ASSERT_EQ(document.docData().rgnArray().size(), 1u);
        EXPECT_EQ(document.docData().rgnArray()[0]->name(), "Intro");
        EXPECT_EQ(document.docData().defaultPause(), 66150);
    }
    // Cancelling the search for a file leaves the document unread.
    fs::remove(folder / "take.wav");
    dialogs.answers = {SvOlderFileAnswer::cancel};
    SvDocument document;
    platform::documents::DocumentError error;
    EXPECT_FALSE(document.readFromFile(path, SvDocument::kOlderDocumentType, &error));
    EXPECT_TRUE(document.docData().rgnArray().empty());
}

}  // namespace
