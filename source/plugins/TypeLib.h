#pragma once
// TypeLib: the library's own ITypeLib over one plug-in bundle, listing the (type, factory)
// pairs that its "CFPlugInTypes" declares, in the file's order (pair 0 is the first factory of
// the first type); LoadTypeLib opens a bundle folder by its path and hands out its TypeLib.
// The reference count changes atomically (with the counting every COM-style object of the library
// shares, the compiled-in plug-in's included); otherwise an object is used by one thread at a
// time (the one holding its plug-in provider's lock).

#include "platform/PlugIn.h"
#include "platform/Uuid.h"
#include "plugin-api/PlugInInterfaces.h"
#include "plugin-api/PlugInObject.h"

#include <memory>
#include <string>
#include <vector>

// What GetTypeInfoType reports for every pair: a class that makes instances.
constexpr unsigned kTypeKindCoClass = 5;

class TypeLib : public PlugInObject<ITypeLib> {
public:
    // The pairs of the plug-in's bundle; the object shares the plug-in while it lives.
    explicit TypeLib(std::shared_ptr<quorlex::platform::PlugIn> plugIn);

    // Serves IID_IUnknown only: a TypeLib is no ITypeInfo, so that identifier is refused with
    // E_NOINTERFACE like any other.
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override;
    // The number of pairs.
    unsigned GetTypeInfoCount() override;
    // A new TypeInfo of pair index with one reference in *out; E_NOINTERFACE with *out unchanged
    // for an index out of range; E_OUTOFMEMORY when memory runs out.
    HRESULT GetTypeInfo(unsigned index, ITypeInfo **out) override;
    // kTypeKindCoClass in *kind for every index.
    HRESULT GetTypeInfoType(unsigned index, unsigned *kind) override;
    // A new TypeInfo of the first pair of the type; E_NOINTERFACE when the bundle declares no
    // such type.
    HRESULT GetTypeInfoOfGuid(CFUUIDBytes type, ITypeInfo **out) override;
    ~TypeLib() override;

private:
    std::shared_ptr<quorlex::platform::PlugIn> plugIn;
    std::vector<quorlex::platform::Uuid> factories; // one per pair
    std::vector<quorlex::platform::Uuid> types;     // the pair's type, parallel to factories
};

// The plug-in of the bundle in the folder (the bytes of the file system); null, with why saying
// so, when there is no bundle folder there or its property file cannot be read. Exceptions pass.
std::shared_ptr<quorlex::platform::PlugIn> OpenPlugInFolder(const std::string &folder,
                                                            std::string &why);
// Opens the plug-in bundle in the folder at path (UTF-16, up to its 0 unit) and stores a new
// TypeLib of it with one reference in *out: S_OK. The path is a file-system path and is taken
// as it stands: nothing in it is decoded, so "%20" or "%2F" are the folder name's own
// characters. E_OUTOFMEMORY with *out unchanged when the path names no bundle whose property
// file can be read, or memory runs out. Any thread.
HRESULT LoadTypeLib(const UniChar *path, ITypeLib **out);
// The same for a path given as the bytes of the file system (a folder name need not be UTF-8,
// and none is converted on the way from the folder scan to the loader); when it fails, *reason
// (if given) says why.
HRESULT LoadTypeLibFromFolder(const std::string &folder, TypeLib **out, std::string *reason);
