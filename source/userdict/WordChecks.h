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

// A control character (U+0000 to U+001F, U+007F to U+009F) that is none of the marks the
// word-list format defines inside words: the pair mark U+0001 and the hyphen marks U+0002 to
// U+0004 (stores/MerUnitTranslation.h).
bool IsRefusedControl(unsigned short unit);

// Whether a word read from a word-list file could have been added: fewer than 64 units (a
// pair's mark not counted) and no control character but the marks. Entries that are not stay
// in their file but are handed to no list and no spelling.
bool IsWordForSpelling(const LM_UniString &word);

// In this order: a read-only list (-400), an empty word (-205), a leading space or tab (-207),
// a trailing space or tab (-206), the word "." (-207), 64 units or more (-203); then a
// separator, a control character other than a hyphen mark, or the pair mark inside the word
// (-205) and a lone surrogate (-204).
void CheckWordToAdd(const LM_UniString &word, bool readOnly);

// In this order: a read-only list (-400), 64 units or more together (-203), an empty part
// (-205), a part with a leading space or tab (-207), a part with a trailing one (-206); then a
// separator, a control character other than a hyphen mark, or the pair mark inside a part
// (-205) and a lone surrogate (-204). A lone "." is a valid part.
void CheckWordPairToAdd(const LM_UniString &misspelling, const LM_UniString &correction,
                        bool readOnly);

} // namespace quorlex
