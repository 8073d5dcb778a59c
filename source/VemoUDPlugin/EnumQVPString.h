#pragma once
// The string enumerator that the plug-in's spell checker hands out with its suggestions. Used
// by one thread at a time.

#include "VemoUDPlugin/PlugInIdentifiers.h"
#include "plugin-api/PlugInEnumerator.h"

#include <memory>
#include <vector>

namespace QVUDPlugin {

// Next delivers the pointers themselves; the strings stay owned by the enumerator.
class EnumQVPString : public PlugInEnumerator<IEnumQVPString, UniChar *> {
public:
    EnumQVPString() = default;

    // Appends a string (ending in a 0 unit), which the enumerator owns from then on.
    void Add(std::unique_ptr<UniChar[]> text);

private:
    // The strings that Next hands out, in the same order.
    std::vector<std::unique_ptr<UniChar[]>> owned;
};

} // namespace QVUDPlugin
