#pragma once
// The record that the toolkit's senders hand to their listeners: a control's
// new value, the start or end of a gesture, a reset request, a drop with its
// data block, or a sender going away. Built on the stack by the sender and
// passed by reference; a listener that needs it later copies it.

#include <cstdint>
#include <cstring>
#include <new>

#include "toolkit/foundation/exceptions.h"

class GChangeMessage {
public:
    static constexpr uint32_t kFinal = 0x1;

    explicit GChangeMessage(long id) : id_(static_cast<int32_t>(id)) {}
    GChangeMessage(long id, long valueId, long value, long secondValue, bool final)
        : id_(static_cast<int32_t>(id)),
          valueId_(static_cast<int32_t>(valueId)),
          value_(static_cast<int32_t>(value)),
          secondValue_(static_cast<uint32_t>(secondValue)),
          flags_(final ? kFinal : 0) {}
    GChangeMessage(long id, long valueId, long value, long extra, long secondValue, bool final)
        : id_(static_cast<int32_t>(id)),
          valueId_(static_cast<int32_t>(valueId)),
          value_(static_cast<int32_t>(value)),
          extra_(static_cast<int32_t>(extra)),
          secondValue_(static_cast<uint32_t>(secondValue)),
          flags_(final ? kFinal : 0) {}
    // References the block; the message does not own it.
    GChangeMessage(long id, const void* data, long length)
        : id_(static_cast<int32_t>(id)), flags_(kFinal), data_(data), length_(static_cast<int32_t>(length)) {}

    // A copy of a message that owns its block gets its own copy of the block.
    GChangeMessage(const GChangeMessage& other) { CopyFrom(other); }
    GChangeMessage& operator=(const GChangeMessage& other) {
        if (this != &other) {
            FreeOwned();
            CopyFrom(other);
        }
        return *this;
    }
    virtual ~GChangeMessage() { FreeOwned(); }

    void Set(long id, long valueId, long value, long secondValue, bool final) {
        id_ = static_cast<int32_t>(id);
        valueId_ = static_cast<int32_t>(valueId);
        value_ = static_cast<int32_t>(value);
        secondValue_ = static_cast<uint32_t>(secondValue);
        SetFinal(final);
        std::memset(reference_, 0, sizeof reference_);
    }
    GChangeMessage& SetFinal(bool final) {
        flags_ = final ? (flags_ | kFinal) : (flags_ & ~kFinal);
        return *this;
    }
    // Frees an owned block and keeps a copy of `data` that the message owns.
    void CopyData(const void* data, long length) {
        FreeOwned();
        data_ = nullptr;
        length_ = 0;
        if (length < 0) length = 0;
        auto* copy = GCheckAlloc(new (std::nothrow) unsigned char[length > 0 ? length : 1]);
        if (data && length > 0) std::memcpy(copy, data, static_cast<size_t>(length));
        data_ = copy;
        length_ = static_cast<int32_t>(length);
        ownerFlags_ |= 0x1;
    }

    // Points the message at a block it does not own, with a kind in place of
    // the value (a drag carries its exchange this way).
    GChangeMessage& SetDataReference(const void* data, long length, long kind) {
        FreeOwned();
        data_ = data;
        length_ = static_cast<int32_t>(length);
        value_ = static_cast<int32_t>(kind);
        return *this;
    }

    long GetId() const { return id_; }
    long GetValueId() const { return valueId_; }
    long GetValue() const { return value_; }
    long GetExtra() const { return extra_; }
    uint32_t GetSecondValue() const { return secondValue_; }
    float GetSecondValueAsFloat() const {
        float value;
        std::memcpy(&value, &secondValue_, sizeof value);
        return value;
    }
    uint32_t GetFlags() const { return flags_; }
    bool IsFinal() const { return (flags_ & kFinal) != 0; }
    bool OwnsData() const { return (ownerFlags_ & 0x1) != 0; }
    const void* GetData() const { return data_; }
    long GetDataLength() const { return length_; }
    int32_t GetReference(int i) const { return i >= 0 && i < 4 ? reference_[i] : 0; }
    void SetReference(int i, int32_t word) {
        if (i >= 0 && i < 4) reference_[i] = word;
    }

private:
    void FreeOwned() {
        if (OwnsData()) delete[] static_cast<const unsigned char*>(data_);
        ownerFlags_ &= ~0x1;
    }
    void CopyFrom(const GChangeMessage& other) {
        id_ = other.id_;
        valueId_ = other.valueId_;
        value_ = other.value_;
        extra_ = other.extra_;
        secondValue_ = other.secondValue_;
        flags_ = other.flags_;
        std::memcpy(reference_, other.reference_, sizeof reference_);
        data_ = other.data_;
        length_ = other.length_;
        ownerFlags_ = 0;
        if (other.OwnsData()) CopyData(other.data_, other.length_);
    }

    uint8_t ownerFlags_ = 0;
    int32_t id_ = 0;
    int32_t valueId_ = 0;
    int32_t value_ = 0;
    int32_t extra_ = 0;
    uint32_t secondValue_ = 0;
    uint32_t flags_ = 0;
    int32_t reference_[4] = {};
    const void* data_ = nullptr;
    int32_t length_ = 0;
};
