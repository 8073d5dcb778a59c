#pragma once
// The library's error code for an engine open status.
//
// Concurrency: a pure function.

#include "LM_exception.h"

#include <cstdint>
#include <string>

namespace quorlex {

// 1 -> -2, 2 -> -301, 3 -> -4, 4 -> -300, 5 -> -303; any other status unchanged (6, a language
// error, stays 6).
short MerStatusToErrorCode(std::uint32_t status);

// The engine's name and text of a status joined as "name:text", for the stores' messages.
std::string MerStatusMessage(std::uint32_t status);

// The handle an engine open made, or LM_exception(MerStatusToErrorCode(status), name) when the
// open failed: a non-zero status, or no handle (a handle made anyway is closed first).
template <class Handle, class Close>
Handle *MerCheckOpen(Handle *opened, std::uint32_t status, Close close, const char *name) {
    if (status == 0 && opened)
        return opened;
    if (opened)
        close(opened);
    throw LM_exception(MerStatusToErrorCode(status ? status : 1), name);
}

} // namespace quorlex
