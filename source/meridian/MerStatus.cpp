/*
 * Turns engine statuses into the library's error codes and message texts; MerCheckOpen joins the
 * code and the open-failure message in the exception it throws.
 */
#include "meridian/MerStatus.h"

#include "core/ErrorCodes.h"
#include "engine/base/status.h"

namespace quorlex {

short MerStatusToErrorCode(std::uint32_t status) {
    switch (status) {
    case ERR_ALLOC:
        return kErrorOutOfMemory;
    case ERR_OPEN:
        return kErrorCannotOpenDictionary;
    case ERR_IO:
        return kErrorIO;
    case ERR_TYPE:
        return kErrorWrongFileType;
    case ERR_VERSION:
        return kErrorWrongFileVersion;
    default:
        // The result is narrowed to short, so a status above 32767 would not keep its value.
        return static_cast<short>(status);
    }
}

std::string MerStatusMessage(std::uint32_t status) {
    return std::string(mer_error_name(status)) + ":" + mer_error_message(status);
}

std::string MerOpenFailure(const char *name, const FileURL &file, std::uint32_t status) {
    return std::string(name) + ": " + file.GetPath() + ": " + mer_error_message(status);
}

} // namespace quorlex
