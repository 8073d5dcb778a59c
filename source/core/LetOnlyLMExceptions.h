#pragma once
// The boundary where what other modules (providers, plug-ins, frameworks) throw becomes the
// library's answer, and the ways the class layers answer with it.
//
// CallAcross runs one call into another module (a plug-in's operation, a framework's function)
// so that only LM_exception leaves it, with the operation's code: running out of memory becomes
// LM_exception(-2), any other exception LM_exception(code) with the exception's text (the
// operation's text when it has none). An LM_exception that the module threw is re-coded the same
// way, so that a plug-in's code never passes for one of the library's.
//
// LetOnlyLMExceptions runs an operation of the exported interface so that only LM_exception
// leaves it: an LM_exception passes unchanged, running out of memory becomes
// LM_exception(-2), any other standard exception LM_exception(-1) with its text, anything else
// LM_exception(-1).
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

// True for the library's code of running out of memory.
inline bool IsOutOfMemory(const LM_exception &e) { return e.ErrorCode() == kErrorOutOfMemory; }

namespace boundary_detail {

// The text of a caught exception, or the fallback when it has none (a foreign what() may even
// answer null).
inline const char *TextOr(const char *text, const char *fallback) {
    return text && *text ? text : (fallback ? fallback : "");
}

// Runs operation; everything it throws leaves as LM_exception. A library exception passes
// unchanged when keepLibraryExceptions, else it takes code (out of memory excepted).
template <class Operation>
decltype(auto) Translated(bool keepLibraryExceptions, short code, const char *operationText,
                          Operation &&operation) {
    try {
        return std::forward<Operation>(operation)();
    } catch (const std::bad_alloc &) {
        throw LM_exception(kErrorOutOfMemory);
    } catch (const LM_exception &e) {
        if (keepLibraryExceptions || IsOutOfMemory(e))
            throw;
        throw LM_exception(code, TextOr(e.what(), operationText));
    } catch (const std::exception &e) {
        throw LM_exception(code, TextOr(e.what(), operationText));
    } catch (...) {
        throw LM_exception(code, TextOr(nullptr, operationText));
    }
}

} // namespace boundary_detail

template <class Operation>
decltype(auto) CallAcross(short code, const char *operationText, Operation &&operation) {
    return boundary_detail::Translated(false, code, operationText,
                                       std::forward<Operation>(operation));
}

template <class Operation> decltype(auto) LetOnlyLMExceptions(Operation &&operation) {
    return boundary_detail::Translated(true, kErrorInternal, nullptr,
                                       std::forward<Operation>(operation));
}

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
