#include "SharedDictionaryPump.h"

#include "userdict/SharedDictionaryCenter.h"

namespace quorlex {

int GetSharedDictionaryChangeDescriptor() {
    return SharedDictionaryCenter::Get().GetWaitDescriptor();
}

int PumpSharedDictionaryChanges() { return SharedDictionaryCenter::Get().Pump(); }

} // namespace quorlex
