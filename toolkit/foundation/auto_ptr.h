#pragma once
// Owns one object or one array: the toolkit singletons and plain buffers.

template <typename T>
class GAutoPtr {
public:
    GAutoPtr() = default;
    explicit GAutoPtr(T* pointer, bool isArray = false) : pointer_(pointer), isArray_(isArray) {}
    ~GAutoPtr() { Destroy(); }
    GAutoPtr(const GAutoPtr&) = delete;
    GAutoPtr& operator=(const GAutoPtr&) = delete;

    // Destroys what is held (unless it is `pointer` itself) and holds
    // `pointer`; returns it.
    T* Reset(T* pointer = nullptr, bool isArray = false) {
        if (pointer == pointer_) return pointer;
        Destroy();
        pointer_ = pointer;
        isArray_ = isArray;
        return pointer;
    }
    T* Get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    T& operator*() const { return *pointer_; }
    bool IsArray() const { return isArray_; }

private:
    void Destroy() {
        if (isArray_) delete[] pointer_;
        else delete pointer_;
        pointer_ = nullptr;
    }

    T* pointer_ = nullptr;
    bool isArray_ = false;
};
