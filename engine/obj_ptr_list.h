#pragma once
// A list that owns the objects its pointers name; the elements are deleted
// through their virtual destructors.

#include <vector>

template <typename T>
class CObjPtrList {
 public:
  CObjPtrList() = default;
  CObjPtrList(const CObjPtrList&) = delete;
  CObjPtrList& operator=(const CObjPtrList&) = delete;
  virtual ~CObjPtrList() { Clear(); }

  T* GetObject(long index) const {
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) return nullptr;
    return items_[static_cast<size_t>(index)];
  }
  void Append(T* object) { items_.push_back(object); }
  long Count() const { return static_cast<long>(items_.size()); }
  void Clear() {
    for (T* item : items_) delete item;
    items_.clear();
  }

 private:
  std::vector<T*> items_;
};
