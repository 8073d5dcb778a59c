#include "plugins/TypeInfo.h"

using quorlex::platform::InstanceStatus;
using quorlex::platform::PlugIn;
using quorlex::platform::Uuid;

TypeInfo::TypeInfo(std::shared_ptr<PlugIn> plugIn_, const Uuid &type_, const Uuid &factory_)
    : plugIn(std::move(plugIn_)), type(type_), factory(factory_) {}

TypeInfo::~TypeInfo() = default;

HRESULT TypeInfo::QueryInterface(CFUUIDBytes iid, void **out) {
    if (iid == IID_IUnknown || iid == IID_ITypeInfo) {
        *out = static_cast<ITypeInfo *>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

unsigned TypeInfo::AddRef() { return refCount.fetch_add(1, std::memory_order_relaxed) + 1; }

unsigned TypeInfo::Release() {
    const std::uint32_t count = refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0)
        delete this;
    return count;
}

HRESULT TypeInfo::CreateInstance(IUnknown *outer, CFUUIDBytes iid, void **out) {
    void *made = nullptr;
    if (plugIn->CreateInstance(factory, type, &made) != InstanceStatus::Created || !made)
        return E_OUTOFMEMORY;
    // A factory function hands out its instance as an interface pointer with one reference.
    IUnknown *instance = static_cast<IUnknown *>(made);
    struct InstanceRelease {
        IUnknown *object;
        ~InstanceRelease() { object->Release(); }
    } instanceRelease{instance};

    void *asFactory = nullptr;
    HRESULT result = instance->QueryInterface(IID_IClassFactory, &asFactory);
    if (result < 0 || !asFactory)
        return result < 0 ? result : E_NOINTERFACE;
    IClassFactory *classFactory = static_cast<IClassFactory *>(asFactory);
    struct FactoryRelease {
        IClassFactory *object;
        ~FactoryRelease() { object->Release(); }
    } factoryRelease{classFactory};
    return classFactory->CreateInstance(outer, iid, out);
}
