/*
 * Creates a class factory per call and hands out either the factory itself or an object made by
 * it. Allocation failures are caught here, so std::bad_alloc does not cross the C interface.
 */
#include "VemoUDPlugin/VemoUDPluginEntryPoints.h"

#include "VemoUDPlugin/PlugInProviderFactory.h"

#include <new>

using QVUDPlugin::PlugInProviderFactory;

void *PluginFactory(CFAllocatorRef, CFUUIDRef typeID) {
    if (!typeID || CFUUIDGetUUIDBytes(typeID) != QVUDPlugin::CLSID_SampleProvider)
        return nullptr;
    try {
        PlugInProviderFactory *factory = new PlugInProviderFactory;
        void *result = nullptr;
        // A new factory holds no reference until QueryInterface succeeds, so on failure it is
        // deleted directly instead of released.
        if (factory->QueryInterface(QVUDPlugin::IID_IUnknown, &result) < 0) {
            delete factory;
            return nullptr;
        }
        return result;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

HRESULT PluginGetClassObject(CFUUIDBytes iid, void **out) {
    try {
        PlugInProviderFactory *factory = new PlugInProviderFactory;
        if (factory->QueryInterface(QVUDPlugin::IID_IUnknown, out) < 0) {
            delete factory;
            *out = nullptr;
            return E_FAIL;
        }
        // Overwrites the factory pointer that QueryInterface stored in *out; the factory stays
        // reachable through the local variable for the release below.
        const HRESULT result = factory->CreateInstance(nullptr, iid, out);
        // The reference QueryInterface gave is the only one: this deletes the factory.
        factory->Release();
        return result;
    } catch (const std::bad_alloc &) {
        *out = nullptr;
        return E_FAIL;
    }
}

HRESULT VemoUDPluginGetClassObject(CFUUIDBytes iid, void **out) {
    return PluginGetClassObject(iid, out);
}
