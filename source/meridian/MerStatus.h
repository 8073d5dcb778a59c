#pragma once
// The library's error code for an engine open status.
//
// Concurrency: a pure function.

#include "LM_exception.h"
#include "engine/base/status.h"

#include <cstdint>
#include <string>

namespace quorlex {

// ERR_ALLOC -> kErrorOutOfMemory, ERR_OPEN -> kErrorCannotOpenDictionary, ERR_IO -> kErrorIO,
// ERR_TYPE -> kErrorWrongFileType, ERR_VERSION -> kErrorWrongFileVersion; any other status
// unchanged (ERR_LANGUAGE, a language error, stays the engine's 6).
short MerStatusToErrorCode(std::uint32_t status);

// The engine's name and text of a status joined as "name:text", for the stores' messages.
std::string MerStatusMessage(std::uint32_t status);

// The handle an engine open made, or LM_exception(MerStatusToErrorCode(status), name) when the
// open failed: a non-zero status, or no handle (a handle made anyway is closed first; no handle
// with no status counts as ERR_ALLOC).
template <class Handle, class Close>
Handle *MerCheckOpen(Handle *opened, std::uint32_t status, Close close, const char *name) {
    if (status == MER_OK && opened)
        return opened;
    if (opened)
        close(opened);
    throw LM_exception(MerStatusToErrorCode(status != MER_OK ? status : ERR_ALLOC), name);
}

} // namespace quorlex
