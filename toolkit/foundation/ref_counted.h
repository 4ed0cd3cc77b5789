#pragma once
// Intrusive reference counting for toolkit objects, and the pointer that
// holds a reference. Main thread only: the counts are plain integers.

#include <cstdint>

class GRefCounted {
public:
    GRefCounted() = default;
    virtual ~GRefCounted() = default;
    GRefCounted(const GRefCounted&) = delete;
    GRefCounted& operator=(const GRefCounted&) = delete;

    virtual void AddRef() { ++count_; }
    // Destroys the object when the count is 0 or drops to 0; returns whether
    // it did. An object nobody add-referenced goes with its first Release.
    virtual bool Release() {
        if (count_ == 0 || --count_ == 0) {
            delete this;
            return true;
        }
        return false;
    }
    int32_t GetRefCount() const { return count_; }

private:
    int32_t count_ = 0;
};

// Holds one reference to a T (a GRefCounted) or null.
template <typename T>
class GRP {
public:
    GRP() = default;
    GRP(T* object) : object_(object) { Acquire(); }  // NOLINT: converting, as a factory result
    GRP(const GRP& other) : object_(other.object_) { Acquire(); }
    GRP(GRP&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    ~GRP() { ReleaseHeld(); }

    GRP& operator=(const GRP& other) { return Assign(other.object_); }
    GRP& operator=(T* object) { return Assign(object); }
    GRP& operator=(GRP&& other) noexcept {
        if (this != &other && object_ != other.object_) {
            ReleaseHeld();
            object_ = other.object_;
            other.object_ = nullptr;
        }
        return *this;
    }

    void Reset() { Assign(nullptr); }
    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    GRP& Assign(T* object) {
        if (object == object_) return *this;
        ReleaseHeld();
        object_ = object;
        Acquire();
        return *this;
    }
    void Acquire() {
        if (object_) static_cast<GRefCounted*>(object_)->AddRef();
    }
    void ReleaseHeld() {
        if (object_) static_cast<GRefCounted*>(object_)->Release();
        object_ = nullptr;
    }

    T* object_ = nullptr;
};
