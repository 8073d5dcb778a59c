#pragma once
// UTF-16 texts and counted holders for the plug-in tests.

#include "plugin-api/PlugInInterfaces.h"

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <vector>

namespace vemoud_test {

// A UTF-16 text ending in a 0 unit, as the host passes words.
class Text {
public:
    Text(const std::u16string &text) : units(text.begin(), text.end()) { units.push_back(0); }
    UniChar *get() { return units.data(); }
    unsigned length() const { return static_cast<unsigned>(units.size() - 1); }

private:
    std::vector<UniChar> units;
};

inline std::u16string FromASCII(const std::string &text) {
    return std::u16string(text.begin(), text.end());
}

inline std::u16string ToU16(const UniChar *text) {
    return text ? std::u16string(reinterpret_cast<const char16_t *>(text)) : std::u16string();
}

// Takes over the reference that a QueryInterface or a factory call gave.
template <class Interface> boost::intrusive_ptr<Interface> Adopt(void *object) {
    return boost::intrusive_ptr<Interface>(static_cast<Interface *>(object), false);
}

template <class Interface>
boost::intrusive_ptr<Interface> Query(IUnknown *object, const CFUUIDBytes &iid) {
    void *out = nullptr;
    if (object->QueryInterface(iid, &out) != S_OK)
        return nullptr;
    return Adopt<Interface>(out);
}

// Every string an enumerator delivers, asking for count at a time.
inline std::vector<std::u16string> ReadAll(IEnumQVPString *strings, unsigned count = 3) {
    std::vector<std::u16string> all;
    std::vector<UniChar *> batch(count);
    for (;;) {
        unsigned fetched = 0;
        const HRESULT r = strings->Next(count, batch.data(), &fetched);
        for (unsigned i = 0; i < fetched; ++i)
            all.push_back(ToU16(batch[i]));
        if (r != S_OK)
            return all;
    }
}

} // namespace vemoud_test
