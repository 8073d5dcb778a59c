#pragma once
// Engine status codes. Every open function of the engine writes one of these through its
// status out-parameter (0 on entry); the provider layer turns them into exceptions.
// Concurrency: Fixed values: any threads at once.

#include <cstdint>

namespace quorlex {

constexpr uint32_t MER_OK = 0;
constexpr uint32_t ERR_ALLOC = 1;    // memory allocation error
constexpr uint32_t ERR_OPEN = 2;     // the file cannot be opened
constexpr uint32_t ERR_IO = 3;       // a short read or a failed seek
constexpr uint32_t ERR_TYPE = 4;     // a file of the wrong kind
constexpr uint32_t ERR_VERSION = 5;  // a file of the wrong version
constexpr uint32_t ERR_LANGUAGE = 6; // a file of another language than required

// The text of a status ("no error", "memory allocation error", ... "unknown error").
const char *mer_error_message(uint32_t code);
// The name of a status ("" for 0, "ERR_ALLOC", ... "ERR_UNKNOWN").
const char *mer_error_name(uint32_t code);

} // namespace quorlex
