/*
 * Owns the strings it enumerates: they arrive through the constructor or Add, Next lends out their
 * pointers, and the destructor frees them. A caller must therefore finish with the strings before
 * its last Release.
 */
#include "VemoUDPlugin/EnumQVPString.h"

namespace QVUDPlugin {

EnumQVPString::EnumQVPString(std::vector<UniChar *> const &strings_) : strings(strings_) {}

EnumQVPString::~EnumQVPString() {
    for (UniChar *text : strings.items())
        delete[] text;
}

HRESULT EnumQVPString::QueryInterface(CFUUIDBytes iid, void **out) {
    return ServeInterface(iid, IID_IUnknown, out);
}

HRESULT EnumQVPString::Next(unsigned count, UniChar **out, unsigned *fetched) {
    return strings.Next(count, out, fetched);
}

HRESULT EnumQVPString::Skip(unsigned count) { return strings.Skip(count); }

HRESULT EnumQVPString::Reset() { return strings.Reset(); }

HRESULT EnumQVPString::Clone(IEnumQVPString **) { return E_FAIL; }

void EnumQVPString::Add(UniChar *text) {
    try {
        strings.items().push_back(text);
    } catch (...) {
        // Ownership passed with the call, so a failed append must free the string here.
        delete[] text;
        throw;
    }
}

} // namespace QVUDPlugin
