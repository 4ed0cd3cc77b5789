#pragma once
// Loads sampled values into one curve of a layered graph view: the shape
// with id curveIndex + 1 of the layer with the given id. Sample i lies at
// x = i / count of the layer's normalised width. Without values (a null
// array or count 0) the shape is switched off instead. The view is redrawn
// only when the shape changed; a missing layer or shape does nothing.

class GAGLayerView;

void SetLayerCurve(GAGLayerView& view, long layerId, long curveIndex, const float* values, unsigned long count);
