#pragma once
// TypeInfo: the library's own ITypeInfo for one (type, factory) pair of a plug-in bundle; it
// makes the plug-in's objects through the bundle's factory and the plug-in's class factory.
// The reference count changes atomically; otherwise an object is used by one thread at a time.

#include "platform/PlugIn.h"
#include "platform/Uuid.h"
#include "plugin-api/PlugInInterfaces.h"
#include "plugin-api/PlugInObject.h"

#include <memory>
#include <string>

class TypeInfo : public PlugInObject<ITypeInfo> {
public:
    TypeInfo(std::shared_ptr<quorlex::platform::PlugIn> plugIn, const quorlex::platform::Uuid &type,
             const quorlex::platform::Uuid &factory);

    // Serves IID_IUnknown and IID_ITypeInfo.
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override;
    // Makes an instance of the type with the factory (the bundle's code is loaded at this first
    // need), asks it for IID_IClassFactory and, when it serves that, answers the class
    // factory's CreateInstance(outer, iid, out). The instance and the class factory are given
    // back in any case. E_OUTOFMEMORY when no instance is made; otherwise the result of the
    // last call made. Exceptions of the plug-in's code pass to the caller.
    HRESULT CreateInstance(IUnknown *outer, CFUUIDBytes iid, void **out) override;
    // The same; when it fails, *reason (if given) says why: the bundle's reason for making no
    // instance, an instance that is no class factory, or a class factory that made no object.
    HRESULT CreateInstance(IUnknown *outer, CFUUIDBytes iid, void **out, std::string *reason);
    ~TypeInfo() override;

private:
    std::shared_ptr<quorlex::platform::PlugIn> plugIn;
    quorlex::platform::Uuid type;
    quorlex::platform::Uuid factory;
};
