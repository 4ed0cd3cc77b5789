#pragma once
// The time grid behind the synthesizer editor's envelope graphs: vertical
// lines only, one every `stepX` from `originX`, fading by level; the grid
// takes no presses.

#include <cstdint>

class GAGAsGrid;

// `backgroundAlpha` is the alpha of the grid's background colour.
void GKessaStyleTimeGrid(GAGAsGrid& grid, uint8_t backgroundAlpha, double originX, double stepX);
