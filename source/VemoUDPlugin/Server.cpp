#include "VemoUDPlugin/Server.h"

#include "platform/FactoryInstances.h"

namespace QVUDPlugin {

void AddInstanceForFactory(CFUUIDRef factory) {
    if (factory)
        quorlex::platform::AddInstanceForFactory(*factory);
}

void RemoveInstanceForFactory(CFUUIDRef factory) {
    if (factory)
        quorlex::platform::RemoveInstanceForFactory(*factory);
}

int InstanceCountForFactory(CFUUIDRef factory) {
    return factory ? static_cast<int>(quorlex::platform::InstanceCountForFactory(*factory)) : 0;
}

} // namespace QVUDPlugin
