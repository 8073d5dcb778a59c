/*
 * Turns a bundle folder into a list of type and factory pairs and hands out a TypeInfo for a
 * chosen pair. Loading runs from LoadTypeLib through LoadTypeLibFromFolder to OpenPlugInFolder;
 * the resulting TypeLib answers lookups from two parallel vectors that its constructor fills once.
 * The two load functions and GetTypeInfo turn std::bad_alloc into E_OUTOFMEMORY.
 */
#include "plugins/TypeLib.h"

#include "TextConversion.h"
#include "platform/Bundle.h"
#include "platform/PropertyListReader.h"
#include "plugins/TypeInfo.h"

#include <new>
#include <string>

using quorlex::platform::PlugIn;
using quorlex::platform::PlugInType;
using quorlex::platform::Uuid;

// The plug-in must not be null. If type A declares factories F1 and F2 and type B declares F3,
// types becomes A, A, B and factories becomes F1, F2, F3, so index 2 is B with F3. A type without
// factories adds no pair.
TypeLib::TypeLib(std::shared_ptr<PlugIn> plugIn_) : plugIn(std::move(plugIn_)) {
    for (const PlugInType &declared : plugIn->Types()) {
        for (const Uuid &factory : declared.factories) {
            types.push_back(declared.type);
            factories.push_back(factory);
        }
    }
}

TypeLib::~TypeLib() = default;

HRESULT TypeLib::QueryInterface(CFUUIDBytes iid, void **out) {
    return ServeInterface(iid, IID_IUnknown, out);
}

unsigned TypeLib::GetTypeInfoCount() { return static_cast<unsigned>(factories.size()); }

HRESULT TypeLib::GetTypeInfo(unsigned index, ITypeInfo **out) {
    if (index >= factories.size())
        return E_NOINTERFACE;
    try {
        // The TypeInfo shares the plug-in, so it stays usable after this TypeLib is gone.
        TypeInfo *info = new TypeInfo(plugIn, types[index], factories[index]);
        info->AddRef();
        *out = info;
        return S_OK;
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
}

HRESULT TypeLib::GetTypeInfoType(unsigned, unsigned *kind) {
    *kind = kTypeKindCoClass;
    return S_OK;
}

HRESULT TypeLib::GetTypeInfoOfGuid(CFUUIDBytes type, ITypeInfo **out) {
    const Uuid wanted(type);
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (types[i] == wanted)
            return GetTypeInfo(static_cast<unsigned>(i), out);
    }
    return E_NOINTERFACE;
}

HRESULT LoadTypeLib(const UniChar *path, ITypeLib **out) {
    try {
        // A file-system path, not a URL: its characters are the folder's own.
        const std::string folder = path ? quorlex::UniCharsToUTF8String(path) : std::string();
        // A TypeLib ** does not convert to an ITypeLib **, hence the separate pointer; *out is
        // written only on success.
        TypeLib *library = nullptr;
        const HRESULT result = LoadTypeLibFromFolder(folder, &library, nullptr);
        if (result >= 0)
            *out = library;
        return result;
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    }
}

std::shared_ptr<PlugIn> OpenPlugInFolder(const std::string &folder, std::string &why) {
    std::shared_ptr<quorlex::platform::Bundle> bundle =
        folder.empty() ? nullptr : quorlex::platform::Bundle::Open(folder);
    if (!bundle) {
        why = "there is no bundle folder at " + folder;
        return nullptr;
    }
    // Read before the move below, which leaves bundle empty; the status is what explains a null
    // plug-in afterwards.
    const quorlex::platform::PropertyListStatus status = bundle->PropertyFileStatus();
    std::shared_ptr<PlugIn> plugIn = PlugIn::Create(std::move(bundle));
    if (!plugIn)
        why = quorlex::platform::DescribePropertyListStatus(status);
    return plugIn;
}

HRESULT LoadTypeLibFromFolder(const std::string &folder, TypeLib **out, std::string *reason) {
    try {
        std::string why;
        std::shared_ptr<PlugIn> plugIn = OpenPlugInFolder(folder, why);
        if (!plugIn) {
            if (reason)
                *reason = why;
            return E_OUTOFMEMORY;
        }
        TypeLib *library = new TypeLib(std::move(plugIn));
        library->AddRef();
        *out = library;
        return S_OK;
    } catch (const std::bad_alloc &) {
        // An empty reason tells lack of memory apart from a bundle that could not be opened, as
        // both return E_OUTOFMEMORY.
        if (reason)
            reason->clear();
        return E_OUTOFMEMORY;
    }
}
