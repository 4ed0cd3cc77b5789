#pragma once
// Setters of the graph's shapes and values redraw only on a change: this
// stores a field and says whether it changed.

namespace graph_layer {

template <typename T>
bool Store(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace graph_layer
