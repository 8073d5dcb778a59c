/*
 * Turns a status code into its name or message by indexing one table, with a fallback entry for
 * codes beyond it.
 */
#include "engine/base/status.h"

namespace quorlex {

namespace {

struct StatusText {
    const char *name;
    const char *message;
};

// A row's index is its code, so rows must keep the order of the ERR_ constants: code 3 gives
// ERR_IO.
constexpr StatusText kStatusTexts[] = {
    {"", "no error"},
    {"ERR_ALLOC", "memory allocation error"},
    {"ERR_OPEN", "file open error"},
    {"ERR_IO", "file I/O error"},
    {"ERR_TYPE", "product type error"},
    {"ERR_VERSION", "product version error"},
    {"ERR_LANGUAGE", "product language error"},
};
constexpr StatusText kUnknown = {"ERR_UNKNOWN", "unknown error"};

const StatusText &lookup(uint32_t code) {
    return code < sizeof kStatusTexts / sizeof kStatusTexts[0] ? kStatusTexts[code] : kUnknown;
}

} // namespace

const char *mer_error_message(uint32_t code) { return lookup(code).message; }
const char *mer_error_name(uint32_t code) { return lookup(code).name; }

} // namespace quorlex
