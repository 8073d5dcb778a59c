/*
 * Reads a bundle's declared types and factories and makes instances through its exported factory
 * functions. The types are parsed once at creation, while function names are looked up in the
 * property dictionary on each call. CreateInstance settles everything the declarations can answer
 * before it loads code, so an undeclared request never causes a load.
 */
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

} // namespace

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

// The result is nulled first, so it is null on each failure and also when the factory function
// throws. out itself must not be null.
InstanceStatus PlugIn::CreateInstance(const Uuid &factory, const Uuid &type, void **out) const {
    *out = nullptr;
    const std::string name = FactoryFunctionName(factory);
    if (name.empty() || !FactoryMakesType(factory, type))
        return InstanceStatus::UnknownFactory;
    if (!bundle->LoadExecutable())
        return InstanceStatus::CodeNotLoaded;
    auto function =
        reinterpret_cast<PlugInFactoryFunction>(bundle->FunctionPointerForName(name.c_str()));
    if (!function)
        return InstanceStatus::NoFactoryFunction;
    // The caller's type may be gone after this call, so the factory gets the address of the
    // lasting copy instead.
    void *instance = function(nullptr, &Uuid::Constant(type.Bytes()).Bytes());
    if (!instance)
        return InstanceStatus::Declined;
    *out = instance;
    return InstanceStatus::Created;
}

} // namespace quorlex::platform
