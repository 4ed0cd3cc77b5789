#include "app/document/doc_data.h"

#include <gtest/gtest.h>

#include "tests/app/document/test_support.h"

namespace {

using doctest::DocumentTest;
using platform::foundation::PlistArray;
using platform::foundation::PlistDictionary;
using platform::foundation::PropertyList;

class DocDataTest : public DocumentTest {};

class NamedDocument : public SvDocumentHost {
public:
    std::string displayName() const override { return name; }
    std::string internalBouncedAudioFilePath() const override { return bounced; }
    void setDocumentDirty(bool dirty) override { this->dirty = dirty; }
    std::string name;
    std::string bounced;
    bool dirty = false;
};

TEST(DocData, NewDocumentIsEmptyWithThePreferredPause) {
    SvDocData doc(66150);
    EXPECT_TRUE(doc.rgnArray().empty());
    EXPECT_EQ(doc.numTracks(), 0u);
    EXPECT_EQ(doc.audioLength(), 0);
    EXPECT_TRUE(doc.discHasNoAudio());
    EXPECT_EQ(doc.defaultPause(), 66150);
    EXPECT_EQ(doc.nameIndex_trk(), 1);
    EXPECT_EQ(doc.nameIndex_trk(), 2);
    EXPECT_EQ(doc.nameIndex_idx(), 1);
    EXPECT_EQ(doc.docName(), "Untitled");
    EXPECT_TRUE(doc.cdTextInfo().isDiscInfo());
}

TEST(DocData, SettingsRefuseNegativeValues) {
    SvDocData doc;
    doc.setSilenceAtEnd(-1);
    doc.setDefaultPause(-1);
    doc.set_offsetStops(-1);
    doc.set_offsetIndexes(32767);
    EXPECT_EQ(doc.silenceAtEnd(), 0);
    EXPECT_EQ(doc.defaultPause(), 0);
    EXPECT_EQ(doc.offsetStops(), 0);
    EXPECT_EQ(doc.offsetIndexes(), 32767);
}

TEST(DocData, UpcEanCodeHasTwelveOrThirteenDigits) {
    SvDocData doc;
    EXPECT_FALSE(doc.setUpcEanCode(std::string("12345678901")));
    EXPECT_FALSE(doc.upcEanCode());
    EXPECT_TRUE(doc.setUpcEanCode(std::string("1234567890123")));
    EXPECT_EQ(doc.upcEanCode(), "1234567890123");
    EXPECT_TRUE(doc.setUpcEanCode(std::string("123456789012")));
    EXPECT_EQ(doc.upcEanCode(), "123456789012");
    // A refused code leaves the stored one.
    for (const char* bad : {"12345678901\n", "12345678901A", "12345678901234", "1234567890123\n"}) {
        EXPECT_FALSE(doc.setUpcEanCode(std::string(bad))) << bad;
        EXPECT_EQ(doc.upcEanCode(), "123456789012") << bad;
    }
    EXPECT_TRUE(doc.setUpcEanCode(std::string()));
    EXPECT_FALSE(doc.upcEanCode());
    doc.setUpcEanCode(std::string("123456789012"));
    EXPECT_TRUE(doc.setUpcEanCode(std::nullopt));
    EXPECT_FALSE(doc.upcEanCode());
}

TEST(DocData, DocumentNameBecomesTheDiscTitleOnlyWhileThatIsEmpty) {
    NamedDocument owner;
    owner.name = "Album.sv3";
    SvDocData doc;
    doc.setDocument(&owner);
    EXPECT_EQ(doc.docName(), "Album");
    doc.setDocumentName("/music/First Name.sv3");
    EXPECT_EQ(doc.cdTextInfo().title, "First Name");
    EXPECT_TRUE(owner.dirty);
    doc.setDocumentName("/music/Second Name.sv3");
    EXPECT_EQ(doc.cdTextInfo().title, "First Name");

    NamedDocument other;
    doc.setDocument(&other);
    EXPECT_EQ(doc.getDocument(), &owner);
    doc.setDocument(nullptr);
    EXPECT_EQ(doc.getDocument(), nullptr);
}

TEST_F(DocDataTest, DiscImageNeedsCdAudioAtTheLeadInWithoutProcessing) {
    struct Case {
        const char* name;
        int64_t firstOffset;
        int64_t secondOffset;  // 1 for no second region
        bool withMixPlugin;
        bool expected;
    };
    const Case cases[] = {
        {"one image region", 88200, 1, false, true},
        {"offset one frame short", 88199, 1, false, false},
        {"overlapping second region", 88200, -10, false, false},
        {"mix plug-in", 88200, 1, true, false},
        {"second region after a gap", 88200, 0, false, true},
    };
    for (const auto& c : cases) {
        SvDocData doc;
        std::vector<RegionSpec> specs{{200000, c.firstOffset}};
        if (c.secondOffset != 1) specs.push_back({200000, c.secondOffset});
        fillDocument(doc, specs);
        if (c.withMixPlugin) doc.setPiSpecs(PlistArray{PropertyList(PlistDictionary{})});
        EXPECT_EQ(doc.isDiscImage(false), c.expected) << c.name;
        EXPECT_EQ(doc.hasToBeCachedBeforeBurning(), !c.expected) << c.name;
    }
}

TEST_F(DocDataTest, DiscImageRefusesFadesGainsAndOtherFormats) {
    SvDocData doc;
    fillDocument(doc, {{200000, 88200}});
    EXPECT_TRUE(doc.isDiscImage(true));
    doc.rgnArray()[0]->setGain(0.5, 1);
    EXPECT_FALSE(doc.isDiscImage(true));
    doc.rgnArray()[0]->setGain(1.0, 1);
    doc.rgnArray()[0]->setFadeLength(10, true);
    EXPECT_FALSE(doc.isDiscImage(true));

    SvDocData mono;
    const std::string path = makeAudioFile("mono.wav", doctest::cdFormat(200000, 1));
    std::vector<std::unique_ptr<SvRegion>> regions;
    regions.push_back(SvRegion::fileRegionWithPathArray({path}, &mono, 88200));
    mono.setRgnArray(std::move(regions));
    mono.dataChange_structure();
    EXPECT_FALSE(mono.isDiscImage(true));
}

TEST_F(DocDataTest, InternalDiscImageIsTheDocumentsOwnBouncedFile) {
    NamedDocument owner;
    SvDocData doc;
    doc.setDocument(&owner);
    fillDocument(doc, {{200000, 88200}});
    owner.bounced = doc.rgnArray()[0]->audioFilePath();
    EXPECT_TRUE(doc.isInternalDiscImage());
    owner.bounced = "/elsewhere/bouncedAudio";
    EXPECT_FALSE(doc.isInternalDiscImage());
    EXPECT_EQ(doc.audioFilePaths(), std::vector<std::string>{doc.rgnArray()[0]->audioFilePath()});
}

TEST_F(DocDataTest, SelectedMarkersFollowDiscOrder) {
    SvDocData doc;
    fillDocument(doc, {{2000000, 88200}});
    SvRegionMarker* late = doc.rgnArray()[0]->addNewMarkerAtAbsPos(900000, false);
    SvRegionMarker* early = doc.rgnArray()[0]->addNewMarkerAtAbsPos(500000, false);
    doc.dataChange_marker();
    doc.selectMarkers({late, early});
    EXPECT_EQ(doc.selectedMarkers(), (std::vector<SvRegionMarker*>{early, late}));
    doc.selectMarkers({early});
    EXPECT_EQ(doc.selectedMarkers(), std::vector<SvRegionMarker*>{early});
    doc.unselectAllMarkers();
    EXPECT_TRUE(doc.selectedMarkers().empty());
    early->markerSetSelected(true);
    doc.doDeselectAllMarkers1();
    EXPECT_FALSE(early->markerIsSelected());
    EXPECT_FALSE(doc.anyRegionIsSelected());
    doc.rgnArray()[0]->setSelected(true);
    EXPECT_EQ(doc.selectedRegions(), std::vector<SvRegion*>{doc.rgnArray()[0].get()});
    EXPECT_EQ(doc.audioLengthBytes(), doc.audioLength() * 4);
}

}  // namespace

namespace {

TEST_F(DocDataTest, MovingTheDiscFileReachesEveryRegionOfThatFile) {
    SvDocData doc;
    fillDocument(doc, {{200000, 88200}, {200000, 0}});
    const std::string oldPath = doc.rgnArray()[0]->audioFilePath();
    const std::string untouched = doc.rgnArray()[1]->audioFilePath();
    const std::string newPath = makeAudioFile("moved.wav", doctest::cdFormat(200000));
    doc.setDiscFileWithPath(oldPath, newPath);
    EXPECT_EQ(doc.rgnArray()[0]->audioFilePath(), newPath);
    EXPECT_EQ(doc.rgnArray()[1]->audioFilePath(), untouched);
}

TEST(DocData, MixChainIsNamedMixByDefault) { EXPECT_EQ(SvDocData().piPathOwnerName(), "Mix"); }

}  // namespace
