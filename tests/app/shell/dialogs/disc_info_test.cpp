#include "app/shell/dialogs/disc_info_form.h"

#include <gtest/gtest.h>

#include "tests/app/shell/dialogs/dialog_fixture.h"

namespace {

using dialogtest::DialogTest;

class DiscInfoTest : public DialogTest {};

TEST(DiscOffsetTest, KeepsTheLowSixteenBitsAsASignedValue) {
  const struct {
    const char* typed;
    int16_t stored;
  } cases[] = {{"0", 0}, {"120", 120}, {"32767", 32767}, {"40000", -25536}, {"70000", 4464},
               {"-5", -5}, {"12abc", 12}, {"abc", 0}, {"99999999999999999999", -1}};
  for (const auto& c : cases) EXPECT_EQ(SvDiscOffsetFromText(c.typed), c.stored) << c.typed;
}

TEST_F(DiscInfoTest, OkStoresOffsetsTimesCodeAndCdText) {
  fill({{441000, 88200}});
  SvDiscInfoForm form;
  form.readFromDocData(doc);
  EXPECT_EQ(form.firstStart, "0");
  EXPECT_EQ(form.pauseLength, frames(88200));
  form.firstStart = "70000";   // 16-bit form 4464
  form.otherStarts = "40000";  // negative in 16 bits: stored as 0
  form.stopPoints = "-3";
  form.indexes = "300";
  form.pauseLength = frames(44100);
  form.silenceAtEnd = frames(88200 * 2);
  form.upcCode = "0123456789012";
  form.albumName = "Album";
  form.performer = "Band";
  form.message = "";
  form.writeToDocData(doc);
  EXPECT_EQ(doc.offsetStart1(), 4464);
  EXPECT_EQ(doc.offsetStarts(), 0);
  EXPECT_EQ(doc.offsetStops(), 0);
  EXPECT_EQ(doc.offsetIndexes(), 300);
  EXPECT_EQ(doc.defaultPause(), 44100);
  EXPECT_EQ(doc.silenceAtEnd(), 176400);
  EXPECT_EQ(doc.upcEanCode(), std::optional<std::string>("0123456789012"));
  EXPECT_EQ(doc.cdTextInfo().title, "Album");
  EXPECT_EQ(doc.cdTextInfo().performer, "Band");

  // Reading back shows what was stored.
  SvDiscInfoForm again;
  again.readFromDocData(doc);
  EXPECT_EQ(again.firstStart, "4464");
  EXPECT_EQ(again.upcCode, "0123456789012");
  EXPECT_EQ(again.silenceAtEnd, frames(176400));
  EXPECT_EQ(again.albumName, "Album");
}

// A code that is not 12 or 13 digits is refused with the alert and the
// form writes nothing; an empty one clears the code.
TEST_F(DiscInfoTest, UpcCodeThatFailsItsCheckIsRefusedWithTheAlert) {
  const struct {
    std::string typed;
    std::optional<std::string> stored;  // nothing: no code
    bool written;
  } cases[] = {{"123456789012", "123456789012", true},  {"1234567890123", "1234567890123", true},
               {"", std::nullopt, true},                  {"12345678901", "999999999999", false},
               {"12345678901234", "999999999999", false}, {"12345678901A", "999999999999", false},
               {"123456789012\n", "999999999999", false}, {"1234 5678 9012", "999999999999", false}};
  for (const auto& c : cases) {
    doc.setUpcEanCode(std::string("999999999999"));
    doc.cdTextInfo().title = "Before";
    alerts.messages.clear();
    SvDiscInfoForm form;
    form.readFromDocData(doc);
    form.upcCode = c.typed;
    form.albumName = "After";
    EXPECT_EQ(form.writeToDocData(doc), c.written) << c.typed;
    EXPECT_EQ(doc.upcEanCode(), c.stored) << c.typed;
    EXPECT_EQ(doc.cdTextInfo().title, c.written ? "After" : "Before") << c.typed;
    EXPECT_EQ(alerts.messages.size(), c.written ? 0u : 1u) << c.typed;
  }
}

TEST_F(DiscInfoTest, EmptyOrRefusedTimesLeaveTheDocumentAlone) {
  doc.setDefaultPause(88200);
  doc.setSilenceAtEnd(44100);
  SvDiscInfoForm form;
  form.readFromDocData(doc);
  form.pauseLength = "";
  form.silenceAtEnd = "-" + frames(44100);  // the field takes no negative time
  form.writeToDocData(doc);
  EXPECT_EQ(doc.defaultPause(), 88200);
  EXPECT_EQ(doc.silenceAtEnd(), 44100);
}

TEST_F(DiscInfoTest, TheCodeFieldKeepsItsTextWhenTheDocumentHasNoCode) {
  SvDiscInfoForm form;
  form.upcCode = "from the dialog";
  form.readFromDocData(doc);
  EXPECT_EQ(form.upcCode, "from the dialog");
}

}  // namespace
