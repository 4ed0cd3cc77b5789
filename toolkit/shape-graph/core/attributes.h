#pragma once
// Store-if-changed: every setter of the shape graph is built on these, so a
// caller learns from the result whether anything needs redrawing.

#include "toolkit/foundation/ref_counted.h"

namespace ZUZ {

// Assigns when the two differ and answers true; else changes nothing.
template <typename T>
bool SetAttribute(T& target, const T& value) {
    if (target == value) return false;
    target = value;
    return true;
}

// Holders compare by the object they hold; the new object gains its
// reference before the old one loses its.
template <typename T>
bool SetAttribute(GRP<T>& target, const GRP<T>& value) {
    if (target.Get() == value.Get()) return false;
    target = value;
    return true;
}

// Replaces the bits under the mask with bits; true when the word changed.
template <typename T>
bool SetMaskedAttribute(T& word, T mask, T bits) {
    if ((word & mask) == bits) return false;
    word = (word & mask) | bits;
    return true;
}

}  // namespace ZUZ
