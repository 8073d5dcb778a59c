#pragma once
// The one way the plug-in's operations that answer with a result keep every exception inside:
// the host reads the result, and nothing may be thrown across the interface. No state: any
// thread.

#include "plugin-api/PlugInTypes.h"

#include <new>
#include <utility>

namespace QVUDPlugin {

// The result of body; E_OUTOFMEMORY when memory runs out on the way, E_FAIL for any other
// exception.
template <class Body> HRESULT ResultOf(Body &&body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    } catch (...) {
        // Nothing of the plug-in's may reach the host as an exception.
        return E_FAIL;
    }
}

} // namespace QVUDPlugin
