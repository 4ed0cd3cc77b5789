#include "toolkit/editors/widgets/line_setters.h"

bool SetLineWidthAll(GFXLineTriple& lines, float width) {
    bool changed = false;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->GetLineWidth() == width) continue;
        line->SetWidth(width);
        changed = true;
    }
    return changed;
}

bool SetLineColourAll(GFXLineTriple& lines, const GRGB& colour) {
    bool changed = false;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const GRGB& held = line->GetLineColor();
        if (held.r == colour.r && held.g == colour.g && held.b == colour.b) continue;
        line->SetColor(colour);
        changed = true;
    }
    return changed;
}
