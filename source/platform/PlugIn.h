#pragma once
// PlugIn: a bundle whose property file could be read, with the factories it declares:
//     "CFPlugInFactories"  factory identifier -> name of the exported factory function
//     "CFPlugInTypes"      type identifier -> array of the identifiers of its factories
// An instance of a type is made by one of the type's factories: the bundle's code is loaded at
// that first need, the factory function is looked up by its name, which must be a plain C name
// (IsPlainCName) of a function that the bundle's own code defines, and called as
//     void *factory(const void *reserved, const CFUUIDBytes *type)
// with reserved null and type pointing at the type's 16 bytes, which stay valid until the
// process ends (Uuid::Constant), so the factory may keep the pointer. It returns the new
// instance, an interface pointer that the caller then owns, or null.
//
// A plug-in does not change after Create; any number of threads may use it at once.

#include "platform/Bundle.h"
#include "platform/CFUUIDBytes.h"
#include "platform/Uuid.h"

#include <memory>
#include <string>
#include <vector>

namespace quorlex::platform {

inline constexpr char kPlugInFactoriesKey[] = "CFPlugInFactories";
inline constexpr char kPlugInTypesKey[] = "CFPlugInTypes";

typedef void *(*PlugInFactoryFunction)(const void *reserved, const CFUUIDBytes *type);

// A type of "CFPlugInTypes" and the factories that make it, in the file's order.
struct PlugInType {
    Uuid type;
    std::vector<Uuid> factories;
};

enum class InstanceStatus {
    Created,
    UnknownFactory,    // not among the type's factories, or no function name for it
    NotPlainName,      // the function name is no plain C name
    CodeNotLoaded,     // the bundle's code cannot be loaded
    NoFactoryFunction, // the code exports no symbol of the factory function's name
    NotOwnFunction,    // the name is defined by another module (a library the code uses)
    Declined,          // the factory function returned null
};

// An identifier of C that a module exports under its own name: a letter or "_" and then
// letters, digits and "_", at most 255 characters, and none of the names C keeps for its
// implementation (starting with "__", or with "_" and a capital, as mangled C++ names do).
bool IsPlainCName(const std::string &name);

class PlugIn {
public:
    // The plug-in of a bundle folder; null when there is no folder or its property file is
    // missing or could not be read.
    static std::shared_ptr<PlugIn> Create(const std::string &folder);
    static std::shared_ptr<PlugIn> Create(std::shared_ptr<Bundle> bundle);

    Bundle &GetBundle() const { return *bundle; }
    const PropertyDictionary &InfoDictionary() const { return bundle->InfoDictionary(); }

    // The types of "CFPlugInTypes" in the file's order, each with its factories in array
    // order. An entry whose key is no identifier is left out, and so is an element of its
    // array that is no identifier text; an entry whose value is no array has no factories.
    const std::vector<PlugInType> &Types() const { return types; }
    // The function name that "CFPlugInFactories" gives the factory when it is a text that
    // fits the text buffer; empty otherwise.
    std::string FactoryFunctionName(const Uuid &factory) const;
    // The factory is among the factories that "CFPlugInTypes" gives the type.
    bool FactoryMakesType(const Uuid &factory, const Uuid &type) const;

    // Makes an instance of type with factory; *out = the instance, or null unless Created, when
    // *reason (if given) says in one sentence why none was made. Exceptions of the factory
    // function pass to the caller.
    InstanceStatus CreateInstance(const Uuid &factory, const Uuid &type, void **out,
                                  std::string *reason = nullptr) const;

private:
    explicit PlugIn(std::shared_ptr<Bundle> bundle);
    InstanceStatus MakeInstance(const Uuid &factory, const Uuid &type, void **out,
                                std::string &why) const;

    std::shared_ptr<Bundle> bundle;
    std::vector<PlugInType> types;
};

} // namespace quorlex::platform
