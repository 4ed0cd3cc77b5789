#pragma once
// Loading the previous major version's plug-in setting and chain files into
// live plug-ins: a setting file into an instance, a chain chunk or chain
// file into a chain owner, and the chains of an older document into its
// mix chain and region chains. The records themselves are decoded by the
// document model.

#include <cstdint>
#include <string>

#include "app/document/older_plugin_records.h"

class SvDocData;
class SvPluginChainOwner;
class SvPluginInstance;

// Applies a previous-version parameter list: every stored entry must have a
// parameter of the same highest value; the entries from 1 on set the
// parameters (entry 0, the bypass, is never applied). False, nothing
// applied, otherwise.
bool SvPiSetting_ApplyOldParameters(SvPluginInstance* instance, const Sv2Pi* setting);

// Reads the setting file's setting for the instance's plug-in, applies it
// and names the instance's setting after it; false, the instance unchanged,
// on any failure.
bool SvOlderPiSetting_LoadIntoInstance(SvPluginInstance* instance, const std::string& path);

// Replaces the owner's chain by the plug-ins of a chain chunk. False when
// the chunk cannot be read. A chunk without a valid chain record leaves the
// chain alone and answers true. Otherwise the chain is emptied and refilled
// with what can be made; true only when every entry had a usable setting.
bool SvOlderPiChain_LoadChunk(Sv2FileReader& reader, SvPluginChainOwner& owner, platform::carbon::FourCharCode type,
                              int32_t id);

// A chain file ('piPh', chunk 'sV!3' 1000) into the owner.
bool SvOlderPiChain_LoadFile(const std::string& path, SvPluginChainOwner& owner);

// An older document's chains: chunk 'sV!3' 999 into the mix chain, 1000 + k
// into the k-th region's chain. True when all of them loaded.
bool SvOlderPiChain_LoadDocument(Sv2FileReader& reader, SvDocData& docData);
