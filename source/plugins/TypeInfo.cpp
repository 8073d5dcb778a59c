#include "plugins/TypeInfo.h"

#include <boost/intrusive_ptr.hpp>

using quorlex::platform::InstanceStatus;
using quorlex::platform::PlugIn;
using quorlex::platform::Uuid;

TypeInfo::TypeInfo(std::shared_ptr<PlugIn> plugIn_, const Uuid &type_, const Uuid &factory_)
    : plugIn(std::move(plugIn_)), type(type_), factory(factory_) {}

TypeInfo::~TypeInfo() = default;

HRESULT TypeInfo::QueryInterface(CFUUIDBytes iid, void **out) {
    return ServeInterface(iid, IID_ITypeInfo, out);
}

HRESULT TypeInfo::CreateInstance(IUnknown *outer, CFUUIDBytes iid, void **out) {
    void *made = nullptr;
    if (plugIn->CreateInstance(factory, type, &made) != InstanceStatus::Created || !made)
        return E_OUTOFMEMORY;
    // A factory function hands out its instance as an interface pointer with one reference; the
    // holders give back that one and the class factory's when they go.
    const boost::intrusive_ptr<IUnknown> instance(static_cast<IUnknown *>(made), false);
    void *asFactory = nullptr;
    const HRESULT result = instance->QueryInterface(IID_IClassFactory, &asFactory);
    if (result < 0 || !asFactory)
        return result < 0 ? result : E_NOINTERFACE;
    const boost::intrusive_ptr<IClassFactory> classFactory(static_cast<IClassFactory *>(asFactory),
                                                           false);
    return classFactory->CreateInstance(outer, iid, out);
}
