/*
 * Makes a plug-in object in three steps: the bundle's factory gives an instance, the instance
 * gives its class factory, and the class factory makes the object asked for. Each step is reached
 * only when the one before it succeeded, and the shorter CreateInstance runs the longer one
 * without asking for a reason.
 */
#include "plugins/TypeInfo.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdio>

using quorlex::platform::InstanceStatus;
using quorlex::platform::PlugIn;
using quorlex::platform::Uuid;

TypeInfo::TypeInfo(std::shared_ptr<PlugIn> plugIn_, const Uuid &type_, const Uuid &factory_)
    : plugIn(std::move(plugIn_)), type(type_), factory(factory_) {}

TypeInfo::~TypeInfo() = default;

HRESULT TypeInfo::QueryInterface(CFUUIDBytes iid, void **out) {
    return ServeInterface(iid, IID_ITypeInfo, out);
}

namespace {

std::string ResultText(HRESULT result) {
    // The prefix, eight digits and the terminator take 11 of the 16 characters; E_NOINTERFACE, for
    // example, prints as 0x80004002.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
    return text;
}

} // namespace

HRESULT TypeInfo::CreateInstance(IUnknown *outer, CFUUIDBytes iid, void **out) {
    return CreateInstance(outer, iid, out, nullptr);
}

HRESULT TypeInfo::CreateInstance(IUnknown *outer, CFUUIDBytes iid, void **out,
                                 std::string *reason) {
    std::string why;
    void *made = nullptr;
    if (plugIn->CreateInstance(factory, type, &made, &why) != InstanceStatus::Created || !made) {
        if (reason)
            *reason = why;
        return E_OUTOFMEMORY;
    }
    // A factory function hands out its instance as an interface pointer with one reference; the
    // holders give back that one and the class factory's when they go.
    const boost::intrusive_ptr<IUnknown> instance(static_cast<IUnknown *>(made), false);
    void *asFactory = nullptr;
    const HRESULT result = instance->QueryInterface(IID_IClassFactory, &asFactory);
    if (result < 0 || !asFactory) {
        if (reason)
            *reason = "the factory's instance is no class factory (QueryInterface answered " +
                      ResultText(result) + ")";
        // A success code that came without a pointer becomes E_NOINTERFACE, so that the caller
        // does not take it for success.
        return result < 0 ? result : E_NOINTERFACE;
    }
    // Declared after instance, so the class factory is released before the instance it came from.
    const boost::intrusive_ptr<IClassFactory> classFactory(static_cast<IClassFactory *>(asFactory),
                                                           false);
    const HRESULT created = classFactory->CreateInstance(outer, iid, out);
    if (reason && (created < 0 || !*out))
        *reason = "the class factory made no object of the interface asked for (it answered " +
                  ResultText(created) + ")";
    return created;
}
