#pragma once
// Hands the toolkit's main object the start and stop steps of the layers
// above its foundation: the rasteriser's shared buffer, the fonts and the
// drawing defaults, the rendered-image index and the image caches. Called
// once before the toolkit is first started.

void GInstallToolkitSteps();
