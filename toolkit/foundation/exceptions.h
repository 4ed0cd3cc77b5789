#pragma once
// The toolkit's failure path: four exception kinds and the checks that turn
// a null allocation, a true condition or an operating-system error code into
// one of them. Plug-ins and DSP modules use GCheckAlloc for every allocation.

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>

// Out of memory, a failed allocation, or a required object that is missing.
class GSysMemoryException : public std::bad_alloc {
public:
    GSysMemoryException() = default;
};

// A resource was not found or not usable.
class GResException : public std::runtime_error {
public:
    explicit GResException(const char* message) : std::runtime_error(message ? message : "") {}
    explicit GResException(const std::string& message) : std::runtime_error(message) {}
};

// An operating-system or internal error with its code.
class GSystemException : public std::runtime_error {
public:
    GSystemException(int32_t code, const char* message)
        : std::runtime_error(message ? message : ""), code_(code) {}
    GSystemException(int32_t code, const std::string& message)
        : std::runtime_error(message), code_(code) {}
    int32_t GetCode() const { return code_; }

private:
    int32_t code_;
};

// The user cancelled an operation.
class GCancelException : public std::runtime_error {
public:
    explicit GCancelException(const char* message) : std::runtime_error(message ? message : "") {}
    explicit GCancelException(const std::string& message) : std::runtime_error(message) {}
};

// Returns pointer unchanged; throws GSysMemoryException when it is null.
template <typename T>
T* GCheckAlloc(T* pointer) {
    if (pointer == nullptr) throw GSysMemoryException();
    return pointer;
}
inline void GCheckAlloc(std::nullptr_t) { throw GSysMemoryException(); }

// Throws GSystemException (code 0, "conditional error") when condition holds.
void GThrowIf(bool condition);

// Always throws: the kind and the message follow the error-code group.
[[noreturn]] void GThrowOSError(int32_t code);

// Returns 0 for code 0, else throws as GThrowOSError.
int32_t GThrowIfOSError(int32_t code);

// Throws GSystemException (-192, "Resource was NULL") for a null handle;
// otherwise throws as GThrowOSError when the last resource error is set.
int32_t GCheckResource(const void* handle);

// Throws GSysMemoryException for a null pointer; otherwise throws as
// GThrowOSError when the last memory error is set.
int32_t GCheckMemory(const void* pointer);

// Throw as GThrowOSError when the last resource (memory) error is set.
int32_t GThrowIfResError();
int32_t GThrowIfMemError();
