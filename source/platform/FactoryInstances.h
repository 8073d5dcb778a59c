#pragma once
// The live instances of each plug-in factory, recorded by the plug-in code that makes and
// destroys them: a factory's instance adds itself when it is made and removes itself when it
// goes. The library never unloads plug-in code, so the record only tells whether instances of a
// factory are alive. Any thread may call these at any time.

#include "platform/Uuid.h"

namespace quorlex::platform {

// One more live instance of the factory.
void AddInstanceForFactory(const Uuid &factory);
// One fewer; false, with nothing changed, when the factory has no live instance.
bool RemoveInstanceForFactory(const Uuid &factory);
// The live instances of the factory.
long InstanceCountForFactory(const Uuid &factory);

} // namespace quorlex::platform
