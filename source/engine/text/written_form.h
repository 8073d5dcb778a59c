#pragma once
// Restoring the written form of a stored word from the form flags that the word-form
// normalisation gave it (wordform.h).
// Concurrency: Functions over the caller's words: any threads at once.

#include <cstddef>
#include <cstdint>

#include "engine/text/wordform.h"

namespace quorlex {

// Writes the written form of stored (NUL-terminated 8-bit text; a pair "misspelling, byte 8,
// correction" keeps its misspelling and restores the correction) under the form flags into
// out (capacity bytes, NUL included; the result is cut to fit). language is the engine
// language, optionally with MER_FORM_LIG_IJ and MER_FORM_LIG_IJ_CAPITAL. Returns out.
char *mer_written_form(const char *stored, uint32_t flags, char *out, size_t capacity,
                       uint32_t language);

} // namespace quorlex
