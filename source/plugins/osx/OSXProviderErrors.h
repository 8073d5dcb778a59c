#pragma once
// The LM_exception codes that the operating system's provider and its services throw beside
// those of core/ErrorCodes.h (a language outside the table, a service other than spelling).
// Concurrency: constants only.

namespace quorlex {

// An internal failure (a service asked for without its dictionary service).
constexpr short kOSXErrorInternal = -1;
// A suggestion list cannot be allocated.
constexpr short kOSXErrorOutOfMemory = -2;
// The system checker's own dictionary cannot be switched off.
constexpr short kOSXErrorCannotDeactivate = -6;
// The spell-checker framework cannot be found.
constexpr short kOSXErrorFrameworkMissing = -102;

} // namespace quorlex
