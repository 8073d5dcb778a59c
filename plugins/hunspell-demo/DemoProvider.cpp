/*
 * Leads a host from the bundle's factory function to a class factory, on to a provider, and from
 * there to spell checkers and hyphenators. A request for either of those two interfaces makes a
 * new object that is handed the provider, whose option flags the spell checker reads through IsOn.
 * Running out of memory is caught where objects are made and comes back as E_OUTOFMEMORY or a null
 * pointer.
 */
#include "DemoProvider.h"

#include "HunspellSpellChecker.h"
#include "LibhyphenHyphenator.h"

#include <cstring>
#include <new>

namespace hunspell_demo {

namespace {

// The id of an option name, or kQVPCapabilityNone for an unknown name.
unsigned short OptionOfName(const char *name) {
    if (!name)
        return kQVPCapabilityNone;
    for (const QVPCapability &capability : kQVPCapabilities) {
        if (std::strcmp(name, capability.name) == 0)
            return capability.id;
    }
    return kQVPCapabilityNone;
}

} // namespace

HRESULT DemoProvider::QueryInterface(CFUUIDBytes iid, void **out) {
    *out = nullptr;
    try {
        IUnknown *made = nullptr;
        if (iid == IID_IQVPWordBasedSpellChecker)
            made = new HunspellSpellChecker(this);
        else if (iid == IID_IQVPHyphenation)
            made = new LibhyphenHyphenator(this);
        else
            return ServeInterface(iid, IID_IQVPProvider, out);
        // This reference is the caller's, who must Release it. *out was cleared on entry, so a
        // failed allocation leaves it null.
        made->AddRef();
        *out = made;
        return S_OK;
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
}

HRESULT DemoProvider::GetPropertyValue(const char *name, unsigned *value) {
    const unsigned short option = OptionOfName(name);
    // A null name also ends here, since OptionOfName maps it to kQVPCapabilityNone.
    if (option == kQVPCapabilityNone || !value)
        return E_FAIL;
    *value = options[option].load(std::memory_order_relaxed) ? 1 : 0;
    return S_OK;
}

HRESULT DemoProvider::SetPropertyValue(const char *name, unsigned value) {
    const unsigned short option = OptionOfName(name);
    if (option == kQVPCapabilityNone)
        return E_FAIL;
    // Any nonzero value becomes true, so setting 5 reads back as 1. Relaxed order is enough
    // because a flag publishes no other data.
    options[option].store(value != 0, std::memory_order_relaxed);
    return S_OK;
}

bool DemoProvider::IsOn(unsigned short capability) const {
    // The bound is tested before the load, so an id past the table counts as off.
    return capability < kQVPCapabilityEnd && options[capability].load(std::memory_order_relaxed);
}

// ----- The class factory and the bundle's factory function -----

namespace {

// The type the bundle declares in its "CFPlugInTypes".
constexpr CFUUIDBytes kDemoType = QVPMakeUUID("8C1D5E2A-4B7F-4E3A-9C61-2F5D7B0A9E11");

class DemoClassFactory : public PlugInObject<IClassFactory> {
public:
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override {
        return ServeInterface(iid, IID_IClassFactory, out);
    }
    HRESULT CreateInstance(IUnknown *, CFUUIDBytes iid, void **out) override {
        *out = nullptr;
        DemoProvider *provider = nullptr;
        try {
            provider = new DemoProvider;
        } catch (const std::bad_alloc &) {
            return E_OUTOFMEMORY;
        }
        // A temporary reference holds the provider through the query. When iid is not served, the
        // Release below drops the last reference and the provider goes away.
        provider->AddRef();
        const HRESULT result = provider->QueryInterface(iid, out);
        provider->Release();
        return result;
    }
    HRESULT LockServer(bool) override { return S_OK; }
};

} // namespace

} // namespace hunspell_demo

// The factory function the bundle names in "CFPlugInFactories": a class factory, as its
// IUnknown with one reference, for the demo's type; null for any other.
extern "C" __attribute__((visibility("default"))) void *
HunspellDemoFactory(const void *, const CFUUIDBytes *type) {
    if (!type || !(*type == hunspell_demo::kDemoType))
        return nullptr;
    try {
        auto *factory = new hunspell_demo::DemoClassFactory;
        factory->AddRef();
        return static_cast<IUnknown *>(factory);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}
