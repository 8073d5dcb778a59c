#include "VemoUDPlugin/PlugInProviderFactory.h"

#include "VemoUDPlugin/CFVemoProviderPlugIn.h"
#include "VemoUDPlugin/ResultOf.h"
#include "plugin-api/PlugInIdentifiers.h"

#include <boost/intrusive_ptr.hpp>

#include <new>

namespace QVUDPlugin {

std::atomic<std::int32_t> gObjectCount{0};
std::atomic<std::int32_t> gLockCount{0};

CFUUIDRef FactoryID() {
    // Built on the first call and reused afterwards; the language runs a local static's
    // initializer once, even when threads arrive together.
    static const CFUUIDRef factory = [] {
        constexpr CFUUIDBytes b = QVPMakeUUID("1D01EFC5-B0D8-45B5-8C3A-529EFF46EB63");
        return CFUUIDGetConstantUUIDWithBytes(nullptr, b.byte0, b.byte1, b.byte2, b.byte3, b.byte4,
                                              b.byte5, b.byte6, b.byte7, b.byte8, b.byte9, b.byte10,
                                              b.byte11, b.byte12, b.byte13, b.byte14, b.byte15);
    }();
    return factory;
}

PlugInProviderFactory::PlugInProviderFactory() { ++gObjectCount; }

PlugInProviderFactory::~PlugInProviderFactory() { --gObjectCount; }

HRESULT PlugInProviderFactory::QueryInterface(CFUUIDBytes iid, void **out) {
    return ServeInterface(iid, IID_IClassFactory, out);
}

HRESULT PlugInProviderFactory::CreateInstance(IUnknown *, CFUUIDBytes iid, void **out) {
    *out = nullptr;
    return ResultOf([&] {
        const boost::intrusive_ptr<CFVemoProviderPlugIn> provider(
            new CFVemoProviderPlugIn(FactoryID()));
        // Held across the question: the object goes away again with the holder unless it
        // handed out itself, also when it answered with a new service object of its own making.
        return provider->QueryInterface(iid, out);
    });
}

// The count belongs to no single factory, so a lock may be undone through another one.
HRESULT PlugInProviderFactory::LockServer(bool lock) {
    if (lock)
        ++gLockCount;
    else
        --gLockCount;
    return S_OK;
}

} // namespace QVUDPlugin
