#pragma once
// The disc options and CD-Text dialog as values: the four disc offsets, the
// default pause, the silence after the last region, the UPC/EAN code and the
// disc's CD-Text, read from and written to one document.

#include <string>

class SvDocData;

struct SvDiscInfoForm {
  // Tab 0 shows the disc options, tab 1 the CD-Text.
  static constexpr int kDiscOptionsTab = 0;
  static constexpr int kCdTextTab = 1;

  int tab = kDiscOptionsTab;
  std::string firstStart, otherStarts, stopPoints, indexes;
  std::string pauseLength, silenceAtEnd;
  std::string upcCode;
  std::string albumName, arranger, composer, message, performer, songwriter;

  // Fills the form from the document; the UPC/EAN field keeps what it
  // holds when the document has no code.
  void readFromDocData(const SvDocData& docData);
  // Writes the form into the document. Offsets keep their low 16 bits as a
  // signed value (the document stores 0 for a negative one); an empty time
  // leaves the document's value alone; an empty code means none. A code
  // that is not 12 or 13 digits is refused with the alert: false, and
  // nothing of the form is written.
  bool writeToDocData(SvDocData& docData) const;
};

// The low 16 bits of a typed offset, as the signed value the document takes.
int16_t SvDiscOffsetFromText(const std::string& text);
