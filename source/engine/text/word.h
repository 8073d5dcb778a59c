#pragma once
// The engine word record: one word held as 8-bit text in the code page of its language, as
// UTF-16 and as UTF-8, each with a flag telling whether it is valid.
// Concurrency: A word record belongs to its caller: any threads at once, each with its own records.

#include <cstdint>

namespace quorlex {

constexpr unsigned MER_WORD_NATIVE = 64;   // 63 bytes and a NUL
constexpr unsigned MER_WORD_UNICODE = 129; // 128 units and a NUL
constexpr unsigned MER_WORD_UTF8 = 257;    // 256 bytes and a NUL

struct mer_word {
    uint32_t has_native;
    uint32_t has_unicode;
    uint32_t has_utf8;
    char native[MER_WORD_NATIVE];
    uint16_t unicode[MER_WORD_UNICODE];
    char utf8[MER_WORD_UTF8];
};

// Results of the setters.
constexpr int MER_WORD_INVALID_LANGUAGE = 0;
constexpr int MER_WORD_PARTIAL = 1;     // a form was cut
constexpr int MER_WORD_COMPLETE = 2;    // both forms valid
constexpr int MER_WORD_IMPROPER_CP = 3; // 8-bit word with bytes foreign to the language
constexpr int MER_WORD_IMPROPER_U = 4;  // UTF-16 word with characters foreign to the language

// All three flags 0 and all three forms empty.
void mer_word_clear(mer_word *word);
// Sets the record from a UTF-16 word of a language (see the result codes above).
int mer_u_word_set(const uint16_t *text, mer_word *word, uint32_t language);
// Sets the record from an 8-bit word of a language.
int mer_word_set(const char *text, mer_word *word, uint32_t language);
// Makes the UTF-8 form on first use: 2 when valid, 3 when the conversion gives nothing, 0 when
// the record has no UTF-16 form.
int mer_word_utf8(mer_word *word);

} // namespace quorlex
