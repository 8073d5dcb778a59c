/*
 * Both entry points fetch an ICU-owned normalizer and hand it, with the status of that fetch, to
 * one helper that checks, normalises and copies out.
 */
#include "platform/UnicodeNormalizer.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace quorlex::platform {

namespace {

bool normalize(const icu::Normalizer2 *n, UErrorCode status, const uint16_t *text, size_t length,
               std::vector<uint16_t> &out) {
    // Emptied before text is read, so text must not point into out.
    out.clear();
    if (U_FAILURE(status) || !n || length > static_cast<size_t>(INT32_MAX))
        return false;
    // Borrows the caller's units without copying; false means that no terminating 0 unit is
    // promised.
    icu::UnicodeString source(false, reinterpret_cast<const UChar *>(text),
                              static_cast<int32_t>(length));
    icu::UnicodeString result = n->normalize(source, status);
    if (U_FAILURE(status))
        return false;
    const UChar *buffer = result.getBuffer();
    out.assign(buffer, buffer + result.length());
    return true;
}

} // namespace

bool NormalizeNFC(const uint16_t *text, size_t length, std::vector<uint16_t> &out) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *n = icu::Normalizer2::getNFCInstance(status);
    return normalize(n, status, text, length, out);
}

// The output can be longer than the input: the single unit 00E9 becomes 0065 0301.
bool DecomposeNFD(const uint16_t *text, size_t length, std::vector<uint16_t> &out) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *n = icu::Normalizer2::getNFDInstance(status);
    return normalize(n, status, text, length, out);
}

} // namespace quorlex::platform
