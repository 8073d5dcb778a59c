#pragma once
// The class factory of the user-dictionary plug-in and the process-wide counters of its
// factories and server locks. Any thread: each entry-point call works on its own factory, and
// the counters change atomically.

#include "VemoUDPlugin/PlugInIdentifiers.h"
#include "platform/CFUUID.h"
#include "plugin-api/PlugInObject.h"

#include <atomic>
#include <cstdint>

namespace QVUDPlugin {

// Live PlugInProviderFactory objects.
extern std::atomic<std::int32_t> gObjectCount;
// LockServer(true) calls not yet matched by LockServer(false).
extern std::atomic<std::int32_t> gLockCount;

// The identifier of the plug-in's one factory, 1D01EFC5-B0D8-45B5-8C3A-529EFF46EB63.
CFUUIDRef FactoryID();

class PlugInProviderFactory : public PlugInObject<IClassFactory> {
public:
    PlugInProviderFactory();
    ~PlugInProviderFactory() override;

    // Serves IID_IUnknown and IID_IClassFactory.
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override;
    // A new provider object (outer is ignored) answering QueryInterface(iid, out); the object
    // is deleted again when it does not serve iid. E_OUTOFMEMORY when memory runs out.
    HRESULT CreateInstance(IUnknown *outer, CFUUIDBytes iid, void **out) override;
    HRESULT LockServer(bool lock) override;
};

} // namespace QVUDPlugin
