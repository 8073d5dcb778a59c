// Run-together words: a word cut into verified words joined by single spaces.
// Concurrency: Any threads at once, each with its own correction context.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorlex {

struct mer_verify_ctx;

// The one-letter words of a language as UTF-16 code points, zero-terminated (an empty list
// for languages without any, and outside 1-39). The list of flag 1 holds the words that count
// only when variant forms are allowed.
const std::uint16_t *mer_one_letter_words(std::uint32_t language);
const std::uint16_t *mer_one_letter_variant_words(std::uint32_t language);

// Cuts word (8-bit, 2 to 127 bytes) into at least two words that the verification context
// accepts, trying the longest verified prefix first and backing up when the rest cannot be
// cut; a one-letter part must be one of the language's one-letter words. Each part takes its
// written form when verification found it in another form. 1 with the parts joined by single
// spaces in out (capacity bytes) and their number in *words (may be null); else 0.
int mer_run_together(const char *word, mer_verify_ctx *ctx, char *out, std::size_t capacity,
                     std::uint32_t *words);

} // namespace quorlex
