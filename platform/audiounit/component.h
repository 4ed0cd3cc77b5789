#pragma once
// The registry of installed third-party audio plug-ins ("components"): each
// one is found by its type, subtype and manufacturer codes, which stay the
// same from run to run.

#include <cstdint>
#include <memory>
#include <string>

namespace platform::audiounit {

using FourCharCode = std::uint32_t;
using Status = std::int32_t;

constexpr FourCharCode fourCharCode(const char (&text)[5]) {
  return (static_cast<FourCharCode>(static_cast<unsigned char>(text[0])) << 24) |
         (static_cast<FourCharCode>(static_cast<unsigned char>(text[1])) << 16) |
         (static_cast<FourCharCode>(static_cast<unsigned char>(text[2])) << 8) |
         static_cast<FourCharCode>(static_cast<unsigned char>(text[3]));
}

// Status codes of the layer.
constexpr Status kNoError = 0;
constexpr Status kInvalidArgument = -50;
constexpr Status kNoVersionResource = -192;
constexpr Status kPropertyNotProvided = -10879;
constexpr Status kPropertyNotWritable = -10865;
constexpr Status kCannotOpen = -2000;

// A search mask or a component's identity; zero fields of a mask match
// anything.
struct ComponentDescription {
  FourCharCode type = 0;
  FourCharCode subtype = 0;
  FourCharCode manufacturer = 0;
  std::uint32_t flags = 0;
  std::uint32_t flagsMask = 0;
};

// An installed component; valid until the registry is reloaded.
struct ComponentEntry;
using Component = const ComponentEntry*;

// The next component after `previous` (null: from the start) that matches
// the mask, or null.
Component findNextComponent(Component previous, const ComponentDescription& mask);

// The component's identity and its display name ("Maker: Unit", or only
// "Unit" when the plug-in names no maker).
Status getComponentInfo(Component component, ComponentDescription* description, std::string* name);

// The component's version packed as major << 16 | minor << 8 | revision;
// kNoVersionResource when the plug-in states none.
Status getComponentVersion(Component component, std::uint32_t* version);

// The newest modification time, in nanoseconds since the epoch, of the
// folder the component was installed in and of its description files, as
// the registry listed it: a plug-in that states no version is known to be
// unchanged by this.
Status getComponentBundleModified(Component component, std::int64_t* modified);

// The version packing of a plug-in's minor and micro version numbers.
std::uint32_t packedVersion(std::uint32_t minor, std::uint32_t micro);

// The URI of the folder the component's plug-in was installed in, and the
// plug-in's own URI.
Status getComponentBundle(Component component, std::string* bundleUri, std::string* pluginUri = nullptr);

// The environment variables through which a host tells a checking tool the
// folder and the URI of the one plug-in it is to check.
constexpr const char kUnitBundleVariable[] = "SENVOLA_UNIT_BUNDLE";
constexpr const char kUnitUriVariable[] = "SENVOLA_UNIT_URI";

// From now on only the plug-ins of one installed folder are read, or only
// the one with the given URI there (a tool that checks one plug-in need not
// read them all); an empty folder reads every one again. Components found
// earlier become invalid.
void limitComponentsToBundle(const std::string& bundleUri, const std::string& pluginUri = {});

// Forgets the installed components and reads them again (after plug-ins
// were installed, or the plug-in search path changed). Components found
// earlier become invalid.
void reloadComponents();

// Drops the plug-in descriptions that no open instance uses, and gives the
// heap they took back to the system. A plug-in's description (its folder
// and the LV2 vocabularies, read when its first instance is opened) stays
// loaded for the next instance otherwise: after a scan that opened every
// installed plug-in once, that is a description per folder. The next
// instance reads its description again. Answers how many were dropped.
std::size_t releaseUnusedDescriptions();
// How many plug-in folders have their description loaded.
std::size_t loadedDescriptionCount();

}  // namespace platform::audiounit
