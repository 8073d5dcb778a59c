#pragma once
// The exported entry points of the user-dictionary plug-in, under plain (unmangled) names.
// Safe from any thread: each call works on a factory of its own.

#include "LM_Export.h"
#include "platform/CFUUID.h"
#include "plugin-api/PlugInTypes.h"

extern "C" {

// The factory function a bundle loader calls: for the type CLSID_SampleProvider, a new class
// factory with one reference, as its IUnknown; null for any other type or when memory runs out.
// The allocator is not used.
LM_EXPORT void *PluginFactory(CFAllocatorRef allocator, CFUUIDRef typeID);

// A new provider object for iid, made through a class factory of its own: S_OK and *out
// holding one reference, or the failure and *out null (E_FAIL when memory runs out).
LM_EXPORT HRESULT PluginGetClassObject(CFUUIDBytes iid, void **out);

// The same; the library reaches its compiled-in plug-in through it.
LM_EXPORT HRESULT VemoUDPluginGetClassObject(CFUUIDBytes iid, void **out);
}
