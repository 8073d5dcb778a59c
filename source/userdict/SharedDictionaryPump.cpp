/*
 * Lets a caller wait for and then apply other processes' changes: without a hub the descriptor is
 * -1 and the replay result 0, and a missing center does not stop the replay.
 */
#include "SharedDictionaryPump.h"

#include "core/LetOnlyLMExceptions.h"
#include "userdict/IStitch.h"
#include "userdict/SharedDictionaryCenter.h"

namespace quorlex {

int GetSharedDictionaryChangeDescriptor() {
    return LetOnlyLMExceptions([] {
        IStitch *hub = IStitch::GetInstance();
        return hub ? hub->GetWaitDescriptor() : -1;
    });
}

int PumpSharedDictionaryChanges() {
    return LetOnlyLMExceptions([] {
        if (SharedDictionaryCenter *center = SharedDictionaryCenter::GetInstance())
            center->Pump();
        IStitch *hub = IStitch::GetInstance();
        return hub ? hub->ReplayPending() : 0;
    });
}

} // namespace quorlex
