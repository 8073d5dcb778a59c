#pragma once
// The string enumerator that the plug-in's spell checker hands out with its suggestions. Used
// by one thread at a time.

#include "VemoUDPlugin/EnumItems.h"
#include "VemoUDPlugin/PlugInIdentifiers.h"
#include "plugin-api/PlugInObject.h"

#include <vector>

namespace QVUDPlugin {

class EnumQVPString : public PlugInObject<IEnumQVPString> {
public:
    EnumQVPString() = default;
    // Takes over the strings (each made with new UniChar[], ending in a 0 unit).
    explicit EnumQVPString(std::vector<UniChar *> const &strings);
    ~EnumQVPString() override;

    // Serves IID_IUnknown only.
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override;
    // The pointers themselves; the strings stay owned by the enumerator.
    HRESULT Next(unsigned count, UniChar **out, unsigned *fetched) override;
    HRESULT Skip(unsigned count) override;
    HRESULT Reset() override;
    // Not supported: E_FAIL.
    HRESULT Clone(IEnumQVPString **out) override;

    // Appends a string (made with new UniChar[]); the enumerator owns it from then on.
    void Add(UniChar *text);

private:
    EnumItems<UniChar *> strings;
};

} // namespace QVUDPlugin
