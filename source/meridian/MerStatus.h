#pragma once
// The library's error code for an engine open status.
//
// Concurrency: a pure function.

#include "FileURL.h"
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

// The message of a file that an engine open refused: "name: path: the engine's text of the
// status" ("MerLex: /x/usa.lex: product type error"), so that the host learns which file of
// which kind is missing or damaged.
std::string MerOpenFailure(const char *name, const FileURL &file, std::uint32_t status);

// The handle an engine open made, or LM_exception(MerStatusToErrorCode(status),
// MerOpenFailure(name, file, status)) when the open failed: a non-zero status, or no handle (a
// handle made anyway is closed first; no handle with no status counts as ERR_ALLOC).
template <class Handle, class Close>
Handle *MerCheckOpen(Handle *opened, std::uint32_t status, Close close, const char *name,
                     const FileURL &file) {
    if (status == MER_OK && opened)
        return opened;
    if (opened)
        close(opened);
    const std::uint32_t failed = status != MER_OK ? status : ERR_ALLOC;
    throw LM_exception(MerStatusToErrorCode(failed), MerOpenFailure(name, file, failed));
}

} // namespace quorlex
