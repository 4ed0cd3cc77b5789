#include "engine/plugins/loader.h"

#include <algorithm>
#include <cstring>

CKestinLoader::CKestinLoader(CKestinLoaderList* registry, int32_t type, const std::string& name) : type_(type) {
  SetCFName(name);
  if (registry) registry->AddLoader(this);
}

CKestinLoader::~CKestinLoader() {
  for (auto it = descriptors_.rbegin(); it != descriptors_.rend(); ++it) delete *it;
}

CKestinDescriptor* CKestinLoader::GetDescriptor(int32_t index) const {
  if (index < 0 || index >= GetDescriptorCount()) return nullptr;
  return descriptors_[static_cast<size_t>(index)];
}

void CKestinLoaderList::AddLoader(CKestinLoader* loader) {
  if (loader) loaders_.push_back(loader);
}

CKestinLoader* CKestinLoaderList::GetLoader(int32_t index) const {
  if (index < 0 || index >= GetLoaderCount()) return nullptr;
  return loaders_[static_cast<size_t>(index)];
}

int32_t CKestinLoaderList::GetDescriptorCount() const {
  int32_t total = 0;
  for (const CKestinLoader* loader : loaders_) total += loader->GetDescriptorCount();
  return total;
}

CKestinLoader* CKestinLoaderList::Locate(int32_t globalIndex, int32_t* localIndex) const {
  if (globalIndex < 0) return nullptr;
  int32_t passed = 0;
  for (CKestinLoader* loader : loaders_) {
    const int32_t count = loader->GetDescriptorCount();
    if (globalIndex < passed + count) {
      *localIndex = globalIndex - passed;
      return loader;
    }
    passed += count;
  }
  return nullptr;
}

CKestinDescriptor* CKestinLoaderList::GetDescriptor(int32_t globalIndex) const {
  int32_t local = 0;
  CKestinLoader* loader = Locate(globalIndex, &local);
  return loader ? loader->GetDescriptor(local) : nullptr;
}

int32_t CKestinLoaderList::GetLoaderType(int32_t globalIndex) const {
  int32_t local = 0;
  CKestinLoader* loader = Locate(globalIndex, &local);
  return loader ? loader->GetType() : kNoLoaderType;
}

char* CKestinPlugInDescriptor::GetShortName(char* buffer, size_t size) const {
  // A buffer without room for the NUL gets nothing.
  if (!buffer || size == 0) return buffer;
  const size_t room = size > 0 ? size - 1 : 0;
  const size_t n = std::min({std::strlen(shortName_), kShortNameLength, room});
  std::memcpy(buffer, shortName_, n);
  buffer[n] = '\0';
  return buffer;
}

void CKestinPlugInDescriptor::SetShortName(const char* name) {
  const size_t n = name ? std::min(std::strlen(name), kShortNameLength) : 0;
  if (n) std::memcpy(shortName_, name, n);
  shortName_[n] = '\0';
}

int32_t CKestinPlugInDescriptor::GetData(void* buffer, int32_t size) const {
  if (!buffer || size <= 0 || data_.empty()) return 0;
  const int32_t n = std::min(size, GetDataLength());
  std::memcpy(buffer, data_.data(), static_cast<size_t>(n));
  return n;
}

int CKestinPlugInDescriptor::SetData(const void* bytes, int32_t length) {
  data_.clear();
  if (length > 0 && bytes) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    data_.assign(p, p + length);
  }
  return 1;
}
