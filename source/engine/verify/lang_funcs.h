// Per-language word analysis of verification: the verify routine and the two analysis
// callbacks of each language (hyphen split, possessive, elision, French pronoun endings,
// Catalan elision and enclitics, the German "SS" retry, the Russian yo retry).
// Concurrency: Any threads at once, each with its own verification context.
#pragma once

#include <cstdint>

#include "engine/verify/verify.h"

namespace quorlex {

// Per-part callback of the hyphen split: (context, offset of the part; the part ends at the
// NUL that stands in place of its hyphen) -> 1 when accepted.
typedef int (*mer_part_fn)(mer_verify_ctx *ctx, std::uint32_t offset);

// The verify routine and analysis callbacks of a language (any output may be null).
void mer_lang_funcs_select(std::uint32_t language, mer_verify_fn *analysis1,
                           mer_verify_fn *analysis2, mer_verify_fn *verify);

// 1 when every part of the hyphenated word is accepted.
int mer_hyphen_split(mer_verify_ctx *ctx, mer_part_fn part);

// Splits of the part of the word from offset on (to its NUL).
int mer_possessive_split(mer_verify_ctx *ctx, std::uint32_t offset);
int mer_elision_split(mer_verify_ctx *ctx, std::uint32_t offset);
int mer_pronoun_split(mer_verify_ctx *ctx);

// Analysis callbacks.
int mer_en_analysis1(mer_verify_ctx *ctx);
int mer_en_analysis2(mer_verify_ctx *ctx);
int mer_fr_analysis1(mer_verify_ctx *ctx);
int mer_elision_analysis1(mer_verify_ctx *ctx);
int mer_elision_analysis2(mer_verify_ctx *ctx);
int mer_ca_analysis1(mer_verify_ctx *ctx);
int mer_ca_analysis2(mer_verify_ctx *ctx);
int mer_plain_hyphen_split(mer_verify_ctx *ctx);

// Verify routines.
int mer_verify_german(mer_verify_ctx *ctx);
int mer_verify_russian(mer_verify_ctx *ctx);
// The Cyrillic yo retry after a failed verification (1 when a variant spelling is accepted).
int mer_cyrillic_yo_retry(mer_verify_ctx *ctx);

} // namespace quorlex
