#pragma once
// Loaders and the descriptors they own. A loader lists the things of one
// kind the engine can instantiate; the registry numbers the descriptors of
// all its loaders in one global index, the first loader's first.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/descriptor.h"

class CKestinLoaderList;

class CKestinLoader : public CNamedObject {
 public:
  // Registers itself with `registry` when one is given.
  CKestinLoader(CKestinLoaderList* registry, int32_t type, const std::string& name);
  // Deletes the descriptors from the last to the first.
  ~CKestinLoader() override;

  int32_t GetDescriptorCount() const { return static_cast<int32_t>(descriptors_.size()); }
  // Null outside 0 .. count-1.
  CKestinDescriptor* GetDescriptor(int32_t index) const;
  int32_t GetType() const { return type_; }

 protected:
  void AddDescriptor(CKestinDescriptor* descriptor) { descriptors_.push_back(descriptor); }

 private:
  std::vector<CKestinDescriptor*> descriptors_;
  int32_t type_;
};

// The registry does not own its loaders.
class CKestinLoaderList {
 public:
  static constexpr int32_t kNoLoaderType = 0xFFFF;

  virtual ~CKestinLoaderList() = default;

  void AddLoader(CKestinLoader* loader);
  CKestinLoader* GetLoader(int32_t index) const;
  int32_t GetLoaderCount() const { return static_cast<int32_t>(loaders_.size()); }
  int32_t GetDescriptorCount() const;
  // The descriptor at a global index, or null.
  CKestinDescriptor* GetDescriptor(int32_t globalIndex) const;
  int32_t GetLoaderType(int32_t globalIndex) const;

 private:
  // The loader holding a global index and the index within it.
  CKestinLoader* Locate(int32_t globalIndex, int32_t* localIndex) const;

  std::vector<CKestinLoader*> loaders_;
};

// A descriptor of a plug-in: its identity (unique ID and maker sub-ID),
// channel counts, a short name of at most nine characters and an opaque
// identity block.
class CKestinPlugInDescriptor : public CKestinDescriptor {
 public:
  static constexpr size_t kShortNameLength = 9;

  int32_t UniqueID() const final { return uniqueID_; }
  int32_t SubID() const final { return subID_; }
  int32_t NumIns() const final { return numIns_; }
  int32_t NumOuts() const final { return numOuts_; }

  // Copies at most nine characters and at most size-1, then a NUL (also
  // for a size of 0 or 1, which the caller's buffer must still hold).
  char* GetShortName(char* buffer, size_t size) const;
  int32_t GetFlags() const { return flags_; }
  int32_t GetReservedValue() const { return reserved_; }
  // Copies min(size, length) bytes of the identity block; answers the count.
  int32_t GetData(void* buffer, int32_t size) const;
  int32_t GetDataLength() const { return static_cast<int32_t>(data_.size()); }
  // The channel configuration to select when an instance is prepared.
  virtual int32_t GetConfigurationIndex() const { return -1; }
  virtual bool IsBuiltIn() const { return false; }

  void SetShortName(const char* name);
  void SetNumIns(int32_t value) { numIns_ = value; }
  void SetNumOuts(int32_t value) { numOuts_ = value; }
  void SetReservedValue(int32_t value) { reserved_ = value; }
  void SetUniqueID(int32_t value) { uniqueID_ = value; }
  void SetFlags(int32_t value) { flags_ = value; }
  void SetSubID(int32_t value) { subID_ = value; }
  // A length of 0 or less keeps no block.
  int SetData(const void* bytes, int32_t length);

 private:
  char shortName_[kShortNameLength + 1] = {};
  int32_t numIns_ = 0;
  int32_t numOuts_ = 0;
  int32_t reserved_ = 0;
  int32_t uniqueID_ = 0;
  int32_t flags_ = 0;
  int32_t subID_ = 0;
  std::vector<uint8_t> data_;
};

constexpr int32_t FourCC(const char (&text)[5]) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
                              (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
                              static_cast<uint32_t>(static_cast<unsigned char>(text[3])));
}
