#pragma once
// Between the units of a user word list and the engine's: a word list joins a misspelling and
// its correction with U+0001 and marks hyphenation points with U+0002, U+0003 and U+0004; the
// engine's word stores use 8 as the pair separator and 4, 5 and 6 as hyphen marks.
//
// Concurrency: pure functions.

#include "LM_UniString.h"

namespace quorlex {

// Word-list pair separator and hyphen marks.
constexpr unsigned short kWordListPairSeparator = 0x0001;
constexpr unsigned short kWordListFirstMark = 0x0002;
constexpr unsigned short kWordListLastMark = 0x0004;

// A control character: U+0000 to U+001F, or U+007F to U+009F.
bool MerIsControlUnit(unsigned short unit);
// Whether every control character of a word in the engine's units is one of the engine's marks
// (8, 4, 5, 6), so that the word translates faithfully into a word list's units: a word list's
// own marks or any other control character would not.
bool MerHasOnlyEngineMarks(const LM_UniString &word);

// Each unit translated once: U+0001 -> U+0008, U+0002 -> U+0004, U+0003 -> U+0005,
// U+0004 -> U+0006; every other unit kept.
LM_UniString MerTranslateToEngineUnits(const LM_UniString &word);
// The other way (also for words of old user dictionaries, which keep the engine's units):
// 8 -> U+0001, 4 -> U+0002, 5 -> U+0003, 6 -> U+0004; every other unit kept.
LM_UniString MerTranslateToWordListUnits(const LM_UniString &word);

} // namespace quorlex
