#include "VemoUDPlugin/EnumQVPString.h"

namespace QVUDPlugin {

void EnumQVPString::Add(std::unique_ptr<UniChar[]> text) {
    // Room in both lists first, so that they never differ.
    items().reserve(items().size() + 1);
    owned.reserve(owned.size() + 1);
    items().push_back(text.get());
    owned.push_back(std::move(text));
}

} // namespace QVUDPlugin
