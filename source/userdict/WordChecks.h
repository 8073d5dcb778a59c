#pragma once
// The checks a word or a misspelling-correction pair passes before a user adds it to a word
// list. Each refusal is an LM_exception with its own code and message, thrown before anything
// changes.
//
// Concurrency: plain functions without state; any thread.

#include "LM_UniString.h"

namespace quorlex {

// A word, or the two parts of a pair together, of this many UTF-16 units or more is refused.
constexpr unsigned long kWordUnitLimit = 64;

// In this order: a read-only list (-400), an empty word (-205), a leading space or tab (-207),
// a trailing space or tab (-206), the word "." (-207), 64 units or more (-203); then a
// separator or the pair mark inside the word (-205) and a lone surrogate (-204).
void CheckWordToAdd(const LM_UniString &word, bool readOnly);

// In this order: a read-only list (-400), 64 units or more together (-203), an empty part
// (-205), a part with a leading space or tab (-207), a part with a trailing one (-206); then a
// separator or the pair mark inside a part (-205) and a lone surrogate (-204). A lone "." is a
// valid part.
void CheckWordPairToAdd(const LM_UniString &misspelling, const LM_UniString &correction,
                        bool readOnly);

} // namespace quorlex
