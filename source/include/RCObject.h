#pragma once
// Reference-counted shared values: RCObject is the base of a value that several holders share,
// RCPtr the holder. Sharing is explicit: an RCPtr made from or assigned another shares its
// value unless that value was marked unshareable, in which case it takes a private copy.
// The count is a plain integer: values shared this way stay on one thread at a time.

#include "LM_Export.h"

namespace quorlex {

class LM_EXPORT RCObject {
public:
    void addReference() { ++refCount; }
    // Drops one reference; the last one deletes the object.
    void removeReference() {
        if (--refCount == 0)
            delete this;
    }
    void markUnshareable() { shareable = false; }
    bool isShareable() const { return shareable; }
    bool isShared() const { return refCount > 1; }

protected:
    RCObject() : refCount(0), shareable(true) {}
    // A copy is a new value: nobody refers to it yet, and it may be shared.
    RCObject(const RCObject &) : refCount(0), shareable(true) {}
    // Assignment copies the contents only; the holders of either object stay as they are.
    RCObject &operator=(const RCObject &) { return *this; }
    virtual ~RCObject() = 0;

private:
    int refCount;
    bool shareable;
};

inline RCObject::~RCObject() {}

template <class T> class RCPtr {
public:
    RCPtr(T *p = nullptr) : pointee(p) { init(); }
    RCPtr(const RCPtr &other) : pointee(other.pointee) { init(); }
    ~RCPtr() {
        if (pointee)
            pointee->removeReference();
    }

    RCPtr &operator=(const RCPtr &other) {
        if (pointee != other.pointee) {
            // The old value is released only after the new one is held, so assigning from a
            // value that only the old one keeps alive is safe.
            T *old = pointee;
            pointee = other.pointee;
            init();
            if (old)
                old->removeReference();
        }
        return *this;
    }

    T *operator->() const { return pointee; }
    T &operator*() const { return *pointee; }
    T *get() const { return pointee; }

private:
    void init() {
        if (!pointee)
            return;
        if (!pointee->isShareable())
            pointee = new T(*pointee);
        pointee->addReference();
    }

    T *pointee;
};

} // namespace quorlex
