#pragma once
// The LM_exception codes that the operating system's provider and its services throw beside
// those of core/ErrorCodes.h (a language outside the table, a service other than spelling).
// Concurrency: constants only.

#include "core/ErrorCodes.h"

namespace quorlex {

// An internal failure (a service asked for without its dictionary service).
// A suggestion list cannot be allocated.
// The system checker's own dictionary cannot be switched off.
// The spell-checker framework cannot be found.

} // namespace quorlex
