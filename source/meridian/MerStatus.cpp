/*
 * Turns engine statuses into library error codes and message text.
 */
#include "meridian/MerStatus.h"

#include "engine/base/status.h"

namespace quorlex {

short MerStatusToErrorCode(std::uint32_t status) {
    switch (status) {
    case ERR_ALLOC:
        return -2;
    case ERR_OPEN:
        return -301;
    case ERR_IO:
        return -4;
    case ERR_TYPE:
        return -300;
    case ERR_VERSION:
        return -303;
    default:
        // The cast keeps a status unchanged only while it fits a short.
        return static_cast<short>(status);
    }
}

std::string MerStatusMessage(std::uint32_t status) {
    // The first operand must be a std::string for + to join text.
    return std::string(mer_error_name(status)) + ":" + mer_error_message(status);
}

} // namespace quorlex
