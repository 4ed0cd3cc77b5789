#pragma once
// Finding resource records by name: the toolkit-wide look-up (by default the
// loaded resource bundles in load order) and a registration map for records
// registered by name.

#include <map>
#include <string>

#include "toolkit/foundation/resource_format.h"

// The record with type 0, named "GResFormat_0", without data.
const GResFormat& GNullResFormat();

class GResIndex {
public:
    static GResIndex& Instance();
    // Inserts, or replaces the record registered under the name.
    void Register(const std::string& name, const GResFormat* record);
    // False (and out untouched) for an unknown name.
    bool Find(const std::string& name, const GResFormat*& out) const;

private:
    std::map<std::string, const GResFormat*> records_;
};

using GResourceLookup = bool (*)(const char* name, const GResFormat** out);

// The look-up that the start-up information names.
bool GGetResource(const char* name, const GResFormat** out);
// Asks every loaded bundle in load order; the first that answers wins.
bool GFindResourceInBundles(const char* name, const GResFormat** out);
