#pragma once
// The reference counting and interface serving that every object of the demonstration plug-in
// shares, written against the plug-in contract alone, as an outside party writes a plug-in.
// The count changes atomically; everything else of an object belongs to the one thread that
// uses it (the provider object excepted, see DemoProvider.h).

#include "plugin-api/PlugInInterfaces.h"

#include <atomic>
#include <cstdint>

namespace hunspell_demo {

template <class Interface> class DemoObject : public Interface {
public:
    unsigned AddRef() override { return count.fetch_add(1, std::memory_order_relaxed) + 1; }
    unsigned Release() override {
        const std::uint32_t left = count.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }
    virtual ~DemoObject() = default;

protected:
    DemoObject() = default;
    DemoObject(const DemoObject &) = delete;
    DemoObject &operator=(const DemoObject &) = delete;

    // Serves IID_IUnknown and the object's own identifier.
    HRESULT Serve(CFUUIDBytes iid, const CFUUIDBytes &own, void **out) {
        if (iid == IID_IUnknown || iid == own) {
            *out = static_cast<Interface *>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }

private:
    std::atomic<std::uint32_t> count{0};
};

} // namespace hunspell_demo
