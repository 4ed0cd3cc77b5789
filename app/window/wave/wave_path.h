#pragma once
// The waveform of a region channel is kept in the wave cache as the same
// line figure the views draw (SvWavePath of the canvas).

#include "app/window/wave/wave_canvas.h"
