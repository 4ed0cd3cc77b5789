#include "app/document/package.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/document/doc_data.h"
#include "app/document/package_tidy.h"
#include "app/document/plist_forms.h"
#include "tests/app/document/test_support.h"

namespace {

namespace fs = std::filesystem;
using doctest::cdFormat;
using doctest::DocumentTest;
using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

class PackageHost : public SvDocumentHost {
public:
    std::string displayName() const override { return "Album.sv3"; }
    std::string internalAudioDirectoryPath() const override { return audioDir; }
    std::string audioDir;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

class PackageTest : public DocumentTest {
protected:
    // A document with a split-stereo pair, an overlap with crossfade, track
    // starts with pauses, index points, ISRC, UPC/EAN, CD-Text and curves.
    void buildRichDocument(SvDocData& doc) {
        const std::string left = makeAudioFile("audio/Strings.L.aif", cdFormat(2000000, 1));
        makeAudioFile("audio/Strings.R.aif", cdFormat(2000000, 1));
        const std::string drums = makeAudioFile("audio/Drums.wav", cdFormat(1500000));
        const std::string bass = makeAudioFile("audio/Bass.wav", cdFormat(900000));
        std::vector<std::unique_ptr<SvRegion>> regions;
        regions.push_back(SvRegion::fileRegion(SvAudioFile::audioFileFromSinglePath(left), &doc, 88200));
        regions.push_back(SvRegion::fileRegionWithPathArray({drums}, &doc, 66150));
        regions.push_back(SvRegion::fileRegionWithPathArray({bass}, &doc, -20000));
        for (const auto& r : regions) ASSERT_NE(r, nullptr);
        doc.setRgnArray(std::move(regions));
        doc.dataChange_structure();

        SvRegion& strings = *doc.rgnArray()[0];
        SvRegion& drumsRegion = *doc.rgnArray()[1];
        SvRegion& bassRegion = *doc.rgnArray()[2];
        strings.setName("Strings");
        strings.setComm("room mics");
        strings.setTrimLength(12345, true);
        strings.setTrimLength(6789, false);
        strings.setGain(0.75, 0);
        strings.setGain(1.25, 1);
        strings.fadeInCurve().setOldFadeParam(-30);
        strings.setFadeLength(4410, true);
        drumsRegion.fadeOutCurve().setSFadeParam(48);
        drumsRegion.setAutoFadeOut(false);
        drumsRegion.setFadeLength(22050, false);
        bassRegion.fadeInCurve().set2pntsParam(0.1, 0.2, 0.3, 0.4);
        bassRegion.setPiSpecs(PlistArray{PropertyList(PlistDictionary{{"sv_PiName", PropertyList("Limiter")}})});
        doc.dataChange_structure();

        SvRegionMarker* index = strings.addNewMarkerAtAbsPos(strings.startAbsTime() + 500000, false);
        index->setName("Solo");
        index->setComm("violin");
        SvRegionMarker* track = drumsRegion.addNewMarkerAtAbsPos(drumsRegion.startAbsTime() + 700000, true);
        track->setPauseLength(44100);
        track->setName("Groove");
        track->setIsrcCode("USABC2612345");
        track->setScmsValue(2);
        track->setPreEmphasis(true);
        track->trackData()->cdTextInfo().performer = "The Band";
        track->trackData()->cdTextInfo().genreCode = 7;
        drumsRegion.regionMarkers()[0]->setIsrcCode("GBXYZ2600001");

        doc.setUpcEanCode(std::string("0123456789012"));
        doc.cdTextInfo().title = "Album Title";
        doc.cdTextInfo().performer = "Ensemble";
        doc.cdTextInfo().closedText = "for the plant";
        doc.setSilenceAtEnd(22050);
        doc.setDefaultPause(33075);
        doc.set_offsetStart1(5);
        doc.set_offsetStarts(6);
        doc.set_offsetStops(7);
        doc.set_offsetIndexes(8);
        doc.defaultFadeCurve().setSFadeParam(-12);
        doc.setPiSpecs(PlistArray{PropertyList(PlistDictionary{{"sv_PiName", PropertyList("Dither")}})});
        doc.dataChange_structure();
    }

    bool save(SvDocData& doc, const fs::path& package, bool discImage = false) {
        SvDocPackageContents contents;
        contents.documentData = doc.docDataSaverDict(discImage);
        contents.displayState = SvDocPackage_DisplayStateDict({{{0, 0}, {1920, 1080}}}, std::nullopt);
        contents.masteringInfo = PropertyList(PlistDictionary{{"sv_Engineer", PropertyList("M. E.")}});
        return SvDocPackage_Write(contents, package.string(), discImage);
    }

    bool load(SvDocData& doc, const fs::path& package) {
        SvDocPackageContents contents;
        if (!SvDocPackage_Read(contents, package.string())) return false;
        return doc.setDataWithDocDict(&*contents.documentData, nullptr);
    }

    // Curves compare as the player sees them: values recomputed for use.
    static bool sameCurve(SvFadeCurve a, SvFadeCurve b, bool asFadeIn) {
        a.updateControlPoints(asFadeIn);
        b.updateControlPoints(asFadeIn);
        return a == b;
    }

    void expectSameMarkers(const std::vector<std::unique_ptr<SvRegionMarker>>& a,
                           const std::vector<std::unique_ptr<SvRegionMarker>>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            const SvRegionMarker& x = *a[i];
            const SvRegionMarker& y = *b[i];
            EXPECT_EQ(x.indexPosition(), y.indexPosition());
            EXPECT_EQ(x.storedPauseLength(), y.storedPauseLength());
            EXPECT_EQ(x.name(), y.name());
            EXPECT_EQ(x.comm(), y.comm());
            EXPECT_EQ(x.relativeToRgnStart(), y.relativeToRgnStart());
            EXPECT_EQ(x.isrcCode(), y.isrcCode());
            EXPECT_EQ(x.scmsValue(), y.scmsValue());
            EXPECT_EQ(x.preEmphasis(), y.preEmphasis());
            EXPECT_EQ(x.absTime(), y.absTime());
            EXPECT_EQ(x.trkNumber(), y.trkNumber());
            EXPECT_EQ(x.idxNumber(), y.idxNumber());
            if (x.trackData() != nullptr && y.trackData() != nullptr) {
                EXPECT_EQ(x.trackData()->cdTextInfo(), y.trackData()->cdTextInfo());
            }
            EXPECT_NE(x.uniqueID_marker(), y.uniqueID_marker());  // documents keep no IDs
        }
    }
};

TEST_F(PackageTest, WrittenDocumentReadsBackFieldByField) {
    const fs::path package = folder / "Album.sv3";
    SvDocData original;
    buildRichDocument(original);
    ASSERT_TRUE(save(original, package));
    EXPECT_TRUE(fs::is_directory(package / "Audio"));
    EXPECT_FALSE(fs::exists(package / "Audio" / "bouncedAudio"));

    SvDocData copy;
    ASSERT_TRUE(load(copy, package));
    EXPECT_EQ(copy.defaultPause(), 33075);
    EXPECT_EQ(copy.silenceAtEnd(), 22050);
    EXPECT_EQ(copy.upcEanCode(), "0123456789012");
    EXPECT_EQ(copy.offsetStart1(), 5);
    EXPECT_EQ(copy.offsetStarts(), 6);
    EXPECT_EQ(copy.offsetStops(), 7);
    EXPECT_EQ(copy.offsetIndexes(), 8);
    EXPECT_TRUE(sameCurve(copy.defaultFadeCurve(), original.defaultFadeCurve(), true));
    EXPECT_EQ(copy.piSpecs(), original.piSpecs());
    EXPECT_EQ(copy.cdTextInfo(), original.cdTextInfo());
    EXPECT_EQ(copy.audioLength(), original.audioLength());
    EXPECT_EQ(copy.numTracks(), original.numTracks());

    ASSERT_EQ(copy.rgnArray().size(), original.rgnArray().size());
    for (size_t i = 0; i < copy.rgnArray().size(); ++i) {
        SCOPED_TRACE("region " + std::to_string(i));
        const SvRegion& a = *original.rgnArray()[i];
        const SvRegion& b = *copy.rgnArray()[i];
        EXPECT_EQ(a.name(), b.name());
        EXPECT_EQ(a.comm(), b.comm());
        EXPECT_EQ(a.audioFile(), b.audioFile());  // the same open file is shared
        EXPECT_EQ(a.storedOffsetToPrevRgn(), b.storedOffsetToPrevRgn());
        EXPECT_EQ(a.trimAtBegin(), b.trimAtBegin());
        EXPECT_EQ(a.trimAtEnd(), b.trimAtEnd());
        EXPECT_EQ(a.fadeInLength(), b.fadeInLength());
        EXPECT_EQ(a.fadeOutLength(), b.fadeOutLength());
        EXPECT_EQ(a.autoFadeIn(), b.autoFadeIn());
        EXPECT_EQ(a.autoFadeOut(), b.autoFadeOut());
        EXPECT_EQ(a.gainForChannel(0), b.gainForChannel(0));
        EXPECT_EQ(a.gainForChannel(1), b.gainForChannel(1));
        EXPECT_TRUE(sameCurve(a.fadeInCurve(), b.fadeInCurve(), true));
        EXPECT_TRUE(sameCurve(a.fadeOutCurve(), b.fadeOutCurve(), false));
        EXPECT_EQ(a.piSpecs(), b.piSpecs());
        EXPECT_EQ(a.startAbsTime(), b.startAbsTime());
        expectSameMarkers(a.regionMarkers(), b.regionMarkers());
        expectSameMarkers(a.audioMarkers(), b.audioMarkers());
    }
    EXPECT_EQ(copy.rgnArray()[0]->audioFile()->audioFileMode(), 3);
    for (size_t t = 0; t < copy.numTracks(); ++t)
        EXPECT_EQ(copy.tracksArray()[t]->trackLength(), original.tracksArray()[t]->trackLength());
}

TEST_F(PackageTest, DocumentDataIsAValidXmlPropertyListWithTheDiscFormat) {
    const fs::path package = folder / "Album.sv3";
    SvDocData doc;
    buildRichDocument(doc);
    ASSERT_TRUE(save(doc, package));
    const fs::path data = package / "SvDoc" / "documentData";
    EXPECT_EQ(run("xmllint --nonet --noout '" + data.string() + "'"), 0);
    const std::string check =
        "python3 -c \"import plistlib,sys\n"
        "d=plistlib.load(open(sys.argv[1],'rb'))\n"
        "assert d['sv_DocNumChannels']==2 and d['sv_DocSampleBits']==16 and d['sv_DocSampleRate']==44100\n"
        "assert d['sv_DocSaverVers']==2 and d['sv_UpcEanCode']=='0123456789012'\n"
        "assert d['sv_DefaultPause']==33075 and d['sv_SilenceAtEnd']==22050\n"
        "r=d['sv_RegionsList']\n"
        "assert len(r)==3 and r[0]['sv_AudioFile']['sv_AudioFileMode']==3\n"
        "assert len(r[0]['sv_AudioFile']['sv_AudioFilePaths'])==2\n"
        "assert r[2]['sv_OffsetToPrev']==-20000 and r[0]['sv_TrimAtBegin']==12345\n"
        "assert r[1]['sv_FadeOutCurve']=={'sv_FadeCurveType':2,'sv_FadeCurveParam':48}\n"
        "m=[x for x in r[1]['sv_AudioIndexes'] if x['sv_IndexName']=='Groove'][0]\n"
        "assert m['sv_IsrcCode']=='USABC2612345' and m['sv_ScmsState']==2 and m['sv_PreEmphasis'] is True\n"
        "assert 'sv_MarkerUniqueID' not in m and m['sv_PauseLength']==44100\n"
        "\" '" + data.string() + "'";
    EXPECT_EQ(run(check), 0);
    for (const char* name : {"displayState", "masteringInfo"})
        EXPECT_EQ(run("xmllint --nonet --noout '" + (package / "SvDoc" / name).string() + "'"), 0) << name;
}

TEST_F(PackageTest, OtherDiscFormatsAreRefused) {
    struct Case {
        const char* key;
        std::optional<int> value;  // nothing: the key is removed
    };
    const Case cases[] = {{"sv_DocSampleRate", 48000}, {"sv_DocSampleBits", std::nullopt},
                          {"sv_DocNumChannels", 1},    {"sv_DocSampleBits", 24}, {"sv_RegionsList", std::nullopt}};
    for (const auto& c : cases) {
        SvDocData doc;
        fillDocument(doc, {{100000, 88200}});
        auto dict = doc.docDataSaverDict(false);
        ASSERT_TRUE(dict);
        auto& entries = *dict->asDictionary();
        if (c.value) entries[c.key] = PropertyList(*c.value);
        else entries.erase(c.key);
        const fs::path package = folder / (std::string(c.key) + ".sv3");
        SvDocPackageContents contents;
        contents.documentData = *dict;
        ASSERT_TRUE(SvDocPackage_Write(contents, package.string(), false));
        SvDocData copy;
        EXPECT_FALSE(load(copy, package)) << c.key;
        EXPECT_TRUE(copy.rgnArray().empty()) << c.key;
    }
}

TEST_F(PackageTest, MissingOptionalKeysKeepTheDefaultsOfANewDocument) {
    PlistDictionary dict;
    sv::setLong(dict, "sv_DocNumChannels", 2);
    sv::setLong(dict, "sv_DocSampleBits", 16);
    sv::setLong(dict, "sv_DocSampleRate", 44100);
    sv::setLong(dict, "sv_OffsetTrackStart1", 1);
    sv::setLong(dict, "sv_OffsetTrackStarts", 2);
    sv::setLong(dict, "sv_OffsetTrackStops", 3);
    sv::setString(dict, "sv_UpcEanCode", "");
    sv::setArray(dict, "sv_RegionsList", {});
    SvDocData doc(88200);
    const PropertyList list(dict);
    ASSERT_TRUE(doc.setDataWithDocDict(&list, nullptr));
    EXPECT_EQ(doc.defaultPause(), 0);
    EXPECT_EQ(doc.offsetStart1(), 0);  // three of the four offsets are not enough
    EXPECT_FALSE(doc.upcEanCode());
    EXPECT_TRUE(doc.rgnArray().empty());
}

TEST_F(PackageTest, EmptyUpcIsWrittenAsEmptyAndReadAsNone) {
    SvDocData doc;
    const auto dict = doc.docDataSaverDict(false);
    EXPECT_EQ(*sv::getString(*dict, "sv_UpcEanCode"), "");
}

// Codes that fail their checks, written into a package by another program
// or by hand, are dropped one by one with a note; the document still opens
// and everything else of each track is read.
TEST_F(PackageTest, StoredCodesThatFailTheirChecksAreDroppedAndTheRestOpens) {
    const fs::path package = folder / "Album.sv3";
    SvDocData original;
    buildRichDocument(original);
    ASSERT_TRUE(save(original, package));
    const fs::path data = package / "SvDoc" / "documentData";
    std::string xml = readFile(data);
    const auto replace = [&xml](const std::string& from, const std::string& to) {
        const size_t at = xml.find("<string>" + from + "</string>");
        ASSERT_NE(at, std::string::npos) << from;
        xml.replace(at + 8, from.size(), to);
    };
    // Each of the length the old check let through.
    replace("USABC2612345", "USABC\nFILE x");  // a line feed: a cue sheet line of its own
    replace("GBXYZ2600001", "gbxyz2600001");  // lower case as stored
    replace("0123456789012", "012345678901\n");  // a line feed after 12 digits
    writeFile(data, xml);

    SvDocData copy;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load(copy, package));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(copy.upcEanCode());
    EXPECT_NE(log.find("the stored UPC/EAN code of the disc is not a valid code"), std::string::npos) << log;
    EXPECT_NE(log.find("the stored ISRC of track \"Groove\""), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;

    ASSERT_EQ(copy.rgnArray().size(), original.rgnArray().size());
    for (size_t i = 0; i < copy.rgnArray().size(); ++i)
        for (const auto* markers : {&copy.rgnArray()[i]->regionMarkers(), &copy.rgnArray()[i]->audioMarkers()})
            for (const auto& marker : *markers) EXPECT_EQ(marker->isrcCode().value_or(""), "") << marker->name();
    // The rest of the disc and of the tracks is as written.
    EXPECT_EQ(copy.cdTextInfo(), original.cdTextInfo());
    EXPECT_EQ(copy.numTracks(), original.numTracks());
    EXPECT_EQ(copy.defaultPause(), 33075);
    const SvRegionMarker* groove = nullptr;
    for (const SvRegionMarker* marker : copy.sortedMarkers())
        if (marker->name() == "Groove") groove = marker;
    ASSERT_NE(groove, nullptr);
    EXPECT_EQ(groove->scmsValue(), 2);
    EXPECT_TRUE(groove->preEmphasis());
    EXPECT_EQ(groove->trackData()->cdTextInfo().performer, "The Band");
    EXPECT_EQ(groove->storedPauseLength(), 44100);
}

TEST_F(PackageTest, DamagedDocumentDataIsRefused) {
    const fs::path package = folder / "Good.sv3";
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}});
    ASSERT_TRUE(save(doc, package));
    const fs::path data = package / "SvDoc" / "documentData";
    const std::string good = readFile(data);

    std::vector<std::pair<std::string, std::string>> damaged;
    for (size_t length : {size_t{0}, size_t{1}, size_t{40}, good.size() / 3, good.size() / 2, good.size() - 10})
        damaged.emplace_back("truncated to " + std::to_string(length), good.substr(0, length));
    damaged.emplace_back("not a property list", "hello, this is no document");
    damaged.emplace_back("binary header with junk", std::string("bplist00") + std::string(64, '\xff'));
    damaged.emplace_back("an array", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>");
    damaged.emplace_back("deep nesting", "<plist version=\"1.0\">" + std::string(200000, 'x') + "</plist>");
    std::string nested = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    for (int i = 0; i < 100000; ++i) nested += "<array>";
    damaged.emplace_back("arrays inside arrays", nested);

    for (const auto& [name, bytes] : damaged) {
        writeFile(data, bytes);
        SvDocPackageContents contents;
        std::string error;
        EXPECT_FALSE(SvDocPackage_Read(contents, package.string(), &error)) << name << ": " << bytes.substr(0, 80);
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_FALSE(contents.documentData) << name;
    }

    // A folder where documentData belongs, or no SvDoc folder at all.
    fs::remove(data);
    fs::create_directory(data);
    SvDocPackageContents contents;
    EXPECT_FALSE(SvDocPackage_Read(contents, package.string()));
    fs::remove_all(package / "SvDoc");
    EXPECT_FALSE(SvDocPackage_Read(contents, package.string()));
    EXPECT_FALSE(SvDocPackage_Read(contents, (folder / "missing.sv3").string()));
}

TEST_F(PackageTest, DamagedRegionEntriesAreSkippedNotFatal) {
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}});
    auto dict = doc.docDataSaverDict(false);
    auto& regions = *(*dict->asDictionary())["sv_RegionsList"].asArray();
    PropertyList broken = regions[0];
    (*broken.asDictionary())["sv_FadeInCurve"] = PropertyList(PlistDictionary{{"sv_FadeCurveType", PropertyList(9)}});
    regions.push_back(broken);
    regions.push_back(PropertyList("not a region"));
    PropertyList badMarkers = regions[0];
    (*badMarkers.asDictionary())["sv_AudioIndexes"] = PropertyList(PlistArray{PropertyList(1), PropertyList("x")});
    (*badMarkers.asDictionary())["sv_TrimAtBegin"] = PropertyList(-500);
    regions.push_back(badMarkers);
    SvDocData copy;
    ASSERT_TRUE(copy.setDataWithDocDict(&*dict, nullptr));
    ASSERT_EQ(copy.rgnArray().size(), 2u);
    EXPECT_EQ(copy.rgnArray()[1]->trimAtBegin(), 0);
}

TEST_F(PackageTest, AbsurdFrameCountsAreHeldInRange) {
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}});
    auto dict = doc.docDataSaverDict(false);
    auto& entries = *dict->asDictionary();
    entries["sv_SilenceAtEnd"] = PropertyList(INT64_MAX);
    entries["sv_DefaultPause"] = PropertyList(INT64_MAX);
    auto& regions = *entries["sv_RegionsList"].asArray();
    const PropertyList sample = regions[0];
    for (const int64_t extreme : {INT64_MAX, INT64_MIN}) {
        PropertyList region = sample;
        auto& fields = *region.asDictionary();
        for (const char* key : {"sv_OffsetToPrev", "sv_TrimAtBegin", "sv_TrimAtEnd", "sv_FadeInLength", "sv_FadeOutLength"})
            fields[key] = PropertyList(extreme);
        PlistDictionary marker;
        sv::setLongLong(marker, "sv_IndexPosition", extreme);
        sv::setLongLong(marker, "sv_PauseLength", extreme);
        fields["sv_AudioIndexes"] = PropertyList(PlistArray{PropertyList(marker)});
        fields["sv_RegionIndexes"] = PropertyList(PlistArray{PropertyList(marker)});
        regions.push_back(region);
    }
    SvDocData copy;
    ASSERT_TRUE(copy.setDataWithDocDict(&*dict, nullptr));
    ASSERT_EQ(copy.rgnArray().size(), 3u);
    copy.updateMakingCddaCompliantYES();
    EXPECT_LE(copy.audioLength(), 4 * sv::kMaxDocumentFrames);
    EXPECT_LE(copy.silenceAtEnd(), sv::kMaxDocumentFrames);
}

TEST_F(PackageTest, OptionalListsMayBeMissing) {
    const fs::path package = folder / "Bare.sv3";
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}});
    SvDocPackageContents contents;
    contents.documentData = doc.docDataSaverDict(false);
    ASSERT_TRUE(SvDocPackage_Write(contents, package.string(), false));
    EXPECT_FALSE(fs::exists(package / "SvDoc" / "displayState"));
    writeFile(package / "SvDoc" / "masteringInfo", "garbage");
    SvDocPackageContents read;
    ASSERT_TRUE(SvDocPackage_Read(read, package.string()));
    EXPECT_FALSE(read.displayState);
    EXPECT_FALSE(read.masteringInfo);
}

TEST_F(PackageTest, FailedWriteLeavesTheOldPackageUntouched) {
    const fs::path package = folder / "Keep.sv3";
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}});
    ASSERT_TRUE(save(doc, package));
    const std::string before = readFile(package / "SvDoc" / "documentData");

    SvDocPackageContents unwritable;
    unwritable.documentData = PropertyList(PlistDictionary{{"sv_Bad", PropertyList(std::string("\xff\xfe"))}});
    std::string error;
    EXPECT_FALSE(SvDocPackage_Write(unwritable, package.string(), false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readFile(package / "SvDoc" / "documentData"), before);
    // Nothing is left beside it either.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 2u);  // the package and the audio file

    SvDocPackageContents good;
    good.documentData = doc.docDataSaverDict(false);
    EXPECT_FALSE(SvDocPackage_Write(good, (folder / "no-such-dir" / "X.sv3").string(), false, &error));
}

TEST_F(PackageTest, ANewPackageFolderFollowsTheUsersFileModeMask) {
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}});
    const mode_t previous = ::umask(027);
    const bool saved = save(doc, folder / "Mode.sv3");
    ::umask(previous);
    ASSERT_TRUE(saved);
    struct stat info {};
    ASSERT_EQ(::stat((folder / "Mode.sv3").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
}

TEST_F(PackageTest, SavingOverAPackageReplacesItWhole) {
    const fs::path package = folder / "Again.sv3";
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}});
    ASSERT_TRUE(save(doc, package));
    writeFile(package / "SvDoc" / "stale", "old");
    doc.setSilenceAtEnd(441);
    ASSERT_TRUE(save(doc, package));
    EXPECT_FALSE(fs::exists(package / "SvDoc" / "stale"));
    SvDocData copy;
    ASSERT_TRUE(load(copy, package));
    EXPECT_EQ(copy.silenceAtEnd(), 441);
}

// Everything in a folder, the folder included, last changed `age` ago.
void ageWhole(const fs::path& path, std::chrono::minutes age) {
    const auto then = fs::file_time_type::clock::now() - age;
    for (const auto& entry : fs::recursive_directory_iterator(path)) fs::last_write_time(entry.path(), then);
    fs::last_write_time(path, then);
}

// A folder as a save stopped midway leaves it: a document and some audio.
fs::path leftBySave(const fs::path& parent, const std::string& name, std::chrono::minutes age) {
    const fs::path folder = parent / name;
    fs::create_directories(folder / "Audio");
    writeFile(folder / "Audio" / "bouncedAudio", std::string(4096, 'a'));
    ageWhole(folder, age);
    return folder;
}

// What a save stopped midway leaves beside the package goes the next time
// the package is opened or saved; what a running save holds, what changed
// lately and what is not this package's stays.
TEST_F(PackageTest, StaleStagingFoldersGoWhenThePackageIsOpenedOrSaved) {
    const fs::path package = folder / "Album.sv3";
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}});
    ASSERT_TRUE(save(doc, package));
    const std::chrono::minutes old{10}, recent{1};
    struct Left {
        const char* name;
        std::chrono::minutes age;
        bool held;
        bool goes;
    } const left[] = {
        {".Album.sv3.saving-Ab12Cd", old, false, true},
        {".Album.sv3.previous-Ef34Gh", old, false, true},
        {".Album.sv3.saving-Ij56Kl", recent, false, false},  // perhaps another program's save
        {".Album.sv3.saving-Mn78Op", old, true, false},       // a running save's
        {".Other.sv3.saving-Qr90St", old, false, false},
        {".Album.sv3.saving-Uv12Wx3", old, false, false},    // no name a save makes
        {"Album.sv3.saving-Yz34Ab", old, false, false},
    };
    for (const bool byOpening : {true, false}) {
        SCOPED_TRACE(byOpening ? "opened" : "saved");
        std::vector<std::unique_ptr<SvPackageStagingLock>> saves;
        for (const Left& l : left) {
            const fs::path made = leftBySave(folder, l.name, l.age);
            if (l.held) saves.push_back(std::make_unique<SvPackageStagingLock>(made));
        }
        if (byOpening) {
            SvDocData opened;
            ASSERT_TRUE(load(opened, package));
        } else {
            ASSERT_TRUE(save(doc, package));
        }
        for (const Left& l : left) EXPECT_EQ(fs::exists(folder / l.name), !l.goes) << l.name;
        saves.clear();
        for (const Left& l : left) fs::remove_all(folder / l.name);
    }
}

// A package whose own folders the user made read-only is saved in place
// without its old version staying beside it. Permission bits do not stop
// root, so as root the save runs in a child process as the user nobody,
// over folders of its own.
TEST_F(PackageTest, SavingAReadOnlyPackageInPlaceLeavesNothingBeside) {
    constexpr uid_t kNobody = 65534;
    const bool root = ::geteuid() == 0;
    std::string pattern = ::testing::TempDir() + "svreadonly-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path own = pattern;
    ASSERT_EQ(::chmod(own.c_str(), 0755), 0);
    if (root) ASSERT_EQ(::chown(own.c_str(), kNobody, kNobody), 0);
    const fs::path package = own / "Locked.sv3";
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}});
    SvDocPackageContents contents;
    contents.documentData = doc.docDataSaverDict(false);

    // The child's exit code: 0 saved, 1 the first save failed, 2 the save
    // in place failed, 3 no user to become.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
        if (!SvDocPackage_Write(contents, package.string(), false)) ::_exit(1);
        writeFile(package / "Audio" / "take.raw", std::string(1 << 20, 't'));
        for (const fs::path& part : {package / "Audio", package / "SvDoc", package}) ::chmod(part.c_str(), 0555);
        ::_exit(SvDocPackage_Write(contents, package.string(), false) ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(own)) beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"Locked.sv3"});
    SvDocPackageContents read;
    EXPECT_TRUE(SvDocPackage_Read(read, package.string()));
    EXPECT_EQ(readFile(package / "Audio" / "take.raw").size(), 1u << 20) << "the audio stays in the package";
    SvPackage_RemoveWhole(own);
}

TEST_F(PackageTest, SavingAgainKeepsTheDocumentsOwnAudio) {
    const fs::path package = folder / "Rendered.sv3";
    SvDocData doc;
    fillDocument(doc, {{100000, 88200}});
    ASSERT_TRUE(save(doc, package, true));
    writeFile(package / "Audio" / "bouncedAudio", "rendered disc image");
    ASSERT_TRUE(save(doc, package, false));
    EXPECT_EQ(readFile(package / "Audio" / "bouncedAudio"), "rendered disc image");
    ASSERT_TRUE(save(doc, package, true));  // a new disc image starts empty again
    EXPECT_EQ(fs::file_size(package / "Audio" / "bouncedAudio"), 0u);
}

TEST_F(PackageTest, DiscImageFormHoldsOneRegionOverTheBouncedAudio) {
    const fs::path package = folder / "Image.sv3";
    SvDocData doc;
    fillDocument(doc, {{300000, 88200}, {200000, 88200}});
    doc.setSilenceAtEnd(1000);
    SvRegionMarker* index = doc.rgnArray()[1]->addNewMarkerAtAbsPos(doc.rgnArray()[1]->startAbsTime() + 50000, false);
    index->setName("Coda");
    doc.dataChange_marker();
    const int64_t indexTime = index->absTime();
    ASSERT_TRUE(save(doc, package, true));
    EXPECT_TRUE(fs::is_regular_file(package / "Audio" / "bouncedAudio"));
    EXPECT_EQ(fs::file_size(package / "Audio" / "bouncedAudio"), 0u);

    SvDocPackageContents contents;
    ASSERT_TRUE(SvDocPackage_Read(contents, package.string()));
    const PropertyList& data = *contents.documentData;
    EXPECT_EQ(sv::getLongLong(data, "sv_SilenceAtEnd"), 0);
    EXPECT_EQ(data.find("sv_DiscPiPath"), nullptr);
    const PlistArray& regions = *sv::getArray(data, "sv_RegionsList");
    ASSERT_EQ(regions.size(), 1u);
    const PropertyList& region = regions[0];
    EXPECT_EQ(*sv::getString(region, "sv_RegionName"), "Untitled");  // the document has no name yet
    EXPECT_EQ(sv::getLongLong(region, "sv_OffsetToPrev"), 88200);
    EXPECT_EQ(sv::getLongLong(*sv::getDict(region, "sv_AudioFile"), "sv_AudioFileLength"), doc.audioLength() - 88200);
    const PlistArray& first = *sv::getArray(region, "sv_RegionIndexes");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(sv::getLongLong(first[0], "sv_IndexPosition"), 0);
    EXPECT_EQ(sv::getLongLong(first[0], "sv_PauseLength"), 88200);
    const PlistArray& following = *sv::getArray(region, "sv_AudioIndexes");
    ASSERT_EQ(following.size(), 2u);  // the second region's track start and the index
    EXPECT_EQ(sv::getLongLong(following[1], "sv_IndexPosition"), indexTime - 88200);
    EXPECT_EQ(sv::getLongLong(following[1], "sv_PauseLength"), -1);

    // Read back, the image region plays from the package's own audio folder.
    fs::resize_file(package / "Audio" / "bouncedAudio", 8);
    engine.formats[(package / "Audio" / "bouncedAudio").string()] =
        cdFormat(static_cast<uint32_t>(doc.audioLength() - 88200 + 1000));
    PackageHost host;
    host.audioDir = (package / "Audio").string();
    SvDocData image;
    image.setDocument(&host);
    ASSERT_TRUE(image.setDataWithDocDict(&data, nullptr));
    ASSERT_EQ(image.rgnArray().size(), 1u);
    EXPECT_TRUE(image.isDiscImage(true));
    EXPECT_EQ(image.sortedMarkers().back()->absTime(), indexTime);
}

TEST_F(PackageTest, MinimalRegionDictionaryReadsWithDefaults) {
    const std::string path = makeAudioFile("m.wav", cdFormat(50000));
    SvAudioFile* file = SvAudioFile::audioFileFromPathArray({path});
    ASSERT_NE(file, nullptr);
    PlistDictionary dict;
    file->numUserRgnsIncr(nullptr);
    sv::setDict(dict, "sv_AudioFile", *file->docDict());
    file->numUserRgnsDecr(nullptr);
    const SvFadeCurve curve;
    sv::setDict(dict, "sv_FadeInCurve", *curve.docDict());
    sv::setDict(dict, "sv_FadeOutCurve", *curve.docDict());
    SvDocData doc;
    auto region = SvRegion::fileRegionWithDocDict(PropertyList(dict), &doc, false, nullptr);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->name(), "Untitled Region");
    EXPECT_EQ(region->storedOffsetToPrevRgn(), 0);
    EXPECT_EQ(region->trimAtBegin() + region->trimAtEnd() + region->fadeInLength() + region->fadeOutLength(), 0);
    EXPECT_EQ(region->gainForChannel(5), 1.0);
    EXPECT_FALSE(region->autoFadeIn());
    EXPECT_FALSE(region->autoFadeOut());
    EXPECT_TRUE(region->regionMarkers().empty() && region->audioMarkers().empty());

    dict.erase("sv_FadeOutCurve");
    EXPECT_EQ(SvRegion::fileRegionWithDocDict(PropertyList(dict), &doc, false, nullptr), nullptr);
    region.reset();
}

}  // namespace
