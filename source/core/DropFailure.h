#pragma once
// DropFailure: runs a step that the caller goes on without when it fails (a replay that fails,
// an announcement that cannot be made, a bundle that cannot be read whole). A failure the library
// reports, an LM_exception, is handed to dropped, which may throw it again; running out of memory
// is never dropped and leaves as LM_exception(kErrorOutOfMemory). Any other exception passes on
// unchanged.
//
// Concurrency: a plain function.

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "core/LetOnlyLMExceptions.h"

#include <new>
#include <utility>

namespace quorlex {

// True when the step ran without failing.
template <class Step, class Dropped> bool DropFailure(Step &&step, Dropped &&dropped) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::bad_alloc &) {
        throw LM_exception(kErrorOutOfMemory);
    } catch (const LM_exception &e) {
        if (IsOutOfMemory(e))
            throw;
        std::forward<Dropped>(dropped)(e);
        return false;
    }
}

template <class Step> bool DropFailure(Step &&step) {
    return DropFailure(std::forward<Step>(step), [](const LM_exception &) {});
}

} // namespace quorlex
