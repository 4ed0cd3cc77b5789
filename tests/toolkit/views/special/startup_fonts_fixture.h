#pragma once
// The program's start-up fonts for one test. They set the drawing defaults
// too; the other tests of a program draw with the defaults as they were, so
// those come back at the end, with the cache gone and no port font look-up.

#include "toolkit/drawing/attributes.h"
#include "toolkit/drawing/port.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"

struct StartupFontsForATest {
    GILine line = gDefaultLine;
    GIFill fill = gDefaultFill;
    GIText text = gDefaultText;
    GStartupFonts fonts;
    bool started = false;
    // With outlineFirst the outline font is loaded before the start-up
    // fonts, as another font a program loads early would be, so that the
    // cache's first id is not the bitmap font's.
    explicit StartupFontsForATest(bool outlineFirst = false) {
        GFont::ShutdownFonts();
        GRegisterBuiltInFonts();
        if (outlineFirst && GFont::InitFonts()) {
            long early = 0;
            GFont::LoadFromResource(GBuiltInType1Font(), early);
        }
        started = GRegisterStartupFonts(fonts);
    }
    ~StartupFontsForATest() {
        GFont::ShutdownFonts();
        GSetPortFontLookup(nullptr);
        gDefaultLine = line;
        gDefaultFill = fill;
        gDefaultText = text;
    }
};
