#pragma once
// Runs a step of the plug-in host whose failure the caller gets past (a bundle that cannot be
// read whole, a user dictionary that cannot be copied): the failures the library reports, an
// LM_exception, end the step and no more. Running out of memory ends more than the step: it
// passes on as LM_exception(-2), also when it comes as std::bad_alloc. Any other exception passes
// on unchanged. A plain function: any thread.

#include "LM_exception.h"
#include "core/ErrorCodes.h"

#include <new>
#include <utility>

namespace quorlex {

// True when the step ran through, false when it failed with an LM_exception other than
// running out of memory.
template <class Step> bool RunPastFailure(Step &&step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::bad_alloc &) {
        throw LM_exception(kErrorOutOfMemory);
    } catch (const LM_exception &failure) {
        if (failure.ErrorCode() == kErrorOutOfMemory)
            throw;
        return false;
    }
}

} // namespace quorlex
