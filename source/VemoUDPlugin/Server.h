#pragma once
// The plug-in's side of the bundle services: the record of the instances each factory has made
// and not yet destroyed, which decides whether the plug-in's code may be unloaded. In the
// library nothing unloads the compiled-in plug-in; a bundle loader reads the count through
// InstanceCountForFactory. Safe from any thread.

#include "platform/CFUUID.h"

namespace QVUDPlugin {

// One more (one fewer) live instance made by the factory.
void AddInstanceForFactory(CFUUIDRef factory);
void RemoveInstanceForFactory(CFUUIDRef factory);
// The live instances made by the factory.
int InstanceCountForFactory(CFUUIDRef factory);

} // namespace QVUDPlugin
