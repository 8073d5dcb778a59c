#pragma once
// Runs an operation of the exported interface so that only LM_exception leaves it: an
// LM_exception passes unchanged, running out of memory becomes LM_exception(-2), any other
// standard exception LM_exception(-1) with its text, anything else LM_exception(-1).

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

} // namespace quorlex
