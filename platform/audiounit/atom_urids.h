#pragma once
// Finds every URID an atom holds, so that an atom can leave one process's URI
// numbering for another's: the type of each atom, and inside the atoms whose
// bodies are laid out by the atom vocabulary the object's id, type and
// property keys and contexts, URID values, a URID vector's children, a
// literal's datatype and language, a sequence's time unit and its events'
// atoms, a tuple's atoms. Other bodies are the plug-in's own bytes and hold
// no URIDs this walk could know. The walk checks every size against its
// container, so it is also what refuses a malformed atom.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform::audiounit {

// How an atom's body is laid out, as far as its URIDs are concerned.
enum class AtomLayout { Opaque, Object, Blank, Tuple, Sequence, Vector, Urid, Literal, Property };

// The layout of atoms of the type `uri` (null or any other URI: Opaque).
AtomLayout atomLayoutOf(const char* uri);

// Atoms inside atoms deeper than this are refused: the walk recurses.
constexpr int kAtomMostDepth = 32;

// The layout of an atom type, by its URID in the atom's own numbering.
using AtomLayoutOf = std::function<AtomLayout(std::uint32_t urid)>;
// Called with the byte offset (from the atom's start) and value of every
// nonzero URID, in the order they lie; answers why the atom is refused, or
// nothing to go on. 0 stands for "none" in every URID field and is skipped.
using UridVisit = std::function<std::string(std::size_t offset, std::uint32_t urid)>;

// Walks the atom of `size` bytes (header and body) at `bytes`; answers why it
// is malformed or refused by `visit`, empty when it is sound. `size` must be
// exactly the atom's.
std::string visitAtomUrids(const std::uint8_t* bytes, std::size_t size, const AtomLayoutOf& layoutOf,
                           const UridVisit& visit);

}  // namespace platform::audiounit
