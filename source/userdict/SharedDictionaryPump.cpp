#include "SharedDictionaryPump.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "userdict/IStitch.h"
#include "userdict/SharedDictionaryCenter.h"
#include "userdict/SharingErrors.h"

#include <new>

namespace quorlex {

namespace {

template <class Step> int OnlyLibraryErrors(Step step) {
    try {
        return step();
    } catch (const LM_exception &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw LM_exception(kErrorOutOfMemory);
    } catch (...) {
        throw LM_exception(kErrorInternal);
    }
}

} // namespace

int GetSharedDictionaryChangeDescriptor() {
    return OnlyLibraryErrors([] {
        IStitch *hub = IStitch::GetInstance();
        return hub ? hub->GetWaitDescriptor() : -1;
    });
}

int PumpSharedDictionaryChanges() {
    return OnlyLibraryErrors([] {
        if (SharedDictionaryCenter *center = SharedDictionaryCenter::GetInstance())
            center->Pump();
        IStitch *hub = IStitch::GetInstance();
        return hub ? hub->ReplayPending() : 0;
    });
}

} // namespace quorlex
