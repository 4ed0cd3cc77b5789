#pragma once
// The fonts built into the program: the bitmap font "arial" and the Type 1
// font "u004322t", as resource records over static data, registered by name
// in the toolkit's resource index so that the font loader finds them.

class GResFormat;

const GResFormat& GBuiltInBitmapFont();
const GResFormat& GBuiltInType1Font();
// Registers both records under their names; safe to call more than once.
void GRegisterBuiltInFonts();
