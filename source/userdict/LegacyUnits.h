#pragma once
// Legacy user dictionaries keep the engine's units inside their words: 8 between a
// misspelling and its correction, 4, 5 and 6 as hyphen marks. User word lists use 1, 2, 3
// and 4 instead (WordListEntry.h).
//
// Concurrency: a pure function; any thread.

#include "LM_UniString.h"

namespace quorlex {

// Each unit translated once: 8 -> 1, 4 -> 2, 5 -> 3, 6 -> 4; every other unit kept.
LM_UniString TranslateLegacyUnits(const LM_UniString &word);

} // namespace quorlex
