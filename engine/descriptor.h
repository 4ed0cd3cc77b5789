#pragma once
// What the catalogue and the interface need of a plug-in descriptor: its
// identity, channel counts, editor flag and a factory for processors.  The
// loaders provide the descriptors and own them.

#include <cstdint>

#include "engine/named_object.h"

class CZEPTPlugInProcessor;

class CKestinDescriptor : public CNamedObject {
 public:
  virtual int32_t UniqueID() const = 0;
  virtual int32_t SubID() const = 0;
  virtual int32_t NumIns() const = 0;
  virtual int32_t NumOuts() const = 0;
  virtual bool HasEditor() const { return false; }
  // A new processor owned by the caller, or null.
  virtual CZEPTPlugInProcessor* CreateInstance(int32_t argument) = 0;
};
