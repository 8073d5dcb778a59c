#pragma once
// The LM_exception codes that the operating system's provider and its services throw.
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
// A language or locale that the provider does not offer.
constexpr short kOSXErrorLanguageNotOffered = -201;
// A service other than spelling.
constexpr short kOSXErrorServiceNotOffered = -202;

} // namespace quorlex
