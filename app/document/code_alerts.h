#pragma once
// The alerts for a typed ISRC or UPC/EAN code that fails its check, shown
// through the document's alerts wherever a code is typed, so every field
// and cell refuses a code with the same words.

void SvShowBadIsrcAlert();
void SvShowBadUpcEanAlert();
