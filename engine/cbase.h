// Reference-counted base of every engine object, and the per-kind registries.
#pragma once

#include <cstdint>

class C3D;
class CBase;

// Stores new end values into a registry's head and tail pointers:
// kind 1 the head, kind 2 the tail, kind 3 both.
using RegistryCallback = void (*)(CBase* head, CBase* tail, int kind);

class CBase {
public:
    CBase() = default;
    CBase(const CBase&) = delete;
    CBase& operator=(const CBase&) = delete;

    int32_t AddRef() { return ++count_; }
    // At 0 the object leaves its registry and is destroyed; do not touch it after a 0.
    virtual int32_t Release();
    C3D* GetDevice() const { return device_; }

    // Appends the object at the tail of the registry given by its head and tail pointers.
    void Link(CBase** head, CBase** tail);
    void Unlink();

    int32_t RefCount() const { return count_; }
    CBase* Next() const { return next_; }
    CBase* Prev() const { return prev_; }
    void SetRegistryCallback(RegistryCallback cb) { callback_ = cb; }
    RegistryCallback GetRegistryCallback() const { return callback_; }

protected:
    virtual ~CBase() = default;
    void SetDevice(C3D* device) { device_ = device; }
    // Factories destroy a half-made object directly, before linking it.
    friend void DestroyUnlinked(CBase* obj);

private:
    int32_t count_ = 0;
    C3D* device_ = nullptr;
    CBase* next_ = nullptr;
    CBase* prev_ = nullptr;
    RegistryCallback callback_ = nullptr;
};

inline void DestroyUnlinked(CBase* obj) { delete obj; }

// A registry: head is the oldest member, tail the newest.
struct Registry {
    CBase* head = nullptr;
    CBase* tail = nullptr;
};

// Makes a registry callback that stores into the given registry.
template <Registry& R>
void RegistryLink(CBase* head, CBase* tail, int kind)
{
    if (kind == 1 || kind == 3) R.head = head;
    if (kind == 2 || kind == 3) R.tail = tail;
}

// Links obj into registry R with R's callback.
template <Registry& R>
void RegistryAdd(CBase* obj)
{
    obj->Link(&R.head, &R.tail);
    obj->SetRegistryCallback(&RegistryLink<R>);
}

// Safe release of a held reference.
template <class T>
void SafeRelease(T*& obj)
{
    if (obj) {
        obj->Release();
        obj = nullptr;
    }
}
