#pragma once
// UTF-8 conversions of the engine (paths and UTF-8 word lists). Text that comes in as UTF-8 is
// normalised to NFC. The conversions need the converter token, a process-wide marker that
// callers take with mer_cfconv_acquire and give back with mer_cfconv_release.
// Concurrency: Any threads at once, each with a token of its own.

#include <cstddef>
#include <cstdint>

namespace quorlex {

using mer_cfconv_token = const void *;

mer_cfconv_token mer_cfconv_acquire();
void mer_cfconv_release(mer_cfconv_token token);

// UTF-8 text of length bytes -> NFC UTF-16 in out (capacity units, NUL included) -> units
// written. out is zero-filled first; a trailing high surrogate that would be cut is dropped.
// Text that is not valid UTF-8, a capacity of 0 or a null token give 0.
size_t mer_utf8_to_u(uint16_t *out, size_t capacity, const char *text, size_t length,
                     mer_cfconv_token token);
// NUL-terminated UTF-16 -> UTF-8 in out (capacity bytes, NUL included) -> bytes written; "?"
// stands for a unit with no UTF-8 form (a lone surrogate); a character is never cut in the
// middle. out is zero-filled first. A capacity of 0 or a null token give 0.
size_t mer_u_to_utf8(char *out, size_t capacity, const uint16_t *text, mer_cfconv_token token);

} // namespace quorlex
