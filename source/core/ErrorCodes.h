#pragma once
// The codes that the library's LM_exception carries, one name each, so that a throw and the
// caller that tells failures apart use the same constant.
// Concurrency: constants only.

namespace quorlex {

// A library folder cannot be found, or a folder cannot be listed.
constexpr int kErrorFolder = -1;
// No temporary file can be made.
constexpr int kErrorTempFile = -4;
// A language is not found or not offered, or a service or a facility it needs (an ICU break
// iterator or text) cannot be made.
constexpr int kErrorNotAvailable = -201;
// A provider or service object does not offer the service asked for.
constexpr int kErrorServiceNotOffered = -202;

} // namespace quorlex
