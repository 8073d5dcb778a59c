#pragma once
// The two ways the class layers turn what an operation throws into the library's answer.
//
// LetOnlyLMExceptions runs an operation of the exported interface so that only LM_exception
// leaves it: an LM_exception passes unchanged, running out of memory becomes
// LM_exception(-2), any other standard exception LM_exception(-1) with its text, anything else
// LM_exception(-1). It is the boundary where exceptions of other modules (providers, plug-ins)
// become the library's.
//
// OrIfFailed runs an operation whose failure the caller answers with a fallback value (a look-up
// that counts as finding nothing): every failure, as LetOnlyLMExceptions sees it, gives the
// fallback, except running out of memory, which leaves as LM_exception(-2).
//
// Concurrency: no state of their own.

#include "LM_exception.h"
#include "core/ErrorCodes.h"

#include <exception>
#include <new>
#include <utility>

namespace quorlex {

template <class Operation> auto LetOnlyLMExceptions(Operation &&operation) {
    try {
        return std::forward<Operation>(operation)();
    } catch (const LM_exception &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw LM_exception(kErrorOutOfMemory);
    } catch (const std::exception &e) {
        throw LM_exception(kErrorInternal, e.what());
    } catch (...) {
        throw LM_exception(kErrorInternal);
    }
}

// True for the library's code of running out of memory.
inline bool IsOutOfMemory(const LM_exception &e) { return e.ErrorCode() == kErrorOutOfMemory; }

template <class Operation, class Value> Value OrIfFailed(Operation &&operation, Value fallback) {
    try {
        return LetOnlyLMExceptions(std::forward<Operation>(operation));
    } catch (const LM_exception &e) {
        if (IsOutOfMemory(e))
            throw;
        return fallback;
    }
}

} // namespace quorlex
