#include "plugins/reverb/convolution/response_description.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Host channel kinds of a 5.1 output: L R C LFE Ls Rs.
const OutputKinds kSurround = {0, 1, 7, 8, 4, 5};

std::string Plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n";
}

std::string Entry(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>";
}

TEST(ResponseDescription, BFormatSinksMarkTheirComponents) {
    const std::string body = Plist(Entry("Sink1", "B-format W") + Entry("Sink2", "Soundfield X") +
                                   Entry("Sink3", "B-format Y") + Entry("Sink4", "B-format Z") +
                                   Entry("Source1", "C") + Entry("Source2", "C") + Entry("Source3", "C") +
                                   Entry("Source4", "C") + "<key>BfRotate</key><real>30</real>"
                                   "<key>BfZoom</key><integer>1</integer>");
    std::string warnings;
    const auto d = ParseResponseDescription(body, 4, kSurround, &warnings);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->mode, ePM_BFormat);
    EXPECT_EQ(d->modeText, "Omni B-format");
    EXPECT_EQ(d->bFormatChannels, 4);
    EXPECT_EQ(d->sink, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(d->bFormat[0], 30.0f);
    EXPECT_EQ(d->bFormat[5], 1.0f);
    EXPECT_EQ(d->bFormat[2], 0.5f);  // BfPattern's default
    // Ten values were missing, each reported once in table order.
    EXPECT_EQ(warnings.rfind("Cavelle didn't find Bf1\nCavelle didn't find Bf2\nCavelle didn't find Bf3\n", 0), 0u);
    EXPECT_NE(warnings.find("Cavelle didn't find Bf11\n"), std::string::npos);
    EXPECT_EQ(warnings.find("Bf0\n"), std::string::npos);
    EXPECT_EQ(warnings.find("Bf5\n"), std::string::npos);
}

TEST(ResponseDescription, SourcesDecideBetweenOmniAndCircle) {
    const std::string circle = Plist(Entry("Source1", "L") + Entry("Source2", "R") + Entry("Source3", "Ls") +
                                     Entry("Source4", "Rs") + Entry("Sink1", "L") + Entry("Sink2", "R") +
                                     Entry("Sink3", "PZM L") + Entry("Sink4", "Dummyhead R"));
    auto d = ParseResponseDescription(circle, 4, kSurround);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->mode, ePM_SharedTail);
    EXPECT_EQ(d->modeText, "Discrete Circle");
    EXPECT_EQ(d->differingSources, 3);
    EXPECT_EQ(d->source, (std::vector<int>{0, 1, 4, 5}));
    EXPECT_EQ(d->sink, (std::vector<int>{0, 1, 0, 1}));

    const std::string omni = Plist(Entry("Source1", "S1") + Entry("Source2", "S1") + Entry("Source3", "S1") +
                                   Entry("Sink1", "L") + Entry("Sink2", "C") + Entry("Sink3", "Cs"));
    d = ParseResponseDescription(omni, 3, kSurround);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->mode, ePM_Direct);
    EXPECT_EQ(d->modeText, "Discrete Omni");
    EXPECT_EQ(d->source, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(d->sink, (std::vector<int>{0, 2, -1}));  // no centre-surround output
}

TEST(ResponseDescription, NameTables) {
    struct Case { const char* name; std::optional<int> source; } cases[] = {
        {"C12", 2}, {"C5", -1}, {"C7", -1}, {"LFE", 3}, {"S30", 0}, {"O8", 0}, {"O", 0}, {"none", 0},
        {"S31", std::nullopt}, {"S0", std::nullopt}, {"O9", std::nullopt}, {"l", std::nullopt}, {"", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(SourceNameValue(c.name, kSurround), c.source) << c.name;
    EXPECT_EQ(SourceNameValue("LFE", {0, 1}), -1);
    EXPECT_EQ(SinkNameValue("Soundfield Z", kSurround), 103);
    EXPECT_EQ(SinkNameValue("S", kSurround), -1);
}

TEST(ResponseDescription, RefusesWhatIsNotAPlainXmlDictionary) {
    const std::string bodies[] = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>L</string></array></plist>",
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY big \"xxxxxxxx\">]><plist version=\"1.0\"><dict>"
        "<key>Source1</key><string>&big;</string></dict></plist>",
        "<?xml version=\"1.0\"?><!DOCTYPE plist [ ]><plist version=\"1.0\"><dict></dict></plist>",
        std::string("bplist00\xd0\x08\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00\x00\x00\x00\x00\x00\x01"
                    "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x09", 42),
    };
    for (const auto& body : bodies) EXPECT_FALSE(ParseResponseDescription(body, 4, kSurround)) << body;
    EXPECT_FALSE(ParseResponseDescription(Plist(""), 0, kSurround));
}

}  // namespace
