#pragma once
// The plug-in's side of the bundle services: the record of the instances each factory has made
// and not yet destroyed (platform/FactoryInstances.h), which tells whether the plug-in's code is
// in use. Nothing unloads plug-in code; a bundle loader reads the count through
// InstanceCountForFactory. Built into the plug-in module, the record is the module's own. Safe
// from any thread.

#include "platform/CFUUID.h"

namespace QVUDPlugin {

// One more (one fewer) live instance made by the factory.
void AddInstanceForFactory(CFUUIDRef factory);
void RemoveInstanceForFactory(CFUUIDRef factory);
// The live instances made by the factory.
int InstanceCountForFactory(CFUUIDRef factory);

} // namespace QVUDPlugin
