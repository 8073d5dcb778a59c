#include "platform/PlugIn.h"

#include <algorithm>

namespace quorlex::platform {

namespace {

// Unusable entries are skipped one by one, so a single bad identifier does not cost the plug-in
// its other types.
std::vector<PlugInType> ReadTypes(const PropertyDictionary &info) {
    std::vector<PlugInType> types;
    const PropertyDictionary *declared = info.GetDictionary(kPlugInTypesKey);
    if (!declared)
        return types;
    for (const PropertyEntry &entry : *declared) {
        const std::optional<Uuid> type = Uuid::Parse(entry.key);
        if (!type)
            continue;
        PlugInType item{*type, {}};
        if (const PropertyArray *factories = entry.value.AsArray()) {
            for (const PropertyValue &element : *factories) {
                const std::string *text = element.AsString();
                // An element that is not text yields nullopt, just like text that does not parse.
                const std::optional<Uuid> factory = text ? Uuid::Parse(*text) : std::nullopt;
                if (factory)
                    item.factories.push_back(*factory);
            }
        }
        types.push_back(std::move(item));
    }
    return types;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

bool IsPlainCName(const std::string &name) {
    if (name.empty() || name.size() >= kPropertyTextBufferBytes)
        return false;
    if (!IsAsciiLetter(name[0]) && name[0] != '_')
        return false;
    if (name.size() > 1 && name[0] == '_' && (name[1] == '_' || (name[1] >= 'A' && name[1] <= 'Z')))
        return false;
    for (char c : name) {
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '_')
            return false;
    }
    return true;
}

std::shared_ptr<PlugIn> PlugIn::Create(const std::string &folder) {
    return Create(Bundle::Open(folder));
}

std::shared_ptr<PlugIn> PlugIn::Create(std::shared_ptr<Bundle> bundle) {
    if (!bundle || bundle->PropertyFileStatus() != PropertyListStatus::Read)
        return nullptr;
    return std::shared_ptr<PlugIn>(new PlugIn(std::move(bundle)));
}

// The types are read through the bundle member, not the moved-from parameter; this relies on
// bundle being declared before types.
PlugIn::PlugIn(std::shared_ptr<Bundle> bundle_)
    : bundle(std::move(bundle_)), types(ReadTypes(bundle->InfoDictionary())) {}

std::string PlugIn::FactoryFunctionName(const Uuid &factory) const {
    const PropertyDictionary *factories = InfoDictionary().GetDictionary(kPlugInFactoriesKey);
    if (!factories)
        return std::string();
    // The keys are compared as identifiers, so their letter case does not matter.
    for (const PropertyEntry &entry : *factories) {
        const std::optional<Uuid> declared = Uuid::Parse(entry.key);
        std::string name;
        // An entry with the right key but an unusable name does not end the search; a later key
        // that spells the same identifier in other letter case may still supply one.
        if (declared && *declared == factory &&
            ReadBoundedText(&entry.value, name) == TextRead::Read)
            return name;
    }
    return std::string();
}

bool PlugIn::FactoryMakesType(const Uuid &factory, const Uuid &type) const {
    // A type may be listed twice under different spellings, and it is enough that one of the
    // entries names the factory.
    return std::any_of(types.begin(), types.end(), [&](const PlugInType &item) {
        return item.type == type && std::find(item.factories.begin(), item.factories.end(),
                                              factory) != item.factories.end();
    });
}

InstanceStatus PlugIn::CreateInstance(const Uuid &factory, const Uuid &type, void **out,
                                      std::string *reason) const {
    *out = nullptr;
    std::string why;
    const InstanceStatus status = MakeInstance(factory, type, out, why);
    if (reason)
        *reason = status == InstanceStatus::Created ? std::string() : why;
    return status;
}

InstanceStatus PlugIn::MakeInstance(const Uuid &factory, const Uuid &type, void **out,
                                    std::string &why) const {
    const std::string name = FactoryFunctionName(factory);
    if (name.empty() || !FactoryMakesType(factory, type)) {
        why = "the factory " + factory.ToString() + " of the type " + type.ToString() +
              " is not declared with a function name";
        return InstanceStatus::UnknownFactory;
    }
    // Only the function of a plain C name is looked up, whatever the name might resolve to.
    if (!IsPlainCName(name)) {
        why = "the factory function name \"" + name + "\" is no plain C name";
        return InstanceStatus::NotPlainName;
    }
    void *address = nullptr;
    std::string definedBy;
    switch (bundle->LookUpFunction(name.c_str(), &address, &definedBy)) {
    case Bundle::FunctionLookup::Found:
        break;
    case Bundle::FunctionLookup::CodeNotLoaded:
        why = "the code cannot be loaded: " + bundle->LoadError();
        return InstanceStatus::CodeNotLoaded;
    case Bundle::FunctionLookup::Missing:
        why = "the code exports no factory function \"" + name + "\"";
        return InstanceStatus::NoFactoryFunction;
    case Bundle::FunctionLookup::NotOwnFunction:
        why = "the factory function \"" + name + "\" is not the bundle's own (defined by " +
              definedBy + ")";
        return InstanceStatus::NotOwnFunction;
    }
    auto function = reinterpret_cast<PlugInFactoryFunction>(address);
    void *instance = function(nullptr, &Uuid::Constant(type.Bytes()).Bytes());
    if (!instance) {
        why = "the factory function \"" + name + "\" declined to make an instance";
        return InstanceStatus::Declined;
    }
    *out = instance;
    return InstanceStatus::Created;
}

} // namespace quorlex::platform
