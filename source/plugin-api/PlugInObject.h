#pragma once
// The reference counting and interface serving that every object of a plug-in shares, written
// against the plug-in contract alone, so that the library's compiled-in plug-in and any outside
// plug-in use the same few lines. The count changes atomically; everything else of an object
// belongs to the one thread that uses it.

#include "plugin-api/PlugInIdentifiers.h"
#include "plugin-api/PlugInInterfaces.h"

#include <atomic>
#include <cstdint>

// Implements IUnknown's counting for one interface. A new object has the count 0; the caller
// that hands it out adds the first reference (through QueryInterface), and the Release that
// brings the count back to 0 destroys it.
template <class Interface> class PlugInObject : public Interface {
public:
    unsigned AddRef() override { return refCount.fetch_add(1, std::memory_order_relaxed) + 1; }

    unsigned Release() override {
        const std::uint32_t count = refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (count == 0)
            delete this;
        return count;
    }

    // Declared after the interface's operations, so its entries follow them in the table.
    virtual ~PlugInObject() = default;

protected:
    PlugInObject() = default;
    PlugInObject(const PlugInObject &) = delete;
    PlugInObject &operator=(const PlugInObject &) = delete;

    // QueryInterface for an object that serves IID_IUnknown and its own identifier.
    HRESULT ServeInterface(CFUUIDBytes iid, const CFUUIDBytes &own, void **out) {
        if (iid == IID_IUnknown || iid == own) {
            *out = static_cast<Interface *>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

private:
    std::atomic<std::uint32_t> refCount{0};
};
