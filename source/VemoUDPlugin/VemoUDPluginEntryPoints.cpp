#include "VemoUDPlugin/VemoUDPluginEntryPoints.h"

#include "VemoUDPlugin/PlugInProviderFactory.h"

#include <boost/intrusive_ptr.hpp>

#include <new>

using QVUDPlugin::PlugInProviderFactory;

void *PluginFactory(CFAllocatorRef, CFUUIDRef typeID) {
    if (!typeID || CFUUIDGetUUIDBytes(typeID) != QVUDPlugin::CLSID_SampleProvider)
        return nullptr;
    try {
        // The holder's reference goes with it; the one QueryInterface gives is the caller's.
        const boost::intrusive_ptr<PlugInProviderFactory> factory(new PlugInProviderFactory);
        void *result = nullptr;
        if (factory->QueryInterface(QVUDPlugin::IID_IUnknown, &result) < 0)
            return nullptr;
        return result;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

HRESULT PluginGetClassObject(CFUUIDBytes iid, void **out) {
    try {
        // The factory lives for the one call: the holder's reference is its only one.
        const boost::intrusive_ptr<PlugInProviderFactory> factory(new PlugInProviderFactory);
        return factory->CreateInstance(nullptr, iid, out);
    } catch (const std::bad_alloc &) {
        *out = nullptr;
        return E_FAIL;
    }
}

HRESULT VemoUDPluginGetClassObject(CFUUIDBytes iid, void **out) {
    return PluginGetClassObject(iid, out);
}
