#pragma once
// The user-dictionary plug-in's provider object: it makes the plug-in's service objects and
// answers for the spelling options. Any thread may call it unsynchronised: its option sets are
// never changed (no option is supported, so none is ever switched on).

#include "VemoUDPlugin/PlugInIdentifiers.h"
#include "plugin-api/PlugInObject.h"

#include <set>
#include <string>

namespace QVUDPlugin {

class QVPlugInProvider : public PlugInObject<IQVPProvider> {
public:
    QVPlugInProvider() = default;

    // A new spell checker, hyphenator or user-dictionary object on every call, each with one
    // reference; the provider itself for IID_IUnknown and IID_IQVPProvider. Like every
    // operation of the plug-in's, it lets no exception out: E_OUTOFMEMORY, *out null, when
    // memory runs out.
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override;
    HRESULT GetPropertyValue(const char *name, unsigned *value) override;
    HRESULT SetPropertyValue(const char *name, unsigned value) override;

    // The option number of a property name: the capability id, kQVPCapabilityNone when the
    // plug-in does not know the name.
    static unsigned short PropertyNumber(const char *name);

private:
    HRESULT Serve(CFUUIDBytes iid, void **out);

    std::set<std::string> enabledProperties;
    // Nothing fills it: the plug-in applies no spelling option.
    std::set<std::string> supportedProperties;
};

} // namespace QVUDPlugin
